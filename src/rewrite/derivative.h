// Symbolic differentiation: derivative operators applied to what follows
// them in a product. An application is the two-factor product (operator,
// operand); the operator is the differential d (the total differential) or
// a partial-derivative node p whose child 0 is the variable. A rule that
// cannot proceed leaves the application unevaluated.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

struct Obj;

enum : int16_t {
  kErrDerivIllegal = 13221,
};

// A handler of the operand's kind: stores in *pobj the derivative under
// the operator deriv of obj, built from copies; the caller keeps and
// disposes deriv and obj, so an error on the way leaves nothing behind.
using DerivativeHandler = void (*)(Obj** deriv, Obj** obj, Obj*** pobj);
extern MsgTable<DerivativeHandler> DerivativeMsg;

// Carries out the application obj (consumed); returns the result.
Obj** sDerivative(Obj** obj);

// A derivative operator: a partial-derivative node or the differential d.
bool IsDerivative(Obj** obj);
// A partial-derivative node written over its operand (the forms 'u' with d
// and 'v' with the partial sign): it holds its operand itself.
bool IsOverOperand(Obj** partial);
