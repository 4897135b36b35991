#include "graphs/refine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/assert.h"
#include "graphs/curves.h"

namespace {
// The output of the pass under way and its room.
cch** chout = nullptr;
int32_t newi = 0;
int32_t lastnewi = 0;

constexpr int kNoPixels = -3;
constexpr int kSomePixels = -2;
constexpr int32_t kMissingGap = 5;  // values apart beside a missing position

CurvePoint lastAppended() { return (*chout)->point[newi - 1]; }

void AppendPoint(const CurvePoint& p) {
  if (newi >= lastnewi) {
    lastnewi *= 2;
    ResizeCurveCache(chout, lastnewi);
  }
  oASSERT(newi == 0 || lastAppended().value <= p.value);
  (*chout)->point[newi++] = p;
}

CurvePoint pointAt(int32_t value) {
  CurvePoint p;
  std::memset(&p, 0, sizeof p);
  p.value = static_cast<uint16_t>(value);
  return p;
}

void SplitUpSegment(const CurvePoint& pa, int k, const CurvePoint& pb, int target);

// Decides about p2, whose left neighbour is the point appended last and
// whose right neighbour is p3 (not appended here): a sharp bend gets new
// points on both sides, a straight or invisible one is dropped, and the
// gaps beside a missing position are bisected.
void AppendBetterPoints(const CurvePoint& p2, const CurvePoint& p3, int target) {
  if (!KeepOnPlotting()) return AppendPoint(p2);
  const CurvePoint p1 = lastAppended();
  oASSERT(p1.value <= p2.value && p2.value <= p3.value);
  int tolerance = 0;
  int32_t d12 = 0, d23 = 0;
  const int a = KinkAngle(&p1.point, &p2.point, &p3.point, &tolerance, &d12, &d23);
  if (a > tolerance + target) {
    if (d12 > 2) SplitUpSegment(p1, 5, p2, target);
    AppendPoint(p2);
    if (d23 > 2) SplitUpSegment(p2, 3, p3, target);
  } else if (a > 0) {
    AppendPoint(p2);
  } else if (a == kSomePixels) {
    if (p2.value - p1.value > kMissingGap) SplitUpSegment(p1, 4, p2, target);
    AppendPoint(p2);
    if (p3.value - p2.value > kMissingGap) SplitUpSegment(p2, 4, p3, target);
  }
}

// A new point k eighths of the way from pa to pb, computed and judged.
void SplitUpSegment(const CurvePoint& pa, int k, const CurvePoint& pb, int target) {
  if (std::abs(pa.value - pb.value) <= 1) return;
  CurvePoint middle = pointAt((pa.value * (8 - k) + pb.value * k) / 8);
  PrecalcPoint(&middle);
  AppendBetterPoints(middle, pb, target);
}

void refineInto(cch** chin, int target) {
  const int32_t n = (*chin)->count;
  oASSERT(n >= 2);
  const CurvePoint* p = (*chin)->point;
  AppendPoint(p[0]);
  if (n > 2) {
    const bool passThrough = threeD && (*chin)->linear == 1;
    for (int32_t oldi = 1; oldi <= n - 2; ++oldi) {
      if (passThrough) {
        AppendPoint(p[oldi]);
      } else {
        AppendBetterPoints(p[oldi], p[oldi + 1], target);
      }
    }
  } else {
    CurvePoint middle = pointAt((p[0].value + p[1].value) / 2);
    PrecalcPoint(&middle);
    AppendBetterPoints(middle, p[1], target);
  }
  AppendPoint(p[n - 1]);
}

int32_t maxNorm(int32_t dh, int32_t dv) { return std::max(std::abs(dh), std::abs(dv)); }
}  // namespace

cch** BuildBetterCurve(cch** chin, int target) {
  lastnewi = 2 * (*chin)->count + 2;
  chout = NewCurveCache(lastnewi);
  newi = 0;
  (*chout)->linear = (*chin)->linear;
  try {
    refineInto(chin, target);
  } catch (...) {
    DisposeCurveCache(chout);
    chout = nullptr;
    throw;
  }
  ResizeCurveCache(chout, newi);
  cch** result = chout;
  chout = nullptr;
  return result;
}

cch** BuildFasterCurve(cch** chin) {
  const int32_t n = (*chin)->count;
  cch** out = NewCurveCache(n / 2 + 5);
  (*out)->linear = (*chin)->linear;
  const CurvePoint* p = (*chin)->point;
  CurvePoint* q = (*out)->point;
  int32_t kept = 0;
  q[kept++] = p[0];
  for (int32_t i = 1; i <= n - 2; i += 2) q[kept++] = p[i];
  q[kept++] = p[n - 1];
  ResizeCurveCache(out, kept);
  return out;
}

int KinkAngle(const Point3D* p1, const Point3D* p2, const Point3D* p3, int* tolerance, int32_t* d12,
              int32_t* d23) {
  *tolerance = 0;
  oPoint q1, q2, q3;
  const int seen = P3DToPix(p1, &q1, 0) + P3DToPix(p2, &q2, 0) + P3DToPix(p3, &q3, 0);
  if (seen == 0) return kNoPixels;
  if (seen < 3) return kSomePixels;
  const int32_t dh12 = q2.x - q1.x, dv12 = q2.y - q1.y;
  const int32_t dh23 = q3.x - q2.x, dv23 = q3.y - q2.y;
  if ((dh12 == 0 && dv12 == 0) || (dh23 == 0 && dv23 == 0)) return 0;
  *d12 = maxNorm(dh12, dv12);
  *d23 = maxNorm(dh23, dv23);
  *tolerance = 29 / std::min(*d12, *d23);
  // Products in 64 bits: pixel steps at printer resolution overflow 32.
  const int64_t dot = static_cast<int64_t>(dh12) * dh23 + static_cast<int64_t>(dv12) * dv23;
  const int64_t cross = std::llabs(static_cast<int64_t>(dh12) * dv23 - static_cast<int64_t>(dv12) * dh23);
  if (std::llabs(dot) > cross) return static_cast<int>(dot > 0 ? 45 * cross / dot : 45 * cross / dot + 180);
  return static_cast<int>(90 - 45 * dot / cross);
}
