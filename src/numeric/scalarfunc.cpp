/*
 * Evaluates a function given by a number at a real or complex argument. EvRealFunction and
 * EvComplexFunction send ids from 256 up to the elementary family, which splitId takes apart into
 * a base and a reciprocal flag, and smaller ids to a switch over the special functions.
 * PlainRealFunction hands out the same base functions as bare pointers. The integral case of the
 * Gamma function goes through the value stack, so that stack must be started before it is used.
 * ProduceRandom stands apart and keeps the one value that lasts from call to call.
 */
#include "numeric/scalarfunc.h"

#include <cerrno>
#include <cmath>
#include <math.h>

#include "base/error.h"
#include "base/reals.h"
#include "expr/predef.h"
#include "numeric/besselvalue.h"
#include "numeric/gamma.h"
#include "numeric/stack.h"

namespace {
// The flags 256 and 4 cleared, leaving base + 16 for the inverse.
constexpr int32_t kBaseMask = 0xFEFB;
// The last base, kLn, which is kExp + 16.
constexpr int32_t kLargestBase = 51;
// 256 + 16 + 4 + 2: the inverse tangent (base 18) with the reciprocal flag. It is singled out
// because inverting the argument alone gives the wrong branch for negative arguments.
constexpr int32_t kArcCotangent = 278;
constexpr double kLog10OfE = 0.4342944819032518;

// An inverse is its function's number plus 16, as 35 and 51 for kExp and kLn. No base has the bit
// of value 4 set, so the reciprocal flag can share the id.
enum : int32_t {
  kSin = 0,
  kCos = 1,
  kTan = 2,
  kArcSin = 16,
  kArcCos = 17,
  kArcTan = 18,
  kSinh = 32,
  kCosh = 33,
  kTanh = 34,
  kExp = 35,
  kArSinh = 48,
  kArCosh = 49,
  kArTanh = 50,
  kLn = 51,
};


// The two flags are kept apart because together they mean something else than the reciprocal
// alone: it then applies to the argument, not to the result.
struct Elementary {
  bool recip;
  bool arc;
  int32_t base;
};

// For example 261 = 256 + 4 + 1 splits into the reciprocal of base 1, and 277 = 256 + 16 + 4 + 1
// into base 17 with both flags.
Elementary splitId(int32_t id) { return {(id & kRecipFlag) != 0, (id & kArcFlag) != 0, id & kBaseMask}; }

// The NaN for a negative number is returned outright, so it also holds for callers of the bare
// pointer, who do not look at errno.
double lnOf(double x) {
  if (x < 0) return oNAN;
  if (x == 0) return oNegInfinity;
  return std::log(x);
}

// Odd symmetry keeps large negative arguments from cancelling to log 0.
double arSinh(double x) {
  // At x = -1e9 the root is 1e9 and root + x would be 0; with m the logarithm is that of 2e9,
  // about 21.4, and the sign is put back afterwards.
  const double m = std::fabs(x);
  const double r = std::log(std::sqrt(m * m + 1) + m);
  return x < 0 ? -r : r;
}

// Between -1 and 1 the root is NaN, which the logarithm passes on as "no real value".
double arCosh(double x) { return std::log(std::sqrt(x * x - 1) + x); }
// At 1 the quotient is infinite and at -1 it is 0, giving plus and minus infinity; beyond them it
// is negative and the logarithm NaN.
double arTanh(double x) { return 0.5 * std::log((1 + x) / (1 - x)); }

// The function of each base; null for a number that is no base.
RealFunction baseFunction(int32_t base) {
  switch (base) {
    case kSin: return ::sin;
    case kCos: return ::cos;
    case kTan: return ::tan;
    case kArcSin: return ::asin;
    case kArcCos: return ::acos;
    case kArcTan: return ::atan;
    case kSinh: return ::sinh;
    case kCosh: return ::cosh;
    case kTanh: return ::tanh;
    case kExp: return ::exp;
    case kArSinh: return arSinh;
    case kArCosh: return arCosh;
    case kArTanh: return arTanh;
    case kLn: return lnOf;
    default: return nullptr;
  }
}

double elementaryValue(int32_t id, int32_t base, double x) {
  // The arccotangent lies in (0, pi); its argument is already inverted.
  if (id == kArcCotangent && !(x > 0)) return std::atan(x) + oPi;
  const RealFunction f = baseFunction(base);
  // Catches the gaps between the bases, such as 3 to 15, which the comparison with kLargestBase
  // lets through.
  if (!f) oError(kErrBadFunctionCode);
  return f(x);
}

// The reciprocal is taken before an inverse function and after any other: id 277 gives acos(1 /
// x), id 261 gives 1 / cos(x).
double elementaryReal(int32_t id, double x) {
  const Elementary e = splitId(id);
  if (e.recip && e.arc) x = 1 / x;
  if (e.base > kLargestBase) oError(kErrBadFunctionCode);
  // Library functions set errno but do not clear it, so an EDOM left by an earlier call would be
  // taken for one of this call.
  errno = 0;
  double r = elementaryValue(id, e.base, x);
  // A domain error means no real value. A range error is an overflow or
  // underflow, for which the library's infinity or tiny result is right.
  if (errno == EDOM) r = oNAN;
  // Comes after the domain check, so a NaN stays NaN, while a zero result becomes an infinity.
  if (e.recip && !e.arc) r = 1 / r;
  return r;
}

// Ties to even: a halfway value whose floor is odd goes one lower. The
// parity is taken from the real itself, so that it holds beyond the 32-bit
// range too.
double roundToEven(double x) {
  // 2.5 gives y = 3, which is whole and odd, so the result is 2; 3.5 gives 4, which stays. For
  // -1.5, y is -1 and fmod gives -1, hence the test against 0 and not 1.
  const double y = x + 0.5;
  double f = std::floor(y);
  if (f == y && std::fmod(f, 2) != 0) f -= 1;
  return f;
}

// Integral arguments take the exact factorial table of the stack.
double gammaReal(double x) {
  // Gamma(n) is (n - 1)!, so 5 pushes 4 and pops 24. The push and the pop balance, leaving the
  // caller's entries as they were.
  if (std::floor(x) != x) return Gamma(x);
  PushReal(x - 1);
  FactorialInt();
  return PopReal();
}

double specialReal(int32_t id, double x) {
  switch (id) {
    case kPredefLog10:
      if (x < 0) return oNAN;
      if (x == 0) return oNegInfinity;
      return std::log10(x);
    case kPredefRealPart: return x;
    // A real has imaginary part 0, but a NaN must stay NaN instead of turning into a number.
    case kPredefImagPart: return std::isnan(x) ? oNAN : 0;
    case kPredefGamma: return gammaReal(x);
    case kPredefFloor: return std::floor(x);
    case kPredefCeiling: return std::ceil(x);
    case kPredefRound: return roundToEven(x);
    case kPredefUnitStep: return x < 0 ? 0 : 1;
    case kPredefDelta: return x == 0 ? oInfinity : 0;
    case kPredefConjugate: return x;
    case kPredefBesselJ: return BesselJValue(0, x);
    case kPredefBesselY: return BesselYValue(0, x);
    case kPredefBesselI: return BesselIValue(0, x);
    case kPredefBesselK: return BesselKValue(0, x);
    case kPredefAiryAi: return AiryAiValue(x);
    case kPredefAiryBi: return AiryBiValue(x);
    default: oError(kErrBadFunctionCode);
  }
}

cx times(cx z, double k) { return {z.re * k, z.im * k}; }
// -i times u.
cx minusI(cx u) { return {u.im, -u.re}; }

// Computes -i/2 · ln((1 + iz) / (1 - iz)). For the arccotangent z is already inverted, and adding
// 2 pi to the logarithm's imaginary part adds pi to the real part of the result, matching the
// branch elementaryValue takes.
cx arcTangent(int32_t id, cx z) {
  cx u = cLog(cDiv({1 - z.im, z.re}, {1 + z.im, -z.re}));
  if (id == kArcCotangent && z.re < 0) u.im += 2 * oPi;
  return {0.5 * u.im, -0.5 * u.re};
}

cx elementaryComplexValue(int32_t id, int32_t base, cx z) {
  const double a = z.re;
  const double b = z.im;
  switch (base) {
    case kSin: return {std::sin(a) * std::cosh(b), std::cos(a) * std::sinh(b)};
    case kCos: return {std::cos(a) * std::cosh(b), -std::sin(a) * std::sinh(b)};
    case kTan: {
      // The double-angle form has a real denominator, which spares a complex division.
      const double d = std::cos(2 * a) + std::cosh(2 * b);
      return {std::sin(2 * a) / d, std::sinh(2 * b) / d};
    }
    case kArcSin: {
      // The inverse sine is -i · ln(iz + w) with w the root of 1 - z²; the inverse cosine below is
      // -i · ln(z + iw) with the same root.
      const cx w = cSqrt1PMXSq(z, kNegateSquare);
      return minusI(cLog({w.re - b, w.im + a}));
    }
    case kArcCos: {
      const cx w = cSqrt1PMXSq(z, kNegateSquare);
      return minusI(cLog({a - w.im, b + w.re}));
    }
    case kArcTan: return arcTangent(id, z);
    case kSinh: return {std::sinh(a) * std::cos(b), std::cosh(a) * std::sin(b)};
    case kCosh: return {std::cosh(a) * std::cos(b), std::sinh(a) * std::sin(b)};
    case kTanh:
      return cDiv({std::sinh(a) * std::cos(b), std::cosh(a) * std::sin(b)},
                  {std::cosh(a) * std::cos(b), std::sinh(a) * std::sin(b)});
    case kExp: return cExp(z);
    case kArSinh: return cLog(cAdd(cSqrt1PMXSq(z, 0), z));
    case kArCosh: return cLog(cAdd(cSqrt1PMXSq(z, kSubtractOne), z));
    case kArTanh: return times(cLog(cDiv(cAddReal(z, 1), {1 - a, -b})), 0.5);
    case kLn: return cLog(z);
    default: oError(kErrBadFunctionCode);
  }
}

// Applies the reciprocal as elementaryReal does. There is no check against kLargestBase here,
// because a base without a case raises the same error in the switch.
cx elementaryComplex(int32_t id, cx z) {
  const Elementary e = splitId(id);
  if (e.recip && e.arc) z = cRecip(z);
  const cx r = elementaryComplexValue(id, e.base, z);
  return e.recip && !e.arc ? cRecip(r) : r;
}

cx specialComplex(int32_t id, cx z) {
  switch (id) {
    case kPredefLog10: return times(cLog(z), kLog10OfE);
    // A NaN in the other part makes the whole number undefined, so it is not dropped with that
    // part.
    case kPredefRealPart: return {std::isnan(z.im) ? oNAN : z.re, 0};
    case kPredefImagPart: return {std::isnan(z.re) ? oNAN : z.im, 0};
    case kPredefGamma: return cGamma(z);
    case kPredefConjugate: return {z.re, -z.im};
    case kPredefFloor:
    case kPredefCeiling:
    case kPredefRound:
    case kPredefBesselJ:
    case kPredefBesselY:
    case kPredefBesselI:
    case kPredefBesselK:
    case kPredefAiryAi:
    case kPredefAiryBi: return {oNAN, oNAN};
    default: oError(kErrBadFunctionCode);
  }
}

// The first draw of every run.
double randomState = 0.45990349068959124;
}  // namespace

RealFunction PlainRealFunction(int32_t id) {
  // The test on kElementaryFlag is essential: code 33, the real part, would otherwise split into
  // base 33 and yield cosh. Reciprocals are refused because one plain call cannot include the
  // division.
  const Elementary e = splitId(id);
  if (id < kElementaryFlag || e.recip || e.base > kLargestBase) return nullptr;
  return baseFunction(e.base);
}

double EvRealFunction(int32_t id, double value) {
  return id >= kElementaryFlag ? elementaryReal(id, value) : specialReal(id, value);
}

cx EvComplexFunction(int32_t id, cx value) {
  return id >= kElementaryFlag ? elementaryComplex(id, value) : specialComplex(id, value);
}

// Returns the current state scaled to the range and then steps it. The state is the fractional
// part of exp(n + 9.1), so it stays in [0, 1); the first draw between 0 and 10 is about 4.6. When
// xmin is the larger, the difference is negative and the draw still falls between the two.
double ProduceRandom(double xmin, double xmax) {
  const double n = randomState;
  double whole;
  randomState = std::modf(std::exp(n + 9.1), &whole);
  return xmin + (xmax - xmin) * n;
}
