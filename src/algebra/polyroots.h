// Splitting the factors of a factor list into linear factors: quadratics
// by formula, cubics by Cardano's formula, quartics through their resolvent
// cubic (both only after the user agreed), any degree numerically by
// Laguerre's method with deflation and polishing.
#pragma once

#include <cstdint>

#include "numeric/complex.h"

struct Obj;
struct FactorList;

// The remembered answers of the cubic and quartic confirmations (0: ask).
extern uint8_t UseCubicFormula;
extern uint8_t UseQuarticFormula;
// Set while the coefficients of the factor being solved hold decimals:
// intermediate results are then replaced by their values.
extern uint8_t IsAllNumerical;

// The cubic and quartic formulas are worked out before the large-result
// question: it is asked only when the roots made the factor list grow by
// more than this many nodes.
constexpr int32_t kLargeRootNodes = 150;
// Whether a factor list of before nodes that a formula made into one of
// after nodes is a large result.
bool IsLargeRootResult(int32_t before, int32_t after);

// One pass over the list; true when any factor was split.
bool SureFireSolutions(FactorList* list, bool tryreallyhard);

void QuadradicRoots(int32_t replaceno, FactorList* list);
// The roots by formula, each checked by the factor's value at it: when
// one is no root the factor is solved numerically. A factor whose
// coefficients have no value stays unsplit. Whether the slot was split.
bool CubicRoots(int32_t replaceno, FactorList* list);
bool QuarticRoots(int32_t replaceno, FactorList* list);
// Whether every root was found.
bool NumericalRoots(int32_t replaceno, FactorList* list);

// The three roots of x^3 + a·x^2 + b·x + c (a, b, c kept).
void MakeCubicRoots(Obj** a, Obj** b, Obj** c, Obj** roots[3]);

// All roots of the polynomial with coefficients coeffs[0..order] (constant
// first); false when one of them could not be found or polished (it is
// NaN) or when the roots do not multiply back to the polynomial.
bool FindZRoots(const cx* coeffs, int32_t order, cx* roots);
// Improves the estimate *px of one root.
bool Laguerre(const cx* coeffs, int32_t order, cx* px, double eps, bool polish);

// The value of e (consumed) while IsAllNumerical is set, else e.
Obj** Crunch(Obj** e);
