#include "expr/range.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/integers.h"
#include "base/reals.h"
#include "expr/errors.h"
#include "numeric/calc.h"
#include "numeric/stack.h"

#include "expr/compile.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/variables.h"

namespace {
bool isRangeEquation(Obj** expr) {
  return (*expr)->type == '=' && (*expr)->count >= 2 && IsKnowable(Slot(expr, 0)) && (*Slot(expr, 1))->type == ':';
}

bool isListOfVariable(Obj** expr) {
  return (*expr)->type == 'm' && (*expr)->count >= 1 && IsKnowable(Slot(expr, 0));
}

Obj** onlyScalarVariable(Obj** expr) {
  Obj** first = GetAVariable(expr, nullptr, nullptr, 0, false);
  if (!first || GetAVariable(expr, first, nullptr, 0, false)) return nullptr;
  return first;
}
}  // namespace

Obj** GetRangeVar(Obj** expr) {
  EncodeObj(expr);
  if (isRangeEquation(expr) || isListOfVariable(expr)) return Slot(expr, 0);
  return onlyScalarVariable(expr);
}

namespace {
// Evaluates one end of a range onto the value stack of the evaluation in
// progress and pops it as a real.
double rangeEnd(Obj** end) {
  CalcObj(end);
  return PopReal();
}

Obj** shownFor(Obj** var) { return (*var)->parent ? (*var)->parent : var; }
}  // namespace

RangeLoop::RangeLoop(double nmin, double nmax, int32_t size) {
  blank();
  min = nmin;
  max = nmax;
  topIndex = size;
  if (size > 0) inc = (nmax - nmin) / size;
  first();
}

void RangeLoop::blank() {
  var = nullptr;
  index = topIndex = 0;
  min = max = inc = 0.0;
}

void RangeLoop::init(Obj** loopvar, double start, double end, double step, uint8_t incrule) {
  blank();
  if (!IsKnowable(loopvar)) ErrorNObj(kErrBadRange, shownFor(loopvar));
  if (oIsWicked(start) || oIsWicked(end)) ErrorNObj(kErrRangeNotFinite, shownFor(loopvar));
  const bool integral = incrule >= 20;
  if (integral) incrule -= 20;
  const bool ignoreBounds = incrule >= 10;
  if (ignoreBounds) incrule -= 10;
  if (integral && !ignoreBounds) {
    start = std::ceil(start);
    end = std::floor(end);
  }
  var = loopvar;
  min = start;
  max = end;
  setIncrement(step, incrule);
  first();
}

void RangeLoop::init(Obj** expr, double step, uint8_t incrule, bool) {
  blank();
  Obj** loopvar = GetRangeVar(expr);
  if (!loopvar || !IsKnowable(loopvar)) ErrorNObj(kErrBadRange, expr);
  if ((*expr)->type != '=' || (*Slot(expr, 1))->type != ':') ErrorNObj(kErrBadRange, expr);
  Obj** range = Slot(expr, 1);
  const double start = rangeEnd(Slot(range, 0));
  const double end = rangeEnd(Slot(range, 1));
  init(loopvar, start, end, step, incrule);
}

void RangeLoop::initCalc(Obj** loopvar, int32_t start, int32_t end) {
  blank();
  if (!IsKnowable(loopvar)) ErrorNObj(kErrBadRange, shownFor(loopvar));
  var = loopvar;
  min = start;
  max = end;
  inc = 1.0;
  const int64_t span = static_cast<int64_t>(end) - start;
  topIndex = static_cast<int32_t>(std::clamp<int64_t>(span, INT32_MIN, INT32_MAX));
  first();
}

void RangeLoop::setIncrement(double step, uint8_t incrule) {
  switch (incrule) {
    case 0: topIndex = -1; break;
    case 1:
    case 3: {
      if (step == 0) oError(kErrZeroStep);
      inc = step;
      double tolerance = (std::fabs(max) + std::fabs(min)) * 1.0000000000000002e-14;
      if (max < min) tolerance = -tolerance;
      topIndex = oSaturateToInt32(std::floor((max - min + tolerance) / step));
      break;
    }
    case 2:
      inc = (max - min) / step;
      topIndex = oSaturateToInt32(std::floor(step + 1e-10));
      break;
    default: break;
  }
}

void RangeLoop::first() {
  index = 0;
  setCurrent();
}

void RangeLoop::last() {
  index = topIndex;
  setCurrent();
}

bool RangeLoop::increment() {
  ++index;
  setCurrent();
  return !beyond();
}

bool RangeLoop::decrement() {
  --index;
  setCurrent();
  return !beyond();
}

void RangeLoop::put(double value) {
  current = value;
  if (var) SetTempValue(var, value);
}

void RangeLoop::end() {
  if (var) ResetTempValue(var);
}

void RangeLoop::setCurrent() {
  if (beyond()) return;
  put(min + index * inc);
}
