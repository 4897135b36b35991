#include "numeric/products.h"

#include "base/error.h"
#include "expr/commute.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "expr/range.h"
#include "numeric/arith.h"
#include "numeric/calc.h"
#include "numeric/operators.h"
#include "numeric/stack.h"
#include "base/breath.h"

namespace {
constexpr int kIndexClass = 2;

bool isIndexVariable(Obj** var) { return IsKnowable(var) && GetClass(var) == kIndexClass; }

// The loop of a sum or a product over a range: children from first on
// hold the variable and the first and last values, or one range equation.
void initLoop(RangeLoop* loop, Obj** node, int32_t first, Obj** shown) {
  if ((*node)->count - first == 1) return loop->init(Slot(node, first), 1.0, 1, true);
  Obj** var = Slot(node, first);
  if (!isIndexVariable(var)) ErrorNObj(kErrNotIndexVariable, shown);
  CalcObj(Slot(node, first + 1));
  const int32_t from = PopInt();
  CalcObj(Slot(node, first + 2));
  const int32_t to = PopInt();
  loop->initCalc(var, from, to);
}
}  // namespace

bool IsDerivFraction(Obj** obj) {
  if ((*obj)->type != 'p' || (*obj)->count != 2) return false;
  const auto form = static_cast<int32_t>(reinterpret_cast<uintptr_t>(ObjWord(obj, (*obj)->count)));
  return form == kDerivFraction || form == kPartialFraction;
}

void SetDerivForm(Obj** partial, int32_t form) {
  ObjWord(partial, (*partial)->count) = reinterpret_cast<void*>(static_cast<uintptr_t>(form));
}

// The empty product is 1.
void caMult(Obj** obj) {
  if ((*obj)->count == 0) return PushInt(1);
  EvOpFromHere(obj, 0);
}

void EvOpFromHere(Obj** obj, int32_t index) { EvOpBefore(obj, index, (*obj)->count); }

namespace {
// Evaluates the rest of the product from index on when the factor there
// stands for it by itself (the last factor, a fraction form, a
// differential, a sum or product over a range); false for an ordinary
// factor, which multiplies what follows it.
bool evalProductRest(Obj** obj, int32_t index, int32_t end) {
  if (index == end) {
    PushInt(1);
    return true;
  }
  const int32_t last = (*obj)->count - 1;
  Obj** f = Slot(obj, index);
  if (index == last) {
    CalcOperand(f);
    return true;
  }
  if ((*f)->type == '\'') EncodeVar(f);
  // A fraction form is a value of its own, not an operator on what follows.
  if ((*f)->type == 'p' && !IsDerivFraction(f)) {
    EvPartial(obj, index, f, end);
    return true;
  }
  if (index == last - 1 && IsD(f) && IsKnowable(Slot(obj, last))) {
    GetVarDiff(Slot(obj, last));
    return true;
  }
  if ((*f)->type == 's') {
    EvSumProd(obj, index, f, end);
    return true;
  }
  if (index == end - 1) {
    CalcOperand(f);
    return true;
  }
  return false;
}
}  // namespace

// The factors are looked at from index on until one evaluates the rest;
// the ordinary ones before it are then multiplied in from the right, the
// nearest first, as a product of one factor and the rest of it.
void EvOpBefore(Obj** obj, int32_t index, int32_t end) {
  int32_t rest = index;
  while (!evalProductRest(obj, rest, end)) ++rest;
  for (int32_t i = rest - 1; i >= index; --i) {
    CalcOperand(Slot(obj, i));
    oTakeABreath();
    MultStack();
  }
}

void EvSumProd(Obj** opobj, int32_t index, Obj** sumobj, int32_t end) {
  if ((*sumobj)->count == 2) {
    Obj** var = Slot(sumobj, 0);
    TempValueGuard guard(var);
    CalcObj(Slot(sumobj, 1));
    PopTempValue(var);
    return EvOpBefore(opobj, index + 1, end);
  }
  RangeLoop loop;
  RangeLoopEnder ender{&loop};
  initLoop(&loop, sumobj, 0, sumobj);
  if (loop.empty()) return PushInt(0);
  EvOpBefore(opobj, index + 1, end);
  while (loop.increment()) {
    EvOpBefore(opobj, index + 1, end);
    AddStack();
    oTakeABreath();
  }
}

void caPiProd(Obj** prod) {
  Obj** factor = Slot(prod, 0);
  if ((*prod)->count == 3) return CalcAtOne(Slot(prod, 1), Slot(prod, 2), factor);
  RangeLoop loop;
  RangeLoopEnder ender{&loop};
  initLoop(&loop, prod, 1, prod);
  if (loop.empty()) return PushInt(1);
  loop.last();
  CalcObj(factor);
  while (loop.decrement()) {
    CalcObj(factor);
    MultStack();
    oTakeABreath();
  }
}

namespace {
// The variable's step, with the fallback a missing step definition allows.
double partialStep(Obj** var) {
  GetVarDiffCheat = 1;
  const int16_t code = oPROTECT(GetVarDiff(var));
  GetVarDiffCheat = 0;
  oCheck(code);
  return PopReal();
}
}  // namespace

void EvPartial(Obj** product, int32_t index, Obj** partial, int32_t end) {
  Obj** var = Slot(partial, 0);
  if (!isIndexVariable(var)) ErrorNObj(kErrNotDerivVariable, var);
  CalcObj(var);
  const double x0 = PopReal();
  const double h = partialStep(var);
  TempValueGuard guard(var);
  SetTempValue(var, x0 + h / 2);
  EvOpBefore(product, index + 1, end);
  SetTempValue(var, x0 - h / 2);
  EvOpBefore(product, index + 1, end);
  NegStack();
  AddStack();
  PushReal(h);
  DivStack();
}
