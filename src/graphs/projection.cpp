/*
 * Turns graph coordinates into pixels and shades surface panes by their tilt. ValuesToP3D scales a
 * point to fixed point and marks it located, and P3DToPix rotates it, applies perspective and
 * rounds to a pixel, while Norm3DToPix takes the same path in doubles. View, bounds and scale are
 * globals that must be set before any of these calls. In 3D, P3DToPix also leaves each corner in
 * corners, from which IlluminateColor works out the pane's normal, so a pane's four corners must
 * be projected before it is colored.
 */
#include "graphs/projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/breath.h"
#include "base/reals.h"
#include "numeric/calc.h"
#include "numeric/realprogram.h"

bool threeD = false;
oZone gbounds = {};
double hmin = 0, hspan = 1, vmin = 0, vspan = 1, hperpixel = 1, vperpixel = 1;
double xcenter = 0, ycenter = 0, zcenter = 0, xratio = 1, yratio = 1, zratio = 1;
double mxx = 1, mxy = 0, mxz = 0, myx = 0, myy = 1, myz = 0, mzx = 0, mzy = 0, mzz = 1;
// The fixed-point twin of the matrix above. rotate and GetPDZ read this one, Norm3DToPix and
// VectorToZ the doubles, so both must be changed together or the two paths disagree.
SFixed sfmxx = kSFixedOne, sfmxy = 0, sfmxz = 0, sfmyx = 0, sfmyy = kSFixedOne, sfmyz = 0, sfmzx = 0, sfmzy = 0,
       sfmzz = kSFixedOne;
int32_t iDistance = 0;
double rDistance = 0;
int32_t iMagnification = 1;
double rMagnification = 1;
int32_t iFactor = 1;
int64_t xnum = 0, ynum = 0;
int32_t xydenom = 1;
SFixed corners[3][4] = {};
uint64_t P3DEvaluationCount = 0;

namespace {
constexpr double kSFixedLimit = 7.99975;
// In 2D the visible range maps to -1 to 1, so a bound of 3 keeps points up to one whole span
// outside either edge: x = hmin + 2 * hspan gives 2 * 2 - 1 = 3.
constexpr SFixed kSFixedBound = 3 * kSFixedOne;
constexpr int32_t kPerspectiveDenominator = 20 * kSFixedOne;
constexpr int32_t kNearestDepth = kSFixedOne / 4;

struct Rotated {
  int32_t right, up, depth;
};

Rotated rotate(const Point3D* p) {
  return {MultSFixed(sfmxx, p->x) + MultSFixed(sfmxy, p->y) + MultSFixed(sfmxz, p->z),
          -(MultSFixed(sfmyx, p->x) + MultSFixed(sfmyy, p->y) + MultSFixed(sfmyz, p->z)),
          MultSFixed(sfmzx, p->x) + MultSFixed(sfmzy, p->y) + MultSFixed(sfmzz, p->z)};
}

// Sets xnum, ynum and xydenom for a rotated point; false behind the eye.
bool perspective(const Rotated& r) {
  // Without a distance the divisor is a fixed 20, the 0.05 of Norm3DToPix. With one, it is the
  // depth from the eye, and anything at a quarter or nearer is refused, which also keeps the
  // divisor from reaching zero.
  int32_t denominator = kPerspectiveDenominator;
  if (iDistance) {
    denominator = r.depth + iDistance;
    if (denominator <= kNearestDepth) return false;
  }
  const int64_t scale = static_cast<int64_t>(iFactor) * iMagnification;
  xnum = scale * r.right;
  ynum = scale * r.up;
  xydenom = denominator;
  return true;
}

// The normal of the pane whose corners were projected last, in 64 bits so
// that no pair of products overflows.
struct Normal {
  int64_t x, y, z;
};

// Crosses the two diagonals, 0 to 3 and 1 to 2, so the corners must be numbered with those pairs
// opposite. A pane with one edge shrunk to a point can still have a normal this way.
Normal paneNormal() {
  int64_t d1[3], d2[3];
  for (int axis = 0; axis < 3; ++axis) {
    d1[axis] = corners[axis][0] - corners[axis][3];
    d2[axis] = corners[axis][1] - corners[axis][2];
  }
  return {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
}

// The normal scaled so that its largest component has magnitude 256;
// false when it has none.
bool unitNormal(Normal* n) {
  int64_t m = std::max({std::llabs(n->x), std::llabs(n->y), std::llabs(n->z)});
  if (m == 0) return false;
  while (m > 1048576) {
    m >>= 8;
    n->x >>= 8;
    n->y >>= 8;
    n->z >>= 8;
  }
  n->x = n->x * 256 / m;
  n->y = n->y * 256 / m;
  n->z = n->z * 256 / m;
  return true;
}

int32_t lightFactor(int64_t d) { return static_cast<int32_t>(std::max<int64_t>((d + 100) / 5, 0)); }

// A factor of 64 leaves the channel as it is: 200 with factor 49 becomes 153, and results above
// 255 are cut to 255.
void shade(uint8_t* channel, int32_t k) { *channel = static_cast<uint8_t>(std::min(*channel * k / 64, 255)); }
}  // namespace

// The shift by 12 makes 4096 stand for 1, and 2048 rounds to nearest: 0.5 times 0.5 is (2048 *
// 2048 + 2048) >> 12 = 1024, or 0.25.
SFixed MultSFixed(SFixed a, SFixed b) { return static_cast<SFixed>((static_cast<int32_t>(a) * b + 2048) >> 12); }

SFixed RealToSFixed(double v) {
  if (oIsWicked(v) || v < -kSFixedLimit || v > kSFixedLimit) return kNoSFixed;
  return static_cast<SFixed>(std::floor(v * kSFixedOne + 0.5));
}

SFixed BoundSFixed(SFixed v) { return v >= -kSFixedBound && v <= kSFixedBound ? v : kNoSFixed; }

double SFixedToReal(SFixed v) { return v == kNoSFixed ? oNAN : v * (1.0 / kSFixedOne); }

void ValuesToP3D(double x, double y, double z, Point3D* p) {
  if (threeD) {
    p->x = BoundSFixed(RealToSFixed((x - xcenter) * xratio));
    p->y = BoundSFixed(RealToSFixed((y - ycenter) * yratio));
    p->z = BoundSFixed(RealToSFixed((z - zcenter) * zratio));
  } else {
    p->x = BoundSFixed(RealToSFixed(2 * (x - hmin) / hspan - 1));
    p->y = BoundSFixed(RealToSFixed(2 * (y - vmin) / vspan - 1));
    p->z = 0;
  }
  p->data.pdata.locOK = 1;
  p->data.pdata.outofbounds = p->x == kNoSFixed || p->y == kNoSFixed || p->z == kNoSFixed;
}

void CalcToP3D(Obj** vector, Point3D* p) {
  // A located point is not evaluated again, even one found out of bounds; locOK must be cleared to
  // have it recomputed.
  if (p->data.pdata.locOK) return;
  double x = 0, y = 0, z = 0;
  ++P3DEvaluationCount;
  if (threeD) {
    CalcTo3Vector(vector, &x, &y, &z);
  } else {
    CalcTo2Vector(vector, &x, &y);
  }
  ValuesToP3D(x, y, z, p);
  oTakeABreath();
}

bool RunToP3D(const RealVectorProgram& program, double value, Point3D* p) {
  if (p->data.pdata.locOK) return true;
  double v[3] = {0, 0, 0};
  // On failure the point is left unlocated, so CalcToP3D can still place it.
  if (program.count != (threeD ? 3 : 2) || !RunRealVectorProgram(program, value, v)) return false;
  ++P3DEvaluationCount;
  // The breath the evaluation of a written vector takes, then the point's.
  oTakeABreath();
  ValuesToP3D(v[0], v[1], v[2], p);
  oTakeABreath();
  return true;
}

bool P3DToPix(const Point3D* p, oPoint* pixel, int corner) {
  if (p->data.pdata.outofbounds) return false;
  if (threeD) {
    const Rotated r = rotate(p);
    corners[0][corner] = static_cast<SFixed>(r.right);
    corners[1][corner] = static_cast<SFixed>(r.up);
    corners[2][corner] = static_cast<SFixed>(r.depth);
    if (!perspective(r)) return false;
  } else {
    xnum = static_cast<int64_t>(p->x) * (gbounds.right - gbounds.left);
    ynum = static_cast<int64_t>(p->y) * (gbounds.bottom - gbounds.top);
    xydenom = 2 * kSFixedOne;
  }
  // Half the divisor serves both to average the two edges and to round. In 2D with edges 0 and
  // 100, a p->x of 1 gives (409600 + 409600 + 4096) / 8192 = 100. ynum is subtracted because pixel
  // rows grow downward.
  const int64_t half = xydenom >> 1;
  pixel->x = static_cast<int32_t>((static_cast<int64_t>(gbounds.left + gbounds.right) * half + xnum + half) / xydenom);
  pixel->y = static_cast<int32_t>((static_cast<int64_t>(gbounds.top + gbounds.bottom) * half - ynum + half) / xydenom);
  return true;
}

int32_t GetPDZ(const Point3D* p) {
  if (!threeD) return 0;
  return MultSFixed(sfmzx, p->x) + MultSFixed(sfmzy, p->y) + MultSFixed(sfmzz, p->z);
}

void Norm3DToPix(double x, double y, double z, double* h, double* v) {
  const double right = mxx * x + mxy * y + mxz * z;
  const double up = -(myx * x + myy * y + myz * z);
  const double depth = mzx * x + mzy * y + mzz * z;
  if (iDistance) {
    const double sum = depth + rDistance;
    if (sum <= 0.25) {
      *h = *v = oNAN;
      return;
    }
    *h = right / sum * rMagnification;
    *v = up / sum * rMagnification;
  } else {
    *h = rMagnification * right * 0.05;
    *v = rMagnification * up * 0.05;
  }
  // A quarter of width plus height, in whole pixels: 400 by 300 gives 175.
  const int32_t factor = ((gbounds.right - gbounds.left) + (gbounds.bottom - gbounds.top)) / 4;
  *h = *h * factor + (gbounds.left + gbounds.right) / 2;
  *v = -*v * factor + (gbounds.top + gbounds.bottom) / 2;
}

void ThreeDToPix(double x, double y, double z, double* h, double* v) {
  Norm3DToPix((x - xcenter) * xratio, (y - ycenter) * yratio, (z - zcenter) * zratio, h, v);
}

void VectorToZ(Obj** vector, int32_t* z) {
  double x = 0, y = 0, w = 0;
  CalcTo3Vector(vector, &x, &y, &w);
  x = (x - xcenter) * xratio;
  y = (y - ycenter) * yratio;
  w = (w - zcenter) * zratio;
  *z = static_cast<int32_t>((mzx * x + mzy * y + mzz * w) * kSFixedOne);
}

void IlluminateColor(oColor* color, int scheme) {
  if (!threeD) return;
  Normal n = paneNormal();
  if (!unitNormal(&n)) return;
  int32_t kR, kG, kB;
  if (scheme == 4) {
    int32_t d = static_cast<int32_t>(((n.x - n.y + n.z) * 4) / 7);
    if (n.z < 0) d = -d;
    if (d < 0) d = 0;
    kR = kG = kB = (d + 100) / 5;
  } else {
    int64_t dR, dG, dB;
    if (scheme == 5) {
      dR = ((n.y - n.x + n.z) * 4) / 7;
      dG = ((-n.x - n.y + n.z) * 4) / 7;
      dB = ((n.x - n.y + n.z) * 4) / 7;
    } else {
      dR = ((-n.x - n.y + n.z) * 4) / 7;
      dG = ((n.x - n.y + n.z) * 4) / 7;
      dB = ((n.x + n.y + n.z) * 4) / 7;
    }
    // A normal may point either way from its pane, so it is turned to one side of the depth axis;
    // corners taken in the opposite order then give the same light.
    if (n.z < 0) {
      dR = -dR;
      dG = -dG;
      dB = -dB;
    }
    kR = lightFactor(dR);
    kG = lightFactor(dG);
    kB = lightFactor(dB);
    const int32_t a = (kR + kG + kB) / 3;
    // Pulls each channel towards the average to soften the tint, more strongly for scheme 5: a
    // factor of 60 with average 40 becomes 45 there and 50 otherwise.
    const auto blend = [&](int32_t k) { return scheme == 5 ? (3 * a + k) / 4 : (k + a) / 2; };
    kR = blend(kR);
    kG = blend(kG);
    kB = blend(kB);
  }
  shade(&color->red, kR);
  shade(&color->green, kG);
  shade(&color->blue, kB);
}
