// The font table: every text operation names its font by an index into one
// growable table whose entries stand for a family at a size in a style.
// An entry's metrics are not the platform's but fixed proportions of its
// design size at the asking port's resolution, so that a notebook lays out
// alike on every device. Also the word-wrapped drawing of a text in a zone.
#pragma once

#include <cstdint>

#include "base/port.h"

// Style bits of oFontID::style.
enum : uint8_t {
  kStyleBold = 1,
  kStyleItalic = 2,
  kStyleUnderline = 4,
  kStyleOutline = 8,
  kStyleShadow = 16,
  kStyleCondense = 32,
  kStyleExtend = 64,
};

struct oFontID {
  int16_t font;  // the platform's family number
  int16_t size;  // points
  uint8_t style;
};

constexpr int kFontFamilyNameSize = 128;

struct oFontSpec {
  char family[kFontFamilyNameSize];
  int32_t size;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  uint8_t outline;
  uint8_t shadow;
  uint8_t condense;
  uint8_t extend;
};

struct oFontMetrics {
  oCoord size;
  oCoord ascent;
  oCoord descent;
  oCoord leading;  // the line height
  oCoord xheight;
  oCoord math;  // height of the maths axis above the baseline
};

constexpr int kPSNameSize = 255;

struct oFontTableEntry {
  oFontMetrics metrics;  // at the resolution sixteenPoints
  oFontID fontid;
  oCoord sixteenPoints;  // -1 while no metrics were computed
  oCoord designSize;
  // Length byte, the PostScript name of the face, its NUL.
  unsigned char psname[kPSNameSize];
  // Style bits PostScript output must imitate: the face lacks them.
  uint8_t psstyle;
};

// The fonts symbols are drawn in: the family "Symbol" or the program's own
// symbol font "Qorbel", whose family numbers the platform's font set-up
// finds at start-up.
extern int16_t oSymbolID;
extern int16_t oQorbelID;
// Symbols are drawn with the program's own font (a notebook setting).
extern uint8_t oUseQorbel;

extern oFontTableEntry* oFontTable;
extern int32_t FontTableAllocation;
extern int32_t FontTableEnd;
extern int32_t oDialogFont;

// Same family, size and style.
bool oFontSame(oFontID a, oFontID b);
// The character-mapping class of a family: 'f' for the two-byte family,
// whose text is Shift-JIS codes high byte first, else 'm' (the program's
// Mac Roman text, or the symbol encoding).
char oGetFontMapping(const char* family);
// The family of two-byte (Shift-JIS) text, the one with mapping 'f'.
constexpr const char* kTwoByteFamilyName = "Droid Sans Fallback";

// The font index of a standard font: 'c' Courier, 'd' the system font,
// 'h' Helvetica, 'p' the application font, 's' the symbol font, 't' Times
// (the back end's standardFont).
int oGetDefaultFont(char which);

void oInitFontTable();
void oFreeFontTable();
// The entry of the font id, made when there is none; designSize counts
// only when the entry is made.
int32_t oGetFontIndex(const oFontID* pfid, oCoord designSize);
// The entry's metrics at a resolution; valid until the table next grows.
oFontMetrics* oGetMetrics(int fontix, oCoord sixteenPoints);

// What PostScript output needs of a font table entry: its face's
// PostScript name, its size in points, the faces the output must imitate
// (the entry's psstyle) and its family's encoding class.
struct oPostScriptFont {
  char name[kPSNameSize];
  int32_t points;
  uint8_t bold, italic, underline;
  char mapping;
};
// The entry's stored name and switches (no lookup); answers the mapping.
char oGetPostScriptName(int fontix, oPostScriptFont* font);

// Draws the text word-wrapped into the zone, at most 100 lines, with
// drawString, or in the Deluxe form with drawDeluxeString in a colour and
// mode. A zone without width draws nothing.
void oDrawWordWrap(oGraphPort* port, const char* buf, int fontix, const oZone* where);
void oDrawWordWrapDeluxe(oGraphPort* port, const char* buf, int fontix, const oZone* where, const oColor* color,
                         oMode mode);
