// Refinement of a computed curve cache: points are added where the drawn
// curve bends more than a target angle or stops having positions, and
// dropped where three lie on one pixel line; thinning halves a cache. Both
// make a new cache and leave the input as it is.
#pragma once

#include <cstdint>

#include "graphs/curvecache.h"

// The refined cache; new points are computed for the curve being prepared.
// An error while computing one drops the partly built output.
cch** BuildBetterCurve(cch** chin, int target);
// The first, the odd-numbered and the last points of a cache.
cch** BuildFasterCurve(cch** chin);
// The bend at p2 in degrees (0 straight on, 90 a right angle, 180 back);
// -3 when no point has a pixel, -2 when some have none. tolerance and the
// two lengths (maximum norm, pixels) are set for a bend.
int KinkAngle(const Point3D* p1, const Point3D* p2, const Point3D* p3, int* tolerance, int32_t* d12,
              int32_t* d23);
