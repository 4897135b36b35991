/*
 * Checks numeric partial derivatives, where the operator acts on the factors after it in a
 * product. A variable's value comes from its definition or from a temporary value, which takes
 * precedence and must survive the differentiation.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "eval_fixture.h"
#include "support/trees.h"

namespace {
// x = 3 with the step d x = 0.001; y = 2 without a step; q undeclared.
class PartialDerivatives : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    DeclarePredef("d", kPredefD, MainTheory);
    given("(V x) (A (= x 3)) (A (= (* d x) 0.001)) (V y) (A (= y 2))");
  }

  static double value(const char* tree) {
    Obj** t = Tree(tree);
    double v = 0;
    EXPECT_EQ(oPROTECT(v = CalcToReal(t)), 0) << tree;
    DispObj(t);
    return v;
  }
};

TEST_F(PartialDerivatives, CentralDifferences) {
  EXPECT_NEAR(value("(* (p x) (^ x 2))"), 6, 1e-9);
  EXPECT_FALSE(hasTempValue("x")) << "no temporary value before, none after";
  EXPECT_NEAR(value("(* (p y) (^ y 3))"), 12, 1e-6) << "the step falls back without a definition";
  // The operator takes x·y, whose derivative is y = 2, and the leading 2 doubles it.
  EXPECT_NEAR(value("(* 2 (p x) x y)"), 4, 1e-9) << "the rest of the product after the operator";
}

TEST_F(PartialDerivatives, AVariableGetsItsTemporaryValueBack) {
  Obj** x = var("x");
  SetTempValue(x, 2.0);
  // At the temporary 2 this is 4 + 2 = 6; falling back to the defined 3 for the last term would
  // give 7.
  EXPECT_NEAR(value("(+ (* (p x) (^ x 2)) x)"), 6, 1e-9) << "x keeps 2 after the derivative";
  EXPECT_EQ(evaluated("x"), "i 2");
  ResetTempValue(x);
  DispObj(x);
}

TEST_F(PartialDerivatives, ByWhatIsNoScalarVariable) {
  EXPECT_EQ(Printed(failure("(* (p q) (^ x 2))")), "13212 q");
}
}  // namespace
