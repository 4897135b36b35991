// The curve cache: the points of a curve, axis, tag, field or scatter plot,
// computed once and kept in one relocatable block in order of their place
// along the plot's range.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphs/projection.h"

struct cch {
  int8_t linear;  // -1 invalid, kind still open; 0 not linear; 1 linear
  int32_t count;
  CurvePoint point[1];  // count points, values never decreasing
};
using CurveCache = cch;

// The bytes of a cache of count points, in 64 bits: a count too large for
// one block is found before it is asked for.
constexpr int64_t CurveCacheBytes(int32_t count) {
  return static_cast<int64_t>(offsetof(cch, point)) + int64_t{count} * static_cast<int64_t>(sizeof(CurvePoint));
}

// A new invalid cache of count points laid out on the jittered grid; out
// of memory (-108) when so many points cannot be held in one block.
cch** NewCurveCache(int32_t count);
void DisposeCurveCache(cch** cache);
// Invalid again: no point computed, the values on an even grid from 0 to
// 65535 with every third interior point and the last but one moved by an
// eighth of the spacing.
void InvalLCache(cch** cache);
// Room for count points, kept as they are; count becomes the cache's.
// Out of memory (-108) as for a new cache when count is too large.
void ResizeCurveCache(cch** cache, int32_t count);
Point3D* GetPD(cch** cache, int32_t i);
