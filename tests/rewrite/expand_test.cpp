/*
 * Checks the expand rewrite on trees written in prefix notation, comparing the printed result and,
 * for some quotients and fractional powers, the numeric value too. Text becomes a tree, its names
 * are usually bound to their variables, Expand rewrites it and the result is printed; a bound name
 * prints with a $ in front. The fixtures declare names and compile before a test expands anything.
 * Tests then steer the work through globals: AutoSimplifyMode selects raw or simplified output,
 * ExpandBigThings holds the remembered answer about large powers, and ExpandRecursive must be 1
 * again after a one-level expand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "base/breath.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "rewrite/confirm.h"
#include "rewrite/expand.h"
#include "rewrite/expandprod.h"
#include "rewrite/simplify.h"
#include "expand_fixture.h"
#include "support/document_fixture.h"
#include "support/trees.h"
#include "point_values.h"

namespace {
// The predefined function exp: 256 + its base 35.
constexpr int32_t kPredefExp = 291;

// x, y, z, a, b, c, d, n and m are scalar variables, A and B matrices, u an
// undeclared name. Auto-simplify is on unless a test turns it off.
class Expanding : public ExpandModel {
 protected:
  // The declarations come before startModel, which compiles them. Here i is an ordinary scalar, so
  // it can serve as the index of sums and products. The ASSERT inside startModel only leaves that
  // helper, so the wrapper is what stops the set-up when compiling fails.
  void SetUp() override {
    ExpandModel::SetUp();
    declareNames({"x", "y", "z", "a", "b", "c", "d", "n", "m", "i"}, {"A", "B"});
    DeclarePredef("d", kPredefD, MainTheory);
    DeclarePredef("exp", kPredefExp, MainTheory);
    ASSERT_NO_FATAL_FAILURE(startModel(false));
  }

  static std::string expanded(const std::string& text) { return printed(Expand(encoded(text))); }


  // The expansion of the text, checked against the text's own value at
  // points of both signs.
  static std::string expandedWithItsValue(const std::string& text) {
    // Expand gets a duplicate because the input is still needed afterwards, to compute the
    // expected value at each point.
    Obj** input = encoded(text);
    Obj** result = Expand(DupObj(input));
    for (const auto& [x, y] : {std::pair{0.7, -1.3}, std::pair{-2.3, 0.45}, std::pair{1.9, 3.1}}) {
      const double expected = RealValueAt(input, x, y);
      // The tolerance is relative to the expected value, so an expected value of exactly 0 would
      // demand an exact match.
      EXPECT_NEAR(RealValueAt(result, x, y), expected, 1e-9 * std::fabs(expected)) << text << " at " << x << ", " << y;
    }
    DispObj(input);
    return printed(result);
  }

};

// The result is compared as exact text, so the order of terms and the $ of bound names are part of
// what is expected.
struct Case {
  const char* input;
  const char* result;
};

// Since u is undeclared, only the x ahead of it leaves the power in (x u y)^n, while u y stays
// together. Terms of a product of sums run through the first factor for each term of the second,
// the last one first: a d, b d, a c, b c.
TEST_F(Expanding, MultipliesOutAndSimplifies) {
  const Case cases[] = {
      {"(* (+ a b) (+ c d))", "(+ (* $a $d) (* $b $d) (* $a $c) (* $b $c))"},
      {"(^ (+ x 1) 2)", "(+ (^ $x 2) (* 2 $x) 1)"},
      {"(^ (* x y) n)", "(* (^ $x $n) (^ $y $n))"},
      {"(^ (* (- x) y) 3)", "(- (* (^ $x 3) (^ $y 3)))"},
      {"(^ (* x u y) n)", "(* (^ $x $n) (^ (* u $y) $n))"},
      {"(^ (/ a b) 2)", "(/ (^ $a 2) (^ $b 2))"},
      {"(/ (+ a b) c)", "(+ (/ $a $c) (/ $b $c))"},
      {"(/ a (+ b c))", "(/ $a (+ $b $c))"},
      {"(| (* x y))", "(* (| $x) (| $y))"},
      {"(* d (+ (^ x 2) x))", "(+ (* $d $x) (* 2 $x $d $x))"},  // the differential carried out
      {"(^ (+ x 1) 200)", "(^ (+ $x 1) 200)"},
      {"(^ (m 2 2 a b c d) 0)", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(expanded(c.input), c.result) << c.input;
}

// A and B do not commute, so (A B)^2 is written as A B A B, and an inverse reverses the factors:
// (A B)^-2 is B^-1 A^-1 taken twice.
TEST_F(Expanding, PowersOfNonCommutingProducts) {
  const Case cases[] = {
      {"(^ (* A B) 2)", "(* $A $B $A $B)"},
      {"(^ (* A B) (- 1))", "(* (^ $B (- 1)) (^ $A (- 1)))"},
      {"(^ (* A B) (- 2))", "(* (^ $B (- 1)) (^ $A (- 1)) (^ $B (- 1)) (^ $A (- 1)))"},
      // A negated matrix keeps its sign under a negative power.
      {"(^ (- A) (- 3))", "(- (^ $A (- 3)))"},
      {"(^ (- A) (- 2))", "(^ $A (- 2))"},
      {"(^ (- (* A B)) (- 1))", "(- (* (^ $B (- 1)) (^ $A (- 1))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(expanded(c.input), c.result) << c.input;
}

// With auto-simplify off the direct output of each rule shows. A constant body summed from 1 to n
// becomes 3 times the number of terms, n - 1 + 1, while a body holding i stays because n has no
// number. A scalar added to a square matrix goes to the diagonal, the other entries getting + 0;
// the 1 by 3 matrix is left alone.
TEST_F(Expanding, BeforeSimplification) {
  AutoSimplifyMode = 0;
  const Case cases[] = {
      {"(^ (- (+ a b)) 2)", "(* (^ (- 1) 2) (^ (+ $a $b) 2))"},
      {"($ (* x y) 3)", "(* ($ $x 3) ($ $y 3))"},
      {"(% (* 4 (* x y)))", "(* (% 4) (% (* $x $y)))"},
      {"(* (s i 1 n) 3)", "(* (* 3) (+ $n (- 1) 1))"},
      {"(* (s i 1 n) i)", "(* (s $i 1 $n) $i)"},
      {"(x 3 i 1 n)", "(^ 3 (+ $n (- 1) 1))"},
      {"(+ (m 2 2 1 2 3 4) 5)", "(m 2 2 (+ 1 5) (+ 2 0) (+ 3 0) (+ 4 5))"},
      {"(+ 5 (m 1 3 1 2 3))", "(+ 5 (m 1 3 1 2 3))"},
      {"(d (m 1 3 a b c) (m 3 1 x y z))", "(+ (* $a $x) (* $b $y) (* $c $z))"},
      {"(c (m 1 2 a b) (m 1 2 x y))", "(+ (* $a $y) (- (* $b $x)))"},
      {"(a (m 1 2 x y))", "(m 2 1 (a $x) (a $y))"},
      {"(j (m 1 2 x y) (* d x))", "(m 1 2 (j $x (* $d $x)) (j $y (* $d $x)))"},
  };
  for (const Case& c : cases) EXPECT_EQ(expanded(c.input), c.result) << c.input;
}

// A row and a column may be mixed; the result takes the row shape of the first operand.
TEST_F(Expanding, CrossProductOfThreeVectors) {
  AutoSimplifyMode = 0;
  EXPECT_EQ(expanded("(c (m 1 3 a b c) (m 3 1 x y z))"),
            "(m 1 3 (+ (* $b $z) (- (* $c $y))) (+ (* $c $x) (- (* $a $z))) (+ (* $a $y) (- (* $b $x))))");
}

// Exponent 3 gives three factors and 0 drops the factor, which leaves a product of one child since
// no simplify pass follows. Exponent 50 and negative exponents stay as powers. The names print
// without $ because these trees are never bound.
TEST_F(Expanding, PowersInAProductAreWrittenOutBelowFifty) {
  const Case cases[] = {
      {"(* (^ x 3) y)", "(* x x x y)"},
      {"(* (^ x 0) y)", "(* y)"},
      {"(* (^ x 50) y)", "(* (^ x 50) y)"},
      {"(* (^ x (- 2)) y)", "(* (^ x (- 2)) y)"},
  };
  for (const Case& c : cases) {
    Obj** product = Tree(c.input);
    exppows(product);
    EXPECT_EQ(printed(product), c.result) << c.input;
  }
}

// From 1 to 4 the squares give 1 + 4 + 9 + 16 = 30. A range whose lower bound exceeds the upper is
// empty: its sum is 0 and its product 1. A lone value is simply put in for i, so 3 gives 9. In a
// list the first entry is the index and the rest its values: 1 + 9 + 49 = 59.
TEST_F(Expanding, SumsAndProductsOverRanges) {
  const Case cases[] = {
      {"(* (s i 1 4) (^ i 2))", "30"},
      {"(* (s i 5 2) (^ i 2))", "0"},
      {"(x i i 1 4)", "24"},
      {"(x (^ i 2) i 5 2)", "1"},
      {"(* (s i 3) (^ i 2))", "9"},
      {"(* (s (= i (: 1 3))) i)", "6"},
      {"(* (s (m 1 4 i 1 3 7)) (^ i 2))", "59"},  // over a list of values
      {"(x i (m 1 3 i (/ 1 2) 4))", "2"},
  };
  for (const Case& c : cases) EXPECT_EQ(expanded(c.input), c.result) << c.input;
}

// The dot product refuses vectors of different lengths and square matrices, the cross product
// unequal lengths and length 4, and the bars a matrix that is not square.
TEST_F(Expanding, VectorsOfTheWrongShapeRaise) {
  const struct {
    const char* input;
    int16_t code;
  } cases[] = {
      {"(d (m 1 2 a b) (m 1 3 x y z))", kErrDotProduct},
      {"(d (m 2 2 a b c d) (m 2 2 x y z n))", kErrDotProduct},
      {"(c (m 1 2 a b) (m 1 3 x y z))", kErrCrossProduct},
      {"(c (m 1 4 a b c d) (m 1 4 x y z n))", kErrCrossProduct},
      {"(| (m 2 3 a b c d x y))", kErrMatrixAbs},
  };
  for (const auto& c : cases) {
    Obj** tree = Tree(c.input);
    EXPECT_EQ(oPROTECT(DispObj(Expand(tree))), c.code) << c.input;
    oDropError();
  }
}

// Several inputs hold a dot product of lengths 2 and 3 inside a product, power, quotient or
// negation, so the error is raised while the nodes around it are partly worked on.
TEST_F(Expanding, NothingIsLeftBehind) {
  const char* inputs[] = {
      "(* (+ a b) (+ c d) (^ x 3))", "(^ (- (* A B)) (- 2))", "(* (s i 1 4) (^ i 2))", "(* (s i 1 n) 3)",
      "(c (m 1 3 a b c) (m 1 3 x y z))", "(+ (m 2 2 1 2 3 4) 5)", "(| (* x u y))", "(% (* 4 (* x y)))",
      "(d (m 1 2 a b) (m 1 3 x y z))", "(| (m 2 3 a b c d x y))", "(* (+ a b) (d (m 1 2 a b) (m 1 3 x y z)) c)",
      "(^ (* x (d (m 1 2 a b) (m 1 3 x y z))) n)", "(/ (+ x (d (m 1 2 a b) (m 1 3 x y z))) x)",
      "(^ (/ (d (m 1 2 a b) (m 1 3 x y z)) x) 2)", "(^ (- (* x (d (m 1 2 a b) (m 1 3 x y z)))) n)",
  };
  // One expansion runs before the first count, so that anything a first run sets up and keeps is
  // not charged to the first input.
  DispObj(Expand(encoded("(* (+ a b) (+ c d))")));
  for (const char* input : inputs) {
    const int32_t before = ObjBlocksInUse();
    Obj** tree = encoded(input);
    // When Expand raises, DispObj is never reached, so the count only returns to its start if the
    // input and the half-built nodes were released on the way out.
    if (oPROTECT(DispObj(Expand(tree)))) oDropError();
    EXPECT_EQ(ObjBlocksInUse(), before) << input;
  }
}

// A sum at the top has nothing of its own to multiply out, so the products below it stay; a
// product at the top is multiplied out.
TEST_F(Expanding, OneLevelLeavesTheChildren) {
  AutoSimplifyMode = 0;
  const char* sum = "(+ (* (+ a b) (+ c d)) (* x (+ y z)))";
  EXPECT_EQ(printed(ExpandShallow(encoded(sum))), "(+ (* (+ $a $b) (+ $c $d)) (* $x (+ $y $z)))");
  EXPECT_EQ(printed(ExpandShallow(encoded("(* (+ a b) (+ c d))"))), "(+ (* $a $d) (* $b $d) (* $a $c) (* $b $c))");
  EXPECT_EQ(ExpandRecursive, 1);
}

TEST_F(Expanding, AnInterruptedOneLevelExpandRestoresTheFlag) {
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(1);
  Obj** tree = Tree("(* (+ a b) (+ c d))");
  EXPECT_EQ(oPROTECT(DispObj(ExpandShallow(tree))), kErrInterrupted);
  oDropError();
  oClearInterruption();
  EXPECT_EQ(ExpandRecursive, 1);
  // This needs both levels: (a + b) c is multiplied out inside the sum, then x goes over it. With
  // the flag left off, the inner product would remain.
  EXPECT_EQ(expanded("(* x (+ (* (+ a b) c) y))"), "(+ (* $a $c $x) (* $b $c $x) (* $x $y))");
}

// The rule for the one-child negation is ignored, while the one for c with two children turns it
// into d. Auto-simplify is off, so the rewriting cannot come from a simplify pass.
TEST_F(Expanding, RulesApplyOnlyToNodesOfSeveralChildren) {
  AddProps(theory(), "(H (- `x) `x 2) (H (c `x `y) (d `x `y) 2)");
  ASSERT_EQ(compile(), 0);
  SetTheory(theory());
  AutoSimplifyMode = 0;
  EXPECT_EQ(expanded("(- x)"), "(- $x)");
  EXPECT_EQ(expanded("(c x y)"), "(d $x $y)");
}

// The question asked before a large power is written out: dialog 820, its
// third choice disabled, with the answer remembered when the box is ticked.
class LargePowers : public Expanding {
 protected:
  // The lambda copies remember because it runs when the dialog is shown, after this call has
  // returned.
  void answer(int item, bool remember) {
    dialogs.script({820, [remember](oDialogItems& items) { items.value[kBigResultDontAskItem] = remember; }, item});
  }
};

TEST_F(LargePowers, SmallPowersAreNotAsked) {
  EXPECT_EQ(expanded("(^ (+ x 1) 2)"), "(+ (^ $x 2) (* 2 $x) 1)");
  EXPECT_TRUE(dialogs.shown.empty());
}

// The expansion would have C(11, 2) = 55 terms. With the box unticked, declining leaves
// ExpandBigThings at 0, so nothing is remembered.
TEST_F(LargePowers, DecliningKeepsThePower) {
  answer(kBigResultStopItem, false);
  EXPECT_EQ(expanded("(^ (+ a b c) 9)"), "(^ (+ $a $b $c) 9)");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(dialogs.shown[0].second.disabled[kBigResultThirdItem]);
  EXPECT_EQ(ExpandBigThings, 0);
}

TEST_F(LargePowers, TheRememberedAnswerIsGivenWithoutAsking) {
  answer(kBigResultGoOnItem, true);
  Obj** first = Expand(Tree("(^ (+ a b c) 9)"));
  EXPECT_EQ((*first)->type, '+');
  EXPECT_EQ((*first)->count, 55);
  DispObj(first);
  EXPECT_EQ(ExpandBigThings, 1);
  // No second answer is scripted: ExpandBigThings is now 1, so the power is written out and the
  // number of dialogs stays at one.
  Obj** second = Expand(Tree("(^ (+ a b c) 9)"));
  EXPECT_EQ((*second)->count, 55);
  DispObj(second);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}
// The last argument offers the third choice. Offered, picking it returns 2; not offered, the same
// pick returns 0 even with the box ticked. A remembered 2 is returned without showing a dialog.
TEST_F(LargePowers, TheThirdChoiceIsOfferedOnlyWhenAsked) {
  uint8_t remembered = 0;
  answer(kBigResultThirdItem, false);
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 1), 2);
  answer(kBigResultThirdItem, true);
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 0), 0);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_FALSE(dialogs.shown[0].second.disabled[kBigResultThirdItem]);
  EXPECT_TRUE(dialogs.shown[1].second.disabled[kBigResultThirdItem]);
  remembered = 2;
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 1), 2);
  EXPECT_EQ(dialogs.shown.size(), 2u);
}
}  // namespace
namespace {
// Quotients of polynomials in one variable: partial fractions over a
// factored denominator, long division when the numerator's degree is not
// below the denominator's.
TEST_F(Expanding, QuotientsOfPolynomials) {
  // The first splits because x + 1 and x - 1 differ; the second divides without remainder, as x^2
  // + 3x + 2 = (x + 1)(x + 2); the third is already a single partial fraction.
  const Case cases[] = {
      {"(/ 1 (* (+ x 1) (+ x (- 1))))", "(+ (- (/ 1 (* 2 (+ $x 1)))) (/ 1 (* 2 (+ $x (- 1)))))"},
      {"(/ (+ (^ x 2) (* 3 x) 2) (+ x 1))", "(+ $x 2)"},
      {"(/ 1 (^ (+ x 1) 2))", "(/ 1 (^ (+ $x 1) 2))"},
  };
  for (const Case& c : cases) EXPECT_EQ(expanded(c.input), c.result) << c.input;
}
}  // namespace
namespace {
// A factor that repeats in a denominator is one factor to the sum of its
// exponents; factors with a common divisor leave the quotient unsplit.
TEST_F(Expanding, RepeatedFactorsOfADenominator) {
  const Case cases[] = {
      {"(/ 1 (* x x))", "(/ 1 (^ $x 2))"},
      {"(/ 1 (* (+ x 1) (+ x 1)))", "(/ 1 (^ (+ $x 1) 2))"},
      {"(+ (; exp 3) (/ (^ y (- 1)) (* x x)))", "(+ (/ 1 (* (^ $x 2) $y)) (; $exp 3))"},
      {"(/ 2 (* y y y))", "(* 2 (/ 1 (^ $y 3)))"},
      {"(/ 1 (* x (+ x 1) x))", "(+ (- (/ 1 $x)) (/ 1 (+ $x 1)) (/ 1 (^ $x 2)))"},
      {"(/ 1 (* (^ x 2) x))", "(/ 1 (^ $x 3))"},
      {"(/ (+ x 3) (* (+ x 1) (+ x 1) (+ x 2)))", "(+ (/ 1 (+ $x 2)) (- (/ 1 (+ $x 1))) (* 2 (/ 1 (^ (+ $x 1) 2))))"},
      {"(/ 1 (* (+ x 1) (+ (* 2 x) 2)))", "(/ 1 (+ (* 2 (^ $x 2)) (* 4 $x) 2))"},
  };
  for (const Case& c : cases) EXPECT_EQ(expandedWithItsValue(c.input), c.result) << c.input;
}

// The partial fractions met deep inside a large expand are solved whatever
// the expand around them has spent of its budget.
TEST_F(Expanding, PartialFractionsDeepInsideALargeExpand) {
  // Set so that the large powers are written out without a dialog. The printed text is not
  // compared here; only the value and the absence of an error count.
  ExpandBigThings = 1;
  for (const char* input : {"(^ (^ (+ 1 (/ (+ y (- x)) (+ 9 x))) 2) 3)",
                            "(^ (^ (+ (/ 5 4) (/ (+ y (- x)) (+ 9 x))) 4) 4)"}) {
    const int16_t code = oPROTECT(expandedWithItsValue(input));
    EXPECT_EQ(code, 0) << input;
    oDropError();
  }
}
}  // namespace
namespace {
// x and y are scalar variables whose sign nothing tells, i the imaginary
// unit.
class ExpandingSignedPowers : public ExpandModel {
 protected:
  // Unlike in Expanding, i is the predefined imaginary unit here and not a scalar.
  void SetUp() override {
    ExpandModel::SetUp();
    declareNames({"x", "y"}, {});
    DeclarePredef("i", kPredefI, MainTheory);
    ASSERT_NO_FATAL_FAILURE(startModel(false));
  }
};

// A fractional power of a negation, a product or a quotient splits only
// where the signs make the split an identity, with the evaluator's real
// odd roots of negative numbers: the expansion keeps the value.
TEST_F(ExpandingSignedPowers, FractionalPowersKeepTheirValue) {
  // The points are chosen where a careless split changes the value. With x = -1.75 and y = -0.6
  // the root of x y is 1.0247, but the separate roots are both imaginary and multiply to -1.0247.
  // For 3 / -1 the root is 1.732 i, while dividing the separate roots gives -1.732 i.
  const struct {
    const char* input;
    double x, y;
    cx value;
  } cases[] = {
      {"(^ (- x) (/ 1 2))", -1.75, 0, {1.3228756555322954, 0}},
      {"(^ (* y y) (/ 3 2))", 0, -0.6, {0.216, 0}},
      {"(^ (* x y) (/ 1 2))", -1.75, -0.6, {1.02469507659596, 0}},
      {"(^ (/ x y) (/ 1 2))", 3, -1, {0, 1.7320508075688772}},
      {"(^ (- (* 8 i)) (/ 1 3))", 0, 0, {1.7320508075688772, -1}},
      {"(+ ($ (% (- 8)) 3) ($ (- (% (- 8))) 3))", 0, 0, {2.449489742783178, 0}},
      {"(+ (^ (% (- 8)) (/ 1 3)) (^ (- (% (- 8))) (/ 1 3)))", 0, 0, {2.449489742783178, 0}},
      {"(^ (* x y) (/ 1 3))", -1.75, 0.6, {-1.0163963568148535, 0}},
      {"(^ (- x) (/ 1 3))", 8, 0, {-2, 0}},
  };
  for (const auto& c : cases) {
    Obj** result = Expand(encoded(c.input));
    cx value{};
    EXPECT_TRUE(ValueAt(result, {{"x", c.x}, {"y", c.y}}, &value)) << c.input;
    // The tolerance is absolute because many expected parts are 0, where a relative one would
    // allow no rounding at all.
    EXPECT_NEAR(value.re, c.value.re, 1e-9) << c.input << " gave " << PrintTree(result);
    EXPECT_NEAR(value.im, c.value.im, 1e-9) << c.input << " gave " << PrintTree(result);
    DispObj(result);
  }
}

// A positive number such as 4 can leave a square root whatever the sign of x, but x y cannot be
// split while both signs are unknown. Cube roots split because the real cube root of -1 is -1. For
// (y y)^(3/2) the bars keep the sign right: y = -0.6 gives 0.216, where y^3 would give -0.216.
TEST_F(ExpandingSignedPowers, SplitWhereTheSignsAllow) {
  const Case cases[] = {
      {"(^ (* 4 x) (/ 1 2))", "(* 2 (% $x))"},
      {"(^ (/ x 4) (/ 1 2))", "(* (/ 1 2) (% $x))"},
      {"(^ (* x y) (/ 1 3))", "(* (^ $x (/ 1 3)) (^ $y (/ 1 3)))"},
      {"(^ (- x) (/ 1 3))", "(- (^ $x (/ 1 3)))"},
      {"(^ (* x y) (/ 1 2))", "(^ (* $x $y) (/ 1 2))"},
      {"(^ (- x) (/ 1 2))", "(^ (- $x) (/ 1 2))"},
      {"(^ (/ x y) (/ 1 2))", "(^ (/ $x $y) (/ 1 2))"},
      {"(^ (* y y) (/ 3 2))", "(^ (| $y) 3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(printed(Expand(encoded(c.input))), c.result) << c.input;
}
}  // namespace
