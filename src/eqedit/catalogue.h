// Catalogues: how a box tree is turned into text of some target language.
// A catalogue holds 19 bands of 256 template strings (band 0 the strings
// of the box kinds, band 1 the characters of ordinary families, bands 2 to
// 17 those of the families of special type styles 0 to 15, band 18 the
// function names and the family of special style 16), 40 special type
// styles whose families pick a character's band, and a pattern equation.
// It starts from built-in defaults that write every character as itself;
// a catalogue file overlays the bands and styles it defines.
//
// The file is read by the record reader, one record a line:
//   "Cb" INT band INT B    opens a band of a block of B + 518 bytes
//   "Cs" text              the open band's next string, up to the line end
//   "Ce"                   closes the band after exactly 256 strings
//   "Cf" INT k  style      special type style k (0 to 39)
//   "Cp" encoding          the pattern equation: a matrix
// A record that breaks the format raises 13136; the band being given then
// stays as it was before the load, and bands closed earlier keep their new
// strings.
#pragma once

#include <cstdint>

#include "eqedit/typestyle.h"

class eMatrix;
class oIStream;

constexpr int kBandCount = 19;
constexpr int kBandStrings = 256;
constexpr int kSpecialStyles = 40;
// The function-name band.
constexpr int kFunctionBand = 18;

// One band: a single block whose strings, each ending in a zero byte, lie
// one after the other after the offsets table; offsets count from the
// start of the block, so the first string is at 1036.
struct Band {
  int32_t length;  // bytes in use: up to the end of the last string
  int32_t alloc;
  int32_t strindices[kBandStrings + 1];
  char data[1];
};

// Fills the offsets and length by walking the 256 strings of data.
void CalcBand(Band* band);
// String i of the band.
inline const char* BandString(const Band* band, int i) {
  return reinterpret_cast<const char*>(band) + band->strindices[i];
}
// Copies input to str, every character outside 32...126 written as "?"
// and three decimal digits; str gets a zero byte at the end.
void CATRectify(char* str, const char* input);

class CatDescription {
 public:
  Band* bands[kBandCount];
  tsts eccentricTypeStyles[kSpecialStyles];  // only the family is read
  eMatrix* patternsMatrix;                   // may be null

  CatDescription();
  ~CatDescription();
  CatDescription(const CatDescription&) = delete;
  CatDescription& operator=(const CatDescription&) = delete;

  // Band 0 empty but the top-level template "?a?b"; bands 1 to 18 every
  // character as itself; special styles neutral.
  void defaultBands();
  // A 1 x 2 matrix of placeholders.
  void defaultMatrix();
  // Reads one catalogue file into this catalogue (the pattern equation is
  // dropped first); the stream is closed in every case.
  void loadCATFile(oIStream* stream);
};

// The one catalogue, made afresh with the defaults when the program
// starts and freed at its end; both point to it.
extern CatDescription* DefaultCAT;
extern CatDescription* CurrentCAT;
void InitCatalogues();
void DisposeCatalogues();
// Loads the plain-text catalogue of the resource folder into CurrentCAT;
// a missing file raises the file error naming it.
void LoadVoskTextCatalogue();
