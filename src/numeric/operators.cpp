/*
 * Evaluates operator nodes by working out their children onto the value stack and combining the
 * entries there into one result. Operands go on left to right, so the right one lies on top and
 * comes off first. An ordering with a NaN side or a conditional without a true case gives NaN,
 * while a malformed node raises an error. Some handlers build on others: caNe turns round the
 * answer of caEq, and caEvalAt goes through CalcAtOne, which gives the variable a temporary value
 * for one evaluation.
 */
#include "numeric/operators.h"

#include <cmath>
#include <cstring>

#include "algebra/matrix.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/conclusion.h"
#include "numeric/arith.h"
#include "numeric/calc.h"
#include "numeric/gamma.h"
#include "numeric/integral.h"
#include "numeric/products.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "rewrite/equiv.h"

namespace {
// Definitions followed from a subscripted name to a matrix; a longer chain
// is a loop of definitions.
constexpr int kMaxDefinitionChain = 256;

void unary(Obj** obj, void (*op)()) {
  CalcOperand(Slot(obj, 0));
  op();
}

void binary(Obj** obj, void (*op)()) {
  CalcOperand(Slot(obj, 0));
  CalcOperand(Slot(obj, 1));
  op();
}

// Two entries on top, the right one a matrix: same kind, shape and values.
bool sameMatrices() {
  const uint8_t* b = GetOperand(0);
  const uint8_t* a = GetOperand(1);
  int32_t ra, ca, rb, cb;
  const int32_t da = EntryShape(a, &ra, &ca);
  const int32_t db = EntryShape(b, &rb, &cb);
  // Kind and shape must agree before the bytes are compared, as the length is worked out from the
  // left entry alone. An integer matrix therefore never equals a real one, and the elements get no
  // realeq comparison as scalars do.
  if (a[0] != b[0] || da != db || ra != rb || ca != cb) return false;
  return std::memcmp(EntryData(a), EntryData(b), ScalarLength(a[0]) * EntryElements(a)) == 0;
}

void pushTruth(bool truth) { PushInt(truth ? 1 : 0); }

// An ordering of the two sides as reals; NaN when either is NaN.
void ordering(Obj** obj, bool (*holds)(double a, double b)) {
  double a, b;
  // On false eRelational has already pushed the NaN result, so nothing more may be pushed here.
  if (eRelational(obj, &a, &b)) pushTruth(holds(a, b));
}

// Element i of a matrix node written out, evaluated alone.
void evalElement(Obj** matrix, int32_t i) {
  GoDeeper(matrix);
  CalcObj(Slot(matrix, i));
  ComeBack();
}

// The base of a subscript with definitions followed while it is a
// knowable name defined by an expression.
Obj** definedBase(Obj** subscripted) {
  Obj** base = Slot(subscripted, 0);
  for (int step = 0; IsKnowable(base); ++step) {
    // Two names defined as each other would keep this loop going for ever; after 256 definitions a
    // base that is still a name raises the error.
    if (step == kMaxDefinitionChain) ErrorNObj(kErrTooDeep, subscripted);
    Obj** definition = nullptr;
    GetVarValue(base, &definition, nullptr, nullptr, nullptr, nullptr, true, true);
    if (!definition) break;
    base = definition;
  }
  return base;
}

// Picks an element (or a row) of a matrix node by the index child,
// evaluating only what is picked where it can.
void indexMatrixNode(Obj** obj, Obj** matrix) {
  int rows = 0, cols = 0;
  GetDimensions(matrix, &rows, &cols);
  if (rows < 1 || cols < 1) ErrorNObj(kErrShape, matrix);
  CalcObj(Slot(obj, 1));
  int32_t row = 0, col = 0;
  uint8_t onlyone = 0;
  IndexInterp(&row, &col, &onlyone);
  if (isattached(matrix)) AppendConting(nullptr, matrix);
  if (!onlyone) {
    // Elements lie row by row: in a 2 by 3 matrix, row 1 and column 2, both counted from 0, pick
    // element 1 * 3 + 2 = 5.
    if (row >= 0 && row < rows && col >= 0 && col < cols) return evalElement(matrix, row * cols + col);
    return PushReal(NAN);
  }
  // A single index picks an element of a vector but a whole row of any other matrix, which needs
  // the full evaluation below.
  if (rows == 1 || cols == 1) {
    if (row >= 0 && row < rows * cols) return evalElement(matrix, row);
    return PushReal(NAN);
  }
  CalcObj(matrix);
  // The row counts from 0 here, so MatStart is added back before IndexStack reads it as an index.
  PushInt(row + MatStart);
  IndexStack();
}

void checkEvalAt(Obj** obj) {
  const int32_t n = (*obj)->count;
  bool sound = n == 2 || n == 3;
  // Each test runs only if the earlier ones held, so the child slots read further down are known
  // to exist and to belong to equations.
  for (int32_t i = 1; sound && i < n; ++i) sound = Slot(obj, i) && (*Slot(obj, i))->type == '=';
  sound = sound && IsKnowable(Slot(Slot(obj, 1), 0));
  if (sound && n == 3) sound = Equivalent(Slot(Slot(obj, 1), 0), Slot(Slot(obj, 2), 0));
  if (!sound) ErrorNObj(kErrBadEvalAt, obj);
}
}  // namespace

// The empty sum is 0.
void caAdd(Obj** obj) {
  if ((*obj)->count == 0) return PushInt(0);
  CalcOperand(Slot(obj, 0));
  // The running sum stays one entry, with the next term added as soon as it is evaluated.
  for (int32_t i = 1; i < (*obj)->count; ++i) {
    CalcOperand(Slot(obj, i));
    AddStack();
  }
}

// Negates the single child; no second operand is read.
void caSub(Obj** obj) { unary(obj, NegStack); }
void caDiv(Obj** obj) { binary(obj, DivStack); }
void caPow(Obj** obj) { binary(obj, PowStack); }
void caSqrt(Obj** obj) { unary(obj, SqrtStack); }
void caAbs(Obj** obj) { unary(obj, AbsStack); }
void caFact(Obj** obj) { unary(obj, FactStack); }
void caParen(Obj** obj) { CalcObj(Slot(obj, 0)); }
void caDotProd(Obj** obj) { binary(obj, DotProdStack); }
void caCrossProd(Obj** obj) { binary(obj, CrossProdStack); }
void caAdjoint(Obj** obj) { unary(obj, AdjointStack); }
void caIntegral(Obj** obj) { CalcIntegral(obj); }

void caRoot(Obj** obj) {
  // The root becomes child 0 to the power 1 / child 1, so 8 with index 3 is evaluated as 8^(1/3).
  // Copies are used so that the node keeps its own children.
  OwnedTree power{nPower(DupObj(Slot(obj, 0)), nRecip(DupObj(Slot(obj, 1))))};
  CalcObj(power.tree);
}

bool eRelational(Obj** obj, double* pa, double* pb) {
  CalcObj(Slot(obj, 0));
  *pa = PopReal();
  CalcObj(Slot(obj, 1));
  *pb = PopReal();
  if (!std::isnan(*pa) && !std::isnan(*pb)) return true;
  PushReal(NAN);
  return false;
}

void caLt(Obj** obj) { ordering(obj, [](double a, double b) { return a < b; }); }
void caGt(Obj** obj) { ordering(obj, [](double a, double b) { return a > b; }); }
// NaN sides never get this far, so "not greater" means the same as "less or equal".
void caLe(Obj** obj) { ordering(obj, [](double a, double b) { return !(a > b); }); }
void caGe(Obj** obj) { ordering(obj, [](double a, double b) { return !(a < b); }); }

void caEq(Obj** obj) {
  CalcObj(Slot(obj, 0));
  CalcObj(Slot(obj, 1));
  if (!TopScalar()) {
    const bool same = sameMatrices();
    DropStack(0, 2);
    return pushTruth(same);
  }
  // One complex side is enough to send both through the complex comparison.
  if (GetOperand(1)[0] != kComplexKind && TopType() != kComplexKind) {
    const double b = PopReal();
    const double a = PopReal();
    if (std::isnan(a) || std::isnan(b)) return PushReal(NAN);
    return pushTruth(realeq(a, b));
  }
  const cx b = PopComplex();
  const cx a = PopComplex();
  if (std::isnan(a.re) || std::isnan(a.im) || std::isnan(b.re) || std::isnan(b.im)) return PushReal(NAN);
  pushTruth(realeq(a.re, b.re) && realeq(a.im, b.im));
}

void caNe(Obj** obj) {
  // Computes 1 - (a = b): equal sides give 1 - 1 = 0, different ones 1 - 0 = 1, and a NaN from
  // caEq carries through the sum.
  PushInt(1);
  caEq(obj);
  NegStack();
  AddStack();
}

void caConditional(Obj** obj) {
  Obj** cases = Slot(obj, 0);
  int rows = 0, cols = 0;
  if ((*cases)->type == 'm') GetDimensions(cases, &rows, &cols);
  if ((*cases)->type != 'm' || cols != 2) ErrorNObj(kErrConditionalShape, obj);
  for (int32_t row = 0; row < rows; ++row) {
    // Each row holds a value and then its condition. Conditions are tried from the top, and
    // neither the values of failed rows nor anything after the first true row is evaluated.
    CalcObj(Slot(cases, 2 * row + 1));
    bool truth;
    if (TopScalar() && TopType() == kIntegerKind) {
      truth = PopInt() != 0;
    } else {
      const double condition = PopReal();
      // An undecided condition ends the search, since a later row must not win while an earlier
      // one might hold.
      if (std::isnan(condition)) return PushReal(NAN);
      truth = condition != 0;
    }
    if (truth) return CalcObj(Slot(cases, 2 * row));
  }
  PushReal(NAN);
}

void CalcAtValue(Obj** var, Obj** arg) {
  // The caller set the value; it is cleared whatever ends the evaluation.
  struct Clearing {
    Obj** var;
    ~Clearing() { ResetTempValue(var); }
  } clearing{var};
  CalcObj(arg);
}

void CalcAtOne(Obj** var, Obj** value, Obj** arg) {
  TempValueGuard guard(var);
  // The value is evaluated before PopTempValue takes it off the stack and gives it to var, so it
  // does not see the new setting.
  CalcObj(value);
  PopTempValue(var);
  CalcAtValue(var, arg);
}

double CalcAtOneToReal(Obj** var, double value, Obj** arg) {
  TempValueGuard guard(var);
  SetTempValue(var, value);
  CalcAtValue(var, arg);
  return PopReal();
}

void caEvalAt(Obj** obj) {
  checkEvalAt(obj);
  Obj** var = Slot(Slot(obj, 1), 0);
  Obj** expr = Slot(obj, 0);
  if ((*obj)->count == 2) return CalcAtOne(var, Slot(Slot(obj, 1), 1), expr);
  // With two conditions the result is the expression at the second minus that at the first: x^2 at
  // x = 1 and x = 3 pushes 9, then 1, and leaves 8.
  CalcAtOne(var, Slot(Slot(obj, 2), 1), expr);
  CalcAtOne(var, Slot(Slot(obj, 1), 1), expr);
  NegStack();
  AddStack();
}

void caIndex(Obj** obj) {
  if (IsKnowable(obj) && eElement(obj)) return;
  // Definitions are followed only while ThruVars is set; a base that is no matrix node is
  // evaluated whole and indexed on the stack.
  Obj** base = ThruVars ? definedBase(obj) : Slot(obj, 0);
  if ((*base)->type == 'm') return indexMatrixNode(obj, base);
  binary(obj, IndexStack);
}

void caError(Obj** obj) {
  if (!IsDerivFraction(obj)) ErrorNObj(kErrNoNumericValue, obj);
  // The operator form of the node times its expression.
  Obj** op = DupObj(obj);
  // Once in operator form the copy acts on the factor after it, so caMult takes the derivative of
  // child 1 instead of treating the node as a plain factor.
  SetDerivForm(op, kDerivOperator);
  OwnedTree product{nTimes(op, DupObj(Slot(obj, 1)))};
  caMult(product.tree);
}
