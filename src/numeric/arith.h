// Arithmetic on the value stack. Each operator pops its operands (a the
// entry beneath, pushed first; b the top) and pushes one result. Integers
// stay integers while the exact result fits in 32 bits; mixed kinds widen;
// a complex result with an imaginary part of exactly 0 is pushed as a real.
// Numeric exceptions give NaN or infinities, never errors.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/integers.h"
#include "base/reals.h"
#include "numeric/stack.h"

// A scalar of kind integer or real held outside the stack, and what the
// operators make of such scalars: the stack operators compute their
// integer and real cases through these, and the evaluator calls them
// directly where no value needs to go through the stack.
// The two values lie side by side, not overlaid, so that a scalar is
// passed and returned in two registers (the kind with the integer, and the
// real) without masking.
struct FloatScalar {
  uint32_t kind;  // kIntegerKind or kRealKind
  int32_t intval;
  double realval;

  double real() const { return kind == kIntegerKind ? intval : realval; }
};

inline FloatScalar IntegerScalar(int32_t n) { return {.kind = kIntegerKind, .intval = n, .realval = 0}; }
inline FloatScalar RealScalar(double r) { return {.kind = kRealKind, .intval = 0, .realval = r}; }
// The value of a scalar entry of kind integer or real.
inline FloatScalar FloatAt(const uint8_t* entry) {
  const uint8_t* p = entry + kScalarHeaderSize;
  return entry[0] == kIntegerKind ? IntegerScalar(LoadInt(p)) : RealScalar(LoadReal(p));
}
// A real as a temporary value pushes it: the integer it equals when it is
// one.
inline FloatScalar FloatOfReal(double r) {
  const int32_t truncated = oSaturateToInt32(r);
  return static_cast<double>(truncated) == r ? IntegerScalar(truncated) : RealScalar(r);
}
inline void PushFloat(FloatScalar v) { v.kind == kIntegerKind ? PushInt(v.intval) : PushReal(v.realval); }

// a + b, a·b, a / b: two integers give an integer while the exact result
// fits (a zero divisor an infinity of a's sign, or NaN for 0 / 0), else a
// real. Inline, with the integer cases out of line.
FloatScalar IntegerSum(int32_t a, int32_t b);
FloatScalar IntegerProduct(int32_t a, int32_t b);
FloatScalar IntegerQuotient(int32_t a, int32_t b);

inline FloatScalar FloatSum(FloatScalar a, FloatScalar b) {
  if (a.kind == kIntegerKind && b.kind == kIntegerKind) return IntegerSum(a.intval, b.intval);
  return RealScalar(b.real() + a.real());
}

inline FloatScalar FloatProduct(FloatScalar a, FloatScalar b) {
  if (a.kind == kIntegerKind && b.kind == kIntegerKind) return IntegerProduct(a.intval, b.intval);
  return RealScalar(a.real() * b.real());
}

inline FloatScalar FloatQuotient(FloatScalar a, FloatScalar b) {
  if (a.kind == kIntegerKind && b.kind == kIntegerKind) return IntegerQuotient(a.intval, b.intval);
  return RealScalar(a.real() / b.real());
}
// -a (the most negative integer's negation is a real); |a|, always a real.
FloatScalar FloatNegation(FloatScalar a);
FloatScalar FloatAbs(FloatScalar a);
// base^n by squarings and products, integers while they fit; base^0 is
// the integer 1, a negative n takes the reciprocal (a real) first.
FloatScalar FloatIntPower(FloatScalar base, int32_t n);
// x^n for each of the lanes reals at x, in place: x^0 is 1. The squarings
// and products are those the stack loop of PowInt makes, in the same order,
// so each result is the same to the last bit; each is made on every lane
// at once. Inline, so that a loop of powers calls nothing.
template <int lanes>
inline void RealIntPowers(double* x, int32_t n) {
  double result[lanes];
  for (int k = 0; k < lanes; ++k) result[k] = 1;
  if (n < 0) {
    for (int k = 0; k < lanes; ++k) x[k] = 1.0 / x[k];
  }
  uint32_t count = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  while (count != 0) {
    if (count & 1) {
      for (int k = 0; k < lanes; ++k) result[k] *= x[k];
    }
    count >>= 1;
    if (count != 0) {
      for (int k = 0; k < lanes; ++k) x[k] *= x[k];
    }
  }
  for (int k = 0; k < lanes; ++k) x[k] = result[k];
}
// The same for one real base.
inline double RealIntPower(double x, int32_t n) {
  RealIntPowers<1>(&x, n);
  return x;
}
// x^y for a base that is not negative (or NaN) and a real exponent, as
// PowFloat gives it: an overflow or underflow the library reports is the
// infinity or the integer 0 the power tends to, any other failure NaN.
FloatScalar FloatRealPower(double x, double y);
// The root of a real that is not negative; NaN stays NaN.
inline double RealSquareRoot(double x) { return std::isnan(x) ? oNAN : std::sqrt(x); }

void AddStack();
// For matrices the top is the left factor: b times a.
void MultStack();
// a / b; with a matrix involved, the inverse of b times a.
void DivStack();
void PowStack();
// The top entry an integer exponent over any base.
void PowInt();
// Real or integer base, real exponent.
void PowFloat();
void SqrtStack();
// The reciprocal of a scalar, the inverse of a square matrix.
void RecipStack();
// The absolute value of a scalar, the norm of a vector, the determinant of
// a square matrix.
void AbsStack();
void NegStack();
void NotStack();
void AddStackMatrix();

// Value-level steps on values of a kind at any address: the sum written in
// kind tr at pr (false only for integer overflow), a conversion to a wider
// kind, and negation in place.
bool AddValue(uint8_t ta, const uint8_t* pa, uint8_t tb, const uint8_t* pb, uint8_t tr, uint8_t* pr);
void CopyValue(uint8_t tf, const uint8_t* pf, uint8_t tt, uint8_t* pt);
void NegValue(uint8_t t, uint8_t* p);
