/*
 * Arithmetic, logarithm, exponential and square root on pairs of doubles passed by value. The
 * logarithm and the exponential finish their result before they yield with oTakeABreath.
 * cSqrt1PMXSq only builds its radicand and leaves the choice of branch to cSqrt.
 */
#include "numeric/complex.h"

#include <cerrno>
#include <cfloat>
#include <cmath>

#include "base/reals.h"
#include "base/breath.h"

namespace {
// exp(x), or NaN when the library reports an overflow. An underflow is not
// a failure: its result, zero or tiny, is the right value.
double expOrNaN(double x) {
  // The library sets errno but never clears it, so a stale error would turn a good result into
  // NaN.
  errno = 0;
  const double m = std::exp(x);
  if (errno != 0 && std::fabs(m) >= DBL_MIN) return oNAN;
  return m;
}
}  // namespace

cx RealToComplex(double x) { return {x, 0}; }
cx cMult(cx a, cx b) { return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im}; }

cx cDiv(cx a, cx b) {
  const double d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

cx cRecip(cx a) {
  const double d = a.re * a.re + a.im * a.im;
  return {a.re / d, -a.im / d};
}

cx cAddReal(cx a, double x) { return {a.re + x, a.im}; }
double cAbs(cx a) { return std::sqrt(a.re * a.re + a.im * a.im); }

cx cLog(cx a) {
  const cx result{0.5 * std::log(a.re * a.re + a.im * a.im), std::atan2(a.im, a.re)};
  oTakeABreath();
  return result;
}

cx cExp(cx a) {
  const double m = expOrNaN(a.re);
  const cx result{m * std::cos(a.im), m * std::sin(a.im)};
  oTakeABreath();
  return result;
}

cx cSqrt(cx a) {
  // Zero would make the ratio below 0/0.
  if (a.re == 0 && a.im == 0) return a;
  const double x = std::fabs(a.re);
  const double y = std::fabs(a.im);
  double w;
  // Dividing by the larger part keeps t within 0 to 1, so t * t cannot overflow. {3, 4} gives t =
  // 0.75, w = 2 and the root {2, 1}.
  if (x >= y) {
    const double t = y / x;
    w = std::sqrt(0.5 * x * (1 + std::sqrt(1 + t * t)));
  } else {
    const double t = x / y;
    w = std::sqrt(0.5 * y * (t + std::sqrt(1 + t * t)));
  }
  if (a.re >= 0) return {w, a.im / (2 * w)};
  const double c = a.im > 0 ? w : -w;
  return {a.im / (2 * c), c};
}

cx cSqrt1PMXSq(cx z, int flags) {
  cx w{z.re * z.re - z.im * z.im, 2 * z.re * z.im};
  if (flags & kNegateSquare) w = {-w.re, -w.im};
  w.re += (flags & kSubtractOne) ? -1 : 1;
  return cSqrt(w);
}
