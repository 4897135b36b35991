/*
 * Holds the pen patterns and picks one, or a plain colour, for a line or a fill. mInitPatTables
 * has to run first: until then the table entries are null, so mLinePattern would dereference a
 * null pointer and a monochrome fill would get no pattern. On a monochrome port the colour is
 * reduced to a table index; elsewhere it is kept.
 */
#include "platform/patterns.h"

#include <cstdlib>

const oPattern mWhitePat = {0, 0, 0, 0, 0, 0, 0, 0};
const oPattern mLtGrayPat = {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};
const oPattern mGrayPat = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
const oPattern mDkGrayPat = {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD};
const oPattern mBlackPat = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

namespace {
const oPattern hordot = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
const oPattern hordash = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
const oPattern horsparse = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
const oPattern verdot = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
const oPattern verdash = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
const oPattern versparse = {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF};
// Frame patterns shift from row to row, so one pattern breaks horizontal and vertical edges alike;
// hordot would leave a vertical edge one pixel wide either full or empty.
const oPattern framedot = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
const oPattern framedash = {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0};
const oPattern framesparse = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};

// The dotted, dashed and sparse patterns of each direction.
const oPattern* const styled[3][3] = {
    {&hordot, &hordash, &horsparse},
    {&verdot, &verdash, &versparse},
    {&framedot, &framedash, &framesparse},
};
}  // namespace

const oPattern* MacGrayPat[5];
const oPattern* MacLinePats[3][4][3];

void mInitPatTables() {
  const oPattern* greys[5] = {&mBlackPat, &mDkGrayPat, &mGrayPat, &mLtGrayPat, &mWhitePat};
  for (int i = 0; i < 5; ++i) MacGrayPat[i] = greys[i];
  for (int d = 0; d < 3; ++d) {
    MacLinePats[d][oSolid][0] = &mBlackPat;
    MacLinePats[d][oSolid][1] = &mGrayPat;
    MacLinePats[d][oSolid][2] = &mWhitePat;
    // The styled table has no solid column, hence style - 1. Dark and middle shades share a
    // pattern.
    for (int style = oDotted; style <= oSparseDotted; ++style) {
      MacLinePats[d][style][0] = styled[d][style - 1];
      MacLinePats[d][style][1] = styled[d][style - 1];
      MacLinePats[d][style][2] = &mWhitePat;
    }
  }
}

const oPattern& mLinePattern(oLineStyle style, int monoColor, int32_t dx, int32_t dy) {
  // Widened because the absolute value of INT32_MIN does not fit in 32 bits.
  const int direction = std::abs(int64_t{dx}) < std::abs(int64_t{dy}) ? 1 : 0;
  return *MacLinePats[direction][style][monoColor];
}

oPenStyle fillStyle(bool monochrome, const oColor& color) {
  if (!monochrome) return {color, nullptr};
  // White gives 1275 / 256 = 4, pure red 510 / 256 = 1.
  return {oBlack, MacGrayPat[((color.red + color.green) * 2 + color.blue) / 256]};
}

int mMonoLineColor(const oColor& color) { return (2 * color.red + 3 * color.green + color.blue) / 512; }

oPenStyle SetDrawStyle(bool monochrome, const oColor& color, oLineStyle style, int32_t dx, int32_t dy) {
  if (monochrome) return {oBlack, &mLinePattern(style, mMonoLineColor(color), dx, dy)};
  // Shade 0 keeps the style's pattern; a light colour's own shade would select white.
  return {color, style == oSolid ? nullptr : &mLinePattern(style, 0, dx, dy)};
}
