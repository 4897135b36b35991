// Symbolic integration. The handlers of the integrand's kind (inthandlers)
// apply the built-in rules; an integral they leave is looked up in the
// integral table (inttable.h). Reached from the simplifier (sIntegral) and
// from Expand (ExpandIntegrate), so every command that simplifies
// integrates the integrals it meets.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

struct Obj;

enum : int16_t {
  kErrCannotIntegrate = 13222,
  kErrCoefficientOutOfRange = 13224,
  kErrConstantIntegrationVar = 13232,
};

// The antiderivative of e with respect to var, both consumed; an integral
// node when nothing applies. With a null var the integrand carries its own
// trailing d times the variable.
Obj** Integrate(Obj** var, Obj** e);
// The simplify handler of the integral node (consumed): an indefinite
// integral becomes its antiderivative, a definite one an evaluate-at node
// at its bounds (each written as variable = bound unless an equation).
// 13232 when the variable is a constant.
Obj** sIntegral(Obj** obj);
// The expanded form of an integral node (consumed): the indefinite integral
// of a quotient of polynomials integrated by division, the quadratic forms
// and partial fractions; anything else is returned as it is.
Obj** ExpandIntegrate(Obj** obj);
// The variable of an integrand (not a copy): the last factor of a product
// whose next-to-last factor is d and whose last is knowable; otherwise the
// first found searching the children from the last, not inside integrals.
Obj** GetIntegralVar(Obj** body);

// Gives up: an integral node over e (consumed) times d and a copy of var
// (none when var is null); sets wedidntdoit.
Obj** cantdoit(Obj** var, Obj** e);
// The factor of the linear u in var, its derivative (u and var kept); null
// when it is zero. 13224, with u, when the factor is a number whose
// reciprocal no number can hold, since the answer divides by it.
Obj** GetFactor(Obj** u, Obj** var);
// Raises 13224 with shown when c is a number that is infinite or NaN:
// such a coefficient makes an answer of ∞ or NaN.
void CheckCoefficient(Obj** c, Obj** shown);
// e divided by factor (both consumed); e alone when factor is 1.
Obj** DivOnFactor(Obj** e, Obj** factor);
// Shows 13230 with e and gives up.
Obj** NoWRTError(Obj** var, Obj** e);
// The integral of a quotient of polynomials in var (var kept, quotient
// consumed on success); false, leaving the quotient, when it is none.
bool PolynomialTricks(Obj** var, Obj** quotient, Obj*** result);

// A handler integrates e (consumed), a node of its kind, in var (kept; null
// when the integrand carries its own d times the variable).
using IntegralHandler = Obj** (*)(Obj** var, Obj** e);
extern MsgTable<IntegralHandler> IntegralMsg;
// The constant handler, also run for every integrand found constant.
Obj** inConst(Obj** var, Obj** e);

// Set whenever a handler gives up; an arbitrary constant is added at the
// end of a top-level integration only while it is clear.
extern uint8_t wedidntdoit;
// A copy of the last integrand reported illegal (13222), reported once.
extern Obj** illegalIntegrand;
// Integration as the program starts: the table not loaded, no integrand
// reported yet.
void ResetIntegration();
