/*
 * Tests polynomial arithmetic on expression trees, from choosing the variable to long division.
 * Text is parsed and bound to declared names, FormPoly turns it into a sum with one term per
 * degree, and the results go back through CleanupPoly and simplification to be compared as text.
 * The tests share the global PolynomialVar and AutoSimplifyMode, so the fixture sets both up
 * before each test and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/polynomial.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/variables.h"
#include "rewrite/simplify.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
constexpr int32_t kPredefSin = 256;

// x and y are scalar variables, pi and sin the predefined names; the
// polynomial variable is cleared around each test and auto-simplify is off,
// as the factoring commands run.
class Polynomials : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    for (const char* name : {"x", "y"}) declare(name, 2);
    DeclarePredef("pi", kPredefPi, MainTheory);
    DeclarePredef("sin", kPredefSin, MainTheory);
    ReCompile = 1;
    CheckReCompile();
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 0;
    ResetPolynomialVar();
  }
  void TearDown() override {
    // The polynomial variable is a tree bound to a name of the theory, so it is released before
    // the theory is reset.
    ResetPolynomialVar();
    AutoSimplifyMode = savedMode;
    ResetTheory();
    DocumentTest::TearDown();
  }

  // The tree with its names bound to their variables.
  static Obj** bound(const std::string& text) { return Simplify(Tree(text)); }

  // The polynomial variable chosen from the text, "<none>" for none.
  static std::string chosen(const std::string& text) {
    Obj** e = bound(text);
    const bool found = ChoosePolynomialVar(e);
    DispObj(e);
    // The returned flag decides, not PolynomialVar, which is a global shared by the cases. It is
    // printed after e is disposed, so it must not be a part of e.
    return found ? PrintTree(PolynomialVar) : "<none>";
  }

  // The ordinary sum of a polynomial in coefficient form, simplified.
  static std::string plain(Obj** p) { return printed(DoAutoSimplifyOn(CleanupPoly(p))); }

  static Obj** DoAutoSimplifyOn(Obj** e) {
    // Simplification is switched on for this one call only, so the printed text is in simplified
    // form whichever mode the test itself runs in.
    const uint8_t mode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
    e = DoAutoSimplify(e);
    AutoSimplifyMode = mode;
    return e;
  }

  // The coefficient form of the text in the variable x.
  Obj** formed(const std::string& text) {
    // Binds x on first use only, so that both operands of an operation are formed in the same
    // variable.
    if (!PolynomialVar) PolynomialVar = bound("x");
    return FormPoly(bound(text));
  }

  uint8_t savedMode = 0;
};

TEST_F(Polynomials, ChoosesTheVariable) {
  // Predefined names such as pi are no candidates, and a fractional power of x gives no variable.
  // In (/ (^ y 3) x) the choice is y, not the x in the denominator.
  const struct {
    const char* expr;
    const char* var;
  } cases[] = {
      {"(+ (* 3 (^ x 2)) y)", "$x"},
      {"(+ (; sin x) x)", "$x"},
      {"(+ 2 pi)", "<none>"},
      {"(- (* 2 x))", "$x"},
      {"(/ (^ y 3) x)", "$y"},
      {"(^ x (/ 1 2))", "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(chosen(c.expr), c.var) << c.expr;
}

TEST_F(Polynomials, RecognisesMonomialsAndPolynomials) {
  PolynomialVar = bound("x");
  // Constants such as pi may multiply or divide a term, but x under a fractional power, in a
  // denominator or inside a function rules the form out. A product without x, such as (* pi y), is
  // not accepted either.
  const struct {
    const char* expr;
    bool poly;
  } cases[] = {
      {"(+ (* 3 (^ x 2)) (* pi x) 1)", true},
      {"(* pi (^ x 3))", true},
      {"(/ x pi)", true},
      {"(+ (^ x (/ 1 2)) 1)", false},
      {"(+ (/ 1 x) 1)", false},
      {"(* pi y)", false},
      {"(; sin x)", false},
  };
  for (const auto& c : cases) {
    Obj** e = bound(c.expr);
    EXPECT_EQ(IsPoly(e), c.poly) << c.expr;
    DispObj(e);
  }
}

TEST_F(Polynomials, TermsGiveCoefficientAndDegree) {
  PolynomialVar = bound("x");
  // Whatever is not a power of x goes into the coefficient: (/ (^ x 4) pi) gives 1/pi and degree
  // 4. The power 1000 is not taken as a degree, so the whole term becomes a coefficient of degree
  // 0.
  const struct {
    const char* term;
    const char* coef;
    int32_t degree;
  } cases[] = {
      {"(* 3 (^ x 2))", "3", 2},
      {"x", "1", 1},
      {"(- (* pi x))", "(- $pi)", 1},
      {"(/ (^ x 4) pi)", "(/ 1 $pi)", 4},
      {"(^ x 1000)", "(^ $x 1000)", 0},
      {"y", "$y", 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a degree left unset shows up as a failure.
    int32_t degree = -1;
    EXPECT_EQ(printed(GetTermOrder(bound(c.term), &degree)), c.coef) << c.term;
    EXPECT_EQ(degree, c.degree) << c.term;
  }
}

TEST_F(Polynomials, NegatedTermsLeaveNothingBehind) {
  PolynomialVar = bound("x");
  Obj** term = bound("(- (* pi x))");
  // Counted while the term is alive. GetTermOrder consumes the term and the coefficient is
  // disposed, so a drop of only three blocks would mean that one node leaked.
  const int32_t before = ObjBlocksInUse();
  int32_t degree = -1;
  Obj** coefficient = GetTermOrder(term, &degree);
  DispObj(coefficient);
  EXPECT_EQ(ObjBlocksInUse(), before - 4) << "the negation, the product and its two factors are all gone";
}

TEST_F(Polynomials, CoefficientFormRoundTrips) {
  Obj** p = formed("(+ (* 3 (^ x 3)) (* pi x) 5)");
  // Slot k holds degree k, so the missing square needs a term with coefficient 0 to keep the cube
  // in slot 3.
  EXPECT_EQ(PrintTree(p), "(+ (* 5 (^ $x 0)) (* $pi (^ $x 1)) (* 0 (^ $x 2)) (* 3 (^ $x 3)))");
  EXPECT_EQ(plain(p), "(+ (* 3 (^ $x 3)) (* $pi $x) 5)");
}

TEST_F(Polynomials, NoVariableGivesTheOneTermForm) {
  // Calls FormPoly directly because formed() would set x as the variable; without one, the base of
  // the single term is 1.
  EXPECT_EQ(printed(FormPoly(bound("5"))), "(+ (* 5 (^ 1 0)))");
  EXPECT_EQ(PolynomialVar, nullptr);
}

TEST_F(Polynomials, ArithmeticInCoefficientForm) {
  EXPECT_EQ(plain(AddPoly(formed("(+ (^ x 2) x)"), formed("(+ (- x) 1)"))), "(+ (^ $x 2) 1)");
  EXPECT_EQ(plain(MultPoly(formed("(+ x 1)"), formed("(+ x (- 1))"))), "(+ (^ $x 2) (- 1))");
  Obj** p = formed("(+ (^ x 3) (* 2 x))");
  // DerivPoly changes p in place: x³ + 2x becomes 3x² + 2.
  DerivPoly(p);
  EXPECT_EQ(plain(p), "(+ (* 3 (^ $x 2)) 2)");
}

TEST_F(Polynomials, AddingTrimsNumericNoiseInTheLeadingTerm) {
  // The two coefficients differ by about 2.2e-16, so their sum is rounding noise. Once it is
  // trimmed no term is left, which PolyDegree reports as -1.
  Obj** sum = AddPoly(formed("(^ x 2)"), formed("(- (* 1.0000000000000002 (^ x 2)))"));
  EXPECT_EQ(PolyDegree(sum), -1);
  DispObj(sum);
  // Needs no reset here, since TearDown puts the saved mode back.
  AutoSimplifyMode = 1;
  sum = AddPoly(formed("(^ x 2)"), formed("(- (* 1.0000000000000002 (^ x 2)))"));
  EXPECT_EQ(PolyDegree(sum), 2) << "an unsimplified sum stops the trimming";
  DispObj(sum);
}

TEST_F(Polynomials, LongDivision) {
  const struct {
    const char* num;
    const char* den;
    const char* quotient;
    const char* remainder;
  } cases[] = {
      {"(+ (^ x 3) (- 1))", "(+ x (- 1))", "(+ (^ $x 2) $x 1)", "0"},
      {"(+ (^ x 2) 1)", "(+ x 1)", "(+ $x (- 1))", "2"},
      {"(+ (* 2 (^ x 2)) (* 3 x) 1)", "(+ (* 2 x) 1)", "(+ $x 1)", "0"},
  };
  // Auto-simplify leaves the cancelled leading coefficients as plain
  // sums; the division still goes down in degree.
  for (uint8_t mode : {0, 1}) {
    AutoSimplifyMode = mode;
    for (const auto& c : cases) {
      Obj** q = nullptr;
      Obj** r = nullptr;
      DividePoly(formed(c.num), formed(c.den), &q, &r);
      EXPECT_EQ(plain(q), c.quotient) << c.num << " mode " << int(mode);
      // The remainder may come back in coefficient form or as a single value such as 2, and only a
      // sum goes through CleanupPoly.
      EXPECT_EQ(printed(DoAutoSimplifyOn((*r)->type == '+' ? CleanupPoly(r) : r)), c.remainder) << c.num;
    }
  }
}

TEST_F(Polynomials, ZeroTest) {
  Obj** zero = formed("(+ x (- x))");
  EXPECT_TRUE(IsZeroPoly(zero));
  DispObj(zero);
  // The x terms cancel here too, but the constant 1 remains.
  Obj** one = formed("(+ x (- x) 1)");
  EXPECT_FALSE(IsZeroPoly(one));
  DispObj(one);
}
}  // namespace
