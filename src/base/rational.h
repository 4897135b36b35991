// Exact rationals over 32-bit integers, and integer steps that report
// overflow instead of failing, so that the algebra can keep an expression
// symbolic or fall back to reals when an exact result does not fit.
#pragma once

#include <cstdint>

// A normalised rational has denom > 0, the sign in num and no common factor;
// 0 is 0/1, and a zero denominator gives 1/0, -1/0 or 0/0.
struct rt {
  int32_t num;
  int32_t denom;
};

// Greatest common divisor of the magnitudes; 0 when denom is 0. A divisor of
// 2^31, which only intGCD(INT32_MIN, INT32_MIN) and intGCD(0, INT32_MIN)
// have, does not fit and comes back wrapped as INT32_MIN.
int32_t intGCD(int32_t num, int32_t denom);

// *dest = a + b, wrapping; false when the exact sum does not fit, and also
// when the sum is 2147483647.
bool intAdd(int32_t a, int32_t b, int32_t* dest);

// True when the exact product fits in 32 bits and neither factor is
// INT32_MIN (whose magnitude does not fit).
bool okToMult(int32_t a, int32_t b);

// *dest = a * b and true when okToMult(a, b); otherwise false, dest untouched.
bool intMult(int32_t a, int32_t b, int32_t* dest);

// Normalises in place. A value whose normal form does not fit (a magnitude
// of 2^31 with the sign moved to the numerator, such as 1/INT32_MIN) is left
// as it was.
void raNormalize(rt* val);

rt raRational(int32_t c);

// Each returns false on overflow. raAdd and raSub leave dest unwritten then;
// raMult and raDiv may already have stored the numerator's product, or the
// whole unnormalised result when only its normal form does not fit.
bool raAdd(rt a, rt b, rt* dest);
// Fails when b.num is INT32_MIN, whose negation does not fit.
bool raSub(rt a, rt b, rt* dest);
bool raMult(rt a, rt b, rt* dest);
// A zero divisor gives 1/0, -1/0 or 0/0 and succeeds.
bool raDiv(rt a, rt b, rt* dest);

// denom/num with the sign moved to the numerator, not otherwise normalised:
// 0/n gives n/0. The sign stays where it is when a part is INT32_MIN, whose
// negation does not fit.
rt raRecip(rt a);
