// The platform's half of the font table: family numbers and names,
// the standard fonts, PostScript names, and text widths measured with
// FreeType in the fonts fontconfig finds. "Times", "Helvetica", "Courier"
// and "Symbol" are the URW base-35 faces, the interface font is DejaVu
// Sans, so measurements are the same on every machine. Each byte of a text
// is one glyph through the font's encoding: Mac Roman for text fonts, the
// Symbol encoding for "Symbol" and the program's symbol font "Qorbel".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fonttable.h"

enum : int16_t {
  kUnknownFontFamily = -1,
  kInterfaceFontFamily = 3,  // the system and application font
  kTimesFamily = 20,
  kHelveticaFamily = 21,
  kCourierFamily = 22,
  kSymbolFamily = 23,
  kQorbelFamily = 24,
  kTwoByteFamily = 25,
};
constexpr int16_t kSystemFontSize = 12;
constexpr int16_t kApplicationFontSize = 12;
constexpr int32_t kMaximumFontPixelSize = 16000;

// Finds the symbol families (oSymbolID, oQorbelID), then makes the font
// table (oInitFontTable).
void mInitFonts();

// The family number of a name; kUnknownFontFamily when no font of that
// family is installed. "Times New Roman" is Times and "Arial" Helvetica.
int16_t mGetFontNum(const char* family);
// The family's name (at most 127 bytes and a NUL); empty for an unknown one.
void oGetFontFamilyName(oFontID fid, char* name);

// The installed families, fontconfig's, each by the name the program
// gives it ("Nimbus Roman" is "Times"), in Mac Roman, sorted without regard
// to case and unique; found once and kept for the run.
const std::vector<std::string>& oInstalledFamilyNames();
// Tests: the families installed from now on are these names (null:
// fontconfig's again), each drawn with the interface font's faces.
void oFakeInstalledFamilies(const std::vector<std::string>* names);
// The encoding class of a family: 's' for the symbol families, 'f' for the
// two-byte family, '?' for a family the program does not know, 'm' (Mac
// Roman) for every other.
char GetFontMapping(int16_t family);

// The family and size of a standard font (see oGetDefaultFont); a letter
// without one fails a consistency check.
oFontID oStandardFont(char which);
void oGetFontSpec(int fontix, oFontSpec* spec);
int oCreateFont(const oFontSpec* spec);

// The PostScript name of the family's face with the traits, or the family
// name itself when the family has no face (the result is then false); a
// trait the face carries itself is cleared in *cBold or *cItalic. Times,
// Helvetica, Courier and Symbol take the names printers know their
// resident faces by ("Times-Bold"), every other family FreeType's name.
bool oGetFontPostScriptName(const char* family, bool isBold, bool isItalic, char* psname, size_t size,
                            bool* cBold, bool* cItalic);

// fontconfig's formats of the files that hold the family's faces
// ("TrueType", "CFF", "Type 1", ...), once each; none for a family the
// program does not know or a stand-in.
std::vector<std::string> oFontFormatsOfFamily(int16_t family);
// The path of the file that holds the plain face of the font entry's
// family, as fontconfig finds it; *path is left as it was for a family
// that is not installed or a stand-in without faces of its own.
void mGetFontFilePath(int index, std::string* path);

// The size in device units a font entry is set at on a port of the
// resolution: its point size at 16, else scaled and rounded.
int32_t oFontPixelSize(int fontix, oCoord sixteenPoints);
// The face's own metrics for a font entry at a resolution: its ascent,
// descent and line height (at least the two together) at the entry's
// pixel size, each rounded to the nearest unit; size the ascent and
// descent together, xheight half of it, math a quarter. The font table
// lays out with its fixed proportions instead (oGetMetrics), so that
// notebooks look alike whatever the faces; these are the faces' own.
void oGetFontMetrics(int fontix, oCoord sixteenPoints, oFontMetrics* info);
// Bytes a character of the font's text takes: 2 in the two-byte family.
int oCharBytes(int fontix);
// Width of the text in device units, the glyphs' advances added up
// without hinting and rounded once.
oCoord oTextWidth(const char* str, int fontix, oCoord sixteenPoints);

// The largest font size the font layer sets a font at.
constexpr int32_t oMaximumSize = kMaximumFontPixelSize;
