#include "algebra/limits.h"

#include <cmath>

#include "algebra/commands.h"
#include "algebra/factor.h"
#include "algebra/multistep.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "numeric/calc.h"
#include "numeric/nonscalar.h"
#include "rewrite/commands.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kLHopitalRounds = 5;

bool isLimit(Obj** obj) { return obj && (*obj)->type == 'l' && (*obj)->count >= 3; }
Obj** body(Obj** limit) { return Slot(limit, 2); }
bool isQuotient(Obj** obj) { return (*obj)->type == '/'; }


// e with the limit's variable replaced by the value approached, simplified,
// expanded and simplified again.
Obj** atTheValue(Obj** limit, Obj** e) {
  Obj** substituted = SubstAll(DupObj(e), Slot(limit, 0), Slot(limit, 1));
  return Simplify(Expand(Simplify(substituted)));
}

// The infinity constant or its negation.
bool isInfinite(Obj** e) { return IsInf(e) || ((*e)->type == '-' && (*e)->count == 1 && IsInf(Slot(e, 0))); }

bool holdsEmptySlot(Obj** e) {
  if (IsUnk(e)) return true;
  if (IsLeaf(e)) return false;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) {
    if (holdsEmptySlot(Slot(e, i))) return true;
  }
  return false;
}

// The numeric value of e; NaN when it cannot be calculated.
double valueOrNaN(Obj** e) {
  double value = NAN;
  if (oPROTECT(value = CalcToReal(e)) != 0) {
    oDropError();
    return NAN;
  }
  return value;
}

// Whether a power in e takes the form 1^∞, 0⁰ or ∞⁰, to which the
// evaluator gives a value (1) that says nothing of the limit.
bool holdsIndeterminatePower(Obj** e) {
  if (IsLeaf(e)) return false;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) {
    if (holdsIndeterminatePower(Slot(e, i))) return true;
  }
  if ((*e)->type != '^' || (*e)->count != 2) return false;
  const double base = isInfinite(Slot(e, 0)) ? INFINITY : valueOrNaN(Slot(e, 0));
  const double exponent = isInfinite(Slot(e, 1)) ? INFINITY : valueOrNaN(Slot(e, 1));
  if (base == 1) return !std::isfinite(exponent);
  return exponent == 0 && (base == 0 || std::isinf(base));
}

// Whether e, a body with the value substituted, is a form without a value
// (0/0, ∞/∞, 0·∞, ∞ − ∞, 1^∞, 0⁰, ∞⁰): its numeric value is not a number,
// a power in it takes one of those forms, or its simplified form holds an
// empty slot. A value that cannot be calculated (a symbol without a value)
// leaves it to the simplified form.
bool indeterminate(Obj** e) {
  if (holdsIndeterminatePower(e)) return true;
  double value = 0;
  if (oPROTECT(value = CalcToReal(e)) == 0) {
    if (std::isnan(value)) return true;
  } else {
    oDropError();
  }
  const OwnedTree simplified{Simplify(DupObj(e))};
  return holdsEmptySlot(simplified.tree);
}

bool isZero(Obj** e) {
  const OwnedTree zero{nZero()};
  return Equivalent(e, zero.tree);
}

// The derivative of e with respect to x, simplified.
Obj** derivative(Obj** e, Obj** x) { return Simplify(Expand(Simplify(nTimes(NewUn('p', DupObj(x)), DupObj(e))))); }

// Whether the denominator at the value approached is zero or infinite (as
// x + 2 is at x = ∞ before it is simplified).
bool denominatorVanishes(Obj** limit) {
  if (!isQuotient(body(limit))) return false;
  const OwnedTree at{SubstAll(DupObj(Slot(body(limit), 1)), Slot(limit, 0), Slot(limit, 1))};
  if (isInfinite(at.tree)) return true;
  const double value = CalcToReal(at.tree);
  return value == 0.0 || std::isinf(value);
}
}  // namespace

Obj** LimitViaFactor(Obj** obj) {
  if (!isLimit(obj)) {
    oErrorDialog(kErrNoLimit);
    return obj;
  }
  Obj** result = SubstAll(DupObj(body(obj)), Slot(obj, 0), Slot(obj, 1));
  bool noValue = false;
  const int16_t error = oPROTECT(noValue = indeterminate(result));
  if (error || noValue) {
    DispObj(result);
    oError(error ? error : static_cast<int16_t>(kErrLimitIndeterminate));
  }
  DispObj(obj);
  return result;
}

Obj** LimitViaLHopital(Obj** obj) {
  if (!isLimit(obj) || !isQuotient(body(obj))) return obj;
  const OwnedTree x{GetIndepVariable(DupObj(body(obj)))};
  if (!x.tree) return obj;
  Obj** n = Slot(body(obj), 0);
  Obj** d = Slot(body(obj), 1);
  const OwnedTree n0{atTheValue(obj, n)};
  const OwnedTree d0{atTheValue(obj, d)};
  const bool zeros = isZero(n0.tree) && isZero(d0.tree);
  const bool infinities = isInfinite(n0.tree) && isInfinite(d0.tree);
  if (!zeros && !infinities) return obj;
  Obj** quotient = nDiv(derivative(n, x.tree), derivative(d, x.tree));
  DispObj(TakeObj(obj, 2));
  SetObj(obj, 2, quotient);
  return obj;
}

bool LimitViaSubIfOK(Obj** obj) {
  if (!isLimit(obj) || !isQuotient(body(obj))) return false;
  const OwnedTree n0{atTheValue(obj, Slot(body(obj), 0))};
  const OwnedTree d0{atTheValue(obj, Slot(body(obj), 1))};
  if (isZero(d0.tree) || holdsEmptySlot(n0.tree) || holdsEmptySlot(d0.tree)) return false;
  if (isInfinite(n0.tree) && isInfinite(d0.tree)) return false;
  return !(isZero(n0.tree) && isInfinite(d0.tree));
}

void DoSimpleLimitViaFactor() { ManipHooks().singleManipulate(LimitViaFactor, kOpLimitViaFactor); }

void DoLimitViaFactor() {
  Obj** limit = FirstSelected();
  if (!isLimit(limit) || (*body(limit))->type == '{') return oErrorDialog(kErrNoLimit);
  SelectionMoves({kMoveFirstOperand, kMoveNextOperand, kMoveNextOperand, kMoveAllOperands});
  DoFactorOverReal();
  SelectionMoves({kMoveWholeProp, kMoveAllOperands, kMoveFirstOperand, kMoveNextOperand});
  SelectionMoves({kMoveFirstOperand, kMoveNextOperand, kMoveNextOperand});
  if (!FirstSelected()) return;
  DoSimplify();
  SelectionMoves({kMoveWholeProp, kMoveAllOperands, kMoveFirstOperand, kMoveNextOperand});
  if (!isLimit(FirstSelected()) || denominatorVanishes(FirstSelected())) return;
  ManipHooks().singleManipulate(LimitViaFactor, kOpLimitViaFactor);
  if (FirstSelected() && isQuotient(FirstSelected())) {
    SelectionMoves({kMoveAllOperands});
    DoExpand();
    SelectionMoves({kMoveWholeProp, kMoveWholeProp, kMoveAllOperands, kMoveFirstOperand, kMoveNextOperand});
  }
  DoSimplify();
  DoSimplify();
}

void DoLimitViaLHopital() {
  if (!isLimit(FirstSelected())) return oErrorDialog(kErrNoLimit);
  for (int32_t round = 0; round < kLHopitalRounds; ++round) {
    ManipHooks().singleManipulate(LimitViaLHopital, kOpLimitViaLHopital);
    if (!LimitViaSubIfOK(FirstSelected())) continue;
    ManipHooks().singleManipulate(LimitViaFactor, kOpLimitViaFactor);
    DoSimplify();
    return;
  }
}
