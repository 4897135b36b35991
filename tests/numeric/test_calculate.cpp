/*
 * Feeds whole trees to Calculate and compares what comes back in print. Parts that have a value
 * are replaced by it and the rest stays symbolic, while other errors end the calculation with a
 * code. The variables come from given, which has to run before any tree is calculated.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "expr/errors.h"
#include "numeric/calculate.h"
#include "eval_fixture.h"
#include "support/trees.h"

namespace {
using Calculating = EvalTest;

TEST_F(Calculating, PartsWithoutAValueStayAsWritten) {
  given("(V x) (V y) (V f 5) (V k)");
  // In the first case x has no value, which keeps the sum but not the product inside it, so 6
  // stands in its place. Declared names print with a $ in front.
  const struct {
    const char* tree;
    const char* result;
  } cases[] = {
      {"(+ x (* 2 3))", "(+ $x 6)"},
      {"(/ 1 3)", "0.33333333333333331"},
      {"(/ 6 3)", "2"},
      {"(^ 2 100)", "1.2676506002282294e+30"},
      {"(/ 0 0)", "?"},
      {"(% (- 9))", "(* 3 $i)"},
      {"(= y (+ 2 3))", "(= $y 5)"},
      {"(; f (+ 1 1))", "(; $f 2)"},  // a function without a definition keeps its name
      {"(; f x)", "(; $f $x)"},
      {"(< (m 1 2 1 (+ 1 1)) 3)", "(< (m 1 2 1 2) 3)"},
      {"(* (m 1 2 x 2) (/ 4 2))", "(* (m 1 2 $x 2) 2)"},
      {"(x (+ k x) k 1 (+ 1 2))", "(x (+ $k $x) $k 1 3)"},
      {"x", "$x"},
      {"(: 1 (+ 2 3))", "(: 1 5)"},
  };
  for (const auto& c : cases) EXPECT_EQ(calculated(c.tree), c.result) << c.tree;
}

TEST_F(Calculating, OtherErrorsLeaveTheTreeWhole) {
  given("(V x) (V y)");
  const struct {
    const char* tree;
    int16_t code;
    const char* shown;
  } cases[] = {
      {"(; nowhere 2)", 13201, "(; nowhere 2)"},
      {"(+ x () x (= y 3) (= x 1)))", 13215, "() x (= $y 3) (= $x 1))"},
      {"(+ (m 1 2 1 2) 3)", 13241, "(+ (m 1 2 1 2) 3)"},
  };
  for (const auto& c : cases) {
    Obj** t = Tree(c.tree);
    EXPECT_EQ(oPROTECT(Calculate(t)), c.code) << c.tree;
    // ErrorObj holds the part at fault, which can be smaller than the tree: in the second case it
    // is the operand after x, not the whole sum. It is read before the error is dropped.
    EXPECT_EQ(ErrorObj ? PrintTree(ErrorObj) : "", c.shown) << c.tree;
    oDropError();
    EXPECT_TRUE(TreeIsSound(t)) << c.tree;
    DispObj(t);
  }
}
}  // namespace
