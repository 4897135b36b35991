#include <gtest/gtest.h>

#include "kinds_fixture.h"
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
      {"(^ 0 0)", "?"},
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
// product merges them again into one rational exponent.
TEST_F(Powers, OnePassDrawsWholePowersOutOfRoots) {
  const KindCase cases[] = {
      {"(% (^ x 3))", "(* $x (% $x))"},
      {"(^ ($ x 3) 4)", "(* $x ($ $x 3))"},
      {"($ (^ x 5) 3)", "(* $x ($ (^ $x 2) 3))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(onePass(c.input), c.result) << c.input;
  EXPECT_EQ(simplified("(% (^ x 3))"), "(^ $x (/ 3 2))");
}

// A radicand whose combined exponent has symbolic parts keeps it.
TEST_F(Powers, ASymbolicExponentUnderARootIsKept) {
  EXPECT_EQ(simplified("(% (^ x (/ a b)))"), "(^ $x (/ $a (* 2 $b)))");
}

TEST_F(Powers, ConstantPowersAreComputed) {
  const KindCase cases[] = {
      {"(^ 2 10)", "1024"},
      {"(% 4)", "2"},
      {"(^ 2.5 2)", "6.25"},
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
