/*
 * Evaluates calls in the tree notation whose argument is a whole matrix, and compares the printed
 * result, in which a leading i, r or c tells integer, real or complex. Each test first states its
 * declarations and definitions through given, since the calls read them. Shape prediction goes
 * another way: dims and two of the tests encode a tree and hand it to GetMatDims, which reports
 * rows and columns without the expression being evaluated for its result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/compile.h"
#include "function_fixture.h"
#include "numeric/calc.h"
#include "numeric/nonscalar.h"
#include "numeric/scalarfunc.h"
#include "numeric/stack.h"
#include "support/trees.h"

namespace {
class NonScalar : public FunctionTest {
 protected:
  // The predicted rows and columns of the expression, names bound and
  // variables followed, as "rows x columns".
  std::string dims(const std::string& text) {
    Obj** tree = Tree(text);
    EncodeObj(tree);
    StartCalc(1);
    int rows = 0, cols = 0;
    GetMatDims(tree, &rows, &cols);
    DispObj(tree);
    return std::to_string(rows) + "x" + std::to_string(cols);
  }

  // The first element of a real result.
  double real(const std::string& text) { return std::stod(value(text).substr(2)); }
};

// The result is a − b·floor(a/b), so −7 mod 3 is −7 + 9 = 2 and 7 mod −3 is 7 − 9 = −2. Two
// integers give an integer, and a zero divisor gives NaN instead of an error.
TEST_F(NonScalar, ModuloTakesTheSignOfTheDivisor) {
  given("");
  const struct {
    const char* pair;
    const char* want;
  } cases[] = {
      {"7 3", "i 1"},      {"(- 7) 3", "i 2"},     {"7 (- 3)", "i -2"},  {"(- 7) (- 3)", "i -1"},
      {"6 (- 3)", "i 0"},  {"7 0", "r nan"},       {"7.5 2", "r 1.5"},   {"(- 7.5) 2", "r 0.5"},
      {"7 (- 1)", "i 0"},  {"i 2", "r nan"},       {"7.5 0", "r nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value(std::string("(; mod (m 1 2 ") + c.pair + "))"), c.want) << c.pair;
  }
  // Arguments of the wrong shape, a lone scalar or three elements, do raise an error.
  EXPECT_EQ(failure("(; mod 7)").code, kErrBadFunctionCode);
  EXPECT_EQ(failure("(; mod (m 1 3 7 3 1))").code, kErrBadFunctionCode);
}

TEST_F(NonScalar, BetaAndRandomPairs) {
  given("");
  EXPECT_EQ(value("(; beta (m 1 2 2 3))"), "r 0.083333333333333329") << "1! 2! / 4!";
  // Reference: the C++ standard library's std::beta.
  EXPECT_NEAR(real("(; beta (m 1 2 2.5 1.5))"), std::beta(2.5, 1.5), 1e-10);
  // The draw varies, so the range is checked: the lower bound may occur, the upper may not. Equal
  // bounds, as in the next cases, leave a single possible value.
  const double r = real("(; random (m 1 2 2 5))");
  EXPECT_TRUE(r >= 2 && r < 5) << r;
  EXPECT_EQ(value("(; random (m 1 2 3 3))"), "r 3") << "integers give a real";
  EXPECT_EQ(value("(; random (m 1 2 i i))"), "c (0, 1)");
}

TEST_F(NonScalar, Coordinates) {
  given("");
  // The cosine of the double nearest to π/2 is about 6.1e-17, not 0, hence the tiny first
  // coordinate after multiplying by the radius 2.
  EXPECT_EQ(value("(; cart (m 1 2 2 (/ pi 2)))"), "r 1x2: 1.2246467991473532e-16 2");
  EXPECT_EQ(value("(; polar (m 1 2 3 4))"), "r 1x2: 5 0.92729521800161219");
  EXPECT_EQ(value("(; rectsph (m 1 3 0 0 1))"), "r 1x3: 1 0 0");
  EXPECT_EQ(value("(; sphrect (m 1 3 2 0 0))"), "r 1x3: 0 0 2");
  EXPECT_EQ(failure("(; cart (m 1 3 1 2 3))").code, kErrNot2Vector);
  EXPECT_EQ(failure("(; sphrect (m 1 2 1 2))").code, kErrNot3Vector);
}

TEST_F(NonScalar, SizesOfMatrices) {
  given("(V M 3) (V U 3) (A (= M (m 2 3 1 2 3 4 5 6)))");
  const struct {
    const char* call;
    const char* want;
  } cases[] = {
      {"(; rows (m 2 3 1 2 3 4 5 6))", "i 2"}, {"(; cols (m 2 3 1 2 3 4 5 6))", "i 3"},
      {"(; elements (m 2 3 1 2 3 4 5 6))", "i 6"}, {"(; elements M)", "i 6"},
      {"(; rows U)", "r nan"},                 {"(; elements 5)", "i 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.call), c.want) << c.call;
}

// Integer elements come back as a real, nested matrices are searched too, and a NaN element is
// passed over. Two infinities give the finite 1.79769e308, and an undefined variable gives NaN.
TEST_F(NonScalar, MinimumAndMaximum) {
  given("(V M 3) (V U 3) (A (= M (m 2 2 4 2 8 6)))");
  const struct {
    const char* call;
    const char* want;
  } cases[] = {
      {"(; min (m 1 3 3 1 2))", "r 1"},
      {"(; max (m 1 3 3 1 2))", "r 3"},
      {"(; min M)", "r 2"},
      {"(; max M)", "r 8"},
      {"(; min 5)", "r 5"},
      {"(; min (- 5))", "r -5"},
      {"(; max (+ 2 3))", "r 5"},
      {"(; min (m 1 2 (m 1 2 4 0) 3))", "r 0"},
      {"(; min (m 1 2 inf inf))", "r 1.7976900000000001e+308"},
      {"(; max (m 1 2 ? 4))", "r 4"},
      {"(; min U)", "r nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.call), c.want) << c.call;
}

TEST_F(NonScalar, MinimumOfAParameterSearchesItsArgument) {
  given("(V f 5) (A (= (; f `x) (; min `x)))");
  EXPECT_EQ(value("(; f (m 1 3 3 1 2))"), "r 1");
}

// A 2x3 matrix times a 3x4 one is 2x4, a scalar operand keeps the matrix's shape, and -1x-1 stands
// for a shape that cannot be known, as with an undefined C.
TEST_F(NonScalar, PredictedDimensions) {
  given(
      "(V A 3) (V B 3) (V C 3) (V f 5) (V u 5) (A (= A (m 2 3 1 2 3 4 5 6)))"
      " (A (= B (m 3 4 1 2 3 4 5 6 7 8 9 10 11 12))) (A (= (; f `x) (m 1 2 `x `x)))");
  const struct {
    const char* expr;
    const char* want;
  } cases[] = {
      {"(* A B)", "2x4"},
      {"(+ (m 2 2 1 2 3 4) 5)", "2x2"},
      {"C", "-1x-1"},
      {"(a A)", "3x2"},
      {"(* 2 A)", "2x3"},
      {"(= A 1)", "1x1"},
      {"(; f 3)", "1x2"},
      {"(/ (; u 1) 2)", "-1x-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(dims(c.expr), c.want) << c.expr;
}

TEST_F(NonScalar, PredictionLeavesNoTrace) {
  given("(V C 3) (V u 5)");
  StartCalc(1);
  // This marker lies on the stack during both predictions; anything they left behind would be
  // popped in its place below.
  PushInt(7);
  for (const char* text : {"(/ C 2)", "(/ (; u 1) 2)"}) {
    Obj** tree = Tree(text);
    EncodeObj(tree);
    int rows = 0, cols = 0;
    GetMatDims(tree, &rows, &cols);
    DispObj(tree);
    EXPECT_EQ(CalcHack, 0);
  }
  EXPECT_EQ(PopDescribed(), "i 7");
  EndCalc();
  EXPECT_EQ(failure("(/ C 2)").code, kErrNoValue) << "an undefined variable has no value again";
}

TEST_F(NonScalar, IndependentVariable) {
  given("(V x) (V y) (A (= y 2))");
  Obj** tree = Tree("(+ x y)");
  EncodeObj(tree);
  // y has a definition, so x is the one left free. The caller owns the returned object and
  // disposes of it apart from the tree.
  Obj** found = GetIndepVariable(tree);
  EXPECT_EQ(PrintTree(found), "$x");
  DispObj(found);
  DispObj(tree);
  Obj** defined = Tree("(+ 2 1)");
  EncodeObj(defined);
  EXPECT_EQ(GetIndepVariable(defined), nullptr);
  DispObj(defined);
}

// The matrix holds the function, the start value and the number of steps. From 1 the steps for x^2
// − 2 go 1.5, 1.41667, 1.4142157 and reach √2 to double precision by the fifth. inSolveNewton has
// to be back at 0 after the error as well as after a result.
TEST_F(NonScalar, NewtonsMethod) {
  given("(V x)");
  EXPECT_EQ(value("(; newton (m 1 3 (+ (^ x 2) (- 2)) 1 0))"), "r 1") << "no steps: the start value";
  EXPECT_EQ(inSolveNewton, 0);
  EXPECT_EQ(value("(; newton (m 1 3 5 1 3))"), "error 13223") << "no variable in the function";
  EXPECT_EQ(inSolveNewton, 0);
  EXPECT_EQ(value("(; newton (m 1 3 (+ (^ x 2) (- 2)) 1 5))"), "r 1.4142135623730951");
  EXPECT_EQ(value("(+ 1 (; newton (m 1 3 (+ (^ x 2) (- 2)) 1 5)))"), "r 2.4142135623730949");
  EXPECT_EQ(inSolveNewton, 0);
}
}  // namespace
