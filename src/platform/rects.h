// Platform rectangles: 16-bit edges, as window-system interfaces take
// them, and the printing rectangle of four doubles. Drawing itself works
// in 32 bits and clips; these conversions serve the interfaces that need
// 16-bit rectangles.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct Rect {
  int16_t top, left, bottom, right;
};

struct PMRect {
  double top, left, bottom, right;
};

// Each edge cut to its low 16 bits, read as signed; a negative edge
// becomes 32767 (so 32768 and up, and every negative edge, give 32767).
// The result is one static rectangle, overwritten by the next call.
Rect* mZoneToRect(const oZone* zp);
// The edges sign-extended; math and base of the static zone untouched.
oZone* mRectToZone(const Rect* rp);
// The edges rounded to the nearest integer in the current rounding mode
// (ties to even by default).
oZone* mPMRectToZone(const PMRect* pmrp);
