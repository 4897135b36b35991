/*
 * Pins the class numbers GetClass gives to trees, the answers of CommutesWith, allCommuteWith and
 * commutesWithMaybeMatrix, and the variable GetRangeVar finds in a range. One fixture declares its
 * names directly in the main theory and binds the names in a tree by hand; the other compiles a
 * notebook and makes its theory the current one before a test runs. Most tests are tables of trees
 * in prefix text: a row is parsed with Tree, handed to the function under test and disposed again.
 * The expected class numbers of the first half explain many of the commuting answers in the
 * second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "base/error.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/range.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "support/document_fixture.h"

namespace {
// x and y scalars, M a matrix, f a function; q is not declared; d is the
// differential.
class Classes : public DocumentTest {
 protected:
  // The second argument of declare is the class the name gets: 2 for a scalar, 3 for a matrix, 5
  // for a function. The tables rely on these numbers, so a change here changes their expected
  // values.
  void SetUp() override {
    DocumentTest::SetUp();
    declare("x", 2);
    declare("y", 2);
    declare("M", 3);
    declare("f", 5);
    DeclarePredef("d", kPredefD, MainTheory);
  }

  // The class of a tree whose names are bound, as in a compiled notebook.
  uint8_t classOf(const std::string& tree) {
    Obj** obj = Tree(tree);
    // Only nodes of type '\'' are still plain names, so only they go to EncodeVar; the second
    // callback has nothing to do. The class is read after this walk and before the tree is
    // disposed.
    TravObj(obj, [](Obj** node) { if ((*node)->type == '\'') EncodeVar(node); }, [](Obj**) {});
    const uint8_t cls = GetClass(obj);
    DispObj(obj);
    return cls;
  }
};

// Class 1 is a number, 2 a scalar, 3 a matrix, 4 an operator or an undeclared name, 5 a function.
// A call takes the class of its arguments, but a single row counts as an argument list only up to
// ten entries: ten ones give 1, eleven give 3, and so does a matrix of two rows.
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

// The last factor decides when its class is 4 or 5; otherwise such factors are passed over and the
// largest remaining class wins. So (* x (p x)) is 4 while (* (p x) x) is 2, (* f x) is 2, and (* q
// 2) is 1 because q, of class 4, does not count. An empty product is 1.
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

// The bound variable counts as what replaces it. In (l x 0 (; f x)) the scalar x gives way to the
// point 0, so the class drops from 2 to 1; with y also in the body it stays 2, and a matrix as
// point or bound lifts it to 3.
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
  // The class itself is ignored. The call is made for its effect on the tree, which was not walked
  // with EncodeVar first, so the reference found below is the work of GetClass.
  GetClass(product);
  EXPECT_EQ((*Slot(product, 1))->type, 'v');
  EXPECT_EQ(GetVarDef(Slot(product, 1)), NameLookup(MainTheory, "x"));
  EXPECT_EQ((*Slot(product, 0))->type, '\'');
  EXPECT_TRUE(TreeIsSound(product));
  DispObj(product);
}

// The name pie is arbitrary: its class 1 comes from the kPredefPi row it is declared with, as the
// class 5 of sin comes from row 256. Both numbers must also be found stored in the declarations.
TEST_F(Classes, APredefinedFunctionTakesItsRowsClass) {
  Obj** sin = DeclarePredef("sin", 256, MainTheory);
  Obj** pi = DeclarePredef("pie", kPredefPi, MainTheory);
  EXPECT_EQ(classOf("sin"), 5);
  EXPECT_EQ(classOf("pie"), 1);
  EXPECT_EQ(classOf("(; sin x)"), 2) << "a call takes its argument's class";
  EXPECT_EQ(VarDefOf(sin)->classpop.value, 5);
  EXPECT_EQ(VarDefOf(pi)->classpop.value, 1);
}

// A compiled notebook: x, y and t scalars, t declared independent of x, f
// a function, M, N, A, B and C matrices of which A and B are declared
// independent of each other; q and r are not declared.
class Commuting : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    AddProps(document->theory, "(V x) (V y) (V f 5) (V M 3) (V N 3) (V A 3) (V B 3) (V C 3) (I (m 1 2 A B))"
             " (V t) (I (m 1 2 t x))");
    // Both flags are raised before CheckReCompile so that the props just added get compiled. If
    // that raises an error, the fatal assertion ends SetUp and the test body does not run.
    ReCompile = 1;
    ReMiniCompile = 1;
    ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
    // Comes after the compile, so that the tests look names up in a theory whose declarations,
    // including the two of independence, are already recorded.
    SetTheory(document->theory);
  }
  // Undoes SetTheory while the document is still there, before the base fixture takes its own
  // turn.
  void TearDown() override {
    ResetTheory();
    DocumentTest::TearDown();
  }

  // Parses both trees afresh for each pair, so a name bound while one row is answered cannot
  // affect the next. The names are not bound beforehand, unlike in classOf.
  bool commute(const std::string& a, const std::string& b) {
    Obj** left = Tree(a);
    Obj** right = Tree(b);
    const bool answer = CommutesWith(left, right);
    DispObj(left);
    DispObj(right);
    return answer;
  }
};

// One pair and the answer expected for it in the order a, b. Some tables list a pair both ways
// round, because the order of the arguments must not change the answer.
struct CommuteCase {
  const char* a;
  const char* b;
  bool commutes;
  const char* why;
};

// Runs a half-open range of cases through whichever function the caller wraps. A wrong answer does
// not stop the loop, so one run reports each failing pair with its reason.
void expectCases(const CommuteCase* begin, const CommuteCase* end,
                 const std::function<bool(const std::string&, const std::string&)>& commute) {
  for (const CommuteCase* c = begin; c != end; ++c) {
    EXPECT_EQ(commute(c->a, c->b), c->commutes) << c->a << " with " << c->b << ": " << c->why;
  }
}

// Two trees commute when their classes add up to at most 5, or when they are the same tree. An
// undeclared name and a number give 4 + 1 = 5, so they commute; with a scalar it is 4 + 2 = 6, so
// they do not. M and N give 3 + 3 = 6, yet M commutes with itself.
TEST_F(Commuting, ByClassOrBecauseTheyAreTheSame) {
  const CommuteCase cases[] = {
      {"2", "x", true, "a number and a scalar"},
      {"x", "y", true, "two scalars"},
      {"x", "M", true, "a scalar and a matrix: 2 + 3"},
      {"M", "N", false, "two matrices"},
      {"M", "M", true, "a matrix with itself"},
      {"(m 1 2 1 2)", "(m 1 2 3 4)", false, "two written matrices"},
      {"(m 1 2 1 2)", "(m 1 2 1 2)", true, "a written matrix with itself"},
      {"(m 2 2 1 2 3 4)", "M", false, "a written matrix and a matrix variable"},
      {"M", "(m 2 2 1 2 3 4)", false, "a matrix variable and a written matrix"},
      {"q", "2", true, "an undeclared name and a number"},
      {"q", "x", false, "an undeclared name and a scalar"},
      {"q", "r", false, "two undeclared names"},
      {"r", "q", false, "two undeclared names, the other way"},
      {"q", "q", true, "an undeclared name with itself"},
      {"`o", "`p", false, "two operator wildcards"},
      {"(| M)", "N", true, "an absolute value is a scalar"},
      {"(d M N)", "C", true, "a dot product is a scalar"},
      {"(c M N)", "C", false, "a cross product is a matrix"},
      {"([ M N)", "q", true, "a relation <= is a number"},
  };
  expectCases(std::begin(cases), std::end(cases), [this](auto& a, auto& b) { return commute(a, b); });
}

// A and B have the class sum 6, so only the declaration lets them commute. Compound trees are
// taken apart and each part must pass: (+ A C) fails with B because of C. A row of arguments in a
// call is taken apart too, whereas the same row written as a matrix is refused outright.
TEST_F(Commuting, VariablesDeclaredIndependentCommute) {
  const CommuteCase cases[] = {
      {"A", "B", true, "declared independent"},
      {"B", "A", true, "declared independent, the other way"},
      {"A", "C", false, "C is not in the declaration"},
      {"(m 1 2 A 1)", "B", false, "a written matrix never commutes with a matrix variable"},
      {"(; f A)", "B", true, "a call commutes as its argument"},
      {"(; f M)", "N", false, "a call of a matrix"},
      {"(; f (m 1 2 A 1))", "B", true, "each entry of an argument list commutes"},
      {"(; f (m 1 2 A C))", "B", false, "C in the argument list"},
      {"(; (_ f A) x)", "B", true, "the base of a function commutes"},
      {"(; (_ f C) x)", "B", false, "the base of a function does not commute"},
      {"(_ A 1)", "B", true, "an element of A"},
      {"(_ A 1)", "C", false, "an element of A with C"},
      {"(_ A 1)", "A", false, "an element with its own matrix"},
      {"(_ A C)", "B", false, "the subscript does not commute"},
      {"({ (m 2 2 A 1 2 3))", "B", true, "each case commutes"},
      {"({ (m 2 2 A 1 C 3))", "B", false, "one case does not commute"},
      {"(+ A 1)", "B", true, "each term commutes"},
      {"B", "(+ A 1)", true, "each term commutes, the other way"},
      {"(+ A C)", "B", false, "one term does not commute"},
      {"(* A B)", "A", true, "A with itself and with B"},
      {"(< M N)", "C", false, "a relation < takes its sides' class"},
  };
  expectCases(std::begin(cases), std::end(cases), [this](auto& a, auto& b) { return commute(a, b); });
}

// By class an operator, 4, and a scalar, 2, add up to 6, so a yes for t rests on its declared
// independence of x. Nothing is declared about y, which therefore counts as varying with x. An
// operator over the undeclared q has no variable to test against, and the answer is no.
TEST_F(Commuting, AnOperatorCommutesWithWhatIsConstantInItsVariable) {
  const CommuteCase cases[] = {
      {"(p x)", "2", true, "a number"},
      {"(p x)", "x", false, "its own variable"},
      {"x", "(p x)", false, "its own variable, the other way"},
      {"(p x)", "(* x y)", false, "a product holding its variable"},
      {"(p x)", "y", false, "a variable that may vary with x"},
      {"(p x)", "t", true, "a variable declared independent of x"},
      {"t", "(p x)", true, "a variable declared independent of x, the other way"},
      {"(p x)", "(* 2 t)", true, "a product constant in x"},
      {"(p x)", "(* t y)", false, "a product with a factor that may vary with x"},
      {"(p x)", "(p y)", true, "two partial derivatives"},
      {"(p q)", "(p x)", false, "with respect to an undeclared name"},
      {"(p x)", "(s (= x (: 1 3)))", false, "a summation over its variable"},
      {"(s x 1)", "2", true, "a number"},
      {"(s x 1)", "x", false, "a summation and its running variable"},
      {"(s (= x (: 1 3)))", "(* 2 x)", false, "a term in the running variable"},
      {"(s (= x (: 1 3)))", "t", true, "a variable declared independent of the running variable"},
      {"(s (= x (: 1 3)))", "y", false, "a variable that may vary with the running variable"},
      {"(s q 1)", "(p x)", false, "a summation without a variable"},
  };
  expectCases(std::begin(cases), std::end(cases), [this](auto& a, auto& b) { return commute(a, b); });
}

TEST_F(Commuting, AllOrAMatrixCommutes) {
  const CommuteCase cases[] = {
      {"B", "(m 1 2 A 1)", true, "each entry", },
      {"B", "(m 1 2 A C)", false, "C among the entries"},
  };
  // Unlike CommutesWith, which refuses the row (m 1 2 A 1) given first with B, this looks at the
  // entries: B commutes with A and with 1, so the whole row passes.
  const auto all = [](const std::string& a, const std::string& b) {
    Obj** left = Tree(a);
    Obj** right = Tree(b);
    const bool answer = allCommuteWith(left, right);
    DispObj(left);
    DispObj(right);
    return answer;
  };
  expectCases(std::begin(cases), std::end(cases), all);
  const CommuteCase maybe[] = {
      {"B", "(m 1 2 A 1)", true, "a matrix: each entry"},
      {"B", "A", true, "not a matrix: the two themselves"},
      {"B", "C", false, "not a matrix: the two themselves"},
  };
  const auto maybeMatrix = [](const std::string& a, const std::string& b) {
    Obj** left = Tree(a);
    Obj** right = Tree(b);
    const bool answer = commutesWithMaybeMatrix(left, right);
    DispObj(left);
    DispObj(right);
    return answer;
  };
  expectCases(std::begin(maybe), std::end(maybe), maybeMatrix);
}

// The variable may be the left side of an equation, the first entry of a row, or the one variable
// in an expression. With two candidates, as in (* x y), or only an undeclared name, the result is
// null. The $ in the expected text marks a bound reference, though the range was parsed with plain
// names.
TEST_F(Commuting, TheVariableARangeRunsOver) {
  const struct {
    const char* range;
    const char* var;
  } cases[] = {
      {"(= x (: 1 3))", "$x"},
      {"(m 1 2 y 1)", "$y"},
      {"(* 2 x)", "$x"},
      {"x", "$x"},
      {"(* x y)", ""},
      {"(= q (: 1 3))", ""},
      {"q", ""},
  };
  for (const auto& c : cases) {
    Obj** range = Tree(c.range);
    Obj** var = GetRangeVar(range);
    // The variable is printed before the range is disposed, and it is not disposed itself.
    EXPECT_EQ(var ? PrintTree(var) : "", c.var) << c.range;
    DispObj(range);
  }
}
}  // namespace
