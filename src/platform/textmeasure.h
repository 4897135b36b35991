// Text measuring beyond widths: the correction of a string's zone by the
// characters that reach above the x-height or below the baseline, the
// character under a pixel position, and the warning about a font family
// that is not installed.
#pragma once

#include <cstdint>

#include "base/fonttable.h"
#include "base/zone.h"

// The symbol family in force: the program's own when oUseQorbel is set.
int16_t oSymbolFamily();
// A zone measured from the font table's metrics, corrected by the
// characters: in the symbol family bottom, base, math and the ascent first
// lose a quarter; without a character that ascends, the zone is lowered by
// 5/16 of the ascent; without one that descends, bottom is the baseline.
void AdjustNonTTZone(const char* str, int fontix, int32_t ascent, oZone* zp);
// How many characters of a one-line string lie before the pixel position:
// a single ".", "!", "," or "?" gives 1, an empty string 0; the last
// character counts from 30 % of its width on.
int oGetCharOffset(const char* string, int fontix, int32_t position);
// The class of a character in a family: 0 letter, 1 digit (also "@" and
// "`"), 2 punctuation and everything else, 3 tab and space. Upper-half
// codes are letters when Mac Roman has a letter there, except in the
// symbol families.
int oGetCharType(unsigned char c, const char* family);
// The x position of the character offset in a one-line string, at the
// screen's resolution.
int32_t oGetCharPosition(const char* string, int fontix, int offset);
// Whether the byte starts a two-byte character of the keyboard's script:
// never, since the program's text is Mac Roman, one byte a character (a
// two-byte character comes typed whole, as an asian keystroke).
bool oFirstAsianByte(unsigned char c);
// The family's script runs right to left (not 0) or left to right (0): every
// family the program draws with is Mac Roman or a symbol font, so 0.
uint8_t oFontLeftToRight(const char* family);
// Warns (information 13094, with the family's name) when the requested font's family
// is not installed; not again for the family last warned about.
void oVerifyFont(const oFontSpec* spec);
// Forgets the family last warned about, as the program starts (tests).
void oForgetFontWarning();
