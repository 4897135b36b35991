#include <gtest/gtest.h>

#include "kinds_fixture.h"
#include "point_values.h"
#include "rewrite/derivative.h"
#include "rewrite/power.h"

namespace {
using Powers = KindSimplifier;

TEST_F(Powers, SignsSpecialBasesAndExponents) {
  const KindCase cases[] = {
      {"(^ (^ x 2) 3)", "(^ $x 6)"},
      {"(^ (- x) 3)", "(- (^ $x 3))"},
      {"(^ (- x) 2)", "(^ $x 2)"},
      {"(^ (- 1) n)", "(^ (- 1) $n)"},
      {"(^ i (- 1))", "(- $i)"},
      {"(^ i 2)", "(- 1)"},
      {"(^ i 3)", "(- $i)"},
      {"(^ i n)", "(^ $i $n)"},
      {"(^ 1 x)", "1"},
      {"(^ x 1)", "$x"},
      {"(^ x 0)", "1"},
      {"(^ 0 0)", "1"},
      {"(^ 0 2)", "0"},
      {"(^ 0 (- 1))", "$inf"},
      {"(^ 0 x)", "(^ 0 $x)"},
      {"(^ inf 2)", "$inf"},
      {"(^ inf (- 1))", "0"},
      {"(^ x (- 2))", "(/ 1 (^ $x 2))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

TEST_F(Powers, RootsAndRationalExponents) {
  const KindCase cases[] = {
      {"(* 3 (% 12))", "(* 6 (% 3))"},
      {"(^ 2 (- (/ 3 2)))", "(* (/ 1 4) (% 2))"},
      {"(% x)", "(% $x)"},
      {"($ x 2)", "(% $x)"},
      {"(% (^ x (- 4)))", "(/ 1 (^ $x 2))"},
      {"(% (^ x (/ 4 3)))", "($ (^ $x 2) 3)"},
      {"(^ ($ x 3) 2)", "($ (^ $x 2) 3)"},
      {"(^ (% x) 2)", "$x"},
      {"($ x n)", "($ $x $n)"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

// Whole powers are drawn out in front of the root; the next pass of a
// product merges them again into one rational exponent. The square root
// of w^3 is w·√w for a w known non-negative; an odd root for any real x.
TEST_F(Powers, OnePassDrawsWholePowersOutOfRoots) {
  assume("(V w) (A (] w 0))");
  const KindCase cases[] = {
      {"(% (^ w 3))", "(* $w (% $w))"},
      {"(^ ($ x 3) 4)", "(* $x ($ $x 3))"},
      {"($ (^ x 5) 3)", "(* $x ($ (^ $x 2) 3))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(printed(SimpOne(encoded(c.input))), c.result) << c.input;
  EXPECT_EQ(simplifiedEncoded("(% (^ w 3))"), "(^ $w (/ 3 2))");
}

// A radicand whose combined exponent has symbolic parts keeps it when its
// base is known non-negative; of a base of unknown sign the root stays.
TEST_F(Powers, ASymbolicExponentUnderARootIsKept) {
  assume("(V w) (A (] w 0))");
  EXPECT_EQ(simplifiedEncoded("(% (^ w (/ a b)))"), "(^ $w (/ $a (* 2 $b)))");
  EXPECT_EQ(simplifiedEncoded("(% (^ x (/ a b)))"), "(% (^ $x (/ $a $b)))");
}

// (u^a)^b is u^(a·b) only when b is an integer or u is known non-negative
// (or both exponents have odd denominators and u is real); otherwise
// |u|^(a·b) where a has an even numerator, else the nesting stays.
TEST_F(Powers, NestedPowersFlattenOnlyWhereTheValueStays) {
  DeclarePredef("cos", 257, MainTheory);
  assume("(V w) (A (] w 0)) (V p) (A (> p 1))");
  const KindCase cases[] = {
      {"(% (^ (- 3) 2))", "3"},
      {"(% (^ (- (/ 1 3)) (- 2)))", "3"},
      {"(% (^ x 2))", "(| $x)"},
      {"(% (^ x 4))", "(^ $x 2)"},
      {"(^ (^ x 2) (/ 3 2))", "(^ (| $x) 3)"},
      {"(% (^ (; cos (* 15 y)) 2))", "(| (; $cos (* 15 $y)))"},
      {"(% (^ x 3))", "(% (^ $x 3))"},
      {"(^ (^ x (/ 1 2)) 2)", "$x"},
      {"(^ (^ x 3) (/ 1 3))", "$x"},
      {"(^ (^ x (/ 1 6)) 2)", "(^ (^ $x (/ 1 6)) 2)"},
      {"(^ (% x) (/ 1 2))", "(^ (% $x) (/ 1 2))"},
      {"(% (^ w 2))", "$w"},
      {"(^ (^ w 2) (/ 3 2))", "(^ $w 3)"},
      {"(% (^ p 2))", "$p"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplifiedEncoded(c.input), c.result) << c.input;
}

// sqrt(-u) is i·sqrt(u) only for a u known non-negative.
TEST_F(Powers, TheRootOfANegationNeedsANonNegativeOperand) {
  DeclarePredef("cos", 257, MainTheory);
  assume("(V w) (A (] w 0))");
  const KindCase cases[] = {
      {"(% (- y))", "(% (- $y))"},
      {"(% (* (- (; sin x)) (; cos (/ 7 2))))", "(% (- (* (; $cos (/ 7 2)) (; $sin $x))))"},
      {"(% (- w))", "(* $i (% $w))"},
      {"(^ (- y) (/ 1 3))", "(- (^ $y (/ 1 3)))"},
      {"(% (- 4))", "(* 2 $i)"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplifiedEncoded(c.input), c.result) << c.input;
}

// 0^0 is 1 as the evaluator has it and as x^0 is 1, so that a base that
// simplifies to 0 does not make the power undefined.
TEST_F(Powers, ZeroToTheZeroIsOne) {
  const KindCase cases[] = {
      {"(^ (+ x (- x)) 0)", "1"},
      {"(^ 0 (+ 2 (- 2)))", "1"},
      {"(^ inf 0)", "1"},
      {"(^ 0 (* 2 i))", "?"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplifiedEncoded(c.input), c.result) << c.input;
}

// The simplified power has the value of the input at points of both signs.
TEST_F(Powers, SimplifiedPowersKeepTheirValuesAtPointsOfBothSigns) {
  DeclarePredef("cos", 257, MainTheory);
  compile();
  const char* inputs[] = {
      "(% (^ x 2))", "(^ (^ x 2) (/ 3 2))", "(% (^ (; cos (* 15 y)) 2))", "(% (- y))", "(% (^ x 3))",
      "(% (* (- (; sin x)) (; cos (/ 7 2))))", "(^ (^ x 3) (/ 1 3))", "(% (^ x (- 4)))", "(^ (% x) 3)",
      "(% (^ x (/ 4 3)))", "($ (^ x 5) 3)", "(^ ($ x 3) 4)", "(^ (- x) (/ 1 2))", "(^ (^ x (/ 1 6)) 2)",
  };
  const double coordinates[] = {-0.75, 0.75, -2.355, 2.355};
  for (const char* input : inputs) {
    Obj** tree = encoded(input);
    Obj** result = DoAutoSimplify(DupObj(tree));
    for (const double xv : coordinates) {
      for (const double yv : coordinates) {
        cx before{}, after{};
        if (!ValueAt(tree, {{"x", xv}, {"y", yv}}, &before)) continue;
        ASSERT_TRUE(ValueAt(result, {{"x", xv}, {"y", yv}}, &after)) << input;
        EXPECT_TRUE(SameValue(before, after)) << input << " at x = " << xv << ", y = " << yv << ": " << before.re
                                              << " + " << before.im << " i against " << after.re << " + " << after.im
                                              << " i for " << PrintTree(result);
      }
    }
    DispObj(tree);
    DispObj(result);
  }
}

TEST_F(Powers, ConstantPowersAreComputed) {
  const KindCase cases[] = {
      {"(^ 2 10)", "1024"},
      {"(% 4)", "2"},
      {"(^ 2.5 2)", "6.25"},
      {"(^ (/ 5 6) (- 1))", "(/ 6 5)"},
      {"(^ pi 2)", "(^ $pi 2)"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

TEST_F(Powers, PowersOfANilpotentVariableVanish) {
  AddProps(document->theory, "(V z) (A (= (^ z 3) 0))");
  compile();
  EXPECT_EQ(simplified("(^ z 3)"), "0");
  EXPECT_EQ(simplified("(^ z 5)"), "0");
  EXPECT_EQ(simplified("(^ z 2)"), "(^ $z 2)");
}

TEST_F(Powers, RationalizingADenominator) {
  const KindCase cases[] = {
      {"(/ 1 (+ 1 (% 2)))", "(/ (* 1 (+ 1 (- (% 2)))) (* (+ 1 (% 2)) (+ 1 (- (% 2)))))"},
      {"(/ x (% 3))", "(/ (* x (% 3)) (* (% 3) (% 3)))"},
      {"(/ x i)", "(/ x i)"},
      {"(/ 1 (* 2 (% 3)))", "(/ 1 (* 2 (% 3)))"},
      {"(/ 1 (- x))", "(/ 1 (- $x))"},
      {"(+ x 1)", "(+ x 1)"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(printed(MultiplyByOne(Tree(c.input))), c.result) << c.input;
}
}  // namespace

namespace {
// The derivative of sin(sin(sqrt(-x))) keeps sqrt(-x) real for a negative
// x: -cos(sin(s))·cos(s)/(2s) with s = sqrt(-x), worked by hand.
TEST_F(Powers, TheDerivativeOfTheRootOfANegationKeepsItsValue) {
  const struct {
    double x;
    double derivative;
  } cases[] = {{-0.75, -0.270665001177804}, {-2.355, -0.006376944371671446}};
  DeclarePredef("cos", 257, MainTheory);
  compile();
  Obj** derivative = DoAutoSimplify(sDerivative(encoded("(* (p x) (; sin (; sin (% (- x)))))")));
  for (const auto& c : cases) {
    cx value{};
    ASSERT_TRUE(ValueAt(derivative, {{"x", c.x}}, &value)) << PrintTree(derivative);
    EXPECT_TRUE(SameValue(value, {c.derivative, 0})) << c.x << ": " << value.re << " + " << value.im << " i for "
                                                      << PrintTree(derivative);
  }
  DispObj(derivative);
}
}  // namespace
