#include "graphs/curvecache.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "base/memory.h"
#include "base/objmem.h"

namespace {
ObjHandle handleOf(cch** cache) { return reinterpret_cast<ObjHandle>(cache); }

// The place of point i of n on the even grid, in 64 bits so that large
// caches do not overflow; a cache of one point sits at the start.
int32_t gridValue(int32_t i, int32_t n) {
  return n > 1 ? static_cast<int32_t>(static_cast<int64_t>(i) * 65535 / (n - 1)) : 0;
}

// The bytes of a block of count points; out of memory when no block holds
// them.
int32_t blockBytes(int32_t count) {
  const int64_t bytes = CurveCacheBytes(count);
  if (count < 0 || bytes >= kMaxBlockSize) oError(kErrOutOfMemory);
  return static_cast<int32_t>(bytes);
}
}  // namespace

cch** NewCurveCache(int32_t count) {
  auto** cache = reinterpret_cast<cch**>(AllocObjHandle(blockBytes(count)));
  (*cache)->count = count;
  InvalLCache(cache);
  return cache;
}

void DisposeCurveCache(cch** cache) { _DisposeObjHandle(handleOf(cache)); }

void InvalLCache(cch** cache) {
  const int32_t n = (*cache)->count;
  (*cache)->linear = -1;
  const int32_t increment = n > 1 ? 65535 / (n - 1) : 65535;
  const int32_t jog = std::max(1, increment / 8);
  CurvePoint* p = (*cache)->point;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t value = static_cast<uint16_t>(gridValue(i, n));
    const bool jogged = i > 0 && i < n - 1 && (i % 3 == 1 || i == n - 2);
    if (jogged) value = static_cast<uint16_t>(i % 2 ? value + jog : value - jog);
    p[i].value = value;
    std::memset(&p[i].point.data, 0, sizeof p[i].point.data);
    p[i].point.x = p[i].point.y = p[i].point.z = kNoSFixed;
  }
}

void ResizeCurveCache(cch** cache, int32_t count) {
  _ResizeObjHandle(handleOf(cache), blockBytes(count), 0);
  (*cache)->count = count;
}

Point3D* GetPD(cch** cache, int32_t i) { return &(*cache)->point[i].point; }
