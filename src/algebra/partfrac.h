// Partial fractions: a quotient of polynomials whose denominator is a
// product of factors (each possibly raised to an integer power) rewritten
// as a sum of simple fractions, their numerators found by one linear
// system.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrTooManyDenominatorFactors = 13251,
  kErrPartialFractionsUnsolved = 13252,
};

constexpr int32_t kMaxDenominatorFactors = 50;
// Exponents and degrees of the factors are held in 8 bits.
constexpr int32_t kMaxFactorPower = 255;

// The remembered answer of the confirmation asked for more than three
// factors (0: ask).
extern uint8_t AlwaysPartialFractions;

// The sum of fractions, consuming both; or null, leaving both as they
// were: refused, no polynomial variable, a numerator whose degree is not
// below the denominator's, or an exponent or degree above 255.
Obj** PartialFractions(Obj** numerator, Obj** denominator);
