// The factoring manipulations: numbers into prime powers, sums through
// polynomial factoring, products and quotients regrouped into one power or
// one root, negations by a factor -1. Each consumes its expression and
// returns the result.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kFactorStep = 7,
  kFactorNiceStep = 18,
  kFactorOverRealStep = 21,
};

// At most this many distinct factors in a prime-power list.
constexpr int32_t kMaxPrimeFactors = 35;

Obj** Factor(Obj** e);
// Polynomial factors with integer-looking coefficients, the fractions in
// front.
Obj** FactorNice(Obj** e);
// Pairs of complex linear factors multiplied back into real quadratics.
Obj** FactorOverReal(Obj** e);
// The radicands of roots (and bases of powers) factored in place.
Obj** FactorInsideRoot(Obj** e);

// Prime powers of an integer node, by trial division up to 32767.
Obj** FactorInt(Obj** number);
// Prime powers of an integral real below 1e18; other reals through their
// rational guess.
Obj** FactorReal(Obj** number);

// Whether a value as the calculator writes it has an imaginary part.
bool isstrictcomplex(Obj** v);
