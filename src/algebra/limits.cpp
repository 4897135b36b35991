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
#include "numeric/calculate.h"
#include "numeric/nonscalar.h"
#include "rewrite/commands.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kLHopitalRounds = 5;
constexpr int16_t kOpCalculate = 4;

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

// Whether e or a node below it is one that the test picks out.
bool holds(Obj** e, bool (*test)(Obj**)) {
  if (test(e)) return true;
  if (IsLeaf(e)) return false;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) {
    if (holds(Slot(e, i), test)) return true;
  }
  return false;
}
bool holdsEmptySlot(Obj** e) { return holds(e, [](Obj** node) { return IsUnk(node); }); }
bool holdsInfinity(Obj** e) { return holds(e, [](Obj** node) { return IsInf(node); }); }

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


// The numeric limit of a part of the body, approached as the limit is;
// NaN when it has none.
double numericLimitOf(Obj** limit, Obj** part) {
  const OwnedTree node{DupObj(limit)};
  DispObj(TakeObj(node.tree, 2));
  SetObj(node.tree, 2, DupObj(part));
  return valueOrNaN(node.tree);
}

// Where a part of the body goes as the variable approaches the value: its
// value there by substitution, and where that is no value (∞ − ∞, e^∞, a
// form with an empty slot) the numeric limit.
enum class Tends { kZero, kInfinity, kValue };
Tends tendsTo(Obj** limit, Obj** part) {
  const OwnedTree at{atTheValue(limit, part)};
  if (isZero(at.tree)) return Tends::kZero;
  if (isInfinite(at.tree)) return Tends::kInfinity;
  if (!holdsInfinity(at.tree) && !holdsEmptySlot(at.tree)) return Tends::kValue;
  const double v = numericLimitOf(limit, part);
  if (v == 0) return Tends::kZero;
  return std::isinf(v) ? Tends::kInfinity : Tends::kValue;
}

// Whether a quotient body takes 0/0 or ∞/∞, where the rule applies.
bool takesIndeterminateQuotient(Obj** limit) {
  const Tends n = tendsTo(limit, Slot(body(limit), 0));
  const Tends d = tendsTo(limit, Slot(body(limit), 1));
  return n == d && n != Tends::kValue;
}

// The top and bottom of q (consumed), the bottom 1 when q is no quotient.
void splitQuotient(Obj** q, Obj*** over, Obj*** under) {
  if (!isQuotient(q)) {
    *over = q;
    *under = nOne();
    return;
  }
  *over = TakeObj0(q);
  *under = TakeObj1(q);
  DispObj(q);
}

// n/d as one quotient, each part simplified: a part that is itself a
// quotient has its denominator moved over, so (1/x)/(1/(2√x)) is 2√x/x
// and the next round differentiates what is left, not the fractions.
Obj** oneQuotient(Obj** n, Obj** d) {
  if (!isQuotient(n) && !isQuotient(d)) return nDiv(n, d);
  Obj **nOver, **nUnder, **dOver, **dUnder;
  splitQuotient(n, &nOver, &nUnder);
  splitQuotient(d, &dOver, &dUnder);
  return nDiv(Simplify(nTimes(nOver, dUnder)), Simplify(nTimes(nUnder, dOver)));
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
  if (!takesIndeterminateQuotient(obj)) return obj;
  Obj** quotient = oneQuotient(derivative(n, x.tree), derivative(d, x.tree));
  DispObj(TakeObj(obj, 2));
  SetObj(obj, 2, quotient);
  return obj;
}

bool LimitViaSubIfOK(Obj** obj) {
  if (!isLimit(obj) || !isQuotient(body(obj))) return false;
  const OwnedTree n0{atTheValue(obj, Slot(body(obj), 0))};
  const OwnedTree d0{atTheValue(obj, Slot(body(obj), 1))};
  if (isZero(d0.tree) || holdsEmptySlot(n0.tree) || holdsEmptySlot(d0.tree)) return false;
  const Tends n = tendsTo(obj, Slot(body(obj), 0));
  const Tends d = tendsTo(obj, Slot(body(obj), 1));
  if (d == Tends::kZero || (n == Tends::kInfinity && d == Tends::kInfinity)) return false;
  return !(n == Tends::kZero && d == Tends::kInfinity);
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
  SimplifySelection();
  SelectionMoves({kMoveWholeProp, kMoveAllOperands, kMoveFirstOperand, kMoveNextOperand});
  if (!isLimit(FirstSelected()) || denominatorVanishes(FirstSelected())) return;
  ManipHooks().singleManipulate(LimitViaFactor, kOpLimitViaFactor);
  if (FirstSelected() && isQuotient(FirstSelected())) {
    SelectionMoves({kMoveAllOperands});
    DoExpand();
    SelectionMoves({kMoveWholeProp, kMoveWholeProp, kMoveAllOperands, kMoveFirstOperand, kMoveNextOperand});
  }
  SimplifySelection();
  SimplifySelection();
}

namespace {
// Whether a quotient body goes to 0 over ∞: its value is 0.
bool zeroOverInfinity(Obj** limit) {
  return isQuotient(body(limit)) && tendsTo(limit, Slot(body(limit), 0)) == Tends::kZero &&
         tendsTo(limit, Slot(body(limit), 1)) == Tends::kInfinity;
}

// Whether substituting into the selected limit gives its value: into a
// quotient when LimitViaSubIfOK accepts it, into any other body when the
// substitution gives a value.
bool substitutable(Obj** limit) {
  if (!isLimit(limit)) return false;
  if (isQuotient(body(limit))) return LimitViaSubIfOK(limit) || zeroOverInfinity(limit);
  const OwnedTree at{SubstAll(DupObj(body(limit)), Slot(limit, 0), Slot(limit, 1))};
  bool noValue = true;
  if (oPROTECT(noValue = indeterminate(at.tree)) != 0) oDropError();
  return !noValue;
}

// The value substituted and simplified; one that still holds an infinity
// the simplifier cannot take further (e^∞/6, 1/√∞) is calculated.
void substituteAndSimplify() {
  ManipHooks().singleManipulate(LimitViaFactor, kOpLimitViaFactor);
  SimplifySelection();
  if (FirstSelected() && holdsInfinity(FirstSelected())) ManipHooks().singleManipulate(CalculateIt, kOpCalculate);
}

}  // namespace

void DoLimitViaLHopital() {
  Obj** limit = FirstSelected();
  if (!isLimit(limit)) return oErrorDialog(kErrNoLimit);
  if (!isQuotient(body(limit))) return oErrorDialog(kErrLHopitalNoQuotient);
  if (!takesIndeterminateQuotient(limit)) return oErrorDialog(kErrLHopitalNoIndeterminateForm);
  for (int32_t round = 0; round < kLHopitalRounds; ++round) {
    ManipHooks().singleManipulate(LimitViaLHopital, kOpLimitViaLHopital);
    if (substitutable(FirstSelected())) return substituteAndSimplify();
  }
  oErrorDialog(kErrLHopitalNoValue);
}
