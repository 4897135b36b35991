/*
 * Checks how the simplifier treats function calls, conditionals, evaluation at a point,
 * subscripts, adjoints and partial derivatives. Most tests are tables of prefix text run through
 * helpers of the shared fixture: simplified for the full loop, onePass where the intermediate form
 * matters, errorOf for input that must raise an error. In expected results $ marks a name that was
 * resolved, and ? is the empty slot.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "expr/construct.h"
#include "kinds_fixture.h"
#include "rewrite/simpfunc.h"

namespace {
using Functions = KindSimplifier;

TEST_F(Functions, CallsAbsoluteValuesAndFactorials) {
  // An exponent of -1 means the inverse for sin and log, but the reciprocal for p. Sine undoes
  // arcsine, while arcsin(sin x) stays, because it equals x only between -pi/2 and pi/2.
  const KindCase cases[] = {
      {"(; (^ sin 2) x)", "(^ (; $sin $x) 2)"},
      {"(; (^ sin (- 1)) x)", "(; $arcsin $x)"},
      {"(; (^ log (- 1)) x)", "(^ 10 $x)"},
      {"(; (^ p (- 1)) x)", "(/ 1 (; p $x))"},
      {"(; sin (; arcsin x))", "$x"},
      {"(; arcsin (; sin x))", "(; $arcsin (; $sin $x))"},
      {"(; sin 1)", "(; $sin 1)"},
      {"(| (- x))", "(| $x)"},
      {"(| (- 3))", "3"},
      {"(! 5)", "120"},
      {"(! n)", "(! $n)"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

TEST_F(Functions, AConstantCallBecomesItsExactValue) {
  EXPECT_EQ(simplified("(; sin (/ pi 6))"), "(/ 1 2)");
}

TEST_F(Functions, ConditionalsPickTheirFirstTrueRow) {
  // Each matrix row holds a value and its condition. A row whose condition is undecided blocks the
  // ones after it: with x = 2 open, the true second row may not be taken, so the node stays and
  // only its entries are simplified. No true row gives the empty slot.
  const KindCase cases[] = {
      {"({ (m 2 2 a (= 1 2) b (= 2 2)))", "$b"},
      {"({ (m 2 2 a (= 1 1) b (= 2 2)))", "$a"},
      {"({ (m 2 2 a (= 1 2) b (= 1 3)))", "?"},
      {"({ (m 2 2 a (= x 2) (+ b b) (= 1 1)))", "({ (m 2 2 $a (= $x 2) (* 2 $b) (= 1 1)))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

TEST_F(Functions, EvaluateAtSubstitutesThePointOrBothEnds) {
  EXPECT_EQ(onePass("() (^ x 2) (= x 3))"), "(^ 3 2)");
  // The value at the first point is subtracted from the value at the second: 4 - 1 = 3 once
  // simplified. Ends that name different variables leave the node alone.
  EXPECT_EQ(onePass("() (^ x 2) (= x 1) (= x 2))"), "(+ (^ 2 2) (- (^ 1 2)))");
  EXPECT_EQ(simplified("() (^ x 2) (= x 1) (= x 2))"), "3");
  EXPECT_EQ(simplified("() (^ x 2) (= x 1) (= y 2))"), "() (^ $x 2) (= $x 1) (= $y 2))");
}

// An integral in x cannot be evaluated at x by substitution: the node is
// distributed over the terms of the sum instead.
TEST_F(Functions, EvaluateAtMovesIntoASumWithAnIntegralOfTheVariable) {
  // The integrand ends in d times x, so d has to be declared, and compiled, before the pass.
  DeclarePredef("d", kPredefD, MainTheory);
  compile();
  // An integral that stays one: no rule integrates x^x, and the table is
  // not loaded.
  dialogs.script({827, nullptr, 2});
  // One pass only distributes, so even y, which does not contain x, is still wrapped in its own
  // evaluation.
  EXPECT_EQ(onePass("() (+ y (j (* (^ x x) (* d x)))) (= x 1))"),
            "(+ () $y (= $x 1)) () (j (* (^ $x $x) $d $x)) (= $x 1)))");
}

TEST_F(Functions, SubscriptsPickElementsOutOfMatrices) {
  // Entries are listed row by row after the two sizes. A lone index picks a row, or an element
  // when there is a single row or column; a pair picks row and column, so (2, 3) gives 6. A plain
  // number acts like a diagonal matrix: 5 at (1, 1), 0 at (1, 2). An unknown index or a descending
  // range stays.
  const KindCase cases[] = {
      {"(_ (m 3 3 1 2 3 4 5 6 7 8 9) 2)", "(m 1 3 4 5 6)"},
      {"(_ (m 3 3 1 2 3 4 5 6 7 8 9) (m 1 2 2 3))", "6"},
      {"(_ (m 3 3 1 2 3 4 5 6 7 8 9) (m 1 2 (: 1 2) 3))", "(m 2 1 3 6)"},
      {"(_ (m 1 3 a b x) (: 2 3))", "(m 1 2 $b $x)"},
      {"(_ (m 3 1 a b x) 3)", "$x"},
      {"(_ 5 (m 1 2 1 1))", "5"},
      {"(_ 5 (m 1 2 1 2))", "0"},
      {"(_ (m 1 3 a b x) n)", "(_ (m 1 3 $a $b $x) $n)"},
      {"(_ (m 1 3 a b x) (: 3 2))", "(_ (m 1 3 $a $b $x) (: 3 2))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

TEST_F(Functions, AdjointsMoveInwards) {
  // The adjoint reverses the order of a product but not of a sum, cancels itself when doubled,
  // negates i and leaves real numbers as they are.
  const KindCase cases[] = {
      {"(a (* A B))", "(* (a $B) (a $A))"},
      {"(a (+ A B))", "(+ (a $A) (a $B))"},
      {"(a (a A))", "$A"},
      {"(a i)", "(- $i)"},
      {"(a pi)", "$pi"},
      {"(a 3)", "3"},
      {"(a (; sin A))", "(; $sin (a $A))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

// The style sits in the word just behind the last operand, at index count.
int32_t styleOf(Obj** p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(ObjWord(p, (*p)->count))); }

// A partial derivative of x written over its operand, in the style given.
Obj** partialOver(const char* operand, char style) {
  // Three slots are allocated and count is then lowered to 2, so the third word lies outside the
  // operands and a walk over the children does not take the style character for a node.
  Obj** p = NewNary('p', 3);
  SetObj(p, 0, Tree("x"));
  SetObj(p, 1, Tree(operand));
  (*p)->count = 2;
  ObjWord(p, 2) = reinterpret_cast<void*>(static_cast<uintptr_t>(style));
  return p;
}

// A derivative that stays unevaluated is written back over the simplified
// rest of the product in the form it had; one the rules carry out is its
// result.
TEST_F(Functions, ADerivativeOverItsOperandKeepsThatForm) {
  Obj** result = DoAutoSimplify(partialOver("(* q x)", 'u'));
  EXPECT_EQ(PrintTree(result), "(p $x (* q $x))");
  // The printed text is the same for both styles, so the style word is checked separately.
  EXPECT_EQ(styleOf(result), 'u');
  EXPECT_TRUE(TreeIsSound(result));
  DispObj(result);
  result = DoAutoSimplify(partialOver("(* q x)", 'p'));
  EXPECT_EQ(PrintTree(result), "(p $x (* q $x))");
  DispObj(result);
  // x + x has the derivative 2, so no derivative node is left that could carry a style.
  result = DoAutoSimplify(partialOver("(+ x x)", 'u'));
  EXPECT_EQ(PrintTree(result), "2");
  DispObj(result);
}

TEST_F(Functions, MalformedNodesRaiseTheirErrors) {
  // Subscripts count from 1: 0 and 4 on three rows raise different errors, and a range reaching
  // past the end raises the same one as 4. A conditional needs two columns, an evaluation needs
  // equations as its points, and three subscripts are too many even for a plain number.
  const struct {
    const char* input;
    int16_t code;
  } cases[] = {
      {"({ (m 1 3 a b x))", 13214},
      {"() x 3)", 13215},
      {"() x (= x 1) 2)", 13215},
      {"(_ (m 3 3 1 2 3 4 5 6 7 8 9) (m 1 3 1 2 3))", 13236},
      {"(_ 5 (m 1 3 1 2 3))", 13236},
      {"(_ (m 3 3 1 2 3 4 5 6 7 8 9) 0)", 13227},
      {"(_ (m 3 3 1 2 3 4 5 6 7 8 9) 4)", 13226},
      {"(_ (m 1 3 a b x) (: 2 4))", 13226},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.input), c.code) << c.input;
}
}  // namespace
