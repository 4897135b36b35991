#include "numeric/arith.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numeric>
#include <vector>

#include "base/error.h"
#include "base/integers.h"
#include "base/reals.h"
#include "numeric/complex.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "base/breath.h"

namespace {
constexpr int32_t kSmallFactor = 32768;  // products of smaller factors fit
constexpr double kMaxNegativeBaseExponent = 1e9;
constexpr double kExponentTolerance = 1e-11;
constexpr double kRootDenominator = 5040;  // 7!: exponents p/q for every q up to 10 and more

bool isScalarEntry(const uint8_t* entry) { return entry[1] == 0; }

double realOf(uint8_t t, const uint8_t* p) { return t == kIntegerKind ? LoadInt(p) : LoadReal(p); }

cx complexOf(uint8_t t, const uint8_t* p) { return t == kComplexKind ? LoadComplex(p) : RealToComplex(realOf(t, p)); }

// 2^31, the negation of the most negative integer, has no integer value.
constexpr double kMinusMostNegative = 2147483648.0;

bool holdsMostNegative(uint8_t* entry) {
  const uint8_t* data = EntryData(entry);
  for (int32_t i = 0, n = EntryElements(entry); i < n; ++i) {
    if (LoadInt(data + i * sizeof(int32_t)) == INT32_MIN) return true;
  }
  return false;
}

// The two top entries, read where they lie: b the top, a the one below.
struct Operands {
  uint8_t* a;
  uint8_t* b;

  Operands() : a(GetOperand(1)), b(GetOperand(0)) {}
  bool scalars() const { return isScalarEntry(a) && isScalarEntry(b); }
  // Both scalars of kind integer or real (what BothFloat tests).
  bool floats() const { return scalars() && isFloatKind(a[0]) && isFloatKind(b[0]); }
  FloatScalar floatA() const { return FloatAt(a); }
  FloatScalar floatB() const { return FloatAt(b); }
  static void pop() { PopEntries(2); }

  static bool isFloatKind(uint8_t kind) { return kind == kIntegerKind || kind == kRealKind; }
};

// Whether the top entry is a scalar of kind integer or real.
bool topFloat() { return TopScalar() && TopType() != kComplexKind; }

void storeFloat(uint8_t* payload, FloatScalar v) {
  if (v.kind == kIntegerKind) {
    StoreInt(payload, v.intval);
  } else {
    StoreReal(payload, v.realval);
  }
}

// Replaces the two top scalars by r. When the lower one is of r's kind, r
// takes its payload and the top is popped: the same entry a pop of both
// and a push would make, without moving the level twice.
inline void replaceOperandsBy(const Operands& operands, FloatScalar r) {
  if (operands.a[0] == r.kind) {
    storeFloat(operands.a + kScalarHeaderSize, r);
    PopTopOnto(operands.a);
    return;
  }
  operands.pop();
  PushFloat(r);
}

// Replaces the top scalar by r, in place when it is of r's kind.
void replaceTopBy(FloatScalar r) {
  if (TopType() == r.kind) return storeFloat(cStackLevel + kScalarHeaderSize, r);
  PopBytes();
  PushFloat(r);
}

// Raises 13249 unless a scalar of a kind could be pushed.
void requireRoomFor(uint8_t kind) {
  if (cStackLevel - cStack <= ScalarLength(kind) + 10) oError(kErrStackFull);
}

// A view off the diagonal of a scalar spread over a square.
bool offSpreadDiagonal(const StackMatrix& sm, int32_t row, int32_t col) { return sm.rowbytes == 0 && row != col; }

// The square root of the sum of each element times its adjoint.
void vectorNorm() {
  const uint8_t* vector = cStackLevel;
  const int32_t n = EntryElements(vector);
  PushInt(0);
  for (int32_t i = 0; i < n; ++i) {
    PushElement(vector, 0, i);
    DupStack();
    AdjointStack();
    MultStack();
    AddStack();
  }
  SqrtStack();
  DropStack(1, 1);
}

// Replaces the top square matrix by its LU decomposition, widened to real
// first; answers the pivot rows.
std::vector<int32_t> decomposeTop(bool dodet) {
  int32_t rows, cols;
  EntryShape(cStackLevel, &rows, &cols);
  if (rows != cols) oError(kErrNotSquare);
  MakeMatrixReal();
  std::vector<int32_t> pivots(rows);
  LUDecompStack(pivots.data(), dodet);
  return pivots;
}

enum class RootSign { positive, negative, complex };

// The sign of (-x)^y for x > 0 when y is a fraction with a denominator
// dividing 5040; false when it is none.
bool negativeBaseSign(double y, RootSign* sign) {
  int64_t num, denom = 1;
  const double n = std::floor(y + 0.5);
  if (std::fabs((n - y) / n) < kExponentTolerance) {
    num = static_cast<int64_t>(n);
  } else {
    const double scaled = kRootDenominator * y;
    const double m = std::floor(scaled + 0.5);
    if (!(std::fabs((m - scaled) / m) < kExponentTolerance)) return false;
    num = static_cast<int64_t>(m);
    denom = static_cast<int64_t>(kRootDenominator);
    const int64_t g = std::gcd(num, denom);
    num /= g;
    denom /= g;
  }
  if (num % 2 == 0) {
    *sign = RootSign::positive;
  } else {
    *sign = denom % 2 != 0 ? RootSign::negative : RootSign::complex;
  }
  return true;
}

void pushSignedPower(double r, double y, RootSign sign) {
  switch (sign) {
    case RootSign::positive: PushReal(r); break;
    case RootSign::negative: PushReal(-r); break;
    case RootSign::complex: PushComplex({r * std::cos(oPi * y), r * std::sin(oPi * y)}); break;
  }
}

// What a power whose computation the library reported as a range error is:
// an overflow to an infinity of the power's sign, else an underflow to 0.
FloatScalar powerOutOfRange(double x, double y, RootSign sign) {
  if (std::isnan(x) || std::isnan(y)) return RealScalar(oNAN);
  if ((x > 1) == (y > 0)) return RealScalar(sign == RootSign::negative ? oNegInfinity : oInfinity);
  return IntegerScalar(0);
}

// The library's x^y, and the error it reported (0 for none).
double libraryPower(double x, double y, int* failure) {
  errno = 0;
  const double r = std::pow(x, y);
  *failure = errno;
  return r;
}
}  // namespace

FloatScalar FloatRealPower(double x, double y) {
  int failure = 0;
  const double r = libraryPower(x, y, &failure);
  if (failure == 0) return RealScalar(r);
  return failure == ERANGE ? powerOutOfRange(x, y, RootSign::positive) : RealScalar(oNAN);
}

bool AddValue(uint8_t ta, const uint8_t* pa, uint8_t tb, const uint8_t* pb, uint8_t tr, uint8_t* pr) {
  switch (tr) {
    case kIntegerKind: {
      int32_t sum;
      const bool fits = oCheckedAdd(LoadInt(pa), LoadInt(pb), &sum);
      StoreInt(pr, sum);
      return fits;
    }
    case kRealKind: StoreReal(pr, realOf(ta, pa) + realOf(tb, pb)); return true;
    default: StoreComplex(pr, cAdd(complexOf(ta, pa), complexOf(tb, pb))); return true;
  }
}

void CopyValue(uint8_t tf, const uint8_t* pf, uint8_t tt, uint8_t* pt) {
  switch (tt) {
    case kIntegerKind: StoreInt(pt, LoadInt(pf)); break;
    case kRealKind: StoreReal(pt, realOf(tf, pf)); break;
    default: StoreComplex(pt, complexOf(tf, pf)); break;
  }
}

void NegValue(uint8_t t, uint8_t* p) {
  switch (t) {
    case kIntegerKind: StoreInt(p, oWrapSub(0, LoadInt(p))); break;
    case kRealKind: StoreReal(p, -LoadReal(p)); break;
    default: {
      const cx c = LoadComplex(p);
      StoreComplex(p, {-c.re, -c.im});
    }
  }
}

FloatScalar IntegerSum(int32_t a, int32_t b) {
  int32_t sum;
  if (oCheckedAdd(b, a, &sum)) return IntegerScalar(sum);
  return RealScalar(static_cast<double>(b) + a);
}

FloatScalar IntegerProduct(int32_t a, int32_t b) {
  if (a > -kSmallFactor && a < kSmallFactor && b > -kSmallFactor && b < kSmallFactor) return IntegerScalar(a * b);
  const double product = static_cast<double>(a) * b;
  if (product >= -2147483648.0 && product < 2147483648.0) return IntegerScalar(static_cast<int32_t>(product));
  return RealScalar(product);
}

FloatScalar IntegerQuotient(int32_t a, int32_t b) {
  if (b == 0) return RealScalar(a > 0 ? oInfinity : a < 0 ? oNegInfinity : oNAN);
  if (b == -1) return a == INT32_MIN ? RealScalar(kMinusMostNegative) : IntegerScalar(-a);
  if (a / b * b == a) return IntegerScalar(a / b);
  return RealScalar(static_cast<double>(a) / b);
}


FloatScalar FloatNegation(FloatScalar a) {
  if (a.kind == kRealKind) return RealScalar(-a.realval);
  return a.intval == INT32_MIN ? RealScalar(kMinusMostNegative) : IntegerScalar(oWrapSub(0, a.intval));
}

FloatScalar FloatAbs(FloatScalar a) { return RealScalar(std::fabs(a.real())); }

FloatScalar FloatIntPower(FloatScalar base, int32_t n) {
  if (n == 0) return IntegerScalar(1);
  if (n < 0 || base.kind == kRealKind) return RealScalar(RealIntPower(base.real(), n));
  uint32_t count = static_cast<uint32_t>(n);
  FloatScalar result = IntegerScalar(1);
  while (count != 0) {
    if (count & 1) result = FloatProduct(result, base);
    count >>= 1;
    if (count != 0) base = FloatProduct(base, base);
  }
  return result;
}

namespace {
// The sum of a complex scalar and another, made beside the stack so that
// nothing moves, then replacing both operands. Out of line, so that the
// common real sum saves no registers.
[[gnu::noinline]] void addComplexScalars(const Operands& operands) {
  uint8_t* const b = operands.b;
  uint8_t* const a = operands.a;
  requireRoomFor(kComplexKind);
  alignas(cx) uint8_t sum[sizeof(cx)];
  AddValue(b[0], EntryData(b), a[0], EntryData(a), kComplexKind, sum);
  PopEntries(2);
  PushScalar(kComplexKind, sizeof(cx), sum);
}
}  // namespace

void AddStack() {
  const Operands operands;
  if (!operands.scalars()) {
    AddStackMatrix();
    return;
  }
  if (!operands.floats()) {
    addComplexScalars(operands);
    return;
  }
  const FloatScalar sum = FloatSum(operands.floatA(), operands.floatB());
  // The room a result above the operands would need is still asked.
  requireRoomFor(sum.kind);
  replaceOperandsBy(operands, sum);
}

void AddStackMatrix() {
  StackMatrix b, a;
  SetStackMatrix(&b, 0);
  SetStackMatrix(&a, 1);
  if (b.nrows == 1 && b.ncols == 1) {
    SquareStackMatrix(&b, a.nrows);
  } else if (a.nrows == 1 && a.ncols == 1) {
    SquareStackMatrix(&a, b.nrows);
  }
  if (a.nrows != b.nrows || a.ncols != b.ncols) oError(kErrSumShape);
  const uint8_t kind = std::max({a.type, b.type, static_cast<uint8_t>(kRealKind)});
  StackMatrix r;
  OwnedMatrixBlock owned{MakeStackMatrix(&r, kind, a.nrows, a.ncols)};
  for (int32_t i = 0; i < r.nrows; ++i) {
    for (int32_t j = 0; j < r.ncols; ++j) {
      if (offSpreadDiagonal(a, i, j)) {
        CopyValue(b.type, ElementAt(b, i, j), kind, ElementAt(r, i, j));
      } else if (offSpreadDiagonal(b, i, j)) {
        CopyValue(a.type, ElementAt(a, i, j), kind, ElementAt(r, i, j));
      } else {
        AddValue(b.type, ElementAt(b, i, j), a.type, ElementAt(a, i, j), kind, ElementAt(r, i, j));
      }
    }
  }
  ReplaceByStackMatrix(r, 2);
  oTakeABreath();
}

void MultStack() {
  const Operands operands;
  if (!operands.scalars()) {
    CalcMatrixMultiply();
  } else if (operands.floats()) {
    replaceOperandsBy(operands, FloatProduct(operands.floatA(), operands.floatB()));
  } else {
    const cx b = PopComplex();
    const cx a = PopComplex();
    PushComplex(cMult(a, b));
  }
}

void DivStack() {
  const Operands operands;
  if (operands.floats()) {
    replaceOperandsBy(operands, FloatQuotient(operands.floatA(), operands.floatB()));
  } else {
    RecipStack();
    MultStack();
  }
}

void PowStack() {
  const uint8_t* b = GetOperand(0);
  if (isScalarEntry(b) && b[0] == kIntegerKind) {
    PowInt();
  } else if (b[0] == kRealKind && BothFloat()) {
    PowFloat();
  } else {
    const cx y = PopComplex();
    const cx x = PopComplex();
    // The exponent 0 gives 1 for every base, 0 included, as an integer
    // exponent does; exp(0·log 0) would be undefined.
    PushComplex(y.re == 0 && y.im == 0 ? cx{1, 0} : cExp(cMult(y, cLog(x))));
  }
}

void PowInt() {
  const int32_t n = PopInt();
  if (topFloat()) return replaceTopBy(FloatIntPower(FloatAt(cStackLevel), n));
  if (n == 0) {
    DropStack(0, 1);
    PushInt(1);
    return;
  }
  uint32_t count = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  if (n < 0) RecipStack();
  PushInt(1);
  while (count != 0) {
    if (count & 1) {
      OverStack();
      MultStack();
    }
    count >>= 1;
    if (count != 0) {
      SwapStack();
      DupStack();
      MultStack();
      SwapStack();
    }
  }
  DropStack(1, 1);
}

void PowFloat() {
  const double y = PopReal();
  double x = PopReal();
  if (!(x < 0)) return PushFloat(FloatRealPower(x, y));
  if (std::isnan(y) || std::fabs(y) > kMaxNegativeBaseExponent) {
    PushReal(oNAN);
    return;
  }
  if (y == 0) {
    PushInt(1);
    return;
  }
  RootSign sign = RootSign::positive;
  if (!negativeBaseSign(y, &sign)) {
    PushReal(oNAN);
    return;
  }
  x = -x;
  int failure = 0;
  const double r = libraryPower(x, y, &failure);
  if (failure == 0) {
    pushSignedPower(r, y, sign);
  } else if (failure == ERANGE) {
    PushFloat(powerOutOfRange(x, y, sign));
  } else {
    PushReal(oNAN);
  }
}

void SqrtStack() {
  if (TopType() == kComplexKind) {
    PushComplex(cSqrt(PopComplex()));
  } else {
    const double x = PopReal();
    if (std::isnan(x)) {
      PushReal(oNAN);
    } else if (x < 0) {
      PushComplex({0, std::sqrt(-x)});
    } else {
      PushReal(std::sqrt(x));
    }
  }
  oTakeABreath();
}

void RecipStack() {
  if (!TopScalar()) {
    const std::vector<int32_t> pivots = decomposeTop(false);
    LUBackSubStack(pivots.data());
  } else if (TopType() == kComplexKind) {
    PushComplex(cRecip(PopComplex()));
  } else {
    PushReal(1.0 / PopReal());
  }
}

void AbsStack() {
  if (!TopScalar()) {
    int32_t rows, cols;
    EntryShape(cStackLevel, &rows, &cols);
    if (rows == 1 || cols == 1) {
      vectorNorm();
    } else {
      decomposeTop(true);
    }
  } else if (TopType() == kComplexKind) {
    const cx c = PopComplex();
    const double sum = c.re * c.re + c.im * c.im;
    PushReal(std::isnan(sum) ? oNAN : std::sqrt(sum));
  } else {
    replaceTopBy(FloatAbs(FloatAt(cStackLevel)));
  }
}

void NegStack() {
  if (topFloat()) return replaceTopBy(FloatNegation(FloatAt(cStackLevel)));
  if (TopType() == kIntegerKind && holdsMostNegative(cStackLevel)) MakeMatrixReal();
  const uint8_t kind = TopType();
  uint8_t* data = EntryData(cStackLevel);
  for (int32_t i = 0, n = EntryElements(cStackLevel); i < n; ++i) NegValue(kind, data + i * ScalarLength(kind));
}

void NotStack() {
  NegStack();
  PushInt(1);
  AddStack();
}
