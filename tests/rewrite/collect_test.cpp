/*
 * Checks how factors common to the terms of a sum or the elements of a matrix are taken out, and
 * how powers, products, quotients and evaluated integrals are regrouped. CommonFactors splits a
 * tree into a product of shared factors and a remainder; Collect rewrites the tree itself and is
 * tested on the same kinds of input. Results are compared as printed trees, and for zero factors
 * also by their value at two points. The tests rely on the names declared by the fixture and on
 * the theory being compiled after each addition.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "base/error.h"
#include "expr/predef.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "rewrite/collect.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"
#include "rewrite/wild.h"
#include "kinds_fixture.h"
#include "support/trees.h"
#include "point_values.h"

namespace {
// The names of the simplifier's fixture, and C a third matrix.
class Collecting : public KindSimplifier {
 protected:
  void SetUp() override {
    KindSimplifier::SetUp();
    declare("C", 3);
    DeclarePredef("ln", kPredefLn, MainTheory);
    // New names count only once the theory is compiled again, and SetTheory then makes it the
    // current one.
    compile();
    SetTheory(MainTheory);
  }
  void TearDown() override {
    // The wildcards go before the base class takes down what they were used with.
    FreeWildcards();
    KindSimplifier::TearDown();
  }

  void given(const std::string& props) {
    AddProps(MainTheory, props);
    compile();
    SetTheory(MainTheory);
  }

  static std::string collected(const std::string& text) { return printed(Collect(Tree(text))); }

  // "common | remainder"
  static std::string common(const std::string& text) {
    Obj** factors = nullptr;
    Obj** remainder = nullptr;
    CommonFactors(Tree(text), &factors, &remainder);
    // Both trees are checked for soundness before printing, since a wrong parent link would not
    // show in the text.
    EXPECT_TRUE(TreeIsSound(factors));
    EXPECT_TRUE(TreeIsSound(remainder));
    return printed(factors) + " | " + printed(remainder);
  }
};

struct Case {
  const char* input;
  const char* result;
  const char* why;
};

// In the first case 6 is 2 * 3 and 9 is 3 squared, so one 3 is common and 2x + 3 remains. In the
// third, a/x + b equals 1/x times (a + bx): the term without the denominator is multiplied by it.
TEST_F(Collecting, CommonFactorsOfSums) {
  const Case cases[] = {
      {"(+ (* 6 x) 9)", "(* 3) | (+ (* 2 $x) 3)", "numbers are split into prime powers"},
      {"(+ (^ x 2) (^ x 3))", "(* (^ $x 2)) | (+ 1 $x)", "the smallest power common to all terms"},
      {"(+ (/ a x) b)", "(* (/ 1 $x)) | (+ $a (* $b $x))", "a denominator of one term is common"},
      {"(+ (* (% x) a) (* (% x) b))", "(*) | (+ (* (% $x) $a) (* (% $x) $b))", "a square root stays"},
      {"(+ 0 (* 6 x) 9)", "(* 3) | (+ 0 (* 2 $x) 3)", "a zero first term counts as absent"},
      {"(- (* 6 x))", "(* 2 3 $x) | (- 1)", "a negation is a sum of one term"},
      {"(m 1 2 (* 2 x) (* 4 y))", "(* 2) | (m 1 2 $x (* 2 $y))", "a matrix's elements are its terms"},
      {"(+ (* (- a) x) (* a y))", "(* $a) | (+ (- $x) $y)", "the sign of a negated term stays in it"},
  };
  for (const Case& c : cases) EXPECT_EQ(common(c.input), c.result) << c.input << ": " << c.why;
}

// 2^31 - 1 squared does not fit: x is left out, not taken out with a
// wrapped exponent.
TEST_F(Collecting, AFactorWhoseExponentOverflowsIsNotCollected) {
  // The exponent would be 2 * 2147483647 = 4294967294, more than 32 signed bits hold. In the
  // second sum one such term is enough to leave x out, although the other term has a plain x
  // cubed.
  EXPECT_EQ(common("(+ (^ (^ x 2147483647) 2) (* y (^ (^ x 2147483647) 2)))"),
            "(*) | (+ (^ (^ x 2147483647) 2) (* $y (^ (^ $x 2147483647) 2)))");
  EXPECT_EQ(common("(+ (^ (^ x 2147483647) 2) (* y (^ x 3)))"), "(*) | (+ (^ (^ x 2147483647) 2) (* $y (^ $x 3)))");
}

TEST_F(Collecting, TheExponentArithmeticIsChecked) {
  afraction out;
  EXPECT_TRUE(afMult(afFraction(2, 3), afFraction(3, 4), &out));
  // 2/3 * 3/4 is 6/12 and comes back in lowest terms.
  EXPECT_EQ(out.rat.num, 1);
  EXPECT_EQ(out.rat.denom, 2);
  EXPECT_FALSE(afMult(afFraction(2, 1), afFraction(2147483647, 1), &out));
  // The negative of the smallest 32-bit number is one more than the largest.
  EXPECT_FALSE(afNegate(afFraction(INT32_MIN, 1), &out));
  EXPECT_TRUE(afLess(afFraction(-1, 2), afFraction(1, 3)));
  EXPECT_TRUE(afEqual(afFraction(2, 4), afFraction(1, 2)));
}

// Here Collect only regroups. Equal bases in a product are not merged, and the closing factor 1 of
// some results is left in place.
TEST_F(Collecting, PowersProductsAndOtherKinds) {
  const Case cases[] = {
      {"(^ x (+ a b))", "(* (^ x a) (^ x b))", "a sum in the exponent"},
      {"(^ x (* a b))", "(^ (^ x a) b)", "a product in the exponent"},
      {"(^ x 3)", "(* x x x)", "a small integer power written out"},
      {"(^ x (- 2))", "(* (^ x (- 1)) (^ x (- 1)))", "a negative one"},
      {"(^ x 0)", "1", "the power 0 is 1"},
      {"(^ x 20)", "(^ x 20)", "too large to write out"},
      {"(^ x (- 20))", "(^ x (- 20))", "too small to write out"},
      {"(* x (^ x 2) y)", "(* $x (^ $x 2) $y 1)", "a product regrouped as powers"},
      {"(/ (* 6 x) y)", "(* 2 3 $x (/ 1 $y) 1)", "a quotient's denominator as a reciprocal"},
      {"(; sin x)", "(; sin x)", "other kinds stay"},
  };
  for (const Case& c : cases) EXPECT_EQ(collected(c.input), c.result) << c.input << ": " << c.why;
}

// The remainder is also put in order: CommonFactors leaves 1 + x for the second sum, Collect gives
// x + 1. Matrices do not commute, so A comes out only where the terms share it at the same end,
// and it stays on that side of the sum.
TEST_F(Collecting, SumsGiveUpTheirCommonFactors) {
  const Case cases[] = {
      {"(+ (* 6 x) 9)", "(* 3 (+ (* 2 $x) 3))", "the common number in front"},
      {"(+ (^ x 2) (^ x 3))", "(* (^ $x 2) (+ $x 1))", "the rest in descending powers"},
      {"(+ (* x y) (* x (^ y 2)) (* x (^ y 3)))", "(* $x $y (+ (^ $y 2) $y 1))", "a polynomial in y"},
      {"(+ (/ a x) b)", "(/ (+ $a (* $b $x)) $x)", "a common denominator"},
      {"(+ 0 (* 6 x) 9)", "(* 3 (+ (* 2 $x) 3))", "a zero term"},
      {"(m 1 2 (* 2 x) (* 4 y))", "(* 2 (m 1 2 $x (* 2 $y)))", "a matrix"},
      {"(+ (* A B) (* A C))", "(* $A (+ $B $C))", "a non-commuting factor shared at the start"},
      {"(+ (* B A) (* C A))", "(* (+ $B $C) $A)", "one shared at the end"},
      {"(+ (* 2 A B) (* 2 A C))", "(* 2 $A (+ $B $C))", "both kinds"},
      {"(+ (* 2 A B) (* 4 A C))", "(* 2 (+ (* $A $B) (* 2 $A $C)))", "a number left in a term hides A"},
  };
  for (const Case& c : cases) EXPECT_EQ(collected(c.input), c.result) << c.input << ": " << c.why;
}

// The integral becomes definite only if the equations give values to its own variable. With x = 1
// and y = 2 nothing changes, and neither does an integral that already has bounds.
TEST_F(Collecting, TheEvaluationOfAnIndefiniteIntegralBecomesADefiniteOne) {
  const Case cases[] = {
      {"() (j (* p d x)) (= x 1) (= x 2))", "(j (* p d x) 1 2)", "both bounds"},
      {"() (j (* p d x)) (= x 1))", "(j (* p d x) 1)", "one point"},
      {"() (j (* p d x)) (= x 1) (= y 2))", "() (j (* p d x)) (= $x 1) (= $y 2))", "other variables"},
      {"() (j (* p d x) 0 1) (= x 1))", "() (j (* p d x) 0 1) (= $x 1))", "already definite"},
      {"() p (= x 1))", "() p (= $x 1))", "no integral"},
  };
  for (const Case& c : cases) EXPECT_EQ(collected(c.input), c.result) << c.input << ": " << c.why;

  Obj** notAnEquation = Tree("() (j (* p d x)) (< x 1))");
  // A bound that is not an equation is an error rather than a case to leave alone.
  EXPECT_EQ(oPROTECT(Collect(notAnEquation)), kErrEvalAtNotEquation);
  oDropError();
  DispObj(notAnEquation);
}

TEST_F(Collecting, AnExpandRuleReadBackwardsComesFirst) {
  // The rule turns a power into a product. Collect matches the product side with p = 4 and gives
  // the power back, keeping the 4 whole instead of splitting it into twos.
  given("(H (^ `p 3) (* `p `p `p) 2)");
  EXPECT_EQ(collected("(* 4 4 4)"), "(^ 4 3)");
}
}  // namespace

namespace {
// The nodes made for the factor lists (the -1 of a negation, the trailing
// non-commuting factors) go with the lists.
TEST_F(Collecting, NothingIsLeftBehind) {
  for (const char* text : {"(+ (* 6 x) (* 9 x A))", "(* (- x) (/ y (* 2 A B)))", "(+ (* A B) (* A C))"}) {
    // The first run is not measured, so that anything set up once and kept does not count as a
    // leak.
    DispObj(Collect(Tree(text)));
    const int32_t before = ObjBlocksInUse();
    DispObj(Collect(Tree(text)));
    EXPECT_EQ(ObjBlocksInUse(), before) << text;
  }
}
}  // namespace
namespace {

// A product with a zero factor is a zero term, whose factors are not
// divided out of it; a power 0 is 1, not an empty product. Each result
// keeps the value of the input.
TEST_F(Collecting, ZeroFactorsAndZeroPowers) {
  // The fifth case checks by hand at (0.7, -1.3): 0 + 1.4 - 3.64 = -2.24, and 2 * 0.7 * (-2.6 + 1)
  // = -2.24.
  const Case cases[] = {
      {"(* 0 y)", "(* 0 $y)", "a zero factor"},
      {"(* y 0)", "(* $y 0)", "a zero factor last"},
      {"(* 0 (^ y 2) x)", "(* 0 (^ $y 2) $x)", "with a power"},
      {"(/ 0 y)", "(/ 0 $y)", "a zero numerator"},
      {"(+ (* 0 y) (* 2 x) (* 4 x y))", "(* 2 $x (+ (* 2 $y) 1))", "a zero term in a sum"},
      {"(^ x 0)", "1", "the power 0"},
      {"(^ (+ x 1) 0)", "1", "of a sum"},
  };
  for (const Case& c : cases) {
    // The tree is built twice, one copy for the value expected and one for Collect to rewrite.
    Obj** input = Simplify(Tree(c.input));
    Obj** result = Collect(Tree(c.input));
    for (const auto& [x, y] : {std::pair{0.7, -1.3}, std::pair{-2.3, 0.45}}) {
      const double expected = RealValueAt(input, x, y);
      // The tolerance is relative to the value, so where the value is 0 the result must be exactly
      // 0.
      EXPECT_NEAR(RealValueAt(result, x, y), expected, 1e-12 * std::fabs(expected)) << c.input << ": " << c.why;
    }
    DispObj(input);
    EXPECT_EQ(printed(result), c.result) << c.input << ": " << c.why;
  }
}
}  // namespace
namespace {
// A factor that is zero without being written 0 makes its term zero too:
// the term is not divided by its own factors into 0/0, and the result
// keeps the value 0.
TEST_F(Collecting, HiddenZeroFactors) {
  // Written out, each of these zeros is x - x or ln 1. In the last case the zero term disappears
  // and 2x remains, worth 1.4 and -4.6 at the two points.
  const struct {
    const char* input;
    const char* result;
    double atFirst, atSecond;  // the values at (x, y) = (0.7, -1.3) and (-2.3, 0.45)
  } cases[] = {
      {"(* y (+ x (- x)))", "(* $y (+ $x (- $x)))", 0, 0},
      {"(* (; ln 1) x)", "(* (; $ln 1) $x)", 0, 0},
      {"(/ (+ x (- x)) y)", "(/ (+ $x (- $x)) $y)", 0, 0},
      {"(* y (^ (+ x (- x)) 2))", "(* $y (^ (+ $x (- $x)) 2))", 0, 0},
      {"(+ (* y (+ x (- x))) (* 2 x))", "(* 2 $x)", 1.4, -4.6},
  };
  for (const auto& c : cases) {
    Obj** result = Collect(Tree(c.input));
    // An absolute tolerance this time, as most of the expected values are 0.
    EXPECT_NEAR(RealValueAt(result, 0.7, -1.3), c.atFirst, 1e-12) << c.input;
    EXPECT_NEAR(RealValueAt(result, -2.3, 0.45), c.atSecond, 1e-12) << c.input;
    EXPECT_EQ(printed(result), c.result) << c.input;
  }
}
}  // namespace
