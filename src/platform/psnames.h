// PostScript names of the document's fonts: the name, the faces the
// output still imitates and the kinds of font files each family has, found
// once per font table entry.
#pragma once

#include <cstdint>
#include <string>

#include "base/outputport.h"

// Kinds of font files.
enum : int32_t {
  kTypeOnePrinterFont = 1,  // a Type 1 font file of the family exists
  kOutlineFontFile = 5,     // a TrueType or OpenType file
  kNoOutlineData = 6,
};

// The screen and printer kinds of the entry's family from fontconfig: 5
// for a family with TrueType or OpenType files, else 6; the printer kind 1
// when a Type 1 file exists too, else the screen kind.
void oGetFontType(opsdf* p);

// The name when nothing else gives one: "Unknown" and the index for a
// two-byte family, else the family name with its blanks as "-", or
// "Unknown" for a family name shorter than 2 characters.
std::string oFallbackPostScriptName(const std::string& family, char mapping, int index);
std::string oGetPSNameViaFilename(int index);

// Fills the name, the kinds and the mapping of a description once: a name
// longer than 2 characters is kept. The name is the font manager's for the
// entry's faces, else, for a family in a TrueType or OpenType file, the
// one in the file of its plain face, else the fallback. The face flags
// come back cleared for the faces the font manager's face carries.
void oGetPSName(opsdf* p, bool* nbold, bool* nitalic);
