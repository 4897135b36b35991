/*
 * Keeps the evaluator's values in one block of bytes that fills from its end downwards. An entry
 * is a kind byte, its dimensions as byte pairs closed by a zero, and then its elements, padded to
 * 4 bytes. cStackLevel points at the top entry, and cStackDepth and the pointer array cStackBelow
 * must change in step with it. Pushes check the room, then write data and header; pops check shape
 * and kind, convert the value and only then release the entry. InitNumStack has to run before
 * anything else touches the stack.
 */
#include "numeric/stack.h"

#include <cmath>
#include <cstring>

#include "base/assert.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/reals.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"

// A zero as the first dimension byte marks a scalar, so these three headers differ in the kind
// alone.
const StackValue kIntegerHeader = {kIntegerKind, {0, 0, 0}};
const StackValue kRealHeader = {kRealKind, {0, 0, 0}};
const StackValue kComplexHeader = {kComplexKind, {0, 0, 0}};
// The pairs (1, 248) and (2, 248) stand for the sizes 1 and 2, so this is one row of two columns;
// the next zero ends the list.
const StackValue kReal2VectorHeader = {kRealKind, {1, 248, 2, 248, 0, 0, 0}};
const StackValue kReal3VectorHeader = {kRealKind, {1, 248, 3, 248, 0, 0, 0}};

uint8_t* cStack = nullptr;
uint8_t* cStackEnd = nullptr;
// Equal to cStackEnd when the stack is empty, and lower with every push.
uint8_t* cStackLevel = nullptr;
int32_t cStackDepth = 0;
uint8_t** cStackBelow = nullptr;

namespace {
// The most entries the block holds: all integer scalars of 8 bytes.
constexpr int32_t kMaxStackEntries = kNumStackSize / (kScalarHeaderSize + sizeof(oInteger));
// Stands for a high byte of 0. Since 248 and 249 are taken as marks, they cannot serve as high
// bytes of a size: 63489 = 248 · 256 + 1 would read back as 1.
constexpr uint8_t kNoHighByte = 248;
constexpr uint8_t kWholeHundreds = 249;  // the first byte counts 256s
// A complex part this much smaller than the other is rounding noise.
constexpr double kNegligiblePart = 1e-17;

int32_t roundUp4(int32_t n) { return (n + 3) & ~3; }

// Counts pairs until one starts with 0, which works because MatrixSizeToStackBytes never writes a
// 0 as the first byte of a pair.
int32_t dimensionCount(const uint8_t* entry) {
  int32_t n = 0;
  while (entry[1 + 2 * n] != 0) ++n;
  return n;
}

// 4 bytes for a scalar, 8 for one or two dimensions, 12 for three.
int32_t headerLength(const uint8_t* entry) { return roundUp4(4 + 2 * dimensionCount(entry)); }

// A scalar has no dimensions, so the product stays at 1.
int32_t elementCount(const uint8_t* entry) {
  int32_t count = 1;
  for (int32_t d = 0, n = dimensionCount(entry); d < n; ++d) count *= StackBytesToMatrixSize(entry + 1 + 2 * d);
  return count;
}

bool isScalar(const uint8_t* entry) { return entry[1] == 0; }

bool isIntegerScalar(const uint8_t* entry) { return isScalar(entry) && entry[0] == kIntegerKind; }

bool isFloatScalar(const uint8_t* entry) {
  return isScalar(entry) && (entry[0] == kIntegerKind || entry[0] == kRealKind);
}

// A one- or two-dimensional matrix of n elements in one row or column.
bool isVectorOf(int32_t n) {
  // EntryShape reports a one-dimensional entry of n as n rows and 1 column, so the same test
  // covers it along with true rows and columns.
  int32_t rows, cols;
  const int32_t dims = EntryShape(GetOperand(0), &rows, &cols);
  return (dims == 1 || dims == 2) && ((rows == n && cols == 1) || (rows == 1 && cols == n));
}

// floor(x + 0.5) when it lies in -2147483647 ... 2147483646.
bool roundsToInt(double x, int32_t* result) {
  const double r = std::floor(x + 0.5);
  // Written as a negation so that a NaN, which fails both comparisons, is turned away too;
  // converting it or a value out of range to int32_t would be undefined.
  if (!(r >= -2147483647.0 && r < 2147483647.0)) return false;
  *result = static_cast<int32_t>(r);
  return true;
}

// One value of a kind at p, as a real (complex through ComplexToReal).
double elementAsReal(uint8_t type, const uint8_t* p) {
  switch (type) {
    case kIntegerKind: return LoadInt(p);
    case kRealKind: return LoadReal(p);
    case kComplexKind: return ComplexToReal(LoadComplex(p));
    default: oError(kErrBadKind);
  }
}

// Pops a vector of n elements into reals, or a NaN scalar into NaNs.
void popVector(int32_t n, double* const* out, int16_t notVector) {
  // The elements are read straight from the entry, so it may be released only after the loop.
  if (isVectorOf(n)) {
    const uint8_t type = cStackLevel[0];
    const uint8_t* data = cStackLevel + headerLength(cStackLevel);
    for (int32_t i = 0; i < n; ++i) *out[i] = elementAsReal(type, data + i * ScalarLength(type));
    PopBytes();
    return;
  }
  // PopReal gives NaN for a complex scalar such as 3 + 4i as well, so that also fills the outputs
  // with NaN. Any other scalar, or a matrix of another shape, raises the caller's error.
  if (!TopScalar() || !std::isnan(PopReal())) oError(notVector);
  for (int32_t i = 0; i < n; ++i) *out[i] = oNAN;
}


// im times the imaginary unit, the sign outside the product.
Obj** imaginaryTerm(double im) {
  // Unit coefficients are left out: 1 gives i and -1 gives -i, while -2.5 gives -(2.5 · i).
  if (im == 1) return NewPredef(kPredefI);
  if (im == -1) return nNegate(NewPredef(kPredefI));
  Obj** coefficient = NewReal(std::fabs(im));
  Obj** product = nTimes(coefficient, MakeAfter(coefficient, [] { return NewPredef(kPredefI); }));
  return im > 0 ? product : nNegate(product);
}

Obj** makeComplex(cx c) {
  if (std::isnan(c.re) || std::isnan(c.im)) return NewUnk();
  // Zero is tested first because 0 / 0 is NaN and would fail the comparison, leaving 0 + 0i with
  // an imaginary term. The comparison is relative: 1 + 1e-18i becomes the real 1, while 1e-18i
  // alone keeps its term.
  if (c.im == 0 || std::fabs(c.im / c.re) < kNegligiblePart) return NewReal(c.re);
  Obj** term = imaginaryTerm(c.im);
  if (std::fabs(c.re / c.im) < kNegligiblePart) return term;
  return nPlus(MakeAfter(term, [&] { return NewReal(c.re); }), term);
}

// A matrix node of the top entry's elements, in row-major order.
Obj** makeMatrix() {
  int32_t rows, cols;
  oASSERT(EntryShape(cStackLevel, &rows, &cols) <= 2);
  const uint8_t type = cStackLevel[0];
  const uint8_t* data = cStackLevel + headerLength(cStackLevel);
  Obj** m = NewMatrix(rows, cols);
  // The entry stays on the stack while its elements are turned into objects; PopObj releases it
  // afterwards.
  for (int32_t i = 0; i < rows * cols; ++i) {
    Obj** element = MakeAfter(m, [&] { return MakeScalar(type, data + i * ScalarLength(type)); });
    SetObj(m, i, element);
  }
  return m;
}
}  // namespace

// A second start gives back the stack of the first.
void InitNumStack() {
  FreeNumStack();
  cStack = static_cast<uint8_t*>(oAllocMem(kNumStackSize));
  cStackEnd = cStack + kNumStackSize;
  // Sized for the smallest possible entries, so the check for free bytes in PushBytes keeps this
  // array within bounds as well.
  cStackBelow = static_cast<uint8_t**>(oAllocMem(kMaxStackEntries * sizeof(uint8_t*)));
  EmptyStack();
}

// May be called with nothing allocated, as InitNumStack does the first time; clearing the pointers
// makes a repeated call harmless.
void FreeNumStack() {
  if (cStack) oDisposeMem(cStack);
  if (cStackBelow) oDisposeMem(cStackBelow);
  cStack = cStackEnd = cStackLevel = nullptr;
  cStackBelow = nullptr;
  cStackDepth = 0;
}

// Only the level and the count are reset; the bytes remain until later pushes overwrite them.
void EmptyStack() {
  cStackLevel = cStackEnd;
  cStackDepth = 0;
}

// Drops everything pushed since the mark was taken, in one step and without looking at the
// entries. An older mark has a smaller depth and a higher address, which is what the assertion
// checks.
void CutStack(StackMark mark) {
  oASSERT(mark.depth <= cStackDepth && mark.level >= cStackLevel);
  cStackLevel = mark.level;
  cStackDepth = mark.depth;
}

// Copies just the part in use: the bytes from the top entry to the end of the block and one
// pointer for each entry.
StackCopy CopyStack() {
  return {std::vector<uint8_t>(cStackLevel, cStackEnd), std::vector<uint8_t*>(cStackBelow, cStackBelow + cStackDepth)};
}

// The bytes return to the same distance from cStackEnd, so the copied pointers are right again,
// provided the block has not been allocated anew since CopyStack.
void RestoreStack(const StackCopy& copy) {
  cStackLevel = cStackEnd - copy.bytes.size();
  // The data pointer of an empty vector may be null, which memcpy does not allow even for a length
  // of 0.
  if (!copy.bytes.empty()) std::memcpy(cStackLevel, copy.bytes.data(), copy.bytes.size());
  cStackDepth = static_cast<int32_t>(copy.below.size());
  if (cStackDepth) std::memcpy(cStackBelow, copy.below.data(), cStackDepth * sizeof(uint8_t*));
}


int32_t MatrixHeaderLength(const uint8_t* stackptr) { return headerLength(stackptr); }

// An integer scalar takes 4 + 4 = 8 bytes, a row of three reals 8 + 24 = 32.
int32_t MatrixLength(const uint8_t* stackptr) {
  return headerLength(stackptr) + roundUp4(ScalarLength(stackptr[0]) * elementCount(stackptr));
}

// A first byte of 0 means there is no such dimension, hence the answer 0.
int32_t StackBytesToMatrixSize(const uint8_t* bytes) {
  if (bytes[0] == 0) return 0;
  if (bytes[1] == kWholeHundreds) return bytes[0] * 256;
  return bytes[0] + 256 * (bytes[1] == kNoHighByte ? 0 : bytes[1]);
}

// 7 becomes (7, 248) and 300 = 256 + 44 becomes (44, 1). A multiple of 256 has low byte 0, which
// would end the dimension list, so 512 is stored as its count of 256s, (2, 249).
void MatrixSizeToStackBytes(int32_t size, uint8_t* bytes) {
  if (size < 1 || size > kMaxMatrixDimension) oError(kErrShape);
  const uint8_t low = size & 0xFF;
  const uint8_t high = size >> 8;
  if (low == 0) {
    bytes[0] = high;
    bytes[1] = kWholeHundreds;
  } else {
    bytes[0] = low;
    bytes[1] = high == 0 ? kNoHighByte : high;
  }
}

int32_t MatrixElements(const uint8_t* stackptr) { return elementCount(stackptr); }

// Dimensions that are not there count as 1, so a scalar reads as 1 by 1; the returned count tells
// it from a matrix of that shape.
int32_t EntryShape(const uint8_t* stackptr, int32_t* prows, int32_t* pcols) {
  const int32_t dims = dimensionCount(stackptr);
  *prows = dims >= 1 ? StackBytesToMatrixSize(stackptr + 1) : 1;
  *pcols = dims >= 2 ? StackBytesToMatrixSize(stackptr + 3) : 1;
  return dims;
}

void PushBytes(const StackValue* type, int32_t size, const void* bytes) {
  // Checked before NewEntry takes the space, so a full stack is left unchanged. The 10 extra bytes
  // cover the header, which is at most 8.
  if (cStackLevel - cStack <= roundUp4(size) + 10) oError(kErrStackFull);
  const int32_t header = type->dims[0] != 0 ? kMatrixHeaderSize : kScalarHeaderSize;
  uint8_t* const entry = NewEntry(header + roundUp4(size));
  // With null bytes the data is left unset for the caller to fill in. The source may itself be an
  // entry of the stack, because the new one lies wholly below it.
  if (bytes) std::memcpy(entry + header, bytes, size);
  std::memcpy(entry, type, header);
}


void PushComplex(cx val) {
  // An exactly zero imaginary part is dropped, so later operations see a real; a merely tiny one
  // is kept here.
  if (val.im == 0) {
    PushReal(val.re);
  } else {
    PushScalar(kComplexKind, sizeof val, &val);
  }
}

void Push2Vector(double val1, double val2) {
  const double v[2] = {val1, val2};
  PushBytes(&kReal2VectorHeader, sizeof v, v);
}

void Push3Vector(double val1, double val2, double val3) {
  const double v[3] = {val1, val2, val3};
  PushBytes(&kReal3VectorHeader, sizeof v, v);
}

// Removes nitems entries lying under the top start ones. With three 8-byte integers, DropStack(1,
// 1) finds a shift of 8, moves the top entry's 8 bytes up over the middle one and leaves two
// entries.
void DropStack(int32_t start, int32_t nitems) {
  oASSERT(start >= 0 && nitems >= 0 && start + nitems <= cStackDepth);
  uint8_t* from = GetEntry(start);
  uint8_t* to = GetEntry(start + nitems);
  const ptrdiff_t shift = to - from;
  // The old and new places can overlap, hence memmove. With start 0 nothing lies above the removed
  // entries and raising the level is enough.
  if (from != cStackLevel) std::memmove(cStackLevel + shift, cStackLevel, from - cStackLevel);
  // The entries above the removed ones keep their order, shift bytes up.
  for (int32_t k = cStackDepth - start; k < cStackDepth; ++k) cStackBelow[k - nitems] = cStackBelow[k] + shift;
  cStackDepth -= nitems;
  cStackLevel += shift;
}

namespace {
void pushCopy(const uint8_t* entry) {
  PushBytes(reinterpret_cast<const StackValue*>(entry), ScalarLength(entry[0]) * elementCount(entry),
            entry + headerLength(entry));
}
}  // namespace

void OverStack() { pushCopy(GetOperand(1)); }
void DupStack() { pushCopy(cStackLevel); }

// From a b, with b on top, OverStack makes a b a, and dropping the entry under the top two leaves
// b a. The entries may differ in size, but there must be room for the copy.
void SwapStack() {
  OverStack();
  DropStack(2, 1);
}


void MustBeScalar(const uint8_t* stack) {
  if (!isScalar(stack)) oError(kErrNotScalar);
}

bool BothInt() { return isIntegerScalar(GetOperand(0)) && isIntegerScalar(GetOperand(1)); }
bool BothFloat() { return isFloatScalar(GetOperand(0)) && isFloatScalar(GetOperand(1)); }
bool Is2Vector() { return isVectorOf(2); }
bool Is3Vector() { return isVectorOf(3); }

// Reals round to the nearest integer with halves going up, so 2.5 gives 3 and -2.5 gives -2; of a
// complex number the real part is used. The entry is released last and is still there when a
// conversion raises an error.
oInteger PopInt() {
  MustBeScalar(GetOperand(0));
  const uint8_t type = TopType();
  const uint8_t* p = cStackLevel + kScalarHeaderSize;
  int32_t result = 0;
  switch (type) {
    case kIntegerKind: result = LoadInt(p); break;
    case kRealKind:
      if (!roundsToInt(LoadReal(p), &result)) oError(kErrRealToInt);
      break;
    case kComplexKind:
      if (!roundsToInt(LoadComplex(p).re, &result)) oError(kErrComplexToInt);
      break;
    default: oError(kErrComplexToInt);
  }
  PopBytes();
  return result;
}

// The imaginary part is judged relative to the real one: 3 + 1e-20i gives 3, while 3 + 4i gives
// NaN, meaning no real value.
double ComplexToReal(cx c) {
  if (c.im == 0 || std::fabs(c.im / c.re) < kNegligiblePart) return c.re;
  return oNAN;
}

double PopReal() {
  MustBeScalar(GetOperand(0));
  const uint8_t type = TopType();
  // Checked here so that an unknown kind raises this error and not the one elementAsReal has for
  // it.
  if (type != kIntegerKind && type != kRealKind && type != kComplexKind) oError(kErrComplexToInt);
  const double result = elementAsReal(type, cStackLevel + kScalarHeaderSize);
  PopBytes();
  return result;
}

// Integers and reals are widened with imaginary part 0, so each numeric scalar can be popped this
// way.
cx PopComplex() {
  MustBeScalar(GetOperand(0));
  const uint8_t type = TopType();
  const uint8_t* p = cStackLevel + kScalarHeaderSize;
  cx result;
  switch (type) {
    case kIntegerKind: result = RealToComplex(LoadInt(p)); break;
    case kRealKind: result = RealToComplex(LoadReal(p)); break;
    case kComplexKind: result = LoadComplex(p); break;
    default: oError(kErrComplexToInt);
  }
  PopBytes();
  return result;
}

void Pop2Vector(double* pv1, double* pv2) {
  double* const out[] = {pv1, pv2};
  popVector(2, out, kErrNot2Vector);
}

void Pop3Vector(double* pv1, double* pv2, double* pv3) {
  double* const out[] = {pv1, pv2, pv3};
  popVector(3, out, kErrNot3Vector);
}

// Reads the value from the given bytes and leaves the stack alone, so it serves both a scalar
// entry and single elements of a matrix.
Obj** MakeScalar(uint8_t type, const void* bytes) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  switch (type) {
    case kIntegerKind: return NewInt(LoadInt(p));
    case kRealKind: return NewReal(LoadReal(p));
    case kComplexKind: return makeComplex(LoadComplex(p));
    default: oError(kErrBadKind);
  }
}

// The object is built first because its makers read from the entry, whose bytes later pushes may
// overwrite once it is released.
Obj** PopObj() {
  Obj** result = TopScalar() ? MakeScalar(TopType(), cStackLevel + kScalarHeaderSize) : makeMatrix();
  PopBytes();
  return result;
}
