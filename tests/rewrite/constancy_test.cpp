/*
 * Asks whether an expression is constant, and whether it is linear, with respect to a variable.
 * The fixture fills a theory with declarations and definitions, and each question is added to it
 * as a row of the expression and x, then compiled, so that names lead to their definitions. The
 * answers must see through definitions, come to an end when definitions run in a circle, and leave
 * no state behind for the next question.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "rewrite/constancy.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
constexpr int32_t kPredefSin = 256;
constexpr int32_t kPredefRows = 144;

// x, t, y, z, c, w and g are scalar variables; f is a function. c is
// defined as 3, w as 2c, g as x + 1, y as z and z as y; t is declared
// independent of x. pi, sin and the number of rows are predefined names.
class Constancy : public CompilingTest {
 protected:
  void SetUp() override {
    CompilingTest::SetUp();
    DeclarePredef("pi", kPredefPi, theory());
    DeclarePredef("sin", kPredefSin, theory());
    DeclarePredef("rows", kPredefRows, theory());
    AddProps(theory(),
             "(V x) (V t) (V y) (V z) (V c) (V w) (V g) (V f 5) (I (m 1 2 t x))"
             " (A (= c 3)) (A (= w (* 2 c))) (A (= g (+ x 1))) (A (= y z)) (A (= z y))");
    // AddProps appends, so the five definitions are the last five props. They have to stay at the
    // end of the text above, or the wrong props get marked.
    for (int32_t i = (*theory())->count - 5; i < (*theory())->count; ++i) markDefinition(prop(i));
  }

  // The expression, placed in the theory beside x and compiled with it; the
  // variable of the question is the second element of the returned row.
  Obj** question(const std::string& expr) {
    AddProps(theory(), "(A (m 1 2 " + expr + " x))");
    Obj** eq = equation(prop((*theory())->count - 1));
    // The row was added after any earlier compilation, so a new one is requested before its names
    // are used.
    ReCompile = 1;
    EXPECT_EQ(compile(), 0);
    SetTheory(theory());
    return eq;
  }
};

struct Case {
  const char* expr;
  uint8_t constant;
  uint8_t linear;
};

// Definitions are followed: w is 2c and c is 3, so w is constant, while g is x + 1, so g is linear
// but g times g is not. A constant usually counts as linear too, but the equation (= 2 c) does
// not. y and z define each other and get 0 for both.
const Case kCases[] = {
    {"2", 1, 1},
    {"2.5", 1, 1},
    {"(* 2 pi)", 1, 1},
    {"x", 0, 1},
    {"c", 1, 1},
    {"w", 1, 1},
    {"g", 0, 1},
    {"y", 0, 0},
    {"z", 0, 0},
    {"(+ y 1)", 0, 0},
    {"(+ (* 3 x) 2)", 0, 1},
    {"(* x x)", 0, 0},
    {"(* c x)", 0, 1},
    {"(* g g)", 0, 0},
    {"(/ x 2)", 0, 1},
    {"(/ 2 x)", 0, 0},
    {"(^ x 1)", 0, 1},
    {"(^ x 0)", 0, 1},
    {"(^ x 2)", 0, 0},
    {"(^ 2 x)", 0, 0},
    {"(^ c 2)", 1, 1},
    {"(% x)", 0, 0},
    {"(% c)", 1, 1},
    {"(( (+ x c))", 0, 1},
    {"(- x)", 0, 1},
    {"t", 1, 1},
    {"(; sin t)", 1, 1},
    {"(; sin x)", 0, 0},
    {"(; sin g)", 0, 0},
    {"(; f x)", 0, 0},
    {"(; f c)", 1, 1},
    {"(; rows x)", 1, 1},
    {"(< x 1)", 0, 0},
    {"(= 2 c)", 1, 0},
    {"(| x)", 0, 0},
    {"?", 0, 0},
};

TEST_F(Constancy, TableOfExpressionsAgainstX) {
  for (const Case& c : kCases) {
    Obj** eq = question(c.expr);
    Obj** e = Slot(eq, 0);
    Obj** x = Slot(eq, 1);
    EXPECT_EQ(IsConstant(e, x), c.constant) << "IsConstant of " << c.expr;
    EXPECT_EQ(IsLinear(e, x), c.linear) << "IsLinear of " << c.expr;
    // Both entries must be null again after each question, including those that went round the
    // ring of y and z.
    EXPECT_EQ(recurCheck[0], nullptr) << c.expr;
    EXPECT_EQ(recurCheck[1], nullptr) << c.expr;
    ResetTheory();
  }
}

TEST_F(Constancy, WithNoParticularVariable) {
  const Case cases[] = {{"(* 2 pi)", 1, 0}, {"c", 1, 0}, {"w", 1, 0}, {"x", 0, 0}, {"g", 0, 0}, {"y", 0, 0},
                        {"(; sin c)", 1, 0}, {"(; sin t)", 0, 0}};
  // Without a variable the independence of t from x no longer helps: sin t was constant against x
  // and is not here. The third column of these cases is not compared.
  for (const Case& c : cases) {
    Obj** e = Slot(question(c.expr), 0);
    EXPECT_EQ(IsConstant(e, nullptr), c.constant) << c.expr;
    ResetTheory();
  }
}

TEST_F(Constancy, AskingTwiceGivesTheSameAnswer) {
  Obj** eq = question("(+ c y)");
  Obj** c = Slot(Slot(eq, 0), 0);
  Obj** y = Slot(Slot(eq, 0), 1);
  Obj** x = Slot(eq, 1);
  // The second round asks about the same nodes without compiling again, so anything the first
  // round left behind would show.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(IsConstant(c, x), 1) << "round " << round;
    EXPECT_EQ(IsConstant(y, x), 0) << "round " << round;
  }
}

TEST_F(Constancy, AnUndeclaredNameIsConstantButNotLinear) {
  Obj** eq = question("2");
  // The name q is put in after compiling, in place of the 2, so it has not been matched to a
  // declaration.
  DispObj(TakeObj(eq, 0));
  SetObj(eq, 0, Tree("q"));
  Obj** q = Slot(eq, 0);
  ReCompile = 0;
  EXPECT_EQ(IsConstant(q, Slot(eq, 1)), 1);
  EXPECT_EQ(ReCompile, 1) << "the knowledge is to be compiled again";
  ReCompile = 0;
  EXPECT_EQ(oPROTECT(IsLinear(q, Slot(eq, 1))), 13201);
  EXPECT_EQ(ReCompile, 1);
}

TEST_F(Constancy, WildcardsBelowOAreConstant) {
  const Case cases[] = {{"`a", 1, 0}, {"`h", 1, 0}, {"`n", 1, 0}, {"`o", 0, 0}, {"`z", 0, 0}};
  for (const Case& c : cases) {
    Obj** w = Tree(c.expr);
    EXPECT_EQ(IsConstant(w, nullptr), c.constant) << c.expr;
    EXPECT_EQ(IsLinear(w, nullptr), 0) << c.expr;
    DispObj(w);
  }
}
TEST_F(Constancy, ThreeDefinitionsInARingEnd) {
  AddProps(theory(), "(V p) (V q) (V s) (A (= p q)) (A (= q s)) (A (= s p))");
  // The three equations are again the last props. They lead from p to q to s and back to p, one
  // step more than the ring of y and z.
  for (int32_t i = (*theory())->count - 3; i < (*theory())->count; ++i) markDefinition(prop(i));
  Obj** row = question("(+ p 1)");
  EXPECT_EQ(IsConstant(Slot(row, 0), Slot(row, 1)), 0);
  EXPECT_EQ(IsLinear(Slot(row, 0), Slot(row, 1)), 0);
  EXPECT_EQ(recurCheck[1], nullptr);
}
}  // namespace
