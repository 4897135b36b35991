#include "rewrite/expandprod.h"

#include <algorithm>
#include <utility>

#include "algebra/polynomial.h"
#include "algebra/symmatrix.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/range.h"
#include "expr/settings.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "rewrite/derivative.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/expandpoly.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

namespace {
constexpr int32_t kBreathTerms = 16;
constexpr int32_t kMaxWrittenPower = 49;

// Errors of the bounds of a range that leave it unwritten; a bound without
// a value may still give the closed form of a constant body.
constexpr int16_t kQuietBoundErrors[] = {13223, 13238, 13245, 13246, 13247};
constexpr int16_t kErrBoundWithoutValue = kErrNoValue;


Obj** simplifiedWhenAuto(Obj** obj) { return AutoSimplifyMode ? Simplify(obj) : obj; }

// Sets AutoSimplifyMode for a scope.
struct AutoSimplifySetting {
  uint8_t saved;
  explicit AutoSimplifySetting(uint8_t value) : saved(AutoSimplifyMode) { AutoSimplifyMode = value; }
  ~AutoSimplifySetting() { AutoSimplifyMode = saved; }
};

// Keeps the current polynomial variable aside for a scope.
struct PolynomialVarSaved {
  Obj** saved = nullptr;
  PolynomialVarSaved() { SavePolynomialVar(&saved); }
  ~PolynomialVarSaved() { RestorePolynomialVar(saved); }
};

bool isQuietBoundError(int16_t code) {
  for (int16_t quiet : kQuietBoundErrors) {
    if (code == quiet) return true;
  }
  return false;
}

// A summation operator first in the product is applied to the rest; the
// product becomes (operator, rest) when it cannot be written out. Null when
// the product was written out (into *pobj).
Obj** applyLeadingSummation(Obj** obj, Obj*** pobj) {
  Obj** op = TakeObj(obj, 0);
  DeleteObj(obj, 0, 1);
  OwnedTree heldOp{op};
  OwnedTree heldRest{obj};
  if (Obj** sum = ExpIteration(obj, op, '+')) {
    *pobj = sum;
    return nullptr;
  }
  heldOp.tree = heldRest.tree = nullptr;
  return nTimes(op, SmoothObj(obj));
}

Obj** expandedFactor(Obj** factor) { return simplifiedWhenAuto(ExpandByRule(factor)); }

// The factors multiplied out from the last to the first, polynomials with
// their like terms combined as they go; *fixed tells whether a simplify
// pass leaves the result as it is. The partial product is released when an
// error ends the work.
Obj** multiplyOut(Obj** obj, bool* fixed) {
  const int32_t count = (*obj)->count;
  PartialProduct partial(expandedFactor(TakeObj(obj, count - 1)));
  for (int32_t i = count - 2; i >= 0; --i) {
    Obj** factor = expandedFactor(TakeObj(obj, i));
    if (partial.multiplyBy(factor)) continue;
    Obj** sofar = partial.take(fixed);
    partial.set(simplifiedWhenAuto(multonfactor(factor, sofar)));
  }
  return partial.take(fixed);
}

// The last factor of factor, a partial-derivative node, applied to result.
Obj** applyTrailingPartial(Obj** factor, Obj** result) {
  const int32_t last = (*factor)->count - 1;
  Obj** partial = TakeObj(factor, last);
  SetObj(factor, last, DoAutoSimplify(sDerivative(nTimes(partial, result))));
  return factor;
}

bool endsWithPartial(Obj** factor) {
  return IsKind(factor, '*') && (*factor)->count > 0 && IsKind(Slot(factor, (*factor)->count - 1), 'p');
}

Obj** multiplyScalars(Obj** factor, Obj** result) {
  if (IsDerivative(factor)) return sDerivative(nTimes(factor, result));
  if (endsWithPartial(factor)) return applyTrailingPartial(factor, result);
  if (IsKind(factor, 's')) {
    if (Obj** sum = ExpIteration(result, factor, '+')) {
      DispObj(factor);
      DispObj(result);
      return sum;
    }
  }
  return nTimes(factor, result);
}

// The products of the terms of two sums, simplified once. Beyond what one
// node holds they are made a run of sum1's terms at a time, each run
// simplified twice (so that a negated product is read as a coefficient and
// combines with its like terms), and the runs are then simplified as one
// sum. Both are kept.
Obj** productsOfSums(Obj** sum1, Obj** sum2) {
  const int32_t count1 = (*sum1)->count;
  const int32_t count2 = (*sum2)->count;
  if (int64_t{count1} * count2 <= kMaxOperands) return Simplify(DoubleDist(sum1, sum2));
  const int32_t rows = std::max(1, kMaxOperands / count2);
  Obj** runs = NewNary('+', (count1 + rows - 1) / rows);
  OwnedTree built{runs};
  for (int32_t first = 0; first < count1; first += rows) {
    OwnedTree run{NewNary('+', std::min(rows, count1 - first))};
    for (int32_t i = 0; i < (*run.tree)->count; ++i) SetObj(run.tree, i, DupObj(Slot(sum1, first + i)));
    SetObj(runs, first / rows, SimpOne(Simplify(DoubleDist(run.tree, sum2))));
  }
  built.tree = nullptr;
  return Simplify(runs);
}

void takeBreathEvery16(int32_t made) {
  if (made % kBreathTerms == 0) oTakeABreath();
}

// Copies of the body with the variable replaced by each value of the loop.
Obj** writtenOut(Obj** arg, RangeLoop& loop, uint8_t type) {
  RangeLoopEnder ender{&loop};
  Obj** node = NewNary(type, loop.count());
  OwnedTree built{node};
  for (int32_t i = 0; !loop.beyond(); ++i, loop.increment()) {
    OwnedTree value{loop.takeValue()};
    SetObj(node, i, SubstAll(DupObj(arg), loop.var, value.tree));
  }
  built.tree = nullptr;
  return SmoothObj(node);
}

// end - start + 1 of copies of the bounds.
Obj** countOfRange(Obj** start, Obj** end) { return nPlus(DupObj(end), nNegate(DupObj(start)), nOne()); }

Obj** closedForm(Obj** arg, Obj** start, Obj** end, uint8_t type) {
  Obj** count = countOfRange(start, end);
  return type == '+' ? nTimes(DupObj(arg), count) : nPower(DupObj(arg), count);
}

// The loop over an integer range var, start, end; false (*presult the
// closed form or null) when the bounds are not integers.
bool integerLoop(Obj** arg, Obj** var, Obj** startObj, Obj** endObj, uint8_t type, RangeLoop& loop,
                 Obj*** presult) {
  int32_t start = 0, end = 0;
  const int16_t code = oPROTECT(start = CalcToInt(startObj); end = CalcToInt(endObj));
  if (code) {
    if (!isQuietBoundError(code) && code != kErrBoundWithoutValue) oCheck(code);
    oDropError();
    const bool closed = code == kErrBoundWithoutValue && IsConstant(arg, var);
    *presult = closed ? closedForm(arg, startObj, endObj, type) : nullptr;
    return false;
  }
  if (end < start) end = start - 1;
  loop.init(var, start, end, 1.0, 21);
  return true;
}

// The operands of a quotient's denominator that may tell its polynomial
// variable: the factors of a product, the base and exponent of a power,
// each power with an integer exponent taken as its base.
Obj** polyCandidate(Obj** f) { return IsKind(f, '^') && IsInt(Slot(f, 1)) ? Slot(f, 0) : f; }

// Whether a factor of the denominator is one partial fractions can take: a
// polynomial in the variable (or an integer power of one), or free of it.
// A root or a function of the variable is not: taken as a polynomial it
// would come apart, a real root into an imaginary one.
bool fractionFactor(Obj** f) { return IsPoly(polyCandidate(f)) || IsConstant(f, PolynomialVar); }

Obj** partialFractions(Obj** num, Obj** denom) {
  PolynomialVarSaved saved;
  for (int32_t i = 0; i < (*denom)->count && !PolynomialVar; ++i) ChoosePolynomialVar(polyCandidate(Slot(denom, i)));
  if (!PolynomialVar) return nullptr;
  for (int32_t i = 0; i < (*denom)->count; ++i)
    if (!fractionFactor(Slot(denom, i))) return nullptr;
  int32_t polys = IsPoly(num) ? 1 : 0;
  for (int32_t i = 0; i < (*denom)->count; ++i) polys += IsPoly(polyCandidate(Slot(denom, i))) ? 1 : 0;
  return polys >= 1 ? PartialFractions(num, denom) : nullptr;
}

int32_t coefficientSlots(Obj** poly) {
  Obj** form = FormPoly(DupObj(poly));
  const int32_t slots = (*form)->count;
  DispObj(form);
  return slots;
}

// quotient + remainder / denom, the fraction fully expanded first when
// auto-simplify is on and the remainder is of a higher degree.
Obj** quotientPlusFraction(Obj** quotient, Obj** remainder, Obj** denom) {
  const uint8_t wasAuto = AutoSimplifyMode;
  AutoSimplifySetting on(1);
  const bool higher = wasAuto && coefficientSlots(remainder) > coefficientSlots(denom);
  Obj** fraction = nDiv(SmoothObj(remainder), denom);
  if (higher) fraction = Expand(fraction);
  return DoAutoSimplify(nPlus(SmoothObj(quotient), fraction));
}

// Long division of *pnum by denom: the result, or null with *pnum the
// remainder to go on with (denom kept then).
Obj** longDivision(Obj*** pnum, Obj** denom) {
  PolynomialVarSaved saved;
  ChoosePolynomialVar(*pnum);
  if (!PolynomialVar || !IsPoly(denom)) return nullptr;
  oTakeABreath();
  Obj** quotient = nullptr;
  Obj** remainder = nullptr;
  {
    AutoSimplifySetting on(1);
    DividePoly(*pnum, DupObj(denom), &quotient, &remainder);
  }
  *pnum = remainder;
  if ((*quotient)->count == 0) {
    DispObj(quotient);
    return nullptr;
  }
  if (!IsZero(remainder)) return quotientPlusFraction(quotient, remainder, denom);
  DispObj(remainder);
  DispObj(denom);
  return AutoSimplifyMode ? Simplify(ExpandOne(quotient)) : quotient;
}

Obj** expandedPart(Obj** part) { return Simplify(ExpandOne(part)); }
}  // namespace

void exMult(Obj** obj, Obj*** pobj) {
  if ((*obj)->count >= 1 && IsKind(Slot(obj, 0), 's')) {
    obj = applyLeadingSummation(obj, pobj);
    if (!obj) return;
  }
  Obj** result = nullptr;
  uint8_t cls = 0;
  bool fixed = false;
  {
    OwnedTree source{obj};
    cls = GetClass(obj);
    exppows(obj);
    result = (*obj)->count == 0 ? nOne() : multiplyOut(obj, &fixed);
  }
  if (GetClass(result) == 4 && cls != 4) {
    result = destroyderivatives(result);
  } else if (fixed) {
    NoteSimplifiedProduct(result);
  }
  *pobj = fixed ? result : simplifiedWhenAuto(result);
}

Obj** multonfactor(Obj** factor, Obj** result) {
  if (IsKind(factor, '+')) {
    if (IsKind(result, '+')) {
      OwnedTree heldFactor{factor};
      OwnedTree heldResult{result};
      return productsOfSums(factor, result);
    }
    Distribute('*', result, factor, true);
    DispObj(result);
    return Simplify(factor);
  }
  if (IsKind(result, '+')) {
    Distribute('*', factor, result, false);
    DispObj(factor);
    return Simplify(result);
  }
  if (IsKind(factor, 'm') || IsKind(result, 'm')) return ExpMatrix(factor, result);
  return multiplyScalars(factor, result);
}

void Distribute(uint8_t op, Obj** term, Obj** sum, bool backwards) {
  for (int32_t i = 0; i < (*sum)->count; ++i) {
    Obj** t = TakeObj(sum, i);
    Obj** copy = DupObj(term);
    SetObj(sum, i, backwards ? NewBin(op, t, copy) : NewBin(op, copy, t));
    takeBreathEvery16(i);
  }
}

Obj** DoubleDist(Obj** sum1, Obj** sum2) {
  const int32_t count1 = (*sum1)->count;
  const int32_t count2 = (*sum2)->count;
  Obj** sum = NewNary('+', count1 * count2);
  OwnedTree built{sum};
  int32_t made = 0;
  for (int32_t i = 0; i < count1; ++i) {
    for (int32_t j = 0; j < count2; ++j) {
      OwnedTree left{DupObj(Slot(sum1, i))};  // released when copying the right one is stopped
      Obj** right = DupObj(Slot(sum2, j));
      SetObj(sum, made++, nTimes(std::exchange(left.tree, nullptr), right));
      takeBreathEvery16(made);
    }
  }
  built.tree = nullptr;
  return sum;
}

void exppows(Obj** product) {
  int32_t i = 0;
  while (i < (*product)->count) {
    Obj** factor = Slot(product, i);
    const bool writable = IsKind(factor, '^') && IsInt(Slot(factor, 1));
    const int32_t n = writable ? GetInt(Slot(factor, 1)) : -1;
    if (n < 0 || n > kMaxWrittenPower) {
      ++i;
      continue;
    }
    Obj** power = TakeObj(product, i);
    OwnedTree heldPower{power};
    DeleteObj(product, i, i + 1);
    for (int32_t k = 0; k < n; ++k) InsertObj(product, i + k, DupObj(Slot(power, 0)));
    i += n;
  }
}

Obj** destroyderivatives(Obj** obj) {
  switch ((*obj)->type) {
    case '/': SetObj(obj, 0, destroyderivatives(TakeObj(obj, 0))); return obj;
    case '+':
    case '-':
      for (int32_t i = 0; i < (*obj)->count; ++i) SetObj(obj, i, destroyderivatives(TakeObj(obj, i)));
      return obj;
    case '*': {
      const int32_t last = (*obj)->count - 1;
      if (last >= 0) SetObj(obj, last, destroyderivatives(TakeObj(obj, last)));
      return obj;
    }
    case 'p': DispObj(obj); return nZero();
    case 'v':
      if (!IsD(obj)) return obj;
      DispObj(obj);
      return nZero();
    default: return obj;
  }
}

Obj** ExpIteration(Obj** arg, Obj** obj, uint8_t type) {
  const int32_t first = type == '+' ? 0 : 1;
  const int32_t ranges = (*obj)->count - first;
  if (ranges == 2) return SmoothObj(SubstAll(DupObj(arg), Slot(obj, first), Slot(obj, first + 1)));
  RangeLoop loop;
  if (ranges == 3) {
    Obj** result = nullptr;
    if (!integerLoop(arg, Slot(obj, first), Slot(obj, first + 1), Slot(obj, first + 2), type, loop, &result)) {
      return result;
    }
  } else {
    loop.init(Slot(obj, first), 1.0, 1, false);
  }
  if (!loop.var) return nullptr;
  if (loop.count() < 0) {
    loop.end();
    return type == '+' ? nZero() : nOne();
  }
  return writtenOut(arg, loop, type);
}

void exPiProd(Obj** obj, Obj*** pobj) {
  OwnedTree source{obj};
  Obj** product = ExpIteration(Slot(obj, 0), obj, '*');
  if (!product) source.tree = nullptr;
  *pobj = product ? product : obj;
}

void exDiv(Obj** obj, Obj*** pobj) {
  OwnedTree source{obj};
  Obj** denom = Slot(obj, 1);
  if (IsKind(denom, '*') || (IsKind(denom, '^') && IsKind(Slot(denom, 0), '+'))) {
    // Partial fractions consume both parts when they succeed; on null the
    // parts go back into the quotient.
    OwnedTree heldNum{TakeObj(obj, 0)};
    OwnedTree heldDenom{TakeObj(obj, 1)};
    Obj** fractions = partialFractions(heldNum.tree, heldDenom.tree);
    if (fractions) {
      heldNum.tree = heldDenom.tree = nullptr;
      *pobj = fractions;
      return;
    }
    SetObj(obj, 0, heldNum.tree);
    heldNum.tree = nullptr;
    SetObj(obj, 1, heldDenom.tree);
    heldDenom.tree = nullptr;
  }
  if (ExpandMayDescend()) {
    SetObj(obj, 0, expandedPart(TakeObj(obj, 0)));
    SetObj(obj, 1, expandedPart(TakeObj(obj, 1)));
  }
  Obj** num = TakeObj(obj, 0);
  OwnedTree heldDenom{TakeObj(obj, 1)};
  if (IsKind(num, '+') || IsKind(num, '^')) {
    Obj** divided = longDivision(&num, heldDenom.tree);
    if (divided) {
      heldDenom.tree = nullptr;
      *pobj = divided;
      return;
    }
  }
  denom = heldDenom.tree;
  heldDenom.tree = nullptr;
  if (IsKind(num, '+')) {
    OwnedTree heldNum{num};
    Distribute('/', denom, num, true);
    heldNum.tree = nullptr;
    DispObj(denom);
    *pobj = num;
    return;
  }
  if (IsKind(num, 'm')) {
    *pobj = ExpMatrix(nDiv(nOne(), denom), num);
    return;
  }
  source.tree = nullptr;
  SetObj(obj, 0, num);
  SetObj(obj, 1, denom);
  *pobj = obj;
}
