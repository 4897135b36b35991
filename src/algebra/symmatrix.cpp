#include "algebra/symmatrix.h"

#include "base/error.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"

namespace {
constexpr int16_t kErrNotSquare = 13235;

void requireSquare(Obj** m) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  if (rows != cols) ErrorNObj(kErrNotSquare, m);
}
}  // namespace

Obj** ExpMatrix(Obj** a, Obj** b) { return nTimes(a, b); }

Obj** Determinant(Obj** m) {
  requireSquare(m);
  return nAbs(m);
}

Obj** VectorNorm(Obj** v) { return nAbs(v); }

Obj** InvertMatrix(Obj** m) {
  requireSquare(m);
  return nPower(m, nMOne());
}
