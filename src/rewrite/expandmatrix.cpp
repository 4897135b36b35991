#include "rewrite/expandmatrix.h"

#include "algebra/symmatrix.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "rewrite/expand.h"

namespace {

bool isVector(Obj** m) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  return rows == 1 || cols == 1;
}

// The absolute value of a matrix: the determinant of a square one, the
// norm of a vector.
Obj** absOfMatrix(Obj** u) {
  int rows, cols;
  GetDimensions(u, &rows, &cols);
  if (rows == cols) return Determinant(u);
  if (isVector(u)) return VectorNorm(u);
  OwnedTree shown{nAbs(u)};
  ErrorNObj(kErrMatrixAbs, shown.tree);
}

// How many leading operands of u take their own absolute value: both of a
// quotient, the operand of a square root, the base of a power, and the
// leading run of factors of a product that commute.
int32_t ownAbsCount(Obj** u) {
  switch ((*u)->type) {
    case '/': return 2;
    case '*': {
      int32_t n = 0;
      while (n < (*u)->count && GetClass(Slot(u, n)) <= 3) ++n;
      return n;
    }
    default: return 1;
  }
}

// Factors n onwards of the product u become the one factor |rest| in slot n.
void absOfRest(Obj** u, int32_t n) {
  const int32_t count = (*u)->count;
  Obj** rest = NewNary('*', count - n);
  for (int32_t i = n; i < count; ++i) SetObj(rest, i - n, TakeObj(u, i));
  DeleteObj(u, n + 1, count);
  SetObj(u, n, nAbs(SmoothObj(rest)));
}

Obj** absInside(Obj** u) {
  const int32_t n = ownAbsCount(u);
  for (int32_t i = 0; i < n; ++i) SetObj(u, i, nAbs(TakeObj(u, i)));
  if ((*u)->type == '*' && n < (*u)->count) absOfRest(u, n);
  return n != 0 ? ExpandByRule(u) : u;
}

// The operands of a sum or negation as matrices of one size, scalars
// counting as multiples of the unit matrix; false when they are not.
bool matrixShape(Obj** obj, int* prows, int* pcols) {
  int rows = -1, cols = -1;
  bool scalar = false;
  for (int32_t k = 0; k < (*obj)->count; ++k) {
    Obj** operand = Slot(obj, k);
    if (!IsKind(operand, 'm')) {
      if (GetClass(operand) > 2) return false;
      scalar = true;
      continue;
    }
    int r, c;
    GetDimensions(operand, &r, &c);
    if (rows < 0) {
      rows = r;
      cols = c;
    } else if (r != rows || c != cols) {
      return false;
    }
  }
  if (rows < 0 || (scalar && rows != cols)) return false;
  *prows = rows;
  *pcols = cols;
  return true;
}

// Element (r, c) of the sum or negation obj of matrices: the node of obj's
// kind over the operands' elements (taken out), a scalar standing on the
// diagonal.
Obj** elementOf(Obj** obj, int r, int c, int cols) {
  const int32_t count = (*obj)->count;
  Obj** element = NewNary((*obj)->type, count);
  OwnedTree built{element};
  for (int32_t k = 0; k < count; ++k) {
    Obj** operand = Slot(obj, k);
    if (IsKind(operand, 'm')) {
      SetObj(element, k, TakeObj(operand, r * cols + c));
    } else {
      SetObj(element, k, r == c ? DupObj(operand) : nZero());
    }
  }
  built.tree = nullptr;
  return element;
}

Obj** elementwise(Obj** obj, int rows, int cols) {
  Obj** m = NewMatrix(rows, cols);
  OwnedTree built{m};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) SetObj(m, r * cols + c, elementOf(obj, r, c, cols));
  }
  built.tree = nullptr;
  return m;
}

bool sameLengthVectors(Obj** a, Obj** b) {
  return isVector(a) && isVector(b) && (*a)->count == (*b)->count;
}

Obj** dotOf(Obj** a, Obj** b) {
  const int32_t n = (*a)->count;
  Obj** sum = NewNary('+', n);
  for (int32_t i = 0; i < n; ++i) SetObj(sum, i, nTimes(TakeObj(a, i), TakeObj(b, i)));
  return sum;
}

// p q - r s of copies of the elements.
Obj** crossTerm(Obj** a, int32_t p, Obj** b, int32_t q, int32_t r, int32_t s) {
  Obj** first = nTimes(DupObj(Slot(a, p)), DupObj(Slot(b, q)));
  OwnedTree held{first};
  Obj** second = nNegate(nTimes(DupObj(Slot(a, r)), DupObj(Slot(b, s))));
  held.tree = nullptr;
  return nPlus(first, second);
}

Obj** crossOf(Obj** a, Obj** b) {
  if ((*a)->count == 2) return crossTerm(a, 0, b, 1, 1, 0);
  Obj** m = NewMatrix(1, 3);
  OwnedTree built{m};
  SetObj(m, 0, crossTerm(a, 1, b, 2, 2, 1));
  SetObj(m, 1, crossTerm(a, 2, b, 0, 0, 2));
  SetObj(m, 2, crossTerm(a, 0, b, 1, 1, 0));
  built.tree = nullptr;
  return m;
}

// The transposed matrix of the adjoints of the elements, each expanded.
Obj** adjointOf(Obj** m) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  Obj** t = NewMatrix(cols, rows);
  OwnedTree built{t};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) SetObj(t, c * rows + r, ExpandByRule(NewUn('a', TakeObj(m, r * cols + c))));
  }
  built.tree = nullptr;
  return t;
}

// Children first to last of the handler's node expanded by the rule; the
// node is disposed when one raises.
void expandChildrenByRule(Obj** obj) {
  OwnedTree held{obj};
  for (int32_t i = 0; i < (*obj)->count; ++i) ExpandChildByRule(obj, i);
  held.tree = nullptr;
}
}  // namespace

void exAbs(Obj** obj, Obj*** pobj) {
  const uint8_t kind = (*Slot(obj, 0))->type;
  Obj** u = TakeObj(obj, 0);
  DispObj(obj);
  if (kind == '*' || kind == '/' || kind == '%' || kind == '^') {
    *pobj = absInside(u);
    return;
  }
  if (ExpandRecursive) u = ExpandOne(u);
  *pobj = IsKind(u, 'm') ? absOfMatrix(u) : nAbs(u);
}

void exAddSub(Obj** obj, Obj*** pobj) {
  exOther(obj, &obj);
  int rows, cols;
  if (!matrixShape(obj, &rows, &cols)) {
    *pobj = obj;
    return;
  }
  OwnedTree source{obj};
  *pobj = elementwise(obj, rows, cols);
}

void exDotProd(Obj** obj, Obj*** pobj) {
  expandChildrenByRule(obj);
  Obj** a = Slot(obj, 0);
  Obj** b = Slot(obj, 1);
  if (!IsKind(a, 'm') || !IsKind(b, 'm')) {
    *pobj = obj;
    return;
  }
  OwnedTree source{obj};
  if (!sameLengthVectors(a, b)) oError(kErrDotProduct);
  *pobj = dotOf(a, b);
}

void exCrossProd(Obj** obj, Obj*** pobj) {
  expandChildrenByRule(obj);
  Obj** a = Slot(obj, 0);
  Obj** b = Slot(obj, 1);
  if (!IsKind(a, 'm') || !IsKind(b, 'm')) {
    *pobj = obj;
    return;
  }
  OwnedTree source{obj};
  if (!sameLengthVectors(a, b) || (*a)->count < 2 || (*a)->count > 3) oError(kErrCrossProduct);
  *pobj = crossOf(a, b);
}

void exAdjoint(Obj** obj, Obj*** pobj) {
  expandChildrenByRule(obj);
  if (!IsKind(Slot(obj, 0), 'm')) {
    *pobj = obj;
    return;
  }
  OwnedTree source{obj};
  *pobj = adjointOf(Slot(obj, 0));
}
