// The pen patterns of lines, frames and monochrome fills: 8 bytes each,
// one a row from the top, the most significant bit the leftmost pixel, a
// set bit drawn in the pen colour.
#pragma once

#include <array>
#include <cstdint>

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
