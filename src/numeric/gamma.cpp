#include "numeric/gamma.h"

#include <cmath>

#include "base/reals.h"
#include "numeric/stack.h"

namespace {
constexpr int32_t kTableFactorials = 13;
const int32_t facttable[kTableFactorials] = {1,      1,       2,        6,         24,         120,      720,
                                             5040,   40320,   362880,   3628800,   39916800,   479001600};
// From here on the product is +infinity.
constexpr int32_t kLastFiniteLoop = 1754;

constexpr double kLanczos[7] = {1.000000000178, 76.180091729406, -86.505320327112, 24.01409822223,
                                -1.23173951614, 0.00120858003,   -5.36382e-6};
constexpr double kSqrtTwoPi = 2.5066282746310007;
constexpr double kShift = 5.5;

double factorialOf(int32_t n) {
  double res = facttable[kTableFactorials - 1];
  for (int32_t k = kTableFactorials; k <= n; ++k) res *= k;
  return res;
}

// The Lanczos series at y = z - 1.
double lanczosSeries(double y) {
  double ser = kLanczos[0];
  for (int k = 1; k <= 6; ++k) ser += kLanczos[k] / (y + k);
  return ser;
}

cx lanczosSeries(cx y) {
  cx ser = RealToComplex(kLanczos[0]);
  for (int k = 1; k <= 6; ++k) ser = cAdd(ser, cDiv(RealToComplex(kLanczos[k]), cAddReal(y, k)));
  return ser;
}

// sin(pi a) and cos(pi a) from a's distance to the nearest integer, which
// is exact, so that they keep their digits near the integers, where
// pi (1 - a) has lost them.
void sinCosPi(double a, double* sine, double* cosine) {
  const double n = std::nearbyint(a);
  const double r = a - n;
  const double sign = std::fmod(n, 2) == 0 ? 1 : -1;
  *sine = sign * std::sin(oPi * r);
  *cosine = sign * std::cos(oPi * r);
}

// sin(pi x) for the reflection Gamma(x) = pi w / (Gamma(w + 1) sin(pi x))
// with w = 1 - x. At a pole it is exactly 0; the sine of the rounded pi w
// stands in there, so that a pole stays a huge finite value.
double reflectionSine(double x, double w) {
  double sine, cosine;
  sinCosPi(x, &sine, &cosine);
  return sine != 0 ? sine : std::sin(oPi * w);
}

// sin(pi z) the same way, for the complex reflection.
cx reflectionSine(cx z, cx w) {
  double sine, cosine;
  sinCosPi(z.re, &sine, &cosine);
  const double b = oPi * z.im;
  if (sine == 0 && b == 0) return RealToComplex(std::sin(oPi * w.re));
  return {sine * std::cosh(b), cosine * std::sinh(b)};
}
}  // namespace

void FactorialInt() {
  const int32_t n = PopInt();
  if (n < 0) {
    PushReal(n % 2 != 0 ? oInfinity : oNegInfinity);
  } else if (n < kTableFactorials) {
    PushInt(facttable[n]);
  } else if (n <= kLastFiniteLoop) {
    PushReal(factorialOf(n));
  } else {
    PushReal(oInfinity);
  }
}

double Gamma(double x) {
  if (x < 1) {
    const double w = 1 - x;
    return oPi * w / (Gamma(w + 1) * reflectionSine(x, w));
  }
  const double y = x - 1;
  const double shifted = y + kShift;
  const double t = (y + 0.5) * std::log(shifted) - shifted;
  return std::exp(std::log(kSqrtTwoPi * lanczosSeries(y)) + t);
}

cx cGamma(cx z) {
  if (z.re < 1) {
    const cx w = cSub(RealToComplex(1), z);
    const cx p{oPi * w.re, oPi * w.im};
    const cx g = cGamma(cAddReal(w, 1));
    return cDiv(p, cMult(g, reflectionSine(z, w)));
  }
  const cx y = cAddReal(z, -1);
  const cx shifted = cAddReal(y, kShift);
  const cx t = cSub(cMult(cAddReal(y, 0.5), cLog(shifted)), shifted);
  const cx ser = lanczosSeries(y);
  return cExp(cAdd(cLog({kSqrtTwoPi * ser.re, kSqrtTwoPi * ser.im}), t));
}

void FactStack() {
  switch (TopType()) {
    case kRealKind: PushReal(Gamma(PopReal() + 1)); break;
    case kComplexKind: {
      cx z = PopComplex();
      z.re += 1;
      PushComplex(cGamma(z));
      break;
    }
    default: FactorialInt(); break;
  }
}
