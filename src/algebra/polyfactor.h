// Factoring a polynomial in the current polynomial variable into linear and
// irreducible factors with multiplicities. The factor list is refined in
// rounds: repeated factors through the gcd with the derivative, quadratics
// by formula, the trial factors x ± 1 and x ± 2, and last cubics, quartics
// and higher degrees by the root finders.
#pragma once

#include <cstdint>

struct Obj;

constexpr int32_t kMaxFactors = 50;
// Candidates are taken while fewer slots than this are in use.
constexpr int32_t kCandidateSlots = 49;
// Root factors are taken while fewer slots than this are in use.
constexpr int32_t kRootSlots = 46;

// Polynomials in coefficient form with their exponents, in the order found.
// The leading coefficient kept aside times every factors[k]^exponents[k] is
// the polynomial being factored.
struct FactorList {
  Obj** factors[kMaxFactors];
  int32_t exponents[kMaxFactors];
  int32_t topfactor;
};

// The highest degree the last pass left unsolved (1 when only numeric
// roots were found).
extern int32_t maxorder;

// The factored product: the leading coefficient, then each factor raised
// to its exponent. poly is consumed.
Obj** FactorPoly(Obj** poly);

// Adds a copy of the candidate (kept) with exponent 0 and divides the list
// through by it.
void tryfactor(Obj** candidate, FactorList* list);
// Adds the factor (variable - root) with the exponent and divides the list
// through by it; root is consumed.
void forcefactor(Obj** root, int32_t exponent, FactorList* list);
// Replaces the slot's polynomial by 1 and returns its exponent.
int32_t removefactor(int32_t slot, FactorList* list);
// Divides the other factors by the one in the slot as often as it goes.
void dividethrough(int32_t slot, FactorList* list);
// The gcd of degree at least 1 of two polynomials (kept), or null.
Obj** GCDPoly(Obj** a, Obj** b);

bool CrackTheBiggies(FactorList* list);
void BeginnersLuck(FactorList* list);
void GetDesperate(FactorList* list);

// Whether the polynomial in coefficient form is the constant 1.
bool IsOnePoly(Obj** p);
