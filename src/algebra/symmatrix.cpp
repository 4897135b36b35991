/*
 * Combines matrices whose entries are expression trees, held row by row in the slots of one node.
 * Results are built by moving entries out of an operand that is used up or by copying those needed
 * again, and Owned disposes what is left, also when an error is thrown. Determinant and the
 * cofactor expansion call each other on ever smaller copies, and the inverse is made from the same
 * determinants of minors. Elimination changes a private copy in place: for each k a pivot is
 * found, exchanged into row k, and the column below it cleared, in that order.
 */
#include "algebra/symmatrix.h"

#include <utility>

#include "algebra/matrix.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "numeric/stackmatrix.h"
#include "rewrite/collect.h"
#include "rewrite/derivative.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

namespace {
bool isMatrix(Obj** o) { return (*o)->type == 'm'; }
bool isQuotient(Obj** o) { return (*o)->type == '/'; }

struct Dims {
  int rows = 0;
  int cols = 0;
};

Dims dimsOf(Obj** m) {
  Dims d;
  GetDimensions(m, &d.rows, &d.cols);
  return d;
}

Obj** entry(Obj** m, int32_t r, int32_t c) { return Slot(m, r * dimsOf(m).cols + c); }

void setEntry(Obj** m, int32_t r, int32_t c, Obj** value) {
  const int32_t slot = r * dimsOf(m).cols + c;
  // The old entry is taken out and disposed first, so value must be complete by now and hold no
  // node of it.
  DispObj(TakeObj(m, slot));
  SetObj(m, slot, value);
}

// Disposes the nodes however the work that owns them ends.
class Owned {
 public:
  explicit Owned(Obj** o) : o_(o) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { DispObj(o_); }
  Obj** get() const { return o_; }
  Obj** release() { return std::exchange(o_, nullptr); }

 private:
  Obj** o_;
};

// A 1 x 1 matrix stands for its entry.
Obj** unwrapOneByOne(Obj** m) {
  if (!isMatrix(m) || (*m)->count != 1) return m;
  Obj** only = TakeObj(m, 0);
  DispObj(m);
  return only;
}

// A copy of m without a row and a column (-1: none).
Obj** minorOf(Obj** m, int32_t row, int32_t col) {
  Obj** minor = DupObj(m);
  if (col >= 0) DeleteCol(minor, col);
  if (row >= 0) DeleteRow(minor, row);
  return minor;
}

Obj** cofactorDeterminant(Obj** m, int32_t n) {
  // This copy has to be made before the loop takes the entries of column 0 out of m. For n = 3 the
  // slots taken are 0, 3 and 6, and the sum is m00·M0 − m10·M1 + m20·M2. Each M is a determinant
  // one size smaller, so the work grows like n!.
  Owned withoutFirstColumn(minorOf(m, -1, 0));
  Owned sum(NewNary('+', n));
  for (int32_t r = 0; r < n; ++r) {
    Obj** minorDet = Determinant(minorOf(withoutFirstColumn.get(), r, -1));
    Obj** term = nTimes(TakeObj(m, r * n), minorDet);
    SetObj(sum.get(), r, r % 2 ? nNegate(term) : term);
  }
  return sum.release();
}

// Entries are moved out of m, which leaves empty slots behind, so the caller must own m and do no
// more than dispose it afterwards.
Obj** determinantOf(Obj** m) {
  const Dims d = dimsOf(m);
  if (d.rows != d.cols) oError(kErrNotSquare);
  if (d.rows == 1) return TakeObj(m, 0);
  if (d.rows == 2) return nMinus(nTimes(TakeObj(m, 0), TakeObj(m, 3)), nTimes(TakeObj(m, 2), TakeObj(m, 1)));
  if (mOptionModifier) return UpperTriangulateDeterminant(m);
  return cofactorDeterminant(m, d.rows);
}

// With n = 1 a minor would have no row or column left, so the adjugate is given directly.
Obj** unitOneByOne() {
  Obj** unit = NewMatrix(1, 1);
  SetObj(unit, 0, nOne());
  return unit;
}

// Entry (i, j): the determinant of m without column i and row j, negated
// when i + j is odd.
Obj** adjugateOf(Obj** m, int32_t n) {
  Owned adjugate(NewMatrix(n, n));
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      // Removing row j and column i, not row i and column j, is what transposes the cofactors. For
      // rows (a, b) and (c, d), entry (0, 1) loses row 1 and column 0, which leaves b, and becomes
      // −b.
      Obj** cofactor = Determinant(minorOf(m, j, i));
      SetObj(adjugate.get(), i * n + j, (i + j) % 2 ? nNegate(cofactor) : cofactor);
    }
  }
  return adjugate.release();
}

// a·b with quotients kept as single quotients: the numerators multiply
// over the denominators. a is consumed, b copied.
Obj** timesKeepingQuotient(Obj** a, Obj** b) {
  // Both kinds are read before a is changed. (p/q)·(r/s) becomes (pr)/(qs) and (p/q)·r becomes
  // (pr)/q, so repeated products never nest quotients.
  const bool aq = isQuotient(a);
  const bool bq = isQuotient(b);
  if (aq && bq) {
    SetObj(a, 0, Simplify(nTimes(TakeObj(a, 0), DupObj(Slot(b, 0)))));
    SetObj(a, 1, Simplify(nTimes(TakeObj(a, 1), DupObj(Slot(b, 1)))));
    return a;
  }
  if (aq) {
    SetObj(a, 0, Simplify(nTimes(TakeObj(a, 0), DupObj(b))));
    return a;
  }
  if (bq) return nDiv(Simplify(nTimes(a, DupObj(Slot(b, 0)))), DupObj(Slot(b, 1)));
  return Simplify(nTimes(a, DupObj(b)));
}

void clearRowBelow(Obj** m, int32_t k, int32_t i, Obj** inv) {
  const int32_t cols = dimsOf(m).cols;
  // The factor is copied before its entry is overwritten with 0. That 0 is written, not computed,
  // so it does not depend on how far Simplify gets. With rows (2, 1) and (4, 5), inv is 1/2 and f
  // is 4, so t = 1·1/2·4 = 2 and the 5 becomes 3.
  Owned f(Simplify(DupObj(entry(m, i, k))));
  setEntry(m, i, k, nZero());
  for (int32_t j = k + 1; j < cols; ++j) {
    Obj** t = timesKeepingQuotient(Simplify(DupObj(entry(m, k, j))), inv);
    t = timesKeepingQuotient(t, f.get());
    oTakeABreath();
    Obj** old = Simplify(DupObj(entry(m, i, j)));
    setEntry(m, i, j, Collect(Simplify(nPlus(old, nNegate(t)))));
    oTakeABreath();
  }
}
}  // namespace

bool IsScalar(Obj** obj) { return GetClass(obj) < 3 || IsDerivative(obj) || (*obj)->type == 's'; }

Obj** MultiplyMatrix(Obj** a, Obj** b) {
  const Dims da = dimsOf(a);
  const Dims db = dimsOf(b);
  // This return comes before a and b get owners, because the product node takes over both trees.
  if (da.cols != db.rows) return nTimes(a, b);
  Owned oa(a), ob(b);
  Owned product(NewMatrix(da.rows, db.cols));
  for (int32_t r = 0; r < da.rows; ++r) {
    for (int32_t c = 0; c < db.cols; ++c) {
      Obj** sum = NewNary('+', da.cols);
      for (int32_t k = 0; k < da.cols; ++k) {
        // Copies are needed: an entry of a is used once for each column of b, and an entry of b
        // once for each row of a.
        SetObj(sum, k, nTimes(DupObj(entry(a, r, k)), DupObj(entry(b, k, c))));
      }
      SetObj(product.get(), r * db.cols + c, sum);
    }
  }
  return product.release();
}

Obj** MultiplyScalar(Obj** matobj, Obj** scalarobj, bool backwards) {
  Owned s(scalarobj);
  for (int32_t i = 0; i < (*matobj)->count; ++i) {
    Obj** e = TakeObj(matobj, i);
    Obj** copy = nullptr;
    // The entry is out of the matrix at this moment. If the copy fails it goes back, so that the
    // matrix is whole when the error reaches its owner.
    try {
      copy = DupObj(s.get());
    } catch (...) {
      SetObj(matobj, i, e);
      throw;
    }
    SetObj(matobj, i, backwards ? nTimes(copy, e) : nTimes(e, copy));
  }
  return matobj;
}

Obj** ExpMatrix(Obj** a, Obj** b) {
  Obj** result = nullptr;
  // The order of the factors is kept, since entries need not commute: a scalar on the left
  // multiplies from the left.
  if (!isMatrix(a)) result = IsScalar(a) ? MultiplyScalar(b, a, true) : nTimes(a, b);
  else if (!isMatrix(b)) result = IsScalar(b) ? MultiplyScalar(a, b, false) : nTimes(a, b);
  else result = MultiplyMatrix(a, b);
  return unwrapOneByOne(result);
}

Obj** VectorNorm(Obj** v) {
  const Dims d = dimsOf(v);
  oASSERT(isMatrix(v) && (d.rows == 1 || d.cols == 1));
  Obj** sum = NewNary('+', (*v)->count);
  // The entries themselves are squared, not their absolute values: (3, 4) gives the root of 3² +
  // 4², left uncalculated here.
  for (int32_t i = 0; i < (*v)->count; ++i) SetObj(sum, i, nSquare(TakeObj(v, i)));
  DispObj(v);
  return nSqrt(sum);
}

Obj** Determinant(Obj** m) {
  Obj** result = nullptr;
  {
    // The inner block ends the life of m before the result is simplified, and disposes it when
    // determinantOf fails.
    Owned owned(m);
    result = determinantOf(m);
  }
  return AutoSimplifyMode ? Simplify(result) : result;
}

Obj** UpperTriangulateDeterminant(Obj** m) {
  const Dims d = dimsOf(m);
  if (!isMatrix(m) || d.rows != d.cols) ErrorNObj(kErrNotSquare, m);
  Owned w(DupObj(m));
  bool negative = false;
  for (int32_t k = 0; k < d.rows; ++k) {
    const int32_t r = FindLeadingNonZeroInThisRow(w.get(), k, k);
    // No pivot at or below the diagonal means the determinant is 0, whatever the other columns
    // hold.
    if (r < 0) return nZero();
    if (r != k) {
      // An exchange changes the sign of the determinant. Rows (0, 2) and (3, 4) become (3, 4) and
      // (0, 2) with the product 6, and the result is −6.
      RowExchangeThese(w.get(), r, k);
      negative = !negative;
    }
    ClearColumnBelowThis(w.get(), k);
  }
  Obj** product = NewNary('*', d.rows);
  for (int32_t k = 0; k < d.rows; ++k) SetObj(product, k, DupObj(entry(w.get(), k, k)));
  return negative ? nNegate(product) : product;
}

Obj** InvertMatrix(Obj** m) {
  Owned owned(m);
  const Dims d = dimsOf(m);
  if (!isMatrix(m) || d.rows != d.cols) ErrorNObj(kErrNotSquare, m);
  const int32_t n = d.rows;
  // The adjugate has to come first, because Determinant consumes m on the next line.
  Owned adjugate(n == 1 ? unitOneByOne() : adjugateOf(m, n));
  Obj** det = Determinant(owned.release());
  return nTimes(nRecip(det), adjugate.release());
}

int32_t FindLeadingNonZeroInThisRow(Obj** m, int32_t startrow, int32_t col) {
  const int32_t rows = dimsOf(m).rows;
  for (int32_t r = startrow; r < rows; ++r) {
    // A copy is tested, so the entry keeps its form even when only expansion shows it to be 0, as
    // with (x + 1)² − x² − 2x − 1.
    Owned value(Simplify(Expand(DupObj(entry(m, r, col)))));
    if (!IsZero(value.get())) return r;
  }
  return -1;
}

void RowExchangeThese(Obj** m, int32_t i, int32_t j) {
  // Without this return both calls of TakeObj would empty the same slot. MatrixRowReduce relies on
  // it when the pivot is already in place.
  if (i == j) return;
  const int32_t cols = dimsOf(m).cols;
  for (int32_t c = 0; c < cols; ++c) {
    Obj** a = TakeObj(m, i * cols + c);
    Obj** b = TakeObj(m, j * cols + c);
    SetObj(m, i * cols + c, b);
    SetObj(m, j * cols + c, a);
    oTakeABreath();
  }
}

void ClearColumnBelowThis(Obj** m, int32_t k) {
  const int32_t rows = dimsOf(m).rows;
  // The reciprocal is worked out once for all rows below. The pivot must not be 0, so callers
  // search and exchange first.
  Owned inv(Simplify(nRecip(DupObj(entry(m, k, k)))));
  for (int32_t i = k + 1; i < rows; ++i) clearRowBelow(m, k, i, inv.get());
}

Obj** MatrixRowReduce(Obj** m) {
  Owned copy(DupObj(m));
  const Dims d = dimsOf(m);
  for (int32_t k = 0; k < d.rows && k < d.cols; ++k) {
    const int32_t r = FindLeadingNonZeroInThisRow(copy.get(), k, k);
    if (r < 0) continue;
    RowExchangeThese(copy.get(), r, k);
    ClearColumnBelowThis(copy.get(), k);
  }
  return copy.release();
}
