/*
 * Checks the derivatives of applications written as an operator times its operand, with (p x) for
 * a partial derivative and d for a differential. One group compares the raw output of the rules,
 * one the result after automatic simplification, and one the failure when the variable itself is
 * undeclared. In the expected texts a declared name carries a $ and an undeclared one stands bare,
 * which shows how the names were resolved.
 */
#include "rewrite/derivative.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "rewrite/simplify.h"
#include "support/derivatives_fixture.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
using Derivatives = DerivativesOn<DocumentTest>;

struct Case {
  const char* application;
  const char* result;
  const char* why;
};

TEST_F(Derivatives, PartialDerivativesOfNames) {
  // A name that is neither x itself, independent of x nor constant might still depend on x. Its
  // derivative is therefore left written instead of being taken as 0.
  const Case cases[] = {
      {"(* (p x) x)", "1", "its own variable"},
      {"(* (p x) t)", "0", "a variable declared independent"},
      {"(* (p x) 3)", "0", "a number"},
      {"(* (p x) c)", "0", "a constant"},
      {"(* (p x) y)", "(* (p $x) $y)", "a variable that may depend on x"},
      {"(* (p x) q)", "(* (p $x) q)", "an undeclared name"},
      {"(* d x)", "(* $d $x)", "the differential of a variable stays written"},
  };
  for (const Case& c : cases) EXPECT_EQ(derived(c.application), c.result) << c.why;
}

TEST_F(Derivatives, RulesByKind) {
  // The results are raw: the exponent 2 - 1 stays (+ 2 (- 1)), and the 3 in x + 3 leaves a 0 term.
  // Factor order is kept throughout, because factors need not commute. That is why the square of
  // the matrix M gives dM M + M dM instead of 2 M dM, and the undeclared u, about which nothing is
  // known, is treated the same way.
  const Case cases[] = {
      {"(* d (^ x 2))", "(* 2 (^ $x (+ 2 (- 1))) (* $d $x))", "power of a scalar"},
      {"(* d (* x y))", "(+ (* (* $d $x) $y) (* $x (* $d $y)))", "product rule, in factor order"},
      {"(* d (* x u v))", "(+ (* (* $d $x) u v) (* $x (* $d (* u v))))",
       "the product rule stops at an undeclared name"},
      {"(* d (^ e x))", "(* (^ $e $x) (* $d $x))", "no logarithm factor for e"},
      {"(* d (^ 2 x))", "(* (^ 2 $x) (; $ln 2) (* $d $x))", "a constant base gives its logarithm"},
      {"(* d (+ x 3))", "(+ (* $d $x) 0)", "term by term"},
      {"(* d (- x))", "(- (* $d $x))", "a negation"},
      {"(* d (( 3))", "(* $d 3)", "parentheses dropped, the inside left written"},
      {"(* d ?)", "?", "the empty slot"},
      {"(* d (; (_ log c) x))", "(/ (* $d $x) (* $x (; $ln $c)))", "logarithm to a constant base"},
      {"(* d (; (_ log b) x))",
       "(+ (/ (* $d $x) (* $x (; $ln $b))) (- (/ (* (; (_ $log $b) $x) (* $d $b)) (* $b (; $ln $b)))))",
       "logarithm to a varying base"},
      {"(* d (; (_ log x) c))", "(- (/ (* (; (_ $log $x) $c) (* $d $x)) (* $x (; $ln $x))))",
       "only the base varies"},
      {"(* d (; (_ J n) x))",
       "(* (/ 1 2) (+ (; (_ $J (+ $n (- 1))) $x) (- (; (_ $J (+ $n 1)) $x))) (* $d $x))", "Bessel J"},
      {"(* d (; (_ I n) x))", "(* (/ 1 2) (+ (; (_ $I (+ $n (- 1))) $x) (; (_ $I (+ $n 1)) $x)) (* $d $x))",
       "Bessel I"},
      {"(* d (; (_ K n) x))",
       "(- (* (/ 1 2) (+ (; (_ $K (+ $n (- 1))) $x) (; (_ $K (+ $n 1)) $x)) (* $d $x)))", "Bessel K, negated"},
      {"(* d (; f x))", "(* $d (; $f $x))", "a user function"},
      {"(* d (j (* x d x)))", "(* $x $d $x)", "an indefinite integral gives its integrand"},
      {"(* d (j (* x d x) 0 1))", "(* $d (j (* $x $d $x) 0 1))", "a definite integral stays whole"},
      {"(* (p x) (j (* x d x)))", "(* (p $x) (j (* $x $d $x)))", "a partial derivative of an integral"},
      {"(* d (s x 1))", "0", "a summation operator"},
      {"(* d (^ M 2))", "(+ (* (* $d $M) $M) (* $M $d $M))", "an integer power of a matrix"},
      {"(* d (^ u 2))", "(+ (* (* $d u) u) (* u $d u))", "a power of an undeclared name"},
      {"(* d (^ 2 u))", "(* (^ 2 u) (; $ln 2) (* $d u))", "an undeclared name in the exponent"},
      {"(* d (; (_ log c) u))", "(/ (* $d u) (* u (; $ln $c)))", "the logarithm of an undeclared name"},
      {"(* d (^ M n))", "(* $d (^ $M $n))", "any other power of a matrix stays written"},
      {"(* d (% x))", "(/ (* (/ 1 2) (* $d $x)) (% $x))", "a square root"},
      {"(* d ($ x 3))", "(* (/ 1 3) (^ $x (+ (/ 1 3) (- 1))) (* $d $x))", "a root as a power"},
      {"(* d (| x))", "({ (m 2 2 (* $d $x) (> $x 0) (- (* $d $x)) (< $x 0)))", "an absolute value by cases"},
      {"(* d (_ (; f x) 2))", "(_ (* $d (; $f $x)) 2)", "a subscript constant in the variable"},
      {"(* (p x) (_ (; f x) x))", "(* (p $x) (_ (; $f $x) $x))", "a subscript that varies"},
      {"(* (p x) `a)", "0", "a wildcard"},
      {"(* d (x x (= n (: 1 3))))", "(* (x $x (= $n (: 1 3))) (s (= $n (: 1 3))) (/ (* $d $x) $x))",
       "a product over a range"},
      {"(* d (* 2 (s n 1) x q))",
       "(+ (* 0 (s $n 1) $x q) (* 2 0 $x q) (* 2 (s $n 1) (* $d $x) q) (* 2 (s $n 1) $x (* $d q)))",
       "a summation passes the product rule"},
  };
  for (const Case& c : cases) EXPECT_EQ(derived(c.application), c.result) << c.why;
}

TEST_F(Derivatives, SimplifiedResults) {
  const Case cases[] = {
      {"(* (p x) (^ x 2))", "(* 2 $x)", "x squared"},
      {"(* d (^ x 2))", "(* 2 $x $d $x)", "the differential of x squared: 2 x dx"},
      {"(* (p x) (* 3 (^ x 3)))", "(* 9 (^ $x 2))", "a constant factor"},
      {"(* (p x) (+ (^ x 2) t))", "(* 2 $x)", "an independent term"},
      {"(* (p x) (/ 1 x))", "(- (/ 1 (^ $x 2)))", "a quotient"},
  };
  // The whole application goes to the simplifier, which takes the derivative and tidies the result
  // in one call. For 3 x^3 the factor 3 and the exponent 3 combine to 9 and the power drops to 2;
  // for d the factor dx remains in the result.
  for (const Case& c : cases) EXPECT_EQ(printed(DoAutoSimplify(Tree(c.application))), c.result) << c.why;
}

TEST_F(Derivatives, ByAnUndeclaredNameFailsAndLeavesNothingBehind) {
  const int32_t before = ObjBlocksInUse();
  Obj** tree = Tree("(* (p q) (+ x (^ y 2)))");
  EncodeObj(tree);
  // Starts as null so that the check further down proves that the failing call assigned nothing.
  Obj** result = nullptr;
  EXPECT_EQ(oPROTECT(result = sDerivative(tree)), 13212);
  EXPECT_EQ(PrintTree(ErrorObj), "(p q)");
  // ErrorObj holds a tree of its own, so the error is dropped before the blocks are counted. The
  // count was taken before the input was built and the test does not dispose of it, so equal
  // counts mean that the failing call released its argument.
  oDropError();
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(ObjBlocksInUse(), before);
}
}  // namespace
