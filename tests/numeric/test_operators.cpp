/*
 * Evaluates single operators written in the tree notation and compares printed results, whose
 * first letter tells integer, real or complex. Failures are compared by error code together with
 * the subtree the error reports. Some tests give a variable a temporary value first; it outlives
 * the evaluation, so they reset it before disposing of the variable.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "numeric/calc.h"
#include "numeric/operators.h"
#include "platform/events.h"
#include "eval_fixture.h"
#include "support/trees.h"

namespace {
// The value of a tree with x given a value first.
struct CaseAtX {
  double x;
  const char* tree;
  const char* value;
};

class Operators : public EvalTest {
 protected:
  // Each case overwrites the temporary value of the one before, and the last stays set, so the
  // caller must reset it.
  template <size_t N>
  void expectValuesAtX(Obj** x, const CaseAtX (&cases)[N]) {
    for (const auto& c : cases) {
      SetTempValue(x, c.x);
      EXPECT_EQ(evaluated(c.tree), c.value) << c.tree << " at " << c.x;
    }
  }
};

struct Case {
  const char* tree;
  const char* value;
};

// Integers are 32 bits wide and a result that does not fit turns real: 40000·40000 = 1600000000
// fits, while 13! = 6227020800 does not. An inexact quotient turns real too. The bar is the
// absolute value of a number but the determinant of a matrix, here 1·4 − 2·3 = −2. An odd root of
// a negative number stays real, where a square root becomes complex.
TEST_F(Operators, ArithmeticKeepsIntegersWhileTheyFit) {
  const Case cases[] = {
      {"(+ 1 2 3)", "i 6"},
      {"(+)", "i 0"},  // the empty sum
      {"(*)", "i 1"},  // the empty product
      {"(^ 2 10)", "i 1024"},
      {"(^ 2 40)", "r 1099511627776"},
      {"(/ 7 2)", "r 3.5"},
      {"(/ 6 3)", "i 2"},
      {"(/ 0 0)", "r nan"},
      {"(* 40000 40000)", "i 1600000000"},
      {"(+ 2147483647 1)", "r 2147483648"},
      {"(- (- 5))", "i 5"},
      {"(^ (- 8) (/ 1 3))", "r -2"},
      {"($ (- 27) 3)", "r -3"},
      {"(% 16)", "r 4"},
      {"(% (- 9))", "c (0, 3)"},
      {"(| (- 4))", "r 4"},
      {"(! 5)", "i 120"},
      {"(! 13)", "r 6227020800"},
      {"(+ (m 1 2 1 2) (m 1 2 3 4))", "r 1x2: 4 6"},
      {"(| (m 2 2 1 2 3 4))", "r -2"},
      {"(d (m 1 3 1 2 3) (m 1 3 4 5 6))", "i 32"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.tree), c.value) << c.tree;
}

// An ordering against NaN or a complex number has no truth value and gives NaN, not 0. 1 + 1e-16
// rounds to 1 in a double and so equals it, but 1e-300 is still distinct from 0.
TEST_F(Operators, Relations) {
  const Case cases[] = {
      {"(< 2 3)", "i 1"},
      {"(> 2 3)", "i 0"},
      {"([ 3 3)", "i 1"},
      {"(] 2 3)", "i 0"},
      {"(< 2 ?)", "r nan"},
      {"(< (+ 1 i) 2)", "r nan"},
      {"(= 1 (+ 1 1e-16))", "i 1"},
      {"(= 0 1e-300)", "i 0"},
      {"(= (m 1 2 1 2) (m 1 2 (+ 3 (- 2)) (/ 4 2)))", "i 1"},
      {"(= (m 1 2 1 2) (m 1 2 1.0 2.0))", "i 0"},  // an integer matrix is not a real one
      {"(= (m 1 2 1 2) (m 1 3 1 2 3))", "i 0"},
      {"(= (+ 1 i) (+ 1 i))", "i 1"},
      {"(\\ 1 1)", "i 0"},
      {"(\\ 1 2)", "i 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.tree), c.value) << c.tree;
}

// Each row holds a value and its condition. At x = −3 the first condition is false and the second
// is the constant 1, so −x = 3 is taken. Any nonzero number such as 0.5 counts as true, and no
// true row gives NaN. An argument that is not a two-column matrix is an error.
TEST_F(Operators, ConditionalTakesTheFirstTrueRow) {
  given("(V x)");
  Obj** x = var("x");
  const CaseAtX cases[] = {
      {-3, "({ (m 2 2 x (> x 0) (- x) 1))", "i 3"},
      {3, "({ (m 2 2 x (> x 0) (- x) 1))", "i 3"},
      {3, "({ (m 2 2 x ? 5 1))", "r nan"},  // a NaN condition ends it
      {3, "({ (m 2 2 x 0 5 (< x 0)))", "r nan"},
      {3, "({ (m 1 2 x 0.5))", "i 3"},
  };
  expectValuesAtX(x, cases);
  ResetTempValue(x);
  EXPECT_EQ(Printed(failure("({ (m 1 3 1 2 3))")), "13214 ({ (m 1 3 1 2 3))");
  EXPECT_EQ(Printed(failure("({ 5)")), "13214 ({ 5)");
  DispObj(x);
}

// A whole double acts as an integer, but −0.0 stays real, which is why 1/(−x) gives +∞ there.
// 46341 is the smallest integer whose square, 2147488281, exceeds 2147483647, so its square turns
// real, whereas doubling and halving it stays integer.
TEST_F(Operators, AVariablesValueTakesTheKindsOfTheOperators) {
  given("(V x)");
  Obj** x = var("x");
  const CaseAtX cases[] = {
      {0.0, "(- x)", "i 0"},  // an integer, so no negative zero
      {-0.0, "(/ 1 (- x))", "r inf"},
      {0.0, "(* x (- 1.5))", "r -0"},
      {2.5, "(* x x x)", "r 15.625"},
      {2.5, "(^ x (- 1))", "r 0.40000000000000002"},
      {2.5, "(^ x 0)", "i 1"},
      {2.5, "(| (- x))", "r 2.5"},
      {2.5, "(+ x (% 4))", "r 4.5"},
      {2.25, "(% x)", "r 1.5"},
      {-2.25, "(% x)", "c (0, 1.5)"},
      {-2.25, "(% (* x x))", "r 2.25"},
      {2.5, "(+ (^ x 2) (^ x 0.5) (* 2 x))", "r 12.831138830084189"},
      {46341, "(* x x)", "r 2147488281"},
      {46341, "(^ x 2)", "r 2147488281"},
      {46341, "(/ (* x 2) 2)", "i 46341"},
      {46341, "(/ x 2)", "r 23170.5"},
      {46341, "(+ x 2147483647)", "r 2147529988"},
      {-2147483647, "(- (+ x (- 1)))", "r 2147483648"},
      {3, "(^ (- x) 3)", "i -27"},
  };
  expectValuesAtX(x, cases);
  // The imaginary unit squared has no imaginary part left and comes out as a real.
  SetTempValue(x, cx{0, 1});
  EXPECT_EQ(evaluated("(* x x)"), "r -1");
  EXPECT_EQ(evaluated("(+ x 1)"), "c (1, 1)");
  ResetTempValue(x);
  DispObj(x);
}

TEST_F(Operators, AnInterruptedProductIsShown) {
  given("(V x)");
  Obj** x = var("x");
  SetTempValue(x, 1.5);
  oRequestInterruption();
  // The error must carry the product in which the interruption was noticed, not the sum around it.
  EXPECT_EQ(Printed(failure("(+ 1 (* x x))")), "13091 (* $x $x)");
  oClearInterruption();
  ResetTempValue(x);
  DispObj(x);
}

// One equation substitutes a value; two give the difference, the second minus the first, as in 9 −
// 1 = 8. In the nested cases the inner x is 10 and the outer 1, so both orders of the sum give 11.
TEST_F(Operators, EvaluateAtLeavesNoTemporaryValue) {
  given("(V x) (V y)");
  const Case cases[] = {
      {"() (^ x 2) (= x 3))", "i 9"},
      {"() (^ x 2) (= x 1) (= x 3))", "i 8"},
      {"() (+ x () x (= x 10))) (= x 1))", "i 11"},
      {"() (+ () x (= x 10)) x) (= x 1))", "i 11"},  // the outer value is back after the inner
  };
  for (const auto& c : cases) {
    EXPECT_EQ(evaluated(c.tree), c.value) << c.tree;
    EXPECT_FALSE(hasTempValue("x")) << c.tree;
  }
  // The three faults are equations for different variables, a relation other than equality, and a
  // left side that is no variable.
  const Case malformed[] = {
      {"() (^ x 2) (= y 3) (= x 1))", "13215 () (^ x 2) (= $y 3) (= $x 1))"},
      {"() (^ x 2) (< x 3))", "13215 () (^ x 2) (< x 3))"},
      {"() (^ x 2) (= 2 3))", "13215 () (^ x 2) (= 2 3))"},
  };
  for (const auto& c : malformed) EXPECT_EQ(Printed(failure(c.tree)), c.value) << c.tree;
  EXPECT_EQ(Printed(failure("() (+ x y) (= x 3))")), "13248 $y");
  EXPECT_FALSE(hasTempValue("x")) << "cleared when the expression fails";
  Obj** x = var("x");
  Obj** sum = Tree("(+ x y)");
  SetTempValue(x, 2.0);
  // y has no value, so this fails after x was set; the failure clears x, and no reset follows
  // here.
  EXPECT_EQ(oPROTECT(StartCalc(1); CalcAtValue(x, sum)), kErrNoValue);
  oDropError();
  EXPECT_FALSE(hasTempValue("x")) << "the value the caller set is cleared";
  DispObj(sum);
  DispObj(x);
}

// A single index into a 2x2 matrix picks a row, a pair picks an element: (2, 1) of 1 2 / 3 4 is 3.
// For a defined variable the element is picked before evaluation, so q matters just when it is
// asked for.
TEST_F(Operators, IndexingCountsFromOneAndIsNaNOutside) {
  given("(V v) (V q) (V w) (V a) (V b) (A (= v (m 1 3 10 q 30))) (A (= w (m 2 2 1 2 3 4)))"
        " (A (= a b)) (A (= b a))");
  const Case cases[] = {
      {"(_ (m 1 3 10 20 30) 2)", "i 20"},
      {"(_ (m 1 3 10 20 30) 0)", "r nan"},
      {"(_ (m 1 3 10 20 30) 4)", "r nan"},
      {"(_ (m 2 2 1 2 3 4) (m 1 2 2 1))", "i 3"},
      {"(_ (m 2 2 1 2 3 4) (m 1 2 3 1))", "r nan"},
      {"(_ (m 2 2 1 2 3 4) 2)", "i 1x2: 3 4"},
      {"(_ v 1)", "i 10"},  // the undefined second element is not evaluated
      {"(_ v 3)", "i 30"},
      {"(_ v 7)", "r nan"},
      {"(_ w (m 1 2 2 2))", "i 4"},
      {"(_ w 1)", "i 1x2: 1 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.tree), c.value) << c.tree;
  EXPECT_EQ(Printed(failure("(_ v 2)")), "13248 $q");
  EXPECT_EQ(failure("(_ a 1)").code, kErrTooDeep) << "definitions that name each other";
}

// A range or a summation sign means something only inside a larger construct. The error shows that
// node itself, even when a sum encloses it.
TEST_F(Operators, NodesWithoutAValueOfTheirOwn) {
  EXPECT_EQ(Printed(failure("(: 1 5)")), "13245 (: 1 5)");
  EXPECT_EQ(Printed(failure("(+ 2 (s 1))")), "13245 (s 1)");
}
}  // namespace
