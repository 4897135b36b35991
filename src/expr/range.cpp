/*
 * Steps a variable through numbers or listed values, binding each one as its temporary value while
 * the caller evaluates something. The variable is found first, then the ends of a numeric range
 * are clipped to its defined bounds unless the rule says not to. Step and rule are turned into a
 * highest index, and the loop is placed on index 0. Later moves change only the index, and the
 * value is derived afresh from it. Ending the loop removes the binding, so it must follow every
 * started loop.
 */
#include "expr/range.h"

#include <algorithm>
#include <cmath>

#include "base/assert.h"
#include "base/error.h"
#include "base/integers.h"
#include "base/reals.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/stack.h"

namespace {
bool isRangeEquation(Obj** expr) {
  return (*expr)->type == '=' && (*expr)->count >= 2 && IsKnowable(Slot(expr, 0)) && (*Slot(expr, 1))->type == ':';
}

bool isListOfVariable(Obj** expr) {
  return (*expr)->type == 'm' && (*expr)->count >= 1 && IsKnowable(Slot(expr, 0));
}

// The second search is handed the first variable found; if it still finds one, the expression has
// no single variable and the result is null.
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

// A bound of the variable, for a logarithmic range its base-10 logarithm,
// nudged inward when strict; false when it cannot be evaluated.
bool boundValue(Obj** bound, bool strict, bool upper, bool logarithmic, double* value) {
  // A bound that raises while being evaluated is treated as absent: the error is dropped and the
  // caller leaves the range unclipped on that side.
  const int16_t code = oPROTECT(*value = rangeEnd(bound));
  if (code) {
    oDropError();
    return false;
  }
  // The logarithm comes before the nudge, so a strict bound is moved in the exponents the loop
  // steps through: above 100 becomes just above 2.
  if (logarithmic) *value = std::log10(*value);
  if (strict) upper ? oNextLowerReal(value) : oNextHigherReal(value);
  return true;
}

// The variable's bounds, null where it has none, and whether each is strict.
struct Bounds {
  Obj** lower = nullptr;
  Obj** upper = nullptr;
  bool lowerStrict = false;
  bool upperStrict = false;
};

// Bit 2 of inclusive belongs to the lower bound and bit 1 to the upper. For a missing bound the
// strict flag means nothing, so callers test the pointer first.
Bounds boundsOf(Obj** var) {
  Bounds b;
  uint8_t inclusive = 0;
  GetVarBounds(var, &b.lower, &b.upper, &inclusive);
  b.lowerStrict = !(inclusive & 2);
  b.upperStrict = !(inclusive & 1);
  return b;
}

// Raises start and end to floor and lowers them to ceiling.
void clip(double* start, double* end, double floor, double ceiling) {
  *start = std::min(std::max(*start, floor), ceiling);
  *end = std::min(std::max(*end, floor), ceiling);
}

// Both ends are clipped to each bound, so descending ranges work too. A range wholly outside
// collapses onto the bound: 2:5 with an upper bound of 1 becomes 1:1, not an empty range.
void clipToBounds(Obj** var, double* start, double* end, bool logarithmic) {
  const Bounds b = boundsOf(var);
  double value = 0;
  if (b.lower && boundValue(b.lower, b.lowerStrict, false, logarithmic, &value)) clip(start, end, value, HUGE_VAL);
  if (b.upper && boundValue(b.upper, b.upperStrict, true, logarithmic, &value)) clip(start, end, -HUGE_VAL, value);
}

void clipToIntegerBounds(Obj** var, int32_t* start, int32_t* end) {
  const Bounds b = boundsOf(var);
  double value = 0;
  if (b.lower && boundValue(b.lower, b.lowerStrict, false, false, &value)) {
    // The nudge for strict bounds makes the rounding exclude the bound itself: above 3 becomes
    // just above 3 and rounds up to 4, while an inclusive 3 stays 3.
    const int32_t floor = oSaturateToInt32(std::ceil(value));
    *start = std::max(*start, floor);
    *end = std::max(*end, floor);
  }
  if (b.upper && boundValue(b.upper, b.upperStrict, true, false, &value)) {
    const int32_t ceiling = oSaturateToInt32(std::floor(value));
    *start = std::min(*start, ceiling);
    *end = std::min(*end, ceiling);
  }
}
}  // namespace

// Counts without a variable: size is the number of steps, so 0 to 1 with size 4 gives 0, 0.25,
// 0.5, 0.75 and 1. With size 0 the only value is nmin.
RangeLoop::RangeLoop(double nmin, double nmax, int32_t size) {
  blank();
  min = nmin;
  max = nmax;
  topIndex = size;
  if (size > 0) inc = (nmax - nmin) / size;
  first();
}

// Forgets the list and the variable without releasing or resetting them, so a running loop needs
// end() before it is initialised again.
void RangeLoop::blank() {
  values = nullptr;
  var = nullptr;
  index = topIndex = 0;
  min = max = inc = 0.0;
}

void RangeLoop::init(Obj** loopvar, double start, double end, double step, uint8_t incrule) {
  // Blanking comes before the checks, so that if one of them raises, end() finds no variable to
  // reset.
  blank();
  if (!IsKnowable(loopvar)) ErrorNObj(kErrBadRange, shownFor(loopvar));
  if (oIsWicked(start) || oIsWicked(end)) ErrorNObj(kErrRangeNotFinite, shownFor(loopvar));
  // The tens are peeled off in turn: 21 is integral with rule 1, and 31 leaves 11 and then 1, so
  // it is integral, ignores the bounds and is therefore not rounded.
  const bool integral = incrule >= 20;
  if (integral) incrule -= 20;
  const bool ignoreBounds = incrule >= 10;
  if (ignoreBounds) incrule -= 10;
  if (!ignoreBounds) {
    clipToBounds(loopvar, &start, &end, incrule == 3);
    if (integral) {
      // Rounding follows clipping because a bound may be fractional: 1:9 with an upper bound of
      // 4.5 ends at 4. For 1.2:1.8 the ends become 2 and 1, which a step of 1 turns into an empty
      // loop.
      start = std::ceil(start);
      end = std::floor(end);
    }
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
  if (isListOfVariable(expr)) return initList(expr);
  // GetRangeVar also accepts an expression that merely contains one variable, so the form has to
  // be tested before the slots of the range are read.
  if ((*expr)->type != '=' || (*Slot(expr, 1))->type != ':') ErrorNObj(kErrBadRange, expr);
  Obj** range = Slot(expr, 1);
  const double start = rangeEnd(Slot(range, 0));
  const double end = rangeEnd(Slot(range, 1));
  init(loopvar, start, end, step, incrule);
}

// The loop's variable is the copy's, so that the list may go before the
// loop ends.
void RangeLoop::initList(Obj** list) {
  values = DupObj(list);
  var = Slot(values, 0);
  // The count includes the variable: {x, 4, 7, 9} has four entries and topIndex 2, and a list of
  // the variable alone gives -1, an empty loop.
  topIndex = (*list)->count - 2;
  first();
}

void RangeLoop::initCalc(Obj** loopvar, int32_t start, int32_t end) {
  blank();
  if (!IsKnowable(loopvar)) ErrorNObj(kErrBadRange, shownFor(loopvar));
  clipToIntegerBounds(loopvar, &start, &end);
  var = loopvar;
  min = start;
  max = end;
  inc = 1.0;
  // The difference of two int32 values can exceed int32, so it is taken in 64 bits and then
  // limited. 3 to 7 gives 4, that is five values.
  const int64_t span = static_cast<int64_t>(end) - start;
  topIndex = static_cast<int32_t>(std::clamp<int64_t>(span, INT32_MIN, INT32_MAX));
  first();
}

// Needs min and max already set, and sets topIndex, which first() depends on.
void RangeLoop::setIncrement(double step, uint8_t incrule) {
  switch (incrule) {
    case 0: topIndex = -1; break;
    case 1:
    case 3: {
      if (step == 0) oError(kErrZeroStep);
      inc = step;
      // Keeps rounding error from losing the last value: 0.3 / 0.1 comes out just under 3 and
      // would floor to 2. The tolerance follows the direction of the range, so it lengthens
      // descending ranges too. A step pointing the wrong way gives a negative quotient and so an
      // empty loop.
      double tolerance = (std::fabs(max) + std::fabs(min)) * 1.0000000000000002e-14;
      if (max < min) tolerance = -tolerance;
      topIndex = oSaturateToInt32(std::floor((max - min + tolerance) / step));
      break;
    }
    case 2:
      inc = (max - min) / step;
      // The small addition lets a step count that fell just short of a whole number, such as
      // 3.9999999999999, still count as 4.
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

// On running past the end, current and the variable's temporary value stay at the last step's; the
// same holds for decrement() below index 0.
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
  oASSERT(!values);
  current = value;
  if (var) SetTempValue(var, value);
}

void RangeLoop::putNormalized(int32_t n) { put(min + n * inc); }

Obj** RangeLoop::takeValue() {
  if (values) return TakeObj(values, index + 1);
  return NewReal(current);
}

void RangeLoop::end() {
  // The reset must come first: in a list loop var is a slot of values, and disposing the list
  // would take the variable reference with it.
  if (var) ResetTempValue(var);
  DispObj(values);
  values = nullptr;
}

void RangeLoop::setCurrent() {
  if (beyond()) return;
  if (values) return setCurrentFromList();
  // Multiplying from min instead of adding inc to the previous value keeps rounding errors from
  // piling up over many steps.
  put(min + index * inc);
}

// A value that cannot be evaluated, or one taken out already, leaves the
// variable without a temporary value for this step.
void RangeLoop::setCurrentFromList() {
  Obj** entry = Slot(values, index + 1);
  if (!entry) return ResetTempValue(var);
  const int16_t code = oPROTECT({
    CalcObj(entry);
    PopTempValue(var);
  });
  if (code) {
    oDropError();
    ResetTempValue(var);
  }
}

void SetRange(Obj** var, RangeLoop* rangeloop, double start, double end, double inc, uint8_t incrule) {
  rangeloop->init(var, start, end, inc, incrule);
}

void InitRange(Obj** expr, RangeLoop* rangeloop, double inc, uint8_t incrule) {
  rangeloop->init(expr, inc, incrule, true);
}

void SetCalcRange(Obj** var, RangeLoop* rangeloop, int32_t start, int32_t end) {
  rangeloop->initCalc(var, start, end);
}

void PutRange(RangeLoop* rangeloop, double value) { rangeloop->put(value); }
bool BeyondRange(RangeLoop* rangeloop) { return rangeloop->beyond(); }
bool IncRange(RangeLoop* rangeloop) { return rangeloop->increment(); }
void EndRange(RangeLoop* rangeloop) { rangeloop->end(); }

namespace {
constexpr double kSmallestStep = 2.3e-308;
constexpr double kLargestPower = 1.79769e308;
constexpr double kRising[] = {1, 2, 5};
constexpr double kFalling[] = {5, 2, 1};

// The last of 1, 2, 5 times 1, 10, 100, ... before the first above a.
double roundStepUpTo(double a) {
  // For 30 the candidates run 1, 2, 5, 10, 20 and stop at 50, so the result is 20. An infinite
  // span never stops the search, and the result is 0.
  double best = 0;
  for (double p = 1; p < kLargestPower; p *= 10) {
    for (double m : kRising) {
      if (m * p > a) return best;
      best = m * p;
    }
  }
  return 0;
}

// The first of 5, 2, 1 times 0.1, 0.01, ... strictly below a.
double roundStepBelow(double a) {
  // For 0.3 the result is 0.2; for 0.1 itself the strict comparison goes on to 0.05.
  for (double p = 0.1; p > kSmallestStep; p /= 10) {
    for (double m : kFalling) {
      if (m * p < a) return m * p;
    }
  }
  return 0;
}
}  // namespace

// The sign of the span is dropped, so -30 gives 20; a caller stepping downward has to negate the
// result itself.
double FindInc(double span) {
  const double a = std::fabs(span);
  if (a == 0) return kSmallestStep;
  return a >= 1 ? roundStepUpTo(a) : roundStepBelow(a);
}
