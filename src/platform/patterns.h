// The pen patterns of lines, frames and monochrome fills: 8 bytes each,
// one a row from the top, the most significant bit the leftmost pixel, a
// set bit drawn in the pen colour.
#pragma once

#include <array>
#include <cstdint>

#include "base/color.h"
#include "base/port.h"

using oPattern = std::array<uint8_t, 8>;

extern const oPattern mWhitePat, mLtGrayPat, mGrayPat, mDkGrayPat, mBlackPat;

// The five greys by level, 0 darkest.
extern const oPattern* MacGrayPat[5];
// [direction: 0 mostly horizontal, 1 mostly vertical, 2 frames]
// [line style][monochrome colour: 0 black, 1 grey, 2 white]
extern const oPattern* MacLinePats[3][4][3];

// Fills MacGrayPat and MacLinePats.
void mInitPatTables();

// The pattern of a line of extent (dx, dy) in a style: a line as steep as
// it is wide counts as horizontal.
const oPattern& mLinePattern(oLineStyle style, int monoColor, int32_t dx, int32_t dy);

// What a shape is drawn with: a colour, solid (pattern null) or through a
// pattern.
struct oPenStyle {
  oColor color;
  const oPattern* pattern;
};
// A fill in the colour: on a monochrome port black through the grey of
// its level MacGrayPat[((red + green) * 2 + blue) / 256], from black (0)
// to white (4); elsewhere the colour, solid.
oPenStyle fillStyle(bool monochrome, const oColor& color);
// The shade of a line on a monochrome port: (2 * red + 3 * green + blue) /
// 512, 0 dark, 1 middle, 2 light.
int mMonoLineColor(const oColor& color);
// A line of extent (dx, dy) in the colour and style: on a monochrome port
// black through MacLinePats[direction][style][its shade] (a solid line of
// the middle shade is grey, a light one white); elsewhere the colour,
// solid or through its style's pattern.
oPenStyle SetDrawStyle(bool monochrome, const oColor& color, oLineStyle style, int32_t dx, int32_t dy);
