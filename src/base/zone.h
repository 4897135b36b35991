// Zones and points in integer device units, y growing downwards.
//
// A zone covers left <= x < right and top <= y < bottom; math (the maths
// axis) and base (the baseline) are offsets from top, so moving a zone keeps
// them. A zone with right <= left or bottom <= top holds no point, and no
// operation treats it specially. Every operation accepts the same zone as
// input and output.
#pragma once

#include <cstdint>

struct oZone {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  int32_t math;
  int32_t base;
};

// Also serves as a size: width in x, height in y.
struct oPoint {
  int32_t x;
  int32_t y;
};

// Clears the edges and math; base keeps its value.
void oZeroZone(oZone* zp);
// Sets the edges; math and base only when their argument is positive.
void oSetZone(oZone* zp, int32_t left, int32_t top, int32_t right, int32_t bottom,
              int32_t math, int32_t base);
// Moves the four edges.
void oOffsetZone(oZone* zp, int32_t dh, int32_t dv);
// Moves the edges inwards (outwards when negative), keeping the maths axis
// and baseline where they were.
void oInsetZone(oZone* zp, int32_t dh, int32_t dv);
// Moves the zone so that its top left corner is (h, v).
void oMoveZone(oZone* zp, int32_t h, int32_t v);
// Moves the zone so that its left edge is h and its maths axis lies at math.
void oMathZone(oZone* zp, int32_t h, int32_t math);
// The smallest zone holding both, math and base 0.
void oUnionZone(oZone* dest, const oZone* a, const oZone* b);
// The overlap, keeping resp's math and base; false when it holds no point
// (the edges are stored as computed, possibly crossed).
bool oSectZone(const oZone* ap, const oZone* bp, oZone* resp);
bool oPtInZone(const oZone* zp, const oPoint* pp);
// True when the zone holds no point: no width or no height, or crossed edges.
bool oEmptyZone(const oZone* zp);
// Clamps the point into the zone, possibly onto its right or bottom edge.
void oPinZone(const oZone* zp, oPoint* pp);
// True when in lies within zp, shared edges allowed.
bool oZoneInZone(const oZone* zp, const oZone* in);
// Shrinks smallest so that it stops at the edges of the obstacle avoid that
// lie strictly between the point pt and the zone's sides.
void oTrimZone(oZone* smallest, const oPoint* pt, const oZone* avoid);
