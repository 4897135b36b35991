/*
 * Isolates a chosen subexpression in a relation by peeling the operations around it from the
 * outside in and applying each inverse to the other side. UnWrapLeft climbs from the target to the
 * relation, then on the way back UnWrapFrontier peels one layer from every open frontier. A
 * layer's handler answers up to three requests: how many cases it has, the condition of a case,
 * and the change to both sides. The count leaves its findings in file-level state that the other
 * two requests read, so it must come first for the same layer. Layers that split turn the line
 * into sibling case theories, each with its own frontier.
 */
#include "algebra/unwrap.h"

#include <cmath>
#include <utility>
#include <vector>

#include "algebra/guess.h"
#include "base/assert.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/hooks.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/steps.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "rewrite/apply.h"
#include "rewrite/constancy.h"
#include "rewrite/derivative.h"
#include "rewrite/simplify.h"

UnwrapState Unwrap;
// Filled on first use by handlerFor, which takes a null first entry as the sign that it is still
// empty.
MsgTable<UnWrapHandler> UnWrapMsg;

namespace {
constexpr int32_t kMatStart = 1;
constexpr uint8_t kArbitraryInteger = 105;

// Off when no settings exist. It governs whether equations split into cases and whether inverse
// functions get their second branch and period; inequalities split regardless.
bool autoCasing() { return TheEngineSettings ? TheEngineSettings->autoCasing : 0; }
bool isInequality(int ptype) { return ptype != '='; }
bool keepsDirection(int code) { return code == '>' || code == ']'; }
// Exactly one flag must be set. A part that may be positive or zero does not count as known,
// because dividing an inequality by it still needs cases.
bool isKnownSign(int32_t flags) {
  return flags == kMayBePositive || flags == kMayBeNegative || flags == kMayBeNonReal;
}

// Whether a factor at or before the target blocks the peeling: a
// non-commuting name or a function (class 4 or 5), unless it is a
// derivative written over its operand, which holds its operand itself.
bool blocksPeeling(Obj** factor) { return GetClass(factor) >= 4 && !IsOverOperand(factor); }

// The new side must already be detached from the old one, since the old tree is disposed here.
// Callers do this with TakeObj in the argument, or build the side from fresh nodes.
void setLhs(Obj*** lhs, Obj** side) {
  Obj** old = *lhs;
  *lhs = side;
  DispObj(old);
}
// Nothing is disposed: callers build the old right side into the new one. Where they do not, they
// dispose it themselves, as applyFcall and divApply do.
void setRhs(Obj*** rhs, Obj** side) { *rhs = side; }

// The condition of a case, an assumption put first in the current theory
// (the case theory just made) and recorded for undo.
void insertCondition(Obj** condition) {
  Obj** assumption = NewAssum(condition);
  InsertObj(TheTheory, FirstProp(TheTheory), assumption);
  DocumentHooks().undoSavePropInsert(assumption);
  ReCompile = 1;
}

// Whether an inequality is mirrored by a case of a product or quotient
// whose other part has the kept sign flags: a part of known sign keeps or
// mirrors the relation by that sign; a split's case 0 holds under the
// condition other R 0, its later cases under other R' 0, and the relation
// is kept exactly when that condition says the part is positive.
uint8_t mirrorsForSign(int ptype, int32_t caseno, int32_t ncases, int32_t flags) {
  if (ncases <= 1) return flags == kMayBeNegative;
  // For x·a < b with a of unknown sign, case 0 assumes a < 0 and so mirrors to x > b/a, while case
  // 1 assumes a > 0 and keeps x < b/a.
  const int condition = caseno == 0 ? ptype : FlipRel(static_cast<uint8_t>(ptype));
  return !keepsDirection(condition);
}

// The condition other R 0 of an inequality's case (R the relation for
// case 0, mirrored for the others); a class-3 part by its absolute value.
Obj** signCondition(Obj** other, int ptype, int32_t caseno) {
  Obj** part = GetClass(other) == 3 ? nAbs(other) : other;
  const int code = caseno == 0 ? ptype : FlipRel(static_cast<uint8_t>(ptype));
  return NewBin(static_cast<uint8_t>(code), part, nZero());
}

// Default table entry, for node types that InitUnWrapMsg does not list. Reaching it fails the
// assertion.
void uwMissing(Obj***, Obj***, int32_t, int, int32_t*, uint8_t*, int*, uint8_t*) { oASSERT(false); }

// Zero cases tells UnWrapFrontier to leave the frontier as it is, so these node types are not
// peeled.
void uwOther(Obj***, Obj***, int32_t, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  if (request == kUwCount) *pcase = 0;
}

// Layers of one case: the count, and the apply through the step given.
template <class Apply>
void oneCase(int request, int32_t* pcase, Apply&& apply) {
  if (request == kUwCount) *pcase = 1;
  if (request == kUwApply) apply();
}

// a + b + c = d with index 1 becomes b = d + −(a + c). The left side is assigned directly instead
// of through setLhs, because the old sum lives on as the rest inside the new right side.
void uwAdd(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  oneCase(request, pcase, [&] {
    Obj** sum = *lhs;
    Obj** operand = TakeObj(sum, index);
    DeleteObj(sum, index, index + 1);
    Obj** rest = SmoothObj(sum);
    *lhs = operand;
    setRhs(rhs, nPlus(*rhs, SmoothObj(nNegate(rest))));
  });
}

// Setting *prel asks UnWrapOne to mirror the relation once both sides are in place: −x < 3 becomes
// x > −3. An equation is unaffected, since DoFlipRelation ignores '='.
void uwSub(Obj*** lhs, Obj*** rhs, int32_t, int request, int32_t* pcase, uint8_t* prel, int*, uint8_t*) {
  oneCase(request, pcase, [&] {
    setLhs(lhs, TakeObj0(*lhs));
    setRhs(rhs, nNegate(*rhs));
    *prel = 1;
  });
}

void uwSqrt(Obj*** lhs, Obj*** rhs, int32_t, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  oneCase(request, pcase, [&] {
    setLhs(lhs, TakeObj0(*lhs));
    setRhs(rhs, nSquare(*rhs));
  });
}

void uwRoot(Obj*** lhs, Obj*** rhs, int32_t, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  oneCase(request, pcase, [&] {
    // Taken out before setLhs, which disposes the root node together with whatever it still holds.
    Obj** rootIndex = TakeObj1(*lhs);
    setLhs(lhs, TakeObj0(*lhs));
    setRhs(rhs, nPower(*rhs, rootIndex));
  });
}

void uwParen(Obj*** lhs, Obj***, int32_t, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  oneCase(request, pcase, [&] { setLhs(lhs, TakeObj0(*lhs)); });
}

void uwMat(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  oneCase(request, pcase, [&] {
    int rows = 0;
    int cols = 0;
    GetDimensions(*lhs, &rows, &cols);
    // Elements are stored row by row, while the subscripts put on the right side start at
    // kMatStart. With 3 columns, index 5 gives row 1 and column 2, so the right side gets the
    // subscripts 2, 3.
    const int32_t row = index / cols;
    const int32_t col = index - cols * row;
    setRhs(rhs, nIndex(*rhs, nList(NewInt(row + kMatStart), NewInt(col + kMatStart))));
    setLhs(lhs, TakeObj(*lhs, index));
  });
}

// ---- Function calls: the inverse function, its second branch and period.

struct FcallInfo {
  int32_t id = 0;
  int32_t arcid = -1;
  int32_t flags = 0;
};

// Recognizes a logarithm with a written base, which is a subscript node over the log or ln name.
// The result is 0 for every other function.
int32_t logarithmSubscriptId(Obj** function) {
  if ((*function)->type != '_') return 0;
  const int32_t id = PredefID(Slot(function, 0));
  return id == kPredefLog10 || id == kPredefLn ? id : 0;
}

int32_t fcallCases(Obj** call, int32_t index) {
  // Operand 0 is the function itself, which cannot be isolated by inverting the call.
  if (index == 0) return 0;
  Obj** function = Slot(call, 0);
  if (logarithmSubscriptId(function)) return 1;
  FcallInfo info;
  info.id = PredefID(function);
  if (info.id <= 0) return 0;
  ArcInfo(info.id, &info.arcid, &info.flags);
  // Without a known inverse the call stays unpeeled. The common logarithm is let through even when
  // ArcInfo reports none.
  if (info.arcid < 1 && info.id != kPredefLog10) return 0;
  return info.flags & 8 ? 2 : 1;
}

// The period term of the inverse's branches, by the flags.
Obj** periodTerm(int32_t flags) {
  Obj** n = NewArbitraryConstant(kArbitraryInteger);
  Obj** p = flags & 4 ? nTimes(NewPredef(kPredefPi), n)
            : flags & 2 ? nTimes(NewInt(2), NewPredef(kPredefPi), NewPredef(kPredefI), n)
                        : nTimes(NewInt(2), NewPredef(kPredefPi), n);
  if (flags & 32) return nList(nZero(), p);
  if (flags & 64) return nList(nZero(), p, nZero());
  if (flags & 128) return nList(nZero(), nZero(), p);
  return p;
}

void applyFcall(Obj*** lhs, Obj*** rhs, int32_t caseno) {
  Obj** call = *lhs;
  Obj** function = Slot(call, 0);
  if (logarithmSubscriptId(function)) {
    // log_b(x) = y becomes x = b^y. The base is copied because the call that holds it is disposed
    // on the next line.
    setRhs(rhs, nPower(DupObj(Slot(function, 1)), *rhs));
    setLhs(lhs, TakeObj1(call));
    return;
  }
  FcallInfo info;
  info.id = PredefID(function);
  ArcInfo(info.id, &info.arcid, &info.flags);
  Obj** inverse = ArcPredef(info.id, *rhs);
  // When ArcPredef returns null, the inverse is written as the function to the power −1 applied to
  // the right side. That call takes the right side over, so it is disposed only in the other
  // branch.
  if (inverse) {
    DispObj(*rhs);
  } else {
    inverse = nFFcall(nPower(DupObj(function), nMOne()), *rhs);
  }
  Obj** result = inverse;
  if (autoCasing()) {
    // The second case gives −f⁻¹(y), or π − f⁻¹(y) when bit 16 is also set. The period is added
    // afterwards, so both branches receive it.
    if (info.flags & 8 && caseno > 0) {
      result = nNegate(result);
      if (info.flags & 16) result = nPlus(NewPredef(kPredefPi), result);
    }
    if (info.flags & 1) result = nPlus(result, periodTerm(info.flags));
  }
  setRhs(rhs, result);
  setLhs(lhs, TakeObj1(call));
}

void uwFcall(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  if (request == kUwCount) *pcase = fcallCases(*lhs, index);
  if (request == kUwApply) applyFcall(lhs, rhs, *pcase);
}

// ---- The quadratic formula and the absolute value.

}  // namespace

// Completes a·x² + b·x + rest = r in one step. For x² + 3x + 2 = 0 we get a = 1, b = 3 and c = 2 −
// 0, the root of 9 − 8 is 1, and the cases are (−3 + 1)/2 = −1 and (−3 − 1)/2 = −2.
void uwQuadradic(Obj*** lhs, Obj*** rhs, int32_t, int request, int32_t* pcase, uint8_t*, int*, uint8_t*) {
  if (request == kUwCount) *pcase = 2;
  if (request != kUwApply) return;
  Obj** sum = *lhs;
  Obj** x = DupObj(Unwrap.qvar);
  Obj** a = nDiv(TakeObj(sum, Unwrap.qpos2), nSquare(DupObj(x)));
  // A zero is put in the emptied slot instead of closing the gap, so that qpos1 still points at
  // the linear term and what remains of the sum is the constant part.
  SetObj(sum, Unwrap.qpos2, nZero());
  Obj** b = nDiv(TakeObj(sum, Unwrap.qpos1), DupObj(x));
  SetObj(sum, Unwrap.qpos1, nZero());
  *lhs = nullptr;
  Obj** c = nMinus(SmoothObj(sum), *rhs);
  Obj** fourAC = nTimes(NewInt(4), DupObj(a), c);
  Obj** d = nSqrt(nMinus(nSquare(DupObj(b)), fourAC));
  if (*pcase == 1) d = nNegate(d);
  *rhs = nDiv(nPlus(nNegate(b), d), nTimes(NewInt(2), a));
  *lhs = x;
}

// |a| R r: case 0 a R r, case 1 a R' −r (−a R r with the negation taken
// over), so that in both cases the argument is what is left to unwrap.
void uwAbsValue(Obj*** lhs, Obj*** rhs, int32_t, int request, int32_t* pcase, uint8_t* prel, int*, uint8_t*) {
  if (request == kUwCount) *pcase = 2;
  if (request != kUwApply) return;
  setLhs(lhs, TakeObj0(*lhs));
  if (*pcase == 0) return;
  setRhs(rhs, nNegate(*rhs));
  *prel = 1;
}

namespace {
// ---- Products: the other factors may be zero or not, or of either sign.

struct MultState {
  int32_t flags = kSignUnknown;
  uint8_t pzero = 0;
  uint8_t pnonzero = 1;
  int32_t ncases = 0;
};
MultState mult;

int32_t multCases(Obj** product, int32_t index, int ptype) {
  // Reset first, so that nothing from a previously peeled product leaks into this count.
  mult = MultState{};
  for (int32_t i = 0; i < (*product)->count; ++i) {
    Obj** factor = Slot(product, i);
    if (i <= index && blocksPeeling(factor)) return 0;
    if (i == index) continue;
    int32_t flags = kSignUnknown;
    Possible(factor, &flags);
    if (flags & kMayBeZero) mult.pzero = 1;
    if (!(flags & (kMayBePositive | kMayBeNegative | kMayBeNonReal))) mult.pnonzero = 0;
    mult.flags = flags;
  }
  // x·a = b with nothing known about a has two cases, a ≠ 0 and a = 0. With a = 2 only the first
  // remains, and with a factor that is certainly zero only the second.
  if (!isInequality(ptype)) return (mult.pzero ? 1 : 0) + (mult.pnonzero ? 1 : 0);
  return isKnownSign(mult.flags) ? 1 : 2;
}

Obj** otherFactors(Obj** product, int32_t index) {
  // Works on a copy, because the apply request that follows the condition still needs the product
  // whole.
  Obj** others = DupObj(product);
  DispObj(TakeObj(others, index));
  DeleteObj(others, index, index + 1);
  return SmoothObj(others);
}

void multCondition(Obj** product, int32_t index, int32_t caseno, int ptype) {
  Obj** others = otherFactors(product, index);
  if (isInequality(ptype)) return insertCondition(signCondition(others, ptype, caseno));
  if (GetClass(others) == 3) others = nAbs(others);
  // Case 0 is the nonzero case unless the other factors are certainly zero. multApply makes the
  // same choice, and the two must agree or the condition would not match the line beneath it.
  const bool nonzero = caseno == 0 && mult.pnonzero;
  insertCondition(NewBin(nonzero ? '\\' : '=', others, nZero()));
}

void multApply(Obj*** lhs, Obj*** rhs, int32_t index, int32_t caseno, uint8_t* prel, int ptype) {
  Obj** product = *lhs;
  if (!isInequality(ptype) && (caseno > 0 || !mult.pnonzero)) {
    // With the other factors zero the whole product is zero, so 0 = rhs is left and the target
    // drops out of this case.
    setLhs(lhs, nZero());
    return;
  }
  // The factors left and right of the target are moved separately, each staying on its own side,
  // because they may not commute: L·x·R = r becomes x = L⁻¹·r·R⁻¹. NMult gives null when there are
  // none on a side.
  Obj** left = NMult(product, 0, index);
  Obj** right = NMult(product, index + 1, (*product)->count);
  Obj** result = *rhs;
  if (right) result = nTimes(result, NRecip(right));
  if (left) result = nTimes(NRecip(left), result);
  setRhs(rhs, result);
  setLhs(lhs, TakeObj(product, index));
  if (isInequality(ptype)) *prel = mirrorsForSign(ptype, caseno, mult.ncases, mult.flags);
}

void uwMult(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t* prel, int* ptype,
            uint8_t*) {
  if (request == kUwCount) *pcase = mult.ncases = multCases(*lhs, index, *ptype);
  if (request == kUwCondition) multCondition(*lhs, index, *pcase, *ptype);
  if (request == kUwApply) multApply(lhs, rhs, index, *pcase, prel, *ptype);
}

// ---- Quotients.

struct DivState {
  int32_t flags = kSignUnknown;
  int32_t ncases = 0;
};
DivState division;

int32_t divCases(Obj** quotient, Obj** rhs, int32_t index, int ptype) {
  division = DivState{};
  if (!isInequality(ptype)) {
    // Solving for the numerator just multiplies by the denominator. Solving a/x = r for x must
    // instead ask whether r can be zero: if it may or may not be, case 0 has r ≠ 0 and x = a/r,
    // and case 1 has r = 0 and x infinite.
    if (index == 0) return 1;
    Possible(rhs, &division.flags);
    if (!(division.flags & kMayBeZero)) return 1;
    if (!(division.flags & (kMayBePositive | kMayBeNegative | kMayBeNonReal))) return 1;
    return 2;
  }
  for (int32_t i = 0; i < 2; ++i) {
    Obj** operand = Slot(quotient, i);
    if (i <= index && blocksPeeling(operand)) return 0;
    if (i != index) Possible(operand, &division.flags);
  }
  return isKnownSign(division.flags) ? 1 : 2;
}

void divCondition(Obj** quotient, Obj** rhs, int32_t index, int32_t caseno, int ptype) {
  if (!isInequality(ptype)) {
    const bool nonzero = caseno == 0 && division.flags & (kMayBePositive | kMayBeNegative);
    return insertCondition(NewBin(nonzero ? '\\' : '=', DupObj(rhs), nZero()));
  }
  Obj** other = SmoothObj(DupObj(Slot(quotient, 1 - index)));
  const bool mirrored = caseno > 0 || division.flags == kMayBeNegative;
  const int code = mirrored ? FlipRel(static_cast<uint8_t>(ptype)) : ptype;
  // The relation is already mirrored for this case, so signCondition is given case 0; passing
  // caseno would mirror it a second time.
  insertCondition(signCondition(other, code, 0));
}

void divApply(Obj*** lhs, Obj*** rhs, int32_t index, int32_t caseno, uint8_t* prel, int ptype) {
  Obj** quotient = *lhs;
  if (index == 0) {
    setRhs(rhs, nTimes(*rhs, TakeObj1(quotient)));
    setLhs(lhs, TakeObj0(quotient));
  } else if (isInequality(ptype)) {
    setRhs(rhs, nDiv(*rhs, TakeObj0(quotient)));
    setLhs(lhs, nRecip(TakeObj1(quotient)));
  } else if (caseno == 0 && division.flags & (kMayBePositive | kMayBeNegative)) {
    setRhs(rhs, nDiv(TakeObj0(quotient), *rhs));
    setLhs(lhs, TakeObj1(quotient));
  } else {
    // The right side is zero in this case and is not built into the result, so it is disposed here
    // before infinity takes its place.
    DispObj(*rhs);
    setRhs(rhs, NewPredef(kPredefInfinity));
    setLhs(lhs, TakeObj1(quotient));
  }
  if (isInequality(ptype)) *prel = mirrorsForSign(ptype, caseno, division.ncases, division.flags);
}

void uwDiv(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t* prel, int* ptype,
           uint8_t*) {
  if (request == kUwCount) *pcase = division.ncases = divCases(*lhs, *rhs, index, *ptype);
  if (request == kUwCondition) divCondition(*lhs, *rhs, index, *pcase, *ptype);
  if (request == kUwApply) divApply(lhs, rhs, index, *pcase, prel, *ptype);
}

// ---- Powers: the roots of unity of small integer exponents, the two
// roots of an even power under an inequality, logarithms for exponents.

struct PowState {
  int32_t nroots = -1;
  int retEven = 0;
  int32_t baseFlags = kSignUnknown;
};
PowState power;

// Gives 0 for an exponent that is not an integer. The encoding is done on a copy, so the exponent
// in the document keeps its form.
int32_t encodedInt(Obj** exponent) {
  Obj** e = DupObj(exponent);
  EncodeOneObj(e);
  const int32_t value = IsInt(e) ? GetInt(e) : 0;
  DispObj(e);
  return value;
}

int32_t powCases(Obj** pow, int32_t index, int ptype) {
  power = PowState{};
  if (index == 1) return 1;
  if (isInequality(ptype)) {
    Obj** e = DupObj(Slot(pow, 1));
    EncodeOneObj(e);
    power.retEven = IsEven(e);
    DispObj(e);
    // An odd power keeps the order, so one case is enough. For an even one, x² > 9 splits into x >
    // 3 and x < −3, while x² < 9 stays one case because powApply writes both bounds together.
    if (power.retEven == kParityOdd) return 1;
    return keepsDirection(ptype) ? 2 : 1;
  }
  const int32_t n = encodedInt(Slot(pow, 1));
  if (n == 3 || n == 4) return power.nroots = n;
  if (n != 2) return 1;
  // A square has at most two cases, depending on what is known of the base: if x is known to be
  // positive, x² = 9 has one case, and powApply picks the root of the matching sign.
  power.nroots = 2;
  Possible(Slot(pow, 0), &power.baseFlags);
  int32_t cases = 1;
  if (power.baseFlags & kMayBeZero) ++cases;
  if (!(power.baseFlags & (kMayBePositive | kMayBeNegative | kMayBeNonReal))) --cases;
  return cases;
}

// The logarithm of the base: common for 10, natural for e, else log_b.
Obj** logarithmOf(Obj** base, Obj** value) {
  if (IsInt(base) && GetInt(base) == 10) return nFcall(kPredefLog10, value);
  if (PredefID(base) == kPredefE) return nFcall(kPredefLn, value);
  // The base is copied because it still belongs to the power, which powApply disposes right after.
  return nFFcall(nIndex(NewPredef(kPredefLog10), DupObj(base)), value);
}

// Multiplies r by the root of unity at the given angle in degrees. Only the nonzero angles that
// arise from 2, 3 or 4 roots are handled; anything else fails the assertion.
Obj** rootOfUnityTimes(int32_t angle, Obj** r) {
  switch (angle) {
    case 180: return nNegate(r);
    case 90: return nTimes(NewPredef(kPredefI), r);
    case 270: return nNegate(nTimes(NewPredef(kPredefI), r));
    case 120: return nTimes(cuberoot1(false), r);
    case 240: return nTimes(cuberoot1(true), r);
    default: oASSERT(false);
  }
  return r;
}

Obj** reciprocalExponent(Obj** e, bool simplifyOnce) {
  Obj** reciprocal = nDiv(nOne(), DupObj(e));
  return simplifyOnce ? SimpOne(reciprocal) : reciprocal;
}

void powApply(Obj*** lhs, Obj*** rhs, int32_t index, int32_t caseno, uint8_t* prel, int ptype, uint8_t* andsol) {
  Obj** pow = *lhs;
  // base and e point into the power, so they must be used before setLhs disposes it.
  Obj** base = Slot(pow, 0);
  Obj** e = Slot(pow, 1);
  if (index == 1) {
    setRhs(rhs, logarithmOf(base, *rhs));
    setLhs(lhs, TakeObj1(pow));
    return;
  }
  if (!isInequality(ptype)) {
    Obj** root = nPower(*rhs, reciprocalExponent(e, false));
    int32_t c = caseno;
    // A base that cannot be positive takes the other root even as the single case: x² = 9 with x <
    // 0 moves to c = 1, angle 180, and gives the negated root.
    if (power.nroots == 2 && c == 0 && !(power.baseFlags & kMayBePositive)) c = 1;
    // The roots are spread evenly over the circle: with 3 roots, case 1 is at 120 degrees and case
    // 2 at 240; with 4 roots, the cases after the first are at 90, 180 and 270.
    if (power.nroots > 0 && c > 0) root = rootOfUnityTimes(c * 360 / power.nroots, root);
    setRhs(rhs, root);
    setLhs(lhs, TakeObj0(pow));
    return;
  }
  Obj** root = nPower(*rhs, reciprocalExponent(e, power.retEven == kParityEven));
  if (power.retEven == kParityEven && !keepsDirection(ptype)) {
    Obj** x = TakeObj0(pow);
    // For x² < 9 the two sides become the inequalities −r < x and x < r, with r the root of 9.
    // *andsol makes UnWrapOne turn the relation node into a product, read as "and". Root and x are
    // copied because each occurs in both.
    Obj** bound = nNegate(DupObj(root));
    setRhs(rhs, NewBin(static_cast<uint8_t>(ptype), DupObj(x), root));
    setLhs(lhs, NewBin(static_cast<uint8_t>(ptype), bound, x));
    *andsol = 1;
    return;
  }
  // Second branch of an even power: x² > 9 gives x > −r here, and *prel then mirrors it to x < −r.
  if (caseno > 0) root = nNegate(root);
  setRhs(rhs, root);
  setLhs(lhs, TakeObj0(pow));
  *prel = caseno > 0;
}

void uwPow(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t* prel, int* ptype,
           uint8_t* andsol) {
  if (request == kUwCount) *pcase = powCases(*lhs, index, *ptype);
  if (request == kUwApply) powApply(lhs, rhs, index, *pcase, prel, *ptype, andsol);
}

// ---- Signs and parities.

void narrowByBound(Obj** bound, bool inclusive, int32_t excluded, int32_t* pflags) {
  if (!bound) return;
  int32_t flags = kSignUnknown;
  Possible(bound, &flags);
  if (flags & excluded) return;
  *pflags &= ~excluded;
  if (!(flags & kMayBeZero && inclusive)) *pflags &= ~kMayBeZero;
}

// Parity of an integer or fraction, ignoring a leading minus; 0 means it cannot tell. A fraction
// is even when its numerator or denominator is an even integer, so 2/3 and 1/2 are even and 3/5 is
// odd.
int parityOfExact(Obj** e) {
  if (IsInt(e)) return GetInt(e) % 2 == 0 ? kParityEven : kParityOdd;
  if ((*e)->type == '-') return parityOfExact(Slot(e, 0));
  if ((*e)->type != '/') return 0;
  Obj** num = Slot(e, 0);
  Obj** den = Slot(e, 1);
  if (!IsInt(num) && !IsInt(den)) return kParityOdd;
  if (IsInt(num) && GetInt(num) % 2 == 0) return kParityEven;
  if (!IsInt(den)) return kParityOdd;
  return GetInt(den) % 2 == 0 ? kParityEven : kParityOdd;
}
}  // namespace

// Finds which signs an expression can have. A flag left set means that the sign could not be ruled
// out, not that it occurs. Constants are evaluated and get a single flag; names are narrowed by
// their known bounds, and anything else stays unknown.
void Possible(Obj** expr, int32_t* pflags) {
  if (IsConstant(expr, nullptr) && (*expr)->type != 'm') {
    cx value{};
    if (oPROTECT(value = CalcToComplex(expr)) == 0) {
      // The imaginary part is tested first, so a complex value is nonreal whatever its real part.
      if (value.im != 0) *pflags = kMayBeNonReal;
      else if (value.re < 0) *pflags = kMayBeNegative;
      else if (value.re > 0) *pflags = kMayBePositive;
      else *pflags = kMayBeZero;
      return;
    }
    // A constant that cannot be evaluated is not an error here: the failure is dropped and the
    // search goes on with the bounds.
    oDropError();
  }
  *pflags = kSignUnknown;
  if (!IsKnowable(expr) || PredefID(expr) > 0) return;
  Obj** lower = nullptr;
  Obj** upper = nullptr;
  uint8_t inclusive = 0;
  GetVarBounds(expr, &lower, &upper, &inclusive);
  // Bit 2 of inclusive says that the lower bound itself is allowed, bit 1 the same for the upper
  // bound.
  narrowByBound(lower, inclusive & 2, kMayBeNegative, pflags);
  narrowByBound(upper, inclusive & 1, kMayBePositive, pflags);
}

int IsEven(Obj** exp) {
  if (!IsKnowable(exp) && !IsConstant(exp, nullptr)) return kParityUnknown;
  if (IsInt(exp) || (*exp)->type == '/' || (*exp)->type == '-') {
    const int parity = parityOfExact(exp);
    // A negated expression such as −(1 + 1) has no parity by its form, so it goes on to be
    // evaluated below.
    if (parity || (*exp)->type != '-') return parity;
  }
  if (!IsConstant(exp, nullptr)) return 0;
  int parity = 0;
  // Other constants are evaluated and turned back into exact form first, so 1 + 1 is found to be
  // even. If that fails, the error is dropped and the parity stays 0.
  if (oPROTECT({
        Obj** exact = UnCalculate(Calculate(DupObj(exp)));
        parity = parityOfExact(exact);
        DispObj(exact);
      }))
    oDropError();
  return parity;
}

// Copies factors from up to but not including to, leaving the parent intact. An empty range gives
// null, and a single factor comes back bare instead of as a product of one.
Obj** NMult(Obj** parent, int32_t from, int32_t to) {
  if (to <= from) return nullptr;
  if (to - from == 1) return DupObj(Slot(parent, from));
  Obj** product = NewNary('*', to - from);
  for (int32_t i = from; i < to; ++i) SetObj(product, i - from, DupObj(Slot(parent, i)));
  return product;
}

Obj** NRecip(Obj** a) { return GetClass(a) < 3 ? nDiv(nOne(), a) : nPower(a, nMOne()); }

// The cube roots of one other than 1, −1/2 ± i√3/2: false gives the one at 120 degrees, true the
// one at 240.
Obj** cuberoot1(bool minus) {
  Obj** imaginary = nDiv(nTimes(NewPredef(kPredefI), nSqrt(nThree())), nTwo());
  if (minus) imaginary = nNegate(imaginary);
  return nPlus(nNegate(nDiv(nOne(), nTwo())), imaginary);
}

void InitUnWrapMsg() {
  FillMsgTable(UnWrapMsg, uwMissing,
               {{"!')\\,:=<>[]?_`acdijlnprsvx{", uwOther},
                {"|", uwAbsValue},
                {"$", uwRoot},
                {"%", uwSqrt},
                {"(", uwParen},
                {"*", uwMult},
                {"+", uwAdd},
                {"-", uwSub},
                {"/", uwDiv},
                {";", uwFcall},
                {"^", uwPow},
                {"m", uwMat}});
}

// ---- Frontiers.

namespace {
UnWrapHandler handlerFor(Obj** lhs, int32_t index) {
  // The quadratic and absolute-value layers are marked by special index values, not by a child
  // position, so they must be recognized before the node type is looked up.
  if (index == kUwQuadraticLayer) return uwQuadradic;
  if (index == kUwAbsValueLayer) return uwAbsValue;
  if (UnWrapMsg[0] == nullptr) InitUnWrapMsg();
  return UnWrapMsg[TypeIndex(lhs)];
}

// The pairs of a frontier that split in ncases, case caseno, after the path
// it had.
CasePairs pushPair(const CasePairs& before, int32_t caseno, int32_t ncases) {
  CasePairs after{};
  after[0] = caseno;
  after[1] = ncases;
  for (int32_t i = 2; i < 10; ++i) after[i] = before[i - 2];
  return after;
}

// Applies one case of one layer to the relation and keeps the frontiers.
void UnWrapOne(Obj** equation, int32_t caseno, int32_t index, int32_t frontierno, int32_t ncases) {
  // The handler works on copies of both sides, which then replace the originals. Pointers into the
  // old sides are dead after this call; callers must go on from Unwrap.frontier.
  Obj** left = DupObj(Slot(equation, 0));
  Obj** right = DupObj(Slot(equation, 1));
  int ptype = (*equation)->type;
  uint8_t mirror = 0;
  uint8_t conjunction = 0;
  int32_t c = caseno;
  handlerFor(left, index)(&left, &right, index, kUwApply, &c, &mirror, &ptype, &conjunction);
  if (conjunction) (*equation)->type = '*';
  DispObj(TakeObj0(equation));
  DispObj(TakeObj1(equation));
  SetObj0(equation, left);
  SetObj1(equation, right);
  // Done last, because the handler only reports that the relation must be mirrored and does not
  // touch it.
  if (mirror) DoFlipRelation(equation);
  // A replay follows one recorded path, so it neither adds frontiers nor changes the case pairs.
  if (ReManipulating) {
    Unwrap.frontier[frontierno] = left;
    return;
  }
  if (caseno == 0) {
    // Case 0 continues in the frontier's own place, while each later case is appended as a new
    // frontier below.
    Unwrap.frontier[frontierno] = left;
    if (ncases > 1) Unwrap.frontiersituation[frontierno] = pushPair(Unwrap.frontiersituation[frontierno], 0, ncases);
    return;
  }
  if (Unwrap.nfrontiers >= kFrontierLimit) {
    // UnWrapLeft checks this code after each return from its recursion and then stops before
    // peeling the layers further in.
    Unwrap.wrapErrorCode = kErrTooManyCases;
    return;
  }
  Unwrap.frontier[Unwrap.nfrontiers] = left;
  Unwrap.frontiersituation[Unwrap.nfrontiers] = pushPair(Unwrap.frontiersituation[frontierno], caseno, ncases);
  ++Unwrap.nfrontiers;
}

// The path of indexes from the prop down to the node.
std::vector<int32_t> pathFromProp(Obj** node) {
  std::vector<int32_t> path;
  for (Obj** n = node; !IsProp(n); n = (*n)->parent) path.insert(path.begin(), (*n)->parentindex);
  return path;
}

Obj** followPath(Obj** prop, const std::vector<int32_t>& path) {
  Obj** node = prop;
  for (int32_t i : path) node = Slot(node, i);
  return node;
}

Obj** propAbove(Obj** node) {
  Obj** n = node;
  while (!IsProp(n)) n = (*n)->parent;
  return n;
}

// The prop of the relation duplicated; the relation of the copy.
Obj** DoSDup(Obj** relation, Obj*** pcopyRelation) {
  Obj** prop = propAbove(relation);
  // The copy has the same shape as the prop, so the child indexes leading to the relation in one
  // lead to its twin in the other.
  Obj** copy = DupObj(prop);
  *pcopyRelation = followPath(copy, pathFromProp(relation));
  return copy;
}

// Must run before UnWrapOne, while the layer is still unpeeled, and with the case theory current.
// Handlers that do not answer this request, such as those for powers and function calls, leave
// their case without an assumption.
void makeCaseCondition(Obj** lhs, Obj** rhs, int32_t index, int32_t caseno, int ptype) {
  Obj** l = lhs;
  Obj** r = rhs;
  int32_t c = caseno;
  uint8_t sign = 0;
  uint8_t conjunction = 0;
  handlerFor(lhs, index)(&l, &r, index, kUwCondition, &c, &sign, &ptype, &conjunction);
}

// Splits the line into case theories standing side by side where it stood,
// each holding its condition and its copy of the line.
void DoMultCases(int32_t ncases, int32_t frontierno, int32_t index, Obj** lhs, Obj** equ) {
  Obj** prop = propAbove(equ);
  Obj** theory = (*prop)->parent;
  const int32_t slot = (*prop)->parentindex;
  // Read before it is cleared, since the theory that takes over the prop's place inherits it.
  const uint8_t level = (*prop)->level;
  const int ptype = (*equ)->type;
  Obj** rhs = Slot(equ, 1 - (*lhs)->parentindex);
  (*prop)->level = 0;
  // Later cases are built first: they duplicate the prop while it is still unpeeled and extend the
  // frontier's recorded path. Case 0 comes last because it changes both in place.
  for (int32_t k = 1; k < ncases; ++k) {
    Obj** caseTheory = NewTheory();
    (*caseTheory)->level = 255;
    InsertObj(theory, slot + k, caseTheory);
    DocumentHooks().undoSavePropInsert(caseTheory);
    Obj** copyRelation = nullptr;
    Obj** copy = DoSDup(equ, &copyRelation);
    (*copy)->level = 0;
    InsertObj(caseTheory, FirstProp(caseTheory), copy);
    DocumentHooks().undoSavePropInsert(copy);
    ReCompile = ReMiniCompile = 1;
    Compile(caseTheory);
    SetTheory(caseTheory);
    makeCaseCondition(lhs, rhs, index, k, ptype);
    UnWrapOne(copyRelation, k, index, frontierno, ncases);
    ResetTheory();
  }
  // The deletion is recorded while the prop still stands in its slot, whereas insertions are
  // recorded once they are made.
  DocumentHooks().undoSavePropDelete(prop);
  TakeObj(theory, slot);
  Obj** caseTheory = NewTheory();
  (*caseTheory)->level = level;
  SetObj(theory, slot, caseTheory);
  DocumentHooks().undoSavePropInsert(caseTheory);
  InsertObj(caseTheory, FirstProp(caseTheory), prop);
  DocumentHooks().undoSavePropInsert(prop);
  ReCompile = ReMiniCompile = 1;
  Compile(caseTheory);
  SetTheory(caseTheory);
  makeCaseCondition(Unwrap.frontier[frontierno], Slot(equ, 1), index, 0, ptype);
  UnWrapOne(equ, 0, index, frontierno, ncases);
  ResetTheory();
}

// Besides returning the count, this fills the state of the product, quotient or power handler for
// the condition and apply requests that follow. The local pointers keep the handler from replacing
// the caller's sides.
int32_t caseCount(Obj** lhs, Obj** rhs, int32_t index, int ptype) {
  Obj** l = lhs;
  Obj** r = rhs;
  int32_t n = 0;
  uint8_t sign = 0;
  uint8_t conjunction = 0;
  handlerFor(lhs, index)(&l, &r, index, kUwCount, &n, &sign, &ptype, &conjunction);
  return n;
}

void replayFrontier(Obj** relation, int32_t index, int32_t ncases) {
  const CasePairs& pairs = Unwrap.frontiersituation[0];
  const int32_t caseno = pairs[0];
  // The recorded case must still exist. The next check also rejects a recorded last case when the
  // number of cases has changed: case 1 of 2 is refused if there are now 3, while case 0 is
  // replayed anyway.
  if (caseno >= ncases) ErrorNObj(kErrCaseOutOfRange, Unwrap.frontier[0]);
  if (pairs[1] != ncases && caseno == pairs[1] - 1 && caseno != 0) ErrorNObj(kErrCasesChanged, Unwrap.frontier[0]);
  UnWrapOne(relation, caseno, index, 0, ncases);
}
}  // namespace

// A count of 1 marks the end of a path, so case 0 of 1 stands for no split at all.
CasePairs UnsplitPairs() {
  CasePairs pairs{};
  pairs[1] = 1;
  return pairs;
}

CasePairs JoinedPairs(const CasePairs& later, const CasePairs& earlier) {
  int32_t splits = 0;
  while (splits < 5 && later[2 * splits + 1] != 1) ++splits;
  CasePairs joined = earlier;
  // Pushed from the oldest later split to the newest, so the newest ends up in front. Joining 1,
  // 2, 0, 1 onto 0, 2, 0, 1 gives 1, 2, 0, 2, 0, 1.
  for (int32_t i = splits - 1; i >= 0; --i) joined = pushPair(joined, later[2 * i], later[2 * i + 1]);
  return joined;
}

void UnWrapFrontier(int32_t index) {
  // Fixed before the loop, because splitting appends frontiers that have already had this layer
  // peeled and must not be peeled again.
  const int32_t n = Unwrap.nfrontiers;
  for (int32_t k = 0; k < n; ++k) {
    Obj** lhs = Unwrap.frontier[k];
    Obj** relation = (*lhs)->parent;
    Obj** rhs = Slot(relation, 1 - (*lhs)->parentindex);
    const int ptype = (*relation)->type;
    const int32_t ncases = caseCount(lhs, rhs, index, ptype);
    // With automatic cases off, an equation is not split and follows case 0 alone.
    const bool splits = ncases > 1 && (autoCasing() || ptype != '=');
    if (ReManipulating && splits) {
      oASSERT(n == 1);
      replayFrontier(relation, index, ncases);
    } else if (ncases == 0) {
      continue;
    } else if (!splits) {
      UnWrapOne(relation, 0, index, k, 1);
    } else {
      DoMultCases(ncases, k, index, lhs, relation);
    }
  }
}

void UnWrapLeft(Obj** obj) {
  Obj** parent = obj ? (*obj)->parent : Unwrap.qsum;
  // Taken before the recursion, because peeling the outer layers replaces the nodes that obj and
  // parent point to; the index is all that stays valid afterwards. For x in (x + 1)·2 = 6, the
  // recursion first peels the product at index 0, then this call peels the sum at index 0.
  const int32_t index = obj                ? (*obj)->parentindex
                        : Unwrap.quadradic ? kUwQuadraticLayer
                                           : kUwAbsValueLayer;
  // The absolute value encloses the quadratic sum here, so the climb starts one level higher.
  if (!obj && Unwrap.absvalueeq) parent = (*Unwrap.qsum)->parent;
  Obj** grand = (*parent)->parent;
  if (!grand || IsProp(grand)) return;
  if (!IsRelational(grand) || (*grand)->type == '\\') {
    UnWrapLeft(parent);
    if (Unwrap.wrapErrorCode) return;
  } else {
    // The relation is reached: the whole side becomes the single starting frontier. On a replay
    // the recorded case pairs are kept, since replayFrontier reads them.
    Unwrap.nfrontiers = 1;
    Unwrap.frontier[0] = parent;
    if (!ReManipulating) Unwrap.frontiersituation[0] = UnsplitPairs();
  }
  UnWrapFrontier(index);
}

void RememberAlsoCase(int32_t frontierno) {
  const CasePairs& pairs = Unwrap.frontiersituation[frontierno];
  // Stores the pairs up to and including the first with a count of 1: two words without a split,
  // four after one split, and all ten when none of the first four pairs ends the path.
  int32_t words = 10;
  for (int32_t i = 0; i < 4; ++i) {
    if (pairs[2 * i + 1] == 1) {
      words = 2 * i + 2;
      break;
    }
  }
  RememberAdditionalStepData(pairs.data(), words);
}

// Types other than the four order relations are left alone, so handlers can ask for mirroring
// without checking for an equation.
void DoFlipRelation(Obj** obj) {
  const uint8_t type = (*obj)->type;
  if (type == '<' || type == '>' || type == '[' || type == ']') (*obj)->type = FlipRel(type);
}
