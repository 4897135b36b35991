// Factoring a polynomial with integer coefficients over the rationals into
// linear and quadratic factors with their multiplicities, for the partial
// fractions of an integrand: rational roots by the divisors of the end
// coefficients, quadratic factors from pairs of numeric roots, each
// factor checked by exact division.
#pragma once

#include <cstdint>
#include <vector>

// Integer coefficients, degree 0 first.
using IntegerPoly = std::vector<int64_t>;

struct PolyFactor {
  IntegerPoly factor;  // primitive, positive leading coefficient, degree 1 or 2
  int32_t power;
};

// The factors of p (degree 1 or more, integer coefficients) and the
// constant c with p = c · Π factor^power; false when p has a factor of
// degree 3 or more that is irreducible over the rationals, or its numbers
// grow too large to be handled exactly.
bool FactorOverRationals(const IntegerPoly& p, std::vector<PolyFactor>* factors, int64_t* constant);
