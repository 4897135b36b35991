#include <gtest/gtest.h>

#include <string>

#include "expr/commute.h"
#include "expr/vardef.h"
#include "support/notebook_fixture.h"

namespace {
// x and y scalars, M a matrix, f a function; q is not declared; d is the
// differential.
class Classes : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    declare("x", 2);
    declare("y", 2);
    declare("M", 3);
    declare("f", 5);
    DeclarePredef("d", kPredefD, MainTheory);
  }

  // The class of a tree whose names are bound, as in a compiled notebook.
  uint8_t classOf(const std::string& tree) {
    Obj** obj = Tree(tree);
    TravObj(obj, [](Obj** node) { if ((*node)->type == '\'') EncodeVar(node); }, [](Obj**) {});
    const uint8_t cls = GetClass(obj);
    DispObj(obj);
    return cls;
  }
};

TEST_F(Classes, ByKind) {
  const std::string ones10 = "1 1 1 1 1 1 1 1 1 1";
  const struct {
    std::string tree;
    int cls;
  } cases[] = {
      {"2", 1}, {"2.5", 1}, {"#7", 1}, {"?", 1},
      {"x", 2}, {"M", 3}, {"f", 5}, {"q", 4}, {"d", 4},
      {"`a", 1}, {"`n", 1}, {"`o", 4}, {"`q", 4}, {"`r", 2}, {"`z", 2},
      {"(: 1 3)", 4}, {"(p x)", 4}, {"(s x 1)", 4},
      {"(( M)", 3}, {"(- M)", 3}, {"(! x)", 2}, {"(% 2)", 1}, {"(a M)", 3},
      {"(| M)", 2}, {"(| (m 2 2 1 2 3 4))", 2}, {"(| q)", 4},
      {"(d M M)", 2}, {"(c M M)", 3}, {"(c x x)", 3},
      {"(^ x M)", 3}, {"(/ 1 2)", 1}, {"($ x 3)", 2},
      {"(+ 1 2)", 1}, {"(+ x M)", 3}, {"(+)", 1},
      {"([ M x)", 1}, {"(\\ M x)", 1}, {"(] M x)", 1}, {"(< x 2)", 2}, {"(= M x)", 3}, {"(> q 1)", 4},
      {"(m 1 2 1 2)", 3}, {"(m 1 2 1 q)", 4},
      {"({ (m 2 2 x 1 2 3))", 2}, {"({ (m 2 2 M 1 2 3))", 3},
      {"(_ x 1)", 2}, {"(_ x (m 1 2 1 2))", 2}, {"(_ M 1)", 3},
      {"(; f x)", 2}, {"(; f 2)", 1}, {"(; f (m 1 2 x M))", 3}, {"(; f (m 1 10 " + ones10 + "))", 1},
      {"(; f (m 1 11 " + ones10 + " 1))", 3}, {"(; f (m 2 1 1 1))", 3}, {"(; (_ f M) x)", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(classOf(c.tree), c.cls) << c.tree;
}

TEST_F(Classes, ProductTakesAnOperatorOrFunctionLastElseItsLargestFactorBelow4) {
  const struct {
    const char* tree;
    int cls;
  } cases[] = {
      {"(* 2 x)", 2},     {"(* x (p x))", 4}, {"(* (p x) x)", 2}, {"(* M x)", 3},
      {"(* x f)", 5},     {"(* f x)", 2},     {"(* q 2)", 1},     {"(* d x)", 2},
      {"(* 2 3)", 1},     {"(*)", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(classOf(c.tree), c.cls) << c.tree;
}

TEST_F(Classes, OperatorsOverABoundVariable) {
  const struct {
    const char* tree;
    int cls;
    const char* why;
  } cases[] = {
      {"(l x 0 5)", 1, "the body's class is below the variable's"},
      {"(l x 0 (; f x))", 1, "no other scalar in the body: the point's class"},
      {"(l x 0 (; f (* x y)))", 2, "y is left in the body"},
      {"(l x M x)", 3, "the point's class"},
      {"(l x 0 M)", 3, "the body's class is above the variable's"},
      {"(j (* x d x))", 2, "without bounds the variable stands for them"},
      {"(j (* x d x) 0 1)", 1, "a definite integral of x is a number"},
      {"(j (* x d x) 0 M)", 3, "the upper bound counts"},
      {"(j (* y d x) 0 1)", 2, "y is left in the body"},
      {"(j (* x y))", 2, "without a variable of integration, the body's class"},
      {"() (; f x) (= x 1))", 1, "evaluated at a number"},
      {"() (; f x) (= x 1) (= x M))", 3, "the second end counts"},
      {"() x (= y 1))", 2, "the body keeps its variable"},
      {"() M 1)", 3, "not at an equation: the body's class"},
      {"() (; f x) (= x 1) 2)", 2, "a third operand that is no equation: the body's class"},
      {"(x y y 1 3)", 1, "a product over a range of its variable"},
      {"(x x y 1 3)", 2, "x is left in the body"},
      {"(x M y)", 3, "too few operands: the body's class"},
  };
  for (const auto& c : cases) EXPECT_EQ(classOf(c.tree), c.cls) << c.tree << ": " << c.why;
}

TEST_F(Classes, ADeclaredNameBecomesAReferenceAndAnUndeclaredOneStaysASymbol) {
  Obj** product = Tree("(* q x)");
  GetClass(product);
  EXPECT_EQ((*Slot(product, 1))->type, 'v');
  EXPECT_EQ(GetVarDef(Slot(product, 1)), NameLookup(MainTheory, "x"));
  EXPECT_EQ((*Slot(product, 0))->type, '\'');
  EXPECT_TRUE(TreeIsSound(product));
  DispObj(product);
}

TEST_F(Classes, APredefinedFunctionTakesItsRowsClass) {
  Obj** sin = DeclarePredef("sin", 256, MainTheory);
  Obj** pi = DeclarePredef("pie", kPredefPi, MainTheory);
  EXPECT_EQ(classOf("sin"), 5);
  EXPECT_EQ(classOf("pie"), 1);
  EXPECT_EQ(classOf("(; sin x)"), 2) << "a call takes its argument's class";
  EXPECT_EQ(VarDefOf(sin)->classpop.value, 5);
  EXPECT_EQ(VarDefOf(pi)->classpop.value, 1);
}
}  // namespace
