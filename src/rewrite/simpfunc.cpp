#include "rewrite/simpfunc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/integrate.h"
#include "expr/compile.h"
#include "algebra/matrix.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "numeric/arith.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "rewrite/constancy.h"
#include "rewrite/derivative.h"
#include "rewrite/equiv.h"
#include "rewrite/evalguess.h"
#include "rewrite/simplify.h"

namespace {
bool isType(Obj** o, unsigned char code) { return (*o)->type == code; }

// The operand in slot i replaced by one pass over it; an error on the way
// leaves the empty slot there.
void simplifyOperand(Obj** node, int32_t i) {
  Obj** operand = TakeObj(node, i);
  try {
    SetObj(node, i, SimpOne(operand));
  } catch (...) {
    SetObj(node, i, NewUnk());
    throw;
  }
}

void simplifyOperands(Obj** node) {
  for (int32_t i = FirstSubObj(node); i < (*node)->count; ++i) simplifyOperand(node, i);
}

// The only operand of a node, which is disposed.
Obj** takeOnly(Obj** node) {
  Obj** operand = TakeObj0(node);
  DispObj(node);
  return operand;
}

// A call whose function is a power g^e: the inverse function for a
// predefined g and e = -1, else (g(x))^e.
Obj** powerOfFunction(Obj** obj) {
  Obj** power = Slot(obj, 0);
  Obj** g = Slot(power, 0);
  if (const int32_t id = PredefID(g); id != kPredefNone && IsMOne(Slot(power, 1))) {
    Obj** inverse = ArcPredef(id, Slot(obj, 1));
    if (!inverse) return obj;
    DispObj(obj);
    return inverse;
  }
  power = TakeObj0(obj);
  Obj** argument = TakeObj1(obj);
  DispObj(obj);
  Obj** e = TakeObj1(power);
  return nPower(nFFcall(takeOnly(power), argument), e);
}

// The conditional's condition holds: a non-zero integer or real value.
// NaN (also a complex value off the real axis) does not evaluate.
bool conditionHolds(Obj** condition) {
  StartCalc(0);
  CalcObj(condition);
  if (TopType() == kIntegerKind) {
    const bool holds = PopInt() != 0;
    EndCalc();
    return holds;
  }
  const double value = PopReal();
  EndCalc();
  if (std::isnan(value)) oError(kErrNotANumber);
  return value != 0.0;
}

// The row whose condition holds first, -1 for none.
int chosenRow(Obj** matrix, int rows) {
  for (int r = 0; r < rows; ++r)
    if (conditionHolds(Slot(matrix, 2 * r + 1))) return r;
  return -1;
}

Obj** evaluatedAt(Obj** expr, Obj** var, Obj** point) { return SubstAll(DupObj(expr), var, Slot(point, 1)); }

// Each term of a sum (or the operand of a negation) under its own
// evaluate-at node with the node's ends.
Obj** evalAtInside(Obj** obj) {
  Obj** expr = TakeObj0(obj);
  for (int32_t i = 0; i < (*expr)->count; ++i) {
    Obj** node = NewNary(')', (*obj)->count);
    SetObj(node, 0, TakeObj(expr, i));
    for (int32_t k = 1; k < (*obj)->count; ++k) SetObj(node, k, DupObj(Slot(obj, k)));
    SetObj(expr, i, node);
  }
  DispObj(obj);
  return expr;
}

// The block of rows rlo..rhi and columns clo..chi of a matrix of cols
// columns: its element when it is one cell, else a new matrix.
Obj** matrixBlock(Obj** m, int cols, int rlo, int rhi, int clo, int chi) {
  if (rlo == rhi && clo == chi) return DupObj(Slot(m, rlo * cols + clo));
  Obj** block = NewMatrix(rhi - rlo + 1, chi - clo + 1);
  int32_t cell = 0;
  for (int r = rlo; r <= rhi; ++r)
    for (int c = clo; c <= chi; ++c) SetObj(block, cell++, DupObj(Slot(m, r * cols + c)));
  return block;
}

// The elements or block a constant subscript picks out of a matrix; null
// for an empty range.
Obj** pickedFromMatrix(Obj** obj, Obj** m, Obj** subscript) {
  int rows = 0, cols = 0;
  GetDimensions(m, &rows, &cols);
  int rlo = 0, rhi = 0, clo = 0, chi = 0;
  if (isType(subscript, 'm')) {
    if ((*subscript)->count != 2) ErrorNObj(kErrIndexShape, obj);
    getIndexRange(Slot(subscript, 0), rows, rlo, rhi);
    getIndexRange(Slot(subscript, 1), cols, clo, chi);
  } else if (rows > 1 && cols > 1) {
    getIndexRange(subscript, rows, rlo, rhi);
    chi = cols - 1;
  } else {
    // A row or column vector: positions in its element list, as one row.
    getIndexRange(subscript, rows * cols, clo, chi);
    cols = rows * cols;
  }
  if (rhi < rlo || chi < clo) return nullptr;
  return matrixBlock(m, cols, rlo, rhi, clo, chi);
}

// A number subscripted by a row and a column: the number on the diagonal,
// else 0.
Obj** numberAsIdentity(Obj** obj, Obj** number, Obj** subscript) {
  if ((*subscript)->count != 2) ErrorNObj(kErrIndexShape, obj);
  if (CalcToInt(Slot(subscript, 0)) == CalcToInt(Slot(subscript, 1))) return DupObj(number);
  return nZero();
}

Obj** adjointOf(Obj** u) { return SimpOne(NewUn('a', u)); }

void adjointOperands(Obj** u) {
  for (int32_t i = FirstSubObj(u); i < (*u)->count; ++i) SetObj(u, i, adjointOf(TakeObj(u, i)));
}

void reverseFactors(Obj** product) {
  std::vector<Obj**> factors;
  for (int32_t i = 0; i < (*product)->count; ++i) factors.push_back(TakeObj(product, i));
  std::reverse(factors.begin(), factors.end());
  for (size_t i = 0; i < factors.size(); ++i) SetObj(product, static_cast<int32_t>(i), factors[i]);
}

// The adjoint of a simplified expression, by its kind.
Obj** adjointByKind(Obj** u) {
  switch ((*u)->type) {
    case '!': case '?': case 'i': case 'r': case '|': return u;
    case '*':
      if (GetClass(u) == 3) reverseFactors(u);
      adjointOperands(u);
      return u;
    case '$': case '%': case '\'': case '+': case '-': case '/': case ':': case '<': case '=': case '>':
    case '[': case ']': case '^': case 'c': case 'd': case 'j': case 'p': case 's': case 'x':
      adjointOperands(u);
      return u;
    case ';':
      if (PredefID(Slot(u, 0)) == kPredefNone) return NewUn('a', u);
      SetObj(u, 1, NewUn('a', TakeObj1(u)));
      return u;
    case 'a': return takeOnly(u);
    case 'v':
      if (IsI(u)) return nNegate(u);
      if (PredefID(u) != kPredefNone) return u;
      return NewUn('a', u);
    default: return NewUn('a', u);
  }
}

// A derivative factor whose operand is the empty slot.
bool isBareOperator(Obj** factor) { return isType(factor, 'p') && (*factor)->count == 2 && IsUnk(Slot(factor, 1)); }

bool dependsOn(Obj** var, Obj** other) { return !other || !IsKnowable(other) || !IsIndependent(other, var); }
}  // namespace

void siFcall(Obj** obj, Obj*** pobj) {
  simplifyOperand(obj, 0);
  simplifyOperand(obj, 1);
  Obj** f = Slot(obj, 0);
  if (isType(f, '^')) {
    *pobj = powerOfFunction(obj);
  } else if (IsConstant(obj, nullptr)) {
    *pobj = SimpIntFunction(obj);
  } else if (const int32_t id = PredefID(f); id != kPredefNone) {
    *pobj = SimpFcall(obj, id);
  } else {
    *pobj = obj;
  }
}

Obj** SimpIntFunction(Obj** obj) {
  Obj** exact = CalcAndGuess({obj}, nullptr);
  if (!exact) return obj;
  DispObj(obj);
  return exact;
}

void siAbs(Obj** obj, Obj*** pobj) {
  Obj** u = SimpOne(takeOnly(obj));
  if (isType(u, '-')) u = takeOnly(u);
  if (IsConstant(u, nullptr)) {
    if (Obj** exact = CalcAndGuess({u}, AbsStack)) {
      DispObj(u);
      *pobj = exact;
      return;
    }
  }
  *pobj = nAbs(u);
}

void siFact(Obj** obj, Obj*** pobj) {
  if (IsInteger(Slot(obj, 0))) {
    if (Obj** value = CalcToNumber({obj}, nullptr)) {
      DispObj(obj);
      *pobj = value;
      return;
    }
  }
  simplifyOperand(obj, 0);
  *pobj = obj;
}

void siConditional(Obj** obj, Obj*** pobj) {
  Obj** matrix = Slot(obj, 0);
  int rows = 0, cols = 0;
  GetDimensions(matrix, &rows, &cols);
  if (cols != 2) oError(kErrConditionalShape);
  int row = -1;
  if (oPROTECT(row = chosenRow(matrix, rows))) {
    oDropError();
    simplifyOperands(matrix);
    *pobj = obj;
    return;
  }
  Obj** value = row < 0 ? NewUnk() : TakeObj(matrix, 2 * row);
  DispObj(obj);
  *pobj = row < 0 ? value : SimpOne(value);
}

void siEvalAt(Obj** obj, Obj*** pobj) {
  simplifyOperands(obj);
  *pobj = obj;
  const int32_t count = (*obj)->count;
  for (int32_t i = 1; i < count; ++i)
    if (!isType(Slot(obj, i), '=')) oError(kErrBadEvalAt);
  if (count < 2) oError(kErrBadEvalAt);
  Obj** expr = Slot(obj, 0);
  Obj** var = Slot(Slot(obj, 1), 0);
  if (!IsKnowable(var) || (count > 2 && !Equivalent(var, Slot(Slot(obj, 2), 0)))) return;
  if (eaOK(obj, var)) {
    Obj** lower = evaluatedAt(expr, var, Slot(obj, 1));
    *pobj = count > 2 ? nMinus(evaluatedAt(expr, var, Slot(obj, 2)), lower) : lower;
    DispObj(obj);
  } else if (isType(expr, '+') || isType(expr, '-')) {
    *pobj = evalAtInside(obj);
  }
}

int eaOK(Obj** obj, Obj** var) {
  if (isType(obj, 'j') && dependsOn(var, GetIntegralVar(Slot(obj, 0)))) return 0;
  if (isType(obj, 'p') && dependsOn(var, Slot(obj, 0))) return 0;
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i)
    if (!eaOK(Slot(obj, i), var)) return 0;
  return 1;
}

void siIndex(Obj** obj, Obj*** pobj) {
  simplifyOperand(obj, 0);
  simplifyOperand(obj, 1);
  *pobj = obj;
  Obj** object = Slot(obj, 0);
  Obj** subscript = Slot(obj, 1);
  if (!IsConstant(subscript, nullptr)) return;
  Obj** picked = nullptr;
  if (isType(object, 'm')) {
    picked = pickedFromMatrix(obj, object, subscript);
  } else if ((isType(object, 'i') || isType(object, 'r')) && isType(subscript, 'm')) {
    picked = numberAsIdentity(obj, object, subscript);
  }
  if (!picked) return;
  DispObj(obj);
  *pobj = picked;
}

int getIntIndex(Obj** obj, int max) {
  const int32_t index = CalcToInt(obj);
  if (index < MatStart) ErrorNObj(kErrIndexBelowStart, obj);
  if (index - MatStart >= max) ErrorNObj(kErrIndexAboveBound, obj);
  return index - MatStart;
}

void getIndexRange(Obj** obj, int max, int& lo, int& hi) {
  if (isType(obj, ':')) {
    lo = getIntIndex(Slot(obj, 0), max);
    hi = getIntIndex(Slot(obj, 1), max);
  } else {
    lo = hi = getIntIndex(obj, max);
  }
}

void siAdjoint(Obj** obj, Obj*** pobj) {
  if ((*obj)->count == 0) {
    *pobj = obj;
    return;
  }
  *pobj = adjointByKind(SimpOne(takeOnly(obj)));
}

void siPartial(Obj** obj, Obj*** pobj) {
  if (!IsOverOperand(obj) || IsUnk(Slot(obj, 1))) {
    siOther(obj, pobj);
    return;
  }
  Obj** operand = DupObj(Slot(obj, 1));
  DispObj(TakeObj1(obj));
  SetObj1(obj, NewUnk());
  Obj** product = nTimes(obj, operand);
  Obj** derivative = sDerivative(DupObj(product));
  DispObj(product);
  *pobj = TravObj2(derivative, ToOperatorOverOperand);
}

Obj** ToOperatorOverOperand(Obj** obj) {
  if (!isType(obj, '*')) return obj;
  int32_t at = -1;
  for (int32_t i = 0; i < (*obj)->count; ++i)
    if (isBareOperator(Slot(obj, i))) at = i;
  if (at < 0) return obj;
  Obj** op = DupObj(Slot(obj, at));
  DispObj(TakeObj(obj, at));
  SetObj(obj, at, nOne());
  DispObj(TakeObj1(op));
  SetObj1(op, SimpOne(obj));
  return op;
}

// The bounds are simplified; the integrand's names are bound, so that its
// variable is found as written before integration simplifies it.
void siIntegral(Obj** obj, Obj*** pobj) {
  for (int32_t i = 1; i < (*obj)->count; ++i) simplifyOperand(obj, i);
  EncodeObj(Slot(obj, 0));
  *pobj = sIntegral(obj);
}
