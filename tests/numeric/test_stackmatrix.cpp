/*
 * Exercises the matrix operators that work on the shared evaluation stack: building, dot, cross
 * and matrix products, transposing, indexing, determinants and inverses. A test pushes its
 * operands, runs an operator and pops the result as text, where a leading i, r or c tells integer,
 * real or complex. Push order matters, because the operand pushed last is the top and operators
 * give the top a role of its own, such as left factor or index. The two table-driven helpers also
 * leave the stack level at its end after each row, so one row cannot feed the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numeric/arith.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "stack_fixture.h"

namespace {
using StackMatrices = NumStackTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of a table of successful calls. The members are plain function pointers, so the lambdas
// given for them must capture nothing and have to build their operands from literals or file-level
// helpers.
struct Case {
  void (*operands)();
  void (*op)();
  const char* result;
  const char* what;
};

void checkCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    c.operands();
    c.op();
    EXPECT_EQ(PopDescribed(), c.result) << c.what;
    // An equal level shows that the operator consumed both operands and left exactly one result,
    // which the pop above has already removed.
    EXPECT_EQ(cStackLevel, cStackEnd) << c.what;
  }
}

struct Fault {
  void (*operands)();
  void (*op)();
  int16_t code;
  const char* what;
};

// Runs each operator expecting an error code instead of a result. An operator that fails may leave
// operands behind, so the stack is drained before the next row; otherwise that row would start
// above leftovers.
void checkFaults(std::initializer_list<Fault> faults) {
  for (const Fault& f : faults) {
    f.operands();
    EXPECT_EQ(ErrorOf(f.op), f.code) << f.what;
    while (cStackLevel != cStackEnd) PopBytes();
  }
}

TEST_F(StackMatrices, BuildingFromScalarsTakesTheWidestKind) {
  PushInt(1);
  PushReal(2.5);
  PushInt(3);
  PushInt(4);
  ScalarToMatrixStack(2, 2);
  EXPECT_EQ(PopDescribed(), "r 2x2: 1 2.5 3 4");
  PushInt(1);
  PushComplex({0, 1});
  ScalarToMatrixStack(2, 1);
  EXPECT_EQ(PopDescribed(), "c 2x1: (1, 0) (0, 1)");
  PushInt(1);
  // A matrix is refused as an element even when it is 1x1 and so holds a single number.
  PushIntMatrix(1, 1, {2});
  EXPECT_EQ(ErrorOf([] { ScalarToMatrixStack(1, 2); }), kErrNotScalar);
}

TEST_F(StackMatrices, WideningAndViews) {
  PushIntMatrix(2, 2, {1, 2, 3, 4});
  MakeMatrixReal();
  EXPECT_EQ(PopDescribed(), "r 2x2: 1 2 3 4");
  PushComplexMatrix(1, 1, {{1, 1}});
  MakeMatrixReal();
  EXPECT_EQ(PopDescribed(), "c 1x1: (1, 1)") << "only integer matrices are widened";

  PushReal(7);
  StackMatrix sm;
  SetStackMatrix(&sm, 0);
  // The scalar 7 is now seen as 7 times the 3x3 identity. View indices count from zero, so (1, 1)
  // is on the diagonal and reads 7, while (0, 2) and (2, 1) read 0.
  SquareStackMatrix(&sm, 3);
  EXPECT_EQ(GetSMReal(sm, 1, 1), 7);
  EXPECT_EQ(GetSMReal(sm, 0, 2), 0) << "off the diagonal of a spread scalar";
  EXPECT_EQ(GetSMComplex(sm, 2, 1).re, 0);
  PushIntMatrix(1, 2, {5, 6});
  // Depth 0 is the top of the stack, so the view moves from the scalar to the matrix just pushed
  // above it.
  SetStackMatrix(&sm, 0);
  EXPECT_EQ(GetSMReal(sm, 0, 1), 6);
  EXPECT_EQ(GetSMReal(sm, 1, 0), 0) << "outside the view";
  // The write is dropped without an error: the element still prints as 5, not 9. Code that wants
  // to write through a view needs a real or complex matrix, which is what MakeMatrixReal provides
  // for integers.
  SetSMReal(sm, 0, 0, 9);
  EXPECT_EQ(PopDescribed(), "i 1x2: 5 6") << "an integer view is not written";
}

// Row and column vectors mix freely as long as the lengths agree: 1*3 + 2*4 = 11 either way. For
// complex input i times i gives -1, where conjugating one side would give 1, and the result is
// pushed as a real because its imaginary part is 0.
TEST_F(StackMatrices, DotProducts) {
  checkCases({
      {[] { PushIntMatrix(1, 2, {1, 2}); PushIntMatrix(1, 2, {3, 4}); }, DotProdStack, "i 11", "[1, 2] . [3, 4]"},
      {[] { PushIntMatrix(2, 1, {1, 2}); PushIntMatrix(1, 2, {3, 4}); }, DotProdStack, "i 11", "column and row"},
      {[] { PushComplexMatrix(1, 1, {{0, 1}}); PushComplexMatrix(1, 1, {{0, 1}}); }, DotProdStack, "r -1",
       "no conjugation"},
      {[] { PushRealMatrix(1, 3, {0.5, 1, 2}); PushIntMatrix(3, 1, {2, 2, 2}); }, DotProdStack, "r 7", "reals"},
  });
  checkFaults({
      {[] { PushIntMatrix(1, 2, {1, 2}); PushInt(3); }, DotProdStack, kErrDotShape, "scalar operand"},
      {[] { PushIntMatrix(1, 2, {1, 2}); PushIntMatrix(1, 3, {1, 2, 3}); }, DotProdStack, kErrDotShape,
       "lengths differ"},
      {[] { PushIntMatrix(2, 2, {1, 2, 3, 4}); PushIntMatrix(2, 2, {1, 2, 3, 4}); }, DotProdStack, kErrDotShape,
       "not vectors"},
  });
}

// Here the operand pushed first is the left one, unlike in MultStack: (1, 2) then (3, 4) gives 1*4
// - 2*3 = -2. For 3-vectors the top operand decides whether the result is a row or a column, and
// (1, 2, 3) x (4, 5, 6) gives 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
TEST_F(StackMatrices, CrossProducts) {
  checkCases({
      {[] { PushIntMatrix(1, 2, {1, 2}); PushIntMatrix(1, 2, {3, 4}); }, CrossProdStack, "i -2",
       "2-vectors give a scalar"},
      {[] { PushIntMatrix(1, 3, {1, 0, 0}); PushIntMatrix(1, 3, {0, 1, 0}); }, CrossProdStack, "i 1x3: 0 0 1",
       "rows"},
      {[] { PushIntMatrix(1, 3, {1, 0, 0}); PushIntMatrix(3, 1, {0, 1, 0}); }, CrossProdStack, "i 3x1: 0 0 1",
       "a column on the right gives a column"},
      {[] { PushIntMatrix(3, 1, {1, 2, 3}); PushIntMatrix(1, 3, {4, 5, 6}); }, CrossProdStack, "i 1x3: -3 6 -3",
       "a row on the right gives a row"},
      {[] { PushRealMatrix(1, 3, {0.5, 0, 0}); PushIntMatrix(1, 3, {0, 0, 2}); }, CrossProdStack, "r 1x3: 0 -1 0",
       "reals"},
  });
  checkFaults({
      {[] { PushIntMatrix(1, 3, {1, 2, 3}); PushInt(3); }, CrossProdStack, kErrCrossShape, "scalar operand"},
      {[] { PushIntMatrix(1, 4, {1, 2, 3, 4}); PushIntMatrix(1, 4, {1, 2, 3, 4}); }, CrossProdStack,
       kErrCrossShape, "4-vectors"},
      {[] { PushIntMatrix(1, 2, {1, 2}); PushIntMatrix(1, 3, {1, 2, 3}); }, CrossProdStack, kErrCrossShape,
       "lengths differ"},
  });
}

// The second push is the left factor, so the first row computes [[1,2],[3,4]] times the swap,
// which exchanges columns and gives 2 1 4 3; the other order would exchange rows and give 3 4 1 2.
// Integer operands give real results. A complex product stays complex even when it is zero, as in
// i*i + 1*1 = (0, 0), whereas a dot product drops to a real.
TEST_F(StackMatrices, ProductsTakeTheTopAsTheLeftFactor) {
  checkCases({
      {[] { PushIntMatrix(2, 2, {0, 1, 1, 0}); PushIntMatrix(2, 2, {1, 2, 3, 4}); }, MultStack, "r 2x2: 2 1 4 3",
       "[[1,2],[3,4]] times the swap"},
      {[] { PushIntMatrix(2, 1, {3, 4}); PushIntMatrix(1, 2, {1, 2}); }, MultStack, "r 11",
       "a row times a column is a scalar"},
      {[] { PushIntMatrix(1, 2, {3, 4}); PushIntMatrix(2, 1, {1, 2}); }, MultStack, "r 2x2: 3 4 6 8",
       "a column times a row"},
      {[] { PushIntMatrix(1, 2, {1, 2}); PushInt(2); }, MultStack, "r 1x2: 2 4", "2 times an integer matrix"},
      {[] { PushInt(2); PushIntMatrix(1, 2, {1, 2}); }, MultStack, "r 1x2: 2 4", "either side"},
      {[] { PushIntMatrix(1, 1, {3}); PushInt(2); }, MultStack, "r 6", "a 1x1 product is a scalar"},
      {[] { PushComplexMatrix(1, 2, {{1, 1}, {0, 2}}); PushComplex({0, 1}); }, MultStack, "c 1x2: (-1, 1) (-2, 0)",
       "complex scalar"},
      {[] { PushComplexMatrix(2, 1, {{0, 1}, {1, 0}}); PushComplexMatrix(1, 2, {{0, 1}, {1, 0}}); }, MultStack,
       "c (0, 0)", "complex row times column"},
  });
  checkFaults({
      {[] { PushIntMatrix(2, 3, {1, 2, 3, 4, 5, 6}); PushIntMatrix(2, 3, {1, 2, 3, 4, 5, 6}); }, MultStack,
       kErrProductShape, "2x3 times 2x3"},
  });
}

// The result is listed by rows, so it walks down the columns of the source: 1+i and 4+4i come
// first, conjugated. Negating an imaginary part of 0 gives -0, which the printed text keeps, hence
// (2, -0).
TEST_F(StackMatrices, TransposeAndAdjoint) {
  checkCases({
      {[] { PushComplexMatrix(2, 3, {{1, 1}, {2, 0}, {0, 3}, {4, 4}, {5, -5}, {6, 0}}); }, AdjointStack,
       "c 3x2: (1, -1) (4, -4) (2, -0) (5, 5) (0, -3) (6, -0)", "conjugate transpose"},
      {[] { PushComplex({1, 2}); }, AdjointStack, "c (1, -2)", "complex scalar"},
      {[] { PushInt(3); }, AdjointStack, "i 3", "integer scalar"},
      {[] { PushIntMatrix(1, 3, {1, 2, 3}); }, AdjointStack, "i 3x1: 1 2 3", "row to column"},
  });
  PushComplexMatrix(1, 2, {{1, 1}, {2, 2}});
  // With false the elements are moved but not conjugated, so (1, 1) keeps its sign.
  TransposeStack(false);
  EXPECT_EQ(PopDescribed(), "c 2x1: (1, 1) (2, 2)");
}

void pushM() { PushIntMatrix(2, 2, {1, 2, 3, 4}); }
// Leaves a 1x2 integer matrix on the top, the form in which IndexStack and IndexInterp take a row
// and a column together.
void pushPair(int32_t row, int32_t col) {
  PushInt(row);
  PushInt(col);
  ScalarToMatrixStack(1, 2);
}

// The indexed value is pushed first and the index goes on top. A position outside the matrix is
// not an error but a real NaN, while an index that has the wrong shape or is itself NaN raises
// one. A scalar indexed by a pair acts as a multiple of the identity: 5 at (2, 2) is 5 and at (1,
// 2) is 0, though a NaN scalar stays NaN off the diagonal as well.
TEST_F(StackMatrices, IndexingCountsFromOne) {
  checkCases({
      {[] { pushM(); pushPair(2, 1); }, IndexStack, "i 3", "M(2, 1)"},
      {[] { pushM(); PushInt(2); }, IndexStack, "i 1x2: 3 4", "one index selects a row"},
      {[] { pushM(); PushReal(1.6); }, IndexStack, "i 1x2: 3 4", "a real index is rounded"},
      {[] { pushM(); PushInt(3); }, IndexStack, "r nan", "row beyond"},
      {[] { pushM(); pushPair(0, 1); }, IndexStack, "r nan", "row 0"},
      {[] { pushM(); pushPair(1, 3); }, IndexStack, "r nan", "column beyond"},
      {[] { PushIntMatrix(1, 3, {5, 6, 7}); PushInt(3); }, IndexStack, "i 7", "vector"},
      {[] { PushIntMatrix(3, 1, {5, 6, 7}); PushInt(1); }, IndexStack, "i 5", "column vector"},
      {[] { PushIntMatrix(1, 3, {5, 6, 7}); PushInt(4); }, IndexStack, "r nan", "beyond a vector"},
      {[] { PushInt(5); pushPair(2, 2); }, IndexStack, "i 5", "a scalar on its diagonal"},
      {[] { PushInt(5); pushPair(1, 2); }, IndexStack, "i 0", "a scalar off its diagonal"},
      {[] { PushReal(kNaN); pushPair(1, 2); }, IndexStack, "r nan", "NaN off its diagonal"},
      {[] { PushInt(5); PushInt(1); }, IndexStack, "r nan", "one index into a scalar"},
      {[] { pushM(); PushIntMatrix(2, 1, {1, 2}); }, IndexStack, "i 2", "the pair as a column"},
  });
  checkFaults({
      {[] { pushM(); PushIntMatrix(1, 3, {1, 1, 1}); }, IndexStack, kErrIndexShape, "three elements"},
      {[] { pushM(); PushReal(kNaN); }, IndexStack, kErrRealToInt, "a NaN index"},
  });
}

// The index is popped and handed back counting from zero, so (3, 4) becomes 2 and 3. The odd
// starting values make it visible which outputs were written: with one index col keeps its -5, so
// a caller must look at onlyone before using it.
TEST_F(StackMatrices, IndexInterp) {
  int32_t row = -5, col = -5;
  uint8_t onlyone = 9;
  pushPair(3, 4);
  IndexInterp(&row, &col, &onlyone);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 3);
  EXPECT_EQ(onlyone, 0);
  col = -5;
  PushInt(1);
  IndexInterp(&row, &col, &onlyone);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, -5) << "not set for one index";
  EXPECT_EQ(onlyone, 1);
  EXPECT_EQ(cStackLevel, cStackEnd);
}

// Keeps only the real parts, so it suits results known to be real.
std::vector<double> popReals() {
  std::vector<double> values;
  for (const cx& e : PopSnapshot().elements) values.push_back(e.re);
  return values;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance) {
  // Stops this helper before the loop could index past the shorter vector; the calling test itself
  // goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
}

// On a square matrix AbsStack gives the determinant, 1*4 - 2*3 = -2, and RecipStack the inverse:
// for 4 7 2 6 the determinant is 10, so the inverse is 6 -7 -2 4 divided by 10.
TEST_F(StackMatrices, DeterminantsAndInverses) {
  PushIntMatrix(2, 2, {1, 2, 3, 4});
  AbsStack();
  EXPECT_EQ(PopDescribed(), "r -2");

  PushIntMatrix(2, 2, {4, 7, 2, 6});
  RecipStack();
  expectNear(popReals(), {0.6, -0.7, -0.2, 0.4}, 1e-15);

  PushIntMatrix(2, 2, {1, 2, 2, 4});
  AbsStack();
  const double singular = PopReal();
  // Exact arithmetic gives 1*4 - 2*2 = 0, but the result is a nonzero number below 1e-300, so
  // comparing a determinant with 0 does not detect a singular matrix.
  EXPECT_NE(singular, 0) << "a singular matrix gives a tiny determinant, not an error";
  EXPECT_LT(std::fabs(singular), 1e-300);

  PushComplexMatrix(2, 2, {{0, 1}, {0, 0}, {0, 0}, {0, 1}});
  AbsStack();
  EXPECT_EQ(PopDescribed(), "r -1") << "a complex determinant with imaginary part 0 is a real";

  PushComplexMatrix(2, 2, {{0, 1}, {1, 0}, {0, 0}, {2, 0}});
  RecipStack();
  const StackSnapshot inverse = PopSnapshot();
  // For the upper triangular [[i, 1], [0, 2]] the diagonal inverts to -i and 0.5, and the corner
  // is -1/(2i) = 0.5i.
  const cx want[] = {{0, -1}, {0, 0.5}, {0, 0}, {0.5, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(inverse.elements[i].re, want[i].re, 1e-15) << i;
    EXPECT_NEAR(inverse.elements[i].im, want[i].im, 1e-15) << i;
  }
}

TEST_F(StackMatrices, InvertingMoreRowsThanOneBytePivotsHold) {
  // Row numbers up to 299 do not fit in one byte, whose largest value is 255, so pivots stored
  // that narrowly would wrap and spoil the inverse.
  constexpr int32_t n = 300;
  std::vector<double> a(n * n);
  for (int32_t i = 0; i < n; ++i) {
    // A repeating pattern from -5 to 5 with n added on the diagonal: row 0 starts 295, -3. The
    // input is the same on every run.
    for (int32_t j = 0; j < n; ++j) a[i * n + j] = (i == j ? n : 0) + ((i * 7 + j * 13) % 11) - 5;
  }
  for (const double v : a) PushReal(v);
  ScalarToMatrixStack(n, n);
  // RecipStack replaces its operand, so the copy beneath is what the inverse is multiplied with to
  // give the identity.
  DupStack();
  RecipStack();
  MultStack();
  const std::vector<double> product = popReals();
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) ASSERT_NEAR(product[i * n + j], i == j ? 1 : 0, 1e-12) << i << "," << j;
  }
}
}  // namespace
