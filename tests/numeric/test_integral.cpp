#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "numeric/integral.h"
#include "numeric/stack.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "eval_fixture.h"
#include "support/trees.h"

namespace {
class Integrals : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    DeclarePredef("d", kPredefD, MainTheory);
  }

  // The tree with its names bound, as the notebook's props hold them.
  static Obj** bound(const std::string& tree) {
    Obj** t = Tree(tree);
    EncodeObj(t);
    return t;
  }

  // The value of the tree, which must evaluate without an error.
  StackSnapshot integral(const std::string& tree) {
    Obj** t = bound(tree);
    StackSnapshot s{};
    EXPECT_EQ(oPROTECT({
                StartCalc(1);
                CalcObj(t);
                s = PopSnapshot();
                EndCalc();
              }),
              0)
        << tree;
    DispObj(t);
    return s;
  }

  // The code and the expression shown of the error the tree raises.
  std::string failed(const std::string& tree) {
    Obj** t = bound(tree);
    const int16_t code = oPROTECT({
      StartCalc(1);
      CalcObj(t);
    });
    const std::string shown = std::to_string(code) + " " + (ErrorObj ? PrintTree(ErrorObj) : "");
    if (code) oDropError();
    DispObj(t);
    return shown;
  }

  // The printed result of Calculate.
  std::string calculatedBound(const std::string& tree) {
    Obj** result = nullptr;
    Obj** t = bound(tree);
    if (const int16_t code = oPROTECT(result = Calculate(t))) {
      oDropError();
      DispObj(t);
      return "error " + std::to_string(code);
    }
    std::string text = PrintTree(result);
    DispObj(result);
    return text;
  }

  double real(const std::string& tree) {
    const StackSnapshot s = integral(tree);
    EXPECT_FALSE(s.matrix) << tree;
    return s.elements.empty() ? NAN : s.elements[0].re;
  }

  // The state an integral leaves behind, whatever ended it.
  void expectStateRestored(const std::string& what) {
    for (const char* name : {"x", "y", "z"}) EXPECT_FALSE(hasTempValue(name)) << name << ": " << what;
    EXPECT_EQ(integralrecursion, 1) << what;
    EXPECT_EQ(GetVarDiffCheat, 0) << what;
  }
};

const double kSqrtPi = std::sqrt(M_PI);

TEST_F(Integrals, FiniteInfiniteAndReversedRanges) {
  given("(V x) (V y) (V z) (A (= (* d z) 0.5))");
  const struct {
    const char* tree;
    double value;
    double within;
  } cases[] = {
      {"(j (* x d x) 0 1)", 0.5, 1e-15},
      {"(j (* x d x) 1 0)", -0.5, 1e-15},
      {"(j (* x d x) 2 2)", 0, 0},
      {"(j (* z d z) 0 1)", 0.5, 1e-15},  // divided by the variable's own step
      {"(j (* 0 d x) (- 3) 7)", 0, 0},
      {"(j (* (^ x 0.5) d x) 0 1)", 2.0 / 3, 1e-8},
      {"(j (* (^ e (- (^ x 2))) d x) (- inf) inf)", kSqrtPi, 1e-7},
      {"(j (* (^ e (- (^ x 2))) d x) 0 inf)", kSqrtPi / 2, 1e-7},
      {"(j (* (^ e (- (^ x 2))) d x) inf 0)", -kSqrtPi / 2, 1e-7},
      {"(j (* (^ e x) d x) (- inf) 0)", 1, 1e-7},
      {"(j (* (^ e x) d x) (- inf) 2)", std::exp(2.0), 1e-6},
      {"(j (* (/ 1 (+ 1 (^ x 2))) d x) 1 inf)", M_PI / 4, 1e-7},
      {"(j (* (/ 1 (^ x 2)) d x) (- inf) (- 1))", 1, 1e-7},
      // an integral in a limit
      {"(j (* x d x) 0 (j (* y d y) 0 2))", 2, 1e-14},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(real(c.tree), c.value, c.within) << c.tree;
    expectStateRestored(c.tree);
  }
  for (const char* tree : {"(j (* x d x) (- inf) (- inf))", "(j (* x d x) inf inf)"}) {
    EXPECT_EQ(Describe(integral(tree)), "i 0") << tree;
  }
}

// The body is sampled without its trailing differential: the factors and
// operators before it give the integrand, a summation sign right before it
// summing 1, and a body of the differential alone integrates 1.
TEST_F(Integrals, WhatStandsBeforeTheDifferentialIsTheIntegrand) {
  given("(V k) (V x) (V y)");
  Obj** y = var("y");
  SetTempValue(y, 3.0);
  const struct {
    const char* tree;
    double value;
  } cases[] = {
      {"(j (* d x) 0 2)", 2},
      {"(j (* 2 x d x) 0 1)", 1},
      {"(j (* (s k 1 3) k d x) 0 1)", 6},
      {"(j (* (s k 1 3) d x) 0 1)", 3},
      {"(j (* (s k 1 3) k x d x) 0 1)", 3},
      {"(j (* (p y) (^ y 2) d x) 0 1)", 6},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(real(c.tree), c.value, 1e-6) << c.tree;
    EXPECT_EQ(integralrecursion, 1) << c.tree;
    EXPECT_EQ(GetVarDiffCheat, 0) << c.tree;
    EXPECT_FALSE(hasTempValue("x")) << c.tree;
  }
  ResetTempValue(y);
  DispObj(y);
}

// At the default relative tolerance 1e-8 the result is within 1e-8 of the
// exact value, also where the integrand is singular or not smooth at an end
// of the range.
TEST_F(Integrals, MeetTheDefaultToleranceAgainstExactValues) {
  DeclarePredef("ln", 307, MainTheory);
  given("(V x)");
  const struct {
    const char* tree;
    double exact;
  } cases[] = {
      {"(j (* (/ 1 (% x)) d x) 0 1)", 2},
      {"(j (* (/ 1 (% x)) d x) 1 0)", -2},
      {"(j (* (% x) d x) 0 1)", 0.66666666666666667},
      {"(j (* (% (+ 1 (- x))) d x) 0 1)", 0.66666666666666667},
      {"(j (* (/ 1 (% (+ 1 (- x)))) d x) 0 1)", 2},
      {"(j (* (^ x (- 1.5)) d x) 1 inf)", 2},
      {"(j (* (/ (^ e (- x)) (% x)) d x) 0 inf)", 1.7724538509055160273},
      {"(j (* (; ln x) d x) 0 1)", -1},
      {"(j (* (^ e (- (^ x 2))) d x) (- inf) inf)", 1.7724538509055160273},
      {"(j (* (^ e (- (^ x 2))) d x) 0 inf)", 0.88622692545275801365},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(real(c.tree), c.exact, 1e-8 * std::fabs(c.exact)) << c.tree;
    expectStateRestored(c.tree);
  }
}

TEST_F(Integrals, ComplexOnlyWhenAnImaginaryPartIsLeft) {
  given("(V x)");
  const StackSnapshot complex = integral("(j (* (+ x (* i (^ x 2))) d x) 0 1)");
  EXPECT_EQ(complex.kind, kComplexKind);
  EXPECT_NEAR(complex.elements[0].re, 0.5, 1e-15);
  EXPECT_NEAR(complex.elements[0].im, 1.0 / 3, 1e-15);
  const StackSnapshot real = integral("(j (* (* i i x) d x) 0 1)");
  EXPECT_EQ(real.kind, kRealKind);
  EXPECT_NEAR(real.elements[0].re, -0.5, 1e-15);
}

TEST_F(Integrals, WithoutDifferentialOrLimits) {
  given("(V x) (V y)");
  EXPECT_EQ(failed("(j (* x x) 0 1)"), "13230 (j (* $x $x) 0 1)");
  EXPECT_EQ(failed("(j (* x d x))"), "13245 (j (* $x $d $x))");
  EXPECT_EQ(failed("(j (* y d x) 0 1)"), "13248 $y");
  expectStateRestored("failures");
  EXPECT_EQ(calculatedBound("(j (* x d x))"), "(j (* $x $d $x))") << "kept as written";
}

// A piece that does not settle, where the integral diverges or the
// integrand is singular inside the range, is error 13231 shown with the
// integral; a step of 0, which makes every sample NaN, gives NaN, which
// Calculate shows as the empty slot.
TEST_F(Integrals, NoConvergenceIsAnErrorNaNSamplesGiveNaN) {
  given("(V x) (V z) (A (= (* d z) 0))");
  for (const char* tree : {"(j (* (/ 1 x) d x) (- 1) 1)", "(j (* (/ 1 x) d x) 0 1)", "(j (* (/ 1 x) d x) 1 inf)"}) {
    Obj** t = bound(tree);
    EXPECT_EQ(failed(tree), "13231 " + PrintTree(t)) << tree;
    DispObj(t);
    EXPECT_EQ(calculatedBound(tree), "error 13231") << tree;
    expectStateRestored(tree);
  }
  for (const char* tree : {"(j (* z d z) 0 1)"}) {
    EXPECT_TRUE(std::isnan(real(tree))) << tree;
    EXPECT_EQ(calculatedBound(tree), "?") << tree;
    expectStateRestored(tree);
  }
}

// Integrands singular at an end of the range meet tight relative
// tolerances too, where the pieces' errors would add up beyond the
// tolerance and the smoothing coordinate is applied once more or with
// tighter pieces; none of them gives NaN.
TEST_F(Integrals, SingularEndsMeetTightTolerances) {
  given("(V x)");
  const struct {
    const char* tree;
    double exact;
    double tolerance;
    double within;  // relative, the tolerance times this
  } cases[] = {
      {"(j (* (/ 1 (% x)) d x) 0 1)", 2, 1e-12, 1},
      {"(j (* (/ 1 (% x)) d x) 0 1)", 2, 1e-11, 1},
      {"(j (* (/ 1 (% x)) d x) 0 1)", 2, 1e-13, 1},
      {"(j (* (/ 1 (% (+ 1 (- x)))) d x) 0 1)", 2, 1e-12, 1},
      {"(j (* (/ 1 (% (+ x (- 1)))) d x) 1 2)", 2, 1e-12, 1},
      {"(j (* (/ (^ e (- x)) (% x)) d x) 0 inf)", 1.7724538509055160273, 1e-12, 1},
      {"(j (* (^ x (- 0.75)) d x) 0 1)", 4, 1e-12, 1},
      // x^-0.9 flattens only after four applications of the smoothing map
      {"(j (* (^ x (- 0.9)) d x) 0 1)", 10, 1e-8, 1},
      {"(j (* (^ x (- 0.9)) d x) 0 1)", 10, 1e-12, 10},
  };
  for (const auto& c : cases) {
    TheEngineSettings->cIntEpsilon1 = c.tolerance;
    const double value = real(c.tree);
    EXPECT_NEAR(value, c.exact, c.within * c.tolerance * c.exact) << c.tree << " at " << c.tolerance;
    expectStateRestored(c.tree);
  }
}

// The rule's samples, each of its levels three and each refinement six,
// at the default tolerance and a tight one: as many as the rule with its
// re-cuts, its (3·fine − coarse)/2 value and its acceptance test takes,
// however a sample is computed; and the values within the tolerance.
TEST_F(Integrals, TheRuleTakesItsSamples) {
  DeclarePredef("sin", 256, MainTheory);
  given("(V x)");
  const struct {
    const char* tree;
    double exact;
    uint64_t samples[2];  // at 1e-8, at 1e-12
  } cases[] = {
      {"(j (* (^ x 2) d x) 0 1)", 0.33333333333333333, {9, 9}},
      {"(j (* (; sin x) d x) 0 pi)", 2, {63, 315}},
      {"(j (* (^ e x) d x) 0 1)", 1.7182818284590452354, {27, 117}},
      {"(j (* (/ 1 (+ 1 (^ x 2))) d x) 0 1)", 0.78539816339744830962, {63, 297}},
      {"(j (* (% x) d x) 0 1)", 0.66666666666666666667, {102, 372}},
      {"(j (* (/ 1 (% x)) d x) 0 1)", 2, {102, 318}},
      {"(j (* (^ e (- (^ x 2))) d x) (- inf) inf)", 1.7724538509055160273, {387, 1701}},
  };
  const double tolerances[] = {1e-8, 1e-12};
  for (const auto& c : cases) {
    for (int k = 0; k < 2; ++k) {
      TheEngineSettings->cIntEpsilon1 = tolerances[k];
      const uint64_t before = IntegrandSamples;
      const double value = real(c.tree);
      EXPECT_EQ(IntegrandSamples - before, c.samples[k]) << c.tree << " at " << tolerances[k];
      EXPECT_NEAR(value, c.exact, tolerances[k] * c.exact) << c.tree << " at " << tolerances[k];
    }
  }
}

// The inner integrals of nested ones are computed with the tolerance of
// their depth: the same value as when outermost with that tolerance.
TEST_F(Integrals, NestedIntegralsUseTheLooserTolerances) {
  given("(V x) (V y) (V z)");
  const std::string inner = "(j (* (^ y 0.5) d y) 0 1)";
  const std::string twoDeep = "(j (* " + inner + " d x) 0 1)";
  const std::string threeDeep = "(j (* " + twoDeep + " d z) 0 1)";
  TheEngineSettings->cIntEpsilon1 = 1e-12;
  const double tight = real(inner);
  TheEngineSettings->cIntEpsilon2 = 1e-5;
  TheEngineSettings->cIntEpsilonN = 1e-3;
  const double second = real(twoDeep);
  const double last = real(threeDeep);
  EXPECT_GT(std::fabs(second - tight), 1e-6) << "not the first tolerance";
  EXPECT_GT(std::fabs(last - second), 1e-6) << "not the second tolerance";
  for (const auto& [tolerance, nested] : {std::pair{1e-5, second}, std::pair{1e-3, last}}) {
    TheEngineSettings->cIntEpsilon1 = tolerance;
    EXPECT_NEAR(nested, real(inner), 1e-14) << tolerance;
  }
  expectStateRestored("nested");
}

// An integral gives the variable back the value it had around it.
TEST_F(Integrals, TheVariableKeepsItsEarlierValue) {
  given("(V x)");
  Obj** x = var("x");
  SetTempValue(x, 4.0);
  EXPECT_NEAR(real("(+ (j (* x d x) 0 x) x)"), 12, 1e-14);
  EXPECT_TRUE(hasTempValue("x"));
  ResetTempValue(x);
  DispObj(x);
}

// Interrupted at any breath, an integral leaves its state as it found it;
// there is a breath after every sample, also where the integrand's program
// takes six at once (sin x over 0..pi takes 63).
TEST_F(Integrals, AnInterruptionLeavesNoTemporaryValue) {
  DeclarePredef("sin", 256, MainTheory);
  given("(V x) (V y) (V z)");
  const struct {
    const char* tree;
    double exact;
    double within;
    int samples;
  } cases[] = {
      {"(j (* (j (* x y d y) 0 1) d x) 0 1)", 0.25, 0, 81},
      {"(j (* (; sin x) d x) 0 pi)", 2, 2e-8, 63},
  };
  for (const auto& c : cases) {
    int breath = 1;
    for (;; ++breath) {
      Obj** t = bound(c.tree);
      Obj** result = nullptr;
      const int16_t code = calculateInterruptedAt(t, breath, &result);
      expectStateRestored(std::string(c.tree) + " at breath " + std::to_string(breath));
      if (code == 0) {
        EXPECT_NEAR(std::stod(PrintTree(result)), c.exact, c.within) << c.tree;
        DispObj(result);
        break;
      }
      ASSERT_EQ(code, kErrInterrupted) << c.tree << " at breath " << breath;
      DispObj(t);
    }
    EXPECT_GT(breath, c.samples) << c.tree << ": a breath after every sample";
  }
  oScriptInterruption(0);
}
}  // namespace
