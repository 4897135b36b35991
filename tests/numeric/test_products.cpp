/*
 * Covers sums, products, limits and numeric derivatives, which share one technique: a variable
 * gets a temporary value, the expression is evaluated, and the variable is put back as it was. The
 * tests therefore check the temporary values along with the results, also after errors and
 * interruptions. Direct calls to the calculator run between StartCalc and EndCalc, and their
 * result is popped from the stack before EndCalc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/error.h"
#include "expr/numbers.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "numeric/products.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "eval_fixture.h"
#include "support/trees.h"

namespace {
using SumsAndProducts = EvalTest;
using Limits = EvalTest;

struct Case {
  const char* tree;
  const char* value;
};

// Bounds in falling order make an empty range, which gives 0 for a sum and 1 for a product. In the
// case with two factors k the sum is 2·(1 + 4 + 9) = 28. The matrix product adds up the upper
// right entries, 1 + 2 + 3 = 6.
TEST_F(SumsAndProducts, OverIntegersAndRanges) {
  given("(V k) (V x)");
  const Case cases[] = {
      {"(* (s k 1 10) k)", "i 55"},
      {"(* (s k 5 1) k)", "i 0"},
      {"(* (s (= k (: 1 4))) k)", "i 10"},
      {"(* 2 (s k 1 3) k k)", "i 28"},  // the sign acts on the factors after it
      {"(* (s k 3) k)", "i 3"},          // one value
      {"(x k k 1 5)", "i 120"},
      {"(x k k 5 1)", "i 1"},
      {"(x k k 4)", "i 4"},
      {"(x (+ k 1) (= k (: 1 3)))", "i 24"},
      {"(x (m 2 2 1 k 0 1) k 1 3)", "r 2x2: 1 6 0 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(evaluated(c.tree), c.value) << c.tree;
    EXPECT_FALSE(hasTempValue("k")) << c.tree;
  }
  // A constant cannot serve as the running variable, and the error shows the sign or product that
  // names it.
  EXPECT_EQ(Printed(failure("(* (s pi 1 3) k)")), "13225 (s $pi 1 3)");
  EXPECT_EQ(Printed(failure("(x k pi 1 3)")), "13225 (x k $pi 1 3)");
  EXPECT_EQ(failure("(* (s (= 2 (: 1 4))) k)").code, 13177);
  EXPECT_EQ(Printed(failure("(* (s k 1 3) (+ k x))")), "13248 $x");
  EXPECT_FALSE(hasTempValue("k")) << "cleared when a term fails";
}

// The inner sum is 30 + 4j, so the product is 34·38·42 = 54264. Three constructs, each with its
// own running variable, are nested here, so an interruption can strike while all three have
// temporary values.
TEST_F(SumsAndProducts, AnInterruptionLeavesNoTemporaryValue) {
  given("(V j) (V k) (V x)");
  const char* tree = "(x (* (s k 1 4) () (+ (^ x 2) j) (= x k))) j 1 3)";
  EXPECT_EQ(evaluated(tree), "i 54264");
  // Interrupted at every breath it takes in turn, until it runs through.
  int breath = 1;
  for (;; ++breath) {
    Obj** t = Tree(tree);
    Obj** result = nullptr;
    const int16_t code = calculateInterruptedAt(t, breath, &result);
    for (const char* name : {"j", "k", "x"}) EXPECT_FALSE(hasTempValue(name)) << name << " at breath " << breath;
    if (code == 0) {
      EXPECT_EQ(PrintTree(result), "54264");
      DispObj(result);
      break;
    }
    // An interrupted calculation must leave the caller's tree intact, since it is still walked and
    // disposed of here.
    EXPECT_TRUE(TreeIsSound(t));
    DispObj(t);
    EXPECT_EQ(code, kErrInterrupted) << "breath " << breath;
  }
  // Each of the three sums adds to its first term three times and the product multiplies twice, so
  // there are 3·3 + 2 = 11 breaths, and the twelfth is the first that is not reached.
  EXPECT_EQ(breath, 12) << "a breath after each term added and each factor multiplied in";
  // Turns the scripted interruption off so that it cannot strike in a later calculation.
  oScriptInterruption(0);
}

TEST_F(Limits, SettleVanishOrRunOff) {
  DeclarePredef("sin", 256, MainTheory);
  given("(V x)");
  const double inf = std::numeric_limits<double>::infinity();
  // sin x / x written with the exponential of i x
  Obj** sinc = Tree("(/ (+ (^ e (* i x)) (- (^ e (- (* i x))))) (* 2 i x))");
  const struct {
    const char* target;
    Obj** expr;
    char side;
    double limit;
  } cases[] = {
      {"0", sinc, ' ', 1},
      {"0", Tree("(/ (; sin x) x)"), ' ', 1},
      {"0", Tree("(/ 1 x)"), '+', inf},
      {"0", Tree("(/ 1 x)"), '-', -inf},
      {"0", Tree("(/ 1 (^ x 2))"), ' ', inf},
      {"0", Tree("(/ (+ (^ x 2) x) x)"), '+', 1},
      {"2", Tree("(^ x 2)"), ' ', 4},
      {"inf", Tree("(/ (+ x 1) x)"), ' ', 1},
      {"inf", Tree("(/ 1 x)"), ' ', 0},
      {"(- inf)", Tree("(^ e x)"), ' ', 0},
      {"(+ 1 i)", Tree("x"), ' ', NAN},
  };
  for (const auto& c : cases) {
    // The node owns the copy of the expression, so it and the original are disposed of separately
    // below.
    Obj** limit = LimitNode(Tree("x"), Tree(c.target), DupObj(c.expr), c.side);
    StartCalc(1);
    CalcObj(limit);
    const double v = PopReal();
    EndCalc();
    const std::string what = PrintTree(limit) + " side '" + c.side + "'";
    // NaN is unequal to itself, so the case with a complex target needs its own check. The others
    // must match exactly, without a tolerance.
    if (std::isnan(c.limit)) {
      EXPECT_TRUE(std::isnan(v)) << what << " gave " << v;
    } else {
      EXPECT_EQ(v, c.limit) << what;
    }
    EXPECT_FALSE(hasTempValue("x")) << what;
    DispObj(limit);
    DispObj(c.expr);
  }
}
}  // namespace

namespace {
using Derivatives = EvalTest;

// d(expr)/d(var), the derivative written as a fraction.
Obj** fraction(Obj** var, Obj** expr) {
  // The node is made with three slots, but two are filled and the count is lowered to match.
  Obj** p = NewNary('p', 3);
  SetObj(p, 0, var);
  SetObj(p, 1, expr);
  (*p)->count = 2;
  SetDerivForm(p, kDerivFraction);
  return p;
}

TEST_F(Derivatives, CentralDifferenceOverTheStep) {
  DeclarePredef("d", kPredefD, MainTheory);
  given("(V x) (V y) (A (= (* d x) 0.001))");
  Obj** x = var("x");
  SetTempValue(x, 3.0);
  const struct {
    Obj** tree;
    // At x = 3 the derivatives are 2·3 = 6 and 3·9 = 27. The product d x gives its defined 0.001,
    // not something multiplied by the temporary 3.
    double value;
  } cases[] = {
      {nTimes(NewUn('p', Tree("x")), Tree("(^ x 2)")), 6},
      {nTimes(NewUn('p', Tree("x")), Tree("(^ x 3)")), 27},
      {Tree("(* d x)"), 0.001},
      {fraction(Tree("x"), Tree("(^ x 2)")), 6},
      {nTimes(fraction(Tree("x"), Tree("(^ x 2)")), NewInt(3)), 18},  // a fraction is no operator on what follows
      {nTimes(NewInt(3), fraction(Tree("x"), Tree("(^ x 2)"))), 18},
  };
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_EQ(oPROTECT(value = CalcToReal(c.tree)), 0) << PrintTree(c.tree);
    EXPECT_NEAR(value, c.value, 1e-6) << PrintTree(c.tree);
    DispObj(c.tree);
  }
  EXPECT_TRUE(hasTempValue("x")) << "the value it had stays";
  Obj** bad = nTimes(NewUn('p', Tree("pi")), Tree("x"));
  EXPECT_EQ(oPROTECT(StartCalc(1); CalcObj(bad)), kErrNotDerivVariable);
  oDropError();
  DispObj(bad);
  Obj** noStep = nTimes(NewUn('p', Tree("y")), Tree("x"));
  Obj** y = var("y");
  SetTempValue(y, 1.0);
  // Starting from −1 shows that the 0 checked below was really computed: x does not depend on y.
  double noStepValue = -1;
  EXPECT_EQ(oPROTECT(noStepValue = CalcToReal(noStep)), 0) << "without a step definition the fallback step applies";
  EXPECT_EQ(noStepValue, 0);
  DispObj(noStep);
  ResetTempValue(x);
  ResetTempValue(y);
  DispObj(x);
  DispObj(y);
}
}  // namespace

namespace {
// Without bounds the step is 0.0001. For y between 2 and 12 it is the width over 10000, 10 / 10000
// = 0.001.
TEST_F(Derivatives, DefaultStepsFromTheBounds) {
  given("(V x) (V y) (A (> y 2)) (A (< y 12))");
  // This global lets GetVarDiff fall back on a default step. It outlasts the test unless set back
  // to 0 at the end.
  GetVarDiffCheat = 1;
  for (const auto& [name, step] : {std::pair{"x", 0.0001}, std::pair{"y", 0.001}}) {
    Obj** v = var(name);
    StartCalc(1);
    EXPECT_EQ(oPROTECT(GetVarDiff(v)), 0) << name;
    EXPECT_NEAR(PopReal(), step, 1e-15) << name;
    EndCalc();
    DispObj(v);
  }
  GetVarDiffCheat = 0;
}
}  // namespace

namespace {
// A defined step, 1/4 for x, is used whatever the flag says. For y, which has none, the flag
// decides between the default 0.0001 and kErrNoValue.
TEST_F(Derivatives, AStepEquationGivesTheStepAndNoStepFailsOutsideNumericWork) {
  DeclarePredef("d", kPredefD, MainTheory);
  given("(V x) (V y) (A (= (* d x) (/ 1 4)))");
  const struct {
    const char* name;
    uint8_t cheat;
    int16_t code;
    double step;
  } cases[] = {{"x", 0, 0, 0.25}, {"x", 1, 0, 0.25}, {"y", 0, kErrNoValue, 0}, {"y", 1, 0, 0.0001}};
  for (const auto& c : cases) {
    GetVarDiffCheat = c.cheat;
    Obj** v = var(c.name);
    StartCalc(1);
    EXPECT_EQ(oPROTECT(GetVarDiff(v)), c.code) << c.name << " cheat " << int(c.cheat);
    // A step is popped just after success, as a failed call has no result to read.
    if (c.code == 0) {
      EXPECT_NEAR(PopReal(), c.step, 1e-15) << c.name;
    }
    oDropError();
    EndCalc();
    DispObj(v);
  }
  GetVarDiffCheat = 0;
}
}  // namespace
