/*
 * Builds, indexes, transposes, multiplies, factors and inverts matrices that lie as entries on the
 * value stack. A StackMatrix describes an entry by its shape, strides and a pointer into the stack
 * block, so reads and writes through it touch the entry itself. Results take one of two paths:
 * they are pushed above their operands, which are then dropped from beneath, or they are built in
 * a separate allocated block and pushed once the operands are gone. An LU decomposition overwrites
 * the top matrix and records its row swaps in the caller's pindex; LUBackSubStack then needs both
 * to turn that matrix into the inverse.
 */
#include "numeric/stackmatrix.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "algebra/matrix.h"
#include "base/assert.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/reals.h"
#include "numeric/arith.h"
#include "numeric/stack.h"
#include "base/breath.h"

namespace {
// What stands in for an exactly zero pivot, so that a singular matrix
// decomposes without an error.
constexpr double kTinyPivot = 2.3e-308;

// Raises 13233 through MatrixSizeToStackBytes when a dimension lies outside 1 to 4096. The bytes
// left at 0 supply the end mark in byte 5. For 3 rows and 300 columns, bytes 1 to 5 become 3, 248,
// 44, 1, 0, as 300 is 256 + 44.
StackValue matrixHeader(uint8_t type, int32_t nrows, int32_t ncols) {
  StackValue header{type, {0, 0, 0, 0, 0, 0, 0}};
  MatrixSizeToStackBytes(nrows, header.dims);
  MatrixSizeToStackBytes(ncols, header.dims + 2);
  return header;
}

// The header is made first, so a dimension above 4096 is refused before the size is computed and
// the int32_t product cannot overflow. The payload holds leftover bytes, so the caller has to
// write all the elements before the entry is read.
void pushUnfilledMatrix(uint8_t type, int32_t nrows, int32_t ncols) {
  const StackValue header = matrixHeader(type, nrows, ncols);
  PushBytes(&header, nrows * ncols * ScalarLength(type), nullptr);
}

// The length of a vector operand: false for a scalar or a matrix with
// neither dimension 1.
bool vectorLength(const uint8_t* entry, int32_t* length) {
  if (entry[1] == 0) return false;
  int32_t rows, cols;
  EntryShape(entry, &rows, &cols);
  // A 1 by 1 matrix passes as a vector of length 1, while a true scalar has already been turned
  // away.
  if (rows != 1 && cols != 1) return false;
  *length = rows == 1 ? cols : rows;
  return true;
}

// The common length of the two top entries as vectors, or the error.
int32_t vectorOperandsLength(int16_t shapeError) {
  // Only the lengths are compared, so a row may be paired with a column. The caller supplies the
  // error to raise, which lets the dot and cross products report their own.
  int32_t top, next;
  if (!vectorLength(GetOperand(0), &top) || !vectorLength(GetOperand(1), &next) || top != next) oError(shapeError);
  return top;
}

bool isNaNScalar(uint8_t* entry) {
  switch (entry[0]) {
    case kRealKind: return std::isnan(LoadReal(EntryData(entry)));
    case kComplexKind: {
      const cx c = LoadComplex(EntryData(entry));
      return std::isnan(c.re) || std::isnan(c.im);
    }
    default: return false;
  }
}

bool isOneByOne(const StackMatrix& sm) { return sm.nrows == 1 && sm.ncols == 1; }

// Clearing byte 1 makes the header read as a scalar's, whose payload would start 4 bytes earlier
// than sm.data. That does no harm because ReplaceByStackMatrix passes header and payload
// separately, but it means this call belongs just before that one, after the elements are filled.
void markScalarWhenOneByOne(const StackMatrix& sm) {
  if (isOneByOne(sm)) sm.start[1] = 0;
}

// The element is pushed while the matrix is still there to be read; dropping depth 1 afterwards
// leaves the copy in its place.
void replaceTopByElement(int32_t row, int32_t col) {
  PushElement(GetEntry(0), row, col);
  DropStack(1, 1);
}

void replaceTopByNaN() {
  DropStack(0, 1);
  PushReal(oNAN);
}

// Elements follow row after row, so a whole row is one run of rowbytes bytes and a single copy
// takes it.
void replaceTopByRow(int32_t row) {
  StackMatrix sm;
  SetStackMatrix(&sm, 0);
  const StackValue header = matrixHeader(sm.type, 1, sm.ncols);
  PushBytes(&header, sm.rowbytes, ElementAt(sm, row, 0));
  DropStack(1, 1);
}

// A scalar stands for itself times the identity: on the diagonal it is
// itself, off it 0 (NaN stays NaN); one index alone selects nothing.
void indexScalar(uint8_t* value, bool onlyone, int32_t row, int32_t col) {
  if (onlyone) {
    replaceTopByNaN();
  } else if (row != col) {
    // The value has to be examined before the drop, since the push that follows may overwrite its
    // bytes.
    const bool nan = isNaNScalar(value);
    DropStack(0, 1);
    if (nan) {
      PushReal(oNAN);
    } else {
      PushInt(0);
    }
  }
}

// Element arithmetic in the kind of a real or a complex matrix, so that the
// decomposition is written once for both.
double load(const StackMatrix& sm, int32_t r, int32_t c, double) { return LoadReal(ElementAt(sm, r, c)); }
cx load(const StackMatrix& sm, int32_t r, int32_t c, cx) { return LoadComplex(ElementAt(sm, r, c)); }
void store(const StackMatrix& sm, int32_t r, int32_t c, double v) { StoreReal(ElementAt(sm, r, c), v); }
void store(const StackMatrix& sm, int32_t r, int32_t c, cx v) { StoreComplex(ElementAt(sm, r, c), v); }
double magnitude(double x) { return std::fabs(x); }
double magnitude(cx z) { return cAbs(z); }
double minus(double a, double b) { return a - b; }
cx minus(cx a, cx b) { return cSub(a, b); }
double times(double a, double b) { return a * b; }
cx times(cx a, cx b) { return cMult(a, b); }
double over(double a, double b) { return a / b; }
cx over(cx a, cx b) { return cDiv(a, b); }
double reciprocal(double x) { return 1 / x; }
cx reciprocal(cx z) { return cRecip(z); }
bool isZero(double x) { return x == 0; }
bool isZero(cx z) { return z.re == 0 && z.im == 0; }
double asValue(double x, double) { return x; }
cx asValue(double x, cx) { return RealToComplex(x); }

// The T{} argument carries no data. It selects the overload of load, because overloads cannot
// differ in their return type alone.
template <class T>
T get(const StackMatrix& sm, int32_t r, int32_t c) {
  return load(sm, r, c, T{});
}

// a(i, j) minus the sum over k < upto of a(i, k) * a(k, j).
template <class T>
T reduced(const StackMatrix& a, int32_t i, int32_t j, int32_t upto) {
  T s = get<T>(a, i, j);
  for (int32_t k = 0; k < upto; ++k) s = minus(s, times(get<T>(a, i, k), get<T>(a, k, j)));
  return s;
}

// Exchanges the full rows, including the multipliers already stored left of the diagonal, so that
// these stay with the row they belong to.
void swapRows(const StackMatrix& a, int32_t r1, int32_t r2) {
  std::swap_ranges(ElementAt(a, r1, 0), ElementAt(a, r1, 0) + a.rowbytes, ElementAt(a, r2, 0));
}

// Crout's method with partial pivoting, each candidate weighted by the
// largest magnitude of its row. Answers the sign of the row permutation.
template <class T>
double decompose(const StackMatrix& a, int32_t* pindex) {
  const int32_t n = a.nrows;
  std::vector<double> scale(n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) scale[i] = std::max(scale[i], magnitude(get<T>(a, i, j)));
  }
  double d = 1;
  for (int32_t j = 0; j < n; ++j) {
    // Rows are taken from the top down because each element of U uses those above it in the same
    // column, which must already be reduced.
    for (int32_t i = 0; i < j; ++i) store(a, i, j, reduced<T>(a, i, j, i));
    double big = 0;
    int32_t imax = j;
    for (int32_t i = j; i < n; ++i) {
      const T s = reduced<T>(a, i, j, j);
      store(a, i, j, s);
      if (scale[i] * magnitude(s) >= big) {
        big = scale[i] * magnitude(s);
        imax = i;
      }
    }
    if (imax != j) {
      swapRows(a, imax, j);
      // A one-way copy is enough: row j is settled now, and later columns weigh only the rows
      // below it.
      scale[imax] = scale[j];
      d = -d;
    }
    pindex[j] = imax;
    if (isZero(get<T>(a, j, j))) store(a, j, j, asValue(kTinyPivot, T{}));
    const T r = reciprocal(get<T>(a, j, j));
    for (int32_t i = j + 1; i < n; ++i) store(a, i, j, times(get<T>(a, i, j), r));
    oTakeABreath();
  }
  return d;
}

// The determinant is the product of U's diagonal, negated for an odd number of row swaps: (4, 5),
// (0.5, -1.5) with sign -1 gives -1 * 4 * -1.5 = 6. It is computed before the drop, as a points
// into the entry being removed.
template <class T>
void pushDeterminant(const StackMatrix& a, double sign) {
  T det = asValue(sign, T{});
  for (int32_t i = 0; i < a.nrows; ++i) det = times(det, get<T>(a, i, i));
  DropStack(0, 1);
  if constexpr (std::is_same_v<T, cx>) {
    // PushComplex yields a real when the imaginary part is exactly 0, so a complex matrix can have
    // a determinant of real kind.
    PushComplex(det);
  } else {
    PushReal(det);
  }
}

// Solves LU x = column c of the identity in place in x.
template <class T>
void backSubstitute(const StackMatrix& lu, const StackMatrix& x, const int32_t* pindex, int32_t c) {
  const int32_t n = lu.nrows;
  // Forward pass through L, replaying the row swaps in the order decompose made them. The old x(i)
  // moves to row pindex[i] before row i is overwritten; as pindex[i] is at least i, rows already
  // solved are not disturbed.
  for (int32_t i = 0; i < n; ++i) {
    T s = get<T>(x, pindex[i], c);
    store(x, pindex[i], c, get<T>(x, i, c));
    for (int32_t k = 0; k < i; ++k) s = minus(s, times(get<T>(lu, i, k), get<T>(x, k, c)));
    store(x, i, c, s);
  }
  // Backward pass through U, from the last row up, since each row needs the unknowns below it.
  // With (4, 5), (0.5, -1.5) and pindex (1, 1), column 0 enters as (0, 1): x(1) = 1 / -1.5 = -2/3,
  // then x(0) = (0 - 5 * -2/3) / 4 = 5/6.
  for (int32_t i = n - 1; i >= 0; --i) {
    T s = get<T>(x, i, c);
    for (int32_t k = i + 1; k < n; ++k) s = minus(s, times(get<T>(lu, i, k), get<T>(x, k, c)));
    store(x, i, c, over(s, get<T>(lu, i, i)));
  }
}

// Whatever x held is replaced by the identity; each column is then solved on its own, so x ends as
// the inverse. lu is only read.
template <class T>
void invert(const StackMatrix& lu, const StackMatrix& x, const int32_t* pindex) {
  for (int32_t i = 0; i < x.nrows; ++i) {
    for (int32_t j = 0; j < x.ncols; ++j) store(x, i, j, asValue(i == j ? 1.0 : 0.0, T{}));
  }
  for (int32_t c = 0; c < x.ncols; ++c) {
    backSubstitute<T>(lu, x, pindex, c);
    oTakeABreath();
  }
}

// The kind of r decides the arithmetic. It must be complex if either factor is, because GetSMReal
// asserts that it is not given a complex matrix.
void fillProduct(const StackMatrix& a, const StackMatrix& b, const StackMatrix& r) {
  for (int32_t i = 0; i < r.nrows; ++i) {
    for (int32_t j = 0; j < r.ncols; ++j) {
      if (r.type == kComplexKind) {
        cx sum{0, 0};
        for (int32_t k = 0; k < a.ncols; ++k) sum = cAdd(sum, cMult(GetSMComplex(a, i, k), GetSMComplex(b, k, j)));
        StoreComplex(ElementAt(r, i, j), sum);
      } else {
        double sum = 0;
        for (int32_t k = 0; k < a.ncols; ++k) sum += GetSMReal(a, i, k) * GetSMReal(b, k, j);
        StoreReal(ElementAt(r, i, j), sum);
      }
    }
    oTakeABreath();
  }
}

// Integer factors also give a real result, so the product of two integer matrices is stored as
// doubles.
uint8_t productKind(const StackMatrix& a, const StackMatrix& b) {
  return a.type == kComplexKind || b.type == kComplexKind ? kComplexKind : kRealKind;
}
}  // namespace

// Frees the block from MakeStackMatrix when the owner goes out of scope, by which time
// ReplaceByStackMatrix has copied it to the stack.
OwnedMatrixBlock::~OwnedMatrixBlock() { oDisposeMem(block); }

// Fills sm with pointers into the stack block, without copying. They survive pushes, which write
// at lower addresses, but not the removal of the entry or a drop beneath it that moves it. A
// scalar is described as 1 by 1, its data starting after the short header.
void SetStackMatrix(StackMatrix* sm, int32_t which) {
  uint8_t* entry = GetOperand(which);
  sm->start = entry;
  sm->type = entry[0];
  if (entry[1] == 0) {
    sm->nrows = sm->ncols = 1;
  } else {
    // The second byte of a dimension code is a nonzero high byte, 248 or 249, so 0 here means a
    // malformed header.
    oASSERT(entry[2] != 0);
    if (EntryShape(entry, &sm->nrows, &sm->ncols) > 2) oError(kErrShape);
  }
  sm->data = EntryData(entry);
  sm->valbytes = ScalarLength(sm->type);
  sm->rowbytes = sm->valbytes * sm->ncols;
}

// Makes an already filled description of a single value read as that value times the identity.
// With both strides 0 each diagonal position leads to the same bytes, and the GetSM functions
// answer 0 off the diagonal: a payload of 5 with size 3 reads as diag(5, 5, 5). Type and data are
// left as they were.
void SquareStackMatrix(StackMatrix* sm, int32_t size) {
  sm->nrows = sm->ncols = size;
  sm->valbytes = sm->rowbytes = 0;
}

// Lays the block out like a matrix entry, so that ReplaceByStackMatrix can push it later. The
// elements are unfilled and the caller owns the block. A 2 by 3 real matrix takes 8 + 6 * 8 = 56
// bytes.
uint8_t* MakeStackMatrix(StackMatrix* sm, uint8_t type, int32_t nrows, int32_t ncols) {
  const StackValue header = matrixHeader(type, nrows, ncols);
  const int32_t valbytes = ScalarLength(type);
  auto* block = static_cast<uint8_t*>(oAllocMem(kMatrixHeaderSize + nrows * ncols * valbytes));
  std::copy_n(reinterpret_cast<const uint8_t*>(&header), kMatrixHeaderSize, block);
  *sm = {nrows, ncols, valbytes, valbytes * ncols, type, block + kMatrixHeaderSize, block};
  return block;
}

// The operands go first, so their room is available to the result. For that reason sm must not
// describe one of them: its bytes are read after the drop.
void ReplaceByStackMatrix(const StackMatrix& sm, int32_t operands) {
  DropStack(0, operands);
  PushBytes(reinterpret_cast<const StackValue*>(sm.start), sm.nrows * sm.ncols * sm.valbytes, sm.data);
}

// Indices count from 0 and are not checked. In a 2 by 3 real matrix, element (1, 2) lies 1 * 24 +
// 2 * 8 = 40 bytes into the data.
uint8_t* ElementAt(const StackMatrix& sm, int32_t row, int32_t col) {
  return sm.data + row * sm.rowbytes + col * sm.valbytes;
}

// An index past the last row or column reads as 0, and integers are widened to double.
double GetSMReal(const StackMatrix& sm, int32_t row, int32_t col) {
  if (sm.rowbytes == 0 && row != col) return 0.0;
  if (row >= sm.nrows || col >= sm.ncols || !sm.data) return 0.0;
  oASSERT(sm.type != kComplexKind);
  const uint8_t* p = ElementAt(sm, row, col);
  return sm.type == kIntegerKind ? LoadInt(p) : LoadReal(p);
}

// Widens integers and reals to complex. Apart from the off-diagonal case the indices are used as
// given, so they must lie inside the matrix.
cx GetSMComplex(const StackMatrix& sm, int32_t row, int32_t col) {
  if (sm.rowbytes == 0 && row != col) return {0, 0};
  const uint8_t* p = ElementAt(sm, row, col);
  switch (sm.type) {
    case kIntegerKind: return RealToComplex(LoadInt(p));
    case kRealKind: return RealToComplex(LoadReal(p));
    default: return LoadComplex(p);
  }
}

void SetSMReal(const StackMatrix& sm, int32_t row, int32_t col, double value) {
  if (row >= sm.nrows || col >= sm.ncols || !sm.data) return;
  if (sm.type == kRealKind) StoreReal(ElementAt(sm, row, col), value);
  if (sm.type == kComplexKind) StoreComplex(ElementAt(sm, row, col), RealToComplex(value));
}

void SetSMComplex(const StackMatrix& sm, int32_t row, int32_t col, double re, double im) {
  oASSERT(sm.type != kRealKind);
  if (sm.type == kComplexKind) StoreComplex(ElementAt(sm, row, col), {re, im});
}

// The element keeps the matrix's kind. Row 0 with col = i reaches element i of a row and of a
// column alike, since the offset is 0 * cols + i; the vector operations rely on this.
void PushElement(const uint8_t* stackptr, int32_t row, int32_t col) {
  int32_t rows, cols;
  EntryShape(stackptr, &rows, &cols);
  const uint8_t type = stackptr[0];
  const StackValue header = ScalarHeader(type);
  const int32_t size = ScalarLength(type);
  PushBytes(&header, size, EntryData(stackptr) + (row * cols + col) * size);
}

// Gathers the top nrows * ncols scalars, pushed in row order, into one matrix of the widest kind
// among them. For 1 by 3 with 1, 2.5 and 3 pushed in turn, the result is real and 3, the top
// entry, becomes the last element.
void ScalarToMatrixStack(int32_t nrows, int32_t ncols) {
  if (nrows < 1 || ncols < 1) oError(kErrShape);
  const int32_t count = nrows * ncols;
  uint8_t kind = kIntegerKind;
  const uint8_t* entry = cStackLevel;
  for (int32_t i = 0; i < count; ++i, entry += ValLength(entry)) {
    oASSERT(entry < cStackEnd);
    MustBeScalar(entry);
    // The kind codes ascend in the order of widening, so the larger code is the kind able to hold
    // both.
    kind = std::max(kind, entry[0]);
  }
  pushUnfilledMatrix(kind, nrows, ncols);
  uint8_t* data = EntryData(cStackLevel);
  const int32_t size = ScalarLength(kind);
  uint8_t* element = GetEntry(1);
  // Walking from the top entry towards older ones meets the elements last to first, hence the
  // falling position.
  for (int32_t position = count - 1; position >= 0; --position) {
    CopyValue(element[0], EntryData(element), kind, data + position * size);
    element += ValLength(element);
  }
  DropStack(1, count);
  oTakeABreath();
}

// Scalars and matrices that are already real or complex stay as they are. An integer matrix cannot
// be widened in place because its elements grow from 4 to 8 bytes, so a new entry is filled and
// the old one dropped.
void MakeMatrixReal() {
  if (TopScalar() || TopType() != kIntegerKind) return;
  int32_t rows, cols;
  EntryShape(cStackLevel, &rows, &cols);
  pushUnfilledMatrix(kRealKind, rows, cols);
  const uint8_t* from = EntryData(GetEntry(1));
  uint8_t* to = EntryData(cStackLevel);
  for (int32_t i = 0; i < rows * cols; ++i) StoreReal(to + i * sizeof(double), LoadInt(from + i * sizeof(int32_t)));
  DropStack(1, 1);
}

// The running sum sits on top, and each product is pushed above it and added in. The operand
// pointers stay good throughout because pushes only write below them. The final drop removes both
// vectors from beneath the sum.
void DotProdStack() {
  const int32_t n = vectorOperandsLength(kErrDotShape);
  const uint8_t* top = GetOperand(0);
  const uint8_t* next = GetOperand(1);
  PushInt(0);
  for (int32_t i = 0; i < n; ++i) {
    PushElement(next, 0, i);
    PushElement(top, 0, i);
    MultStack();
    AddStack();
  }
  DropStack(1, 2);
}

// Pushes next[index1] * top[index2] - next[index2] * top[index1] as one scalar; the arguments are
// pointers, so earlier results may already lie above the operands.
void Cofactor2(const uint8_t* toparg, const uint8_t* nextarg, int32_t index1, int32_t index2) {
  PushElement(nextarg, 0, index1);
  PushElement(toparg, 0, index2);
  MultStack();
  PushElement(nextarg, 0, index2);
  PushElement(toparg, 0, index1);
  MultStack();
  NegStack();
  AddStack();
}

// Two-element vectors give a scalar: (1, 2) below (3, 4) yields 1 * 4 - 2 * 3 = -2. For three
// elements the components are pushed first to last, the order ScalarToMatrixStack expects, and the
// result is a column or a row as the top operand is.
void CrossProdStack() {
  const int32_t n = vectorOperandsLength(kErrCrossShape);
  if (n != 2 && n != 3) oError(kErrCrossShape);
  const uint8_t* b = GetOperand(0);
  const uint8_t* a = GetOperand(1);
  if (n == 2) {
    Cofactor2(b, a, 0, 1);
  } else {
    int32_t rows, cols;
    EntryShape(b, &rows, &cols);
    Cofactor2(b, a, 1, 2);
    Cofactor2(b, a, 2, 0);
    Cofactor2(b, a, 0, 1);
    if (cols == 1) {
      ScalarToMatrixStack(3, 1);
    } else {
      ScalarToMatrixStack(1, 3);
    }
  }
  DropStack(1, 2);
}

// Writes into a second entry because the shape changes with the elements: element (0, 2) of a 2 by
// 3 matrix becomes (2, 0) of a 3 by 2 one. A scalar is not accepted, so AdjointStack handles that
// case itself.
void TransposeStack(bool conjugate) {
  StackMatrix from;
  SetStackMatrix(&from, 0);
  oASSERT(from.start[1] != 0);
  pushUnfilledMatrix(from.type, from.ncols, from.nrows);
  StackMatrix to;
  SetStackMatrix(&to, 0);
  for (int32_t i = 0; i < from.nrows; ++i) {
    for (int32_t j = 0; j < from.ncols; ++j) {
      std::copy_n(ElementAt(from, i, j), from.valbytes, ElementAt(to, j, i));
      if (conjugate && from.type == kComplexKind) {
        const cx c = LoadComplex(ElementAt(to, j, i));
        StoreComplex(ElementAt(to, j, i), {c.re, -c.im});
      }
    }
  }
  DropStack(1, 1);
}

void AdjointStack() {
  if (!TopScalar()) {
    TransposeStack(true);
  } else if (TopType() == kComplexKind) {
    uint8_t* p = EntryData(cStackLevel);
    const cx c = LoadComplex(p);
    StoreComplex(p, {c.re, -c.im});
  }
}

// Pops the index and answers positions counted from 0. For a scalar index pcol is not written, so
// the caller must preset it or consult ponlyone first. A pair may be a row or a column.
void IndexInterp(int32_t* prow, int32_t* pcol, uint8_t* ponlyone) {
  if (TopScalar()) {
    *prow = PopInt() - MatStart;
    *ponlyone = 1;
    return;
  }
  if (EntryElements(cStackLevel) != 2) oError(kErrIndexShape);
  const uint8_t* index = cStackLevel;
  PushElement(index, 0, 0);
  *prow = PopInt() - MatStart;
  PushElement(index, 0, 1);
  *pcol = PopInt() - MatStart;
  PopBytes();
  *ponlyone = 0;
}

// The index is on top and the value below it. One index selects an element of a vector but a whole
// row of any other matrix; two select an element. A position outside the matrix gives NaN instead
// of an error.
void IndexStack() {
  int32_t row = 0, col = 0;
  uint8_t onlyone = 0;
  IndexInterp(&row, &col, &onlyone);
  uint8_t* value = cStackLevel;
  if (value[1] == 0) {
    indexScalar(value, onlyone, row, col);
    return;
  }
  int32_t rows, cols;
  EntryShape(value, &rows, &cols);
  if (!onlyone) {
    if (row >= 0 && row < rows && col >= 0 && col < cols) return replaceTopByElement(row, col);
  } else if (rows == 1 || cols == 1) {
    if (row >= 0 && row < rows * cols) return replaceTopByElement(0, row);
  } else if (row >= 0 && row < rows) {
    return replaceTopByRow(row);
  }
  replaceTopByNaN();
}

// The top entry is the left factor and the one below it the right. A 1 by 1 operand on either side
// multiplies as a scalar, so the shape check applies only to larger matrices.
void CalcMatrixMultiply() {
  StackMatrix a, b;
  SetStackMatrix(&a, 0);
  SetStackMatrix(&b, 1);
  if (isOneByOne(a)) {
    ScalarMatrixMultiply(a, b);
    return;
  }
  if (isOneByOne(b)) {
    ScalarMatrixMultiply(b, a);
    return;
  }
  if (b.nrows != a.ncols) oError(kErrProductShape);
  StackMatrix r;
  OwnedMatrixBlock owned{MakeStackMatrix(&r, productKind(a, b), a.nrows, b.ncols)};
  fillProduct(a, b, r);
  markScalarWhenOneByOne(r);
  ReplaceByStackMatrix(r, 2);
}

// scal and mat must be the two top entries, in either order, since both are removed at the end.
void ScalarMatrixMultiply(const StackMatrix& scal, const StackMatrix& mat) {
  StackMatrix r;
  OwnedMatrixBlock owned{MakeStackMatrix(&r, productKind(scal, mat), mat.nrows, mat.ncols)};
  for (int32_t i = 0; i < r.nrows; ++i) {
    for (int32_t j = 0; j < r.ncols; ++j) {
      if (r.type == kComplexKind) {
        StoreComplex(ElementAt(r, i, j), cMult(GetSMComplex(mat, i, j), GetSMComplex(scal, 0, 0)));
      } else {
        StoreReal(ElementAt(r, i, j), GetSMReal(mat, i, j) * GetSMReal(scal, 0, 0));
      }
    }
  }
  markScalarWhenOneByOne(r);
  ReplaceByStackMatrix(r, 2);
}

// Needs a square real or complex matrix and room for nrows values in pindex. With dodet the
// determinant replaces the decomposition, so ask for it only when no LUBackSubStack is to follow.
void LUDecompStack(int32_t* pindex, bool dodet) {
  StackMatrix a;
  SetStackMatrix(&a, 0);
  oASSERT(a.nrows == a.ncols && a.type != kIntegerKind);
  if (a.type == kComplexKind) {
    const double sign = decompose<cx>(a, pindex);
    if (dodet) pushDeterminant<cx>(a, sign);
  } else {
    const double sign = decompose<double>(a, pindex);
    if (dodet) pushDeterminant<double>(a, sign);
  }
}

void LUBackSubStack(const int32_t* pindex) {
  // The copy serves as an entry of the right shape and kind for the inverse; its contents are
  // overwritten. The decomposition moves to depth 1 and is dropped at the end.
  DupStack();
  StackMatrix lu, x;
  SetStackMatrix(&lu, 1);
  SetStackMatrix(&x, 0);
  if (x.type == kComplexKind) {
    invert<cx>(lu, x, pindex);
  } else {
    invert<double>(lu, x, pindex);
  }
  DropStack(1, 1);
}
