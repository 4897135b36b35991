#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "algebra/factor.h"
#include "algebra/partfrac.h"
#include "algebra/polyfactor.h"
#include "algebra/polynomial.h"
#include "algebra/polyroots.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/objmem.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// x and y are scalar variables, i and pi the predefined names; auto-simplify
// is off while factoring, as the Factor command runs, and x is the
// polynomial variable.
class Factoring : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    InitNumStack();
    declare("x", 2);
    declare("y", 2);
    DeclarePredef("i", kPredefI, MainTheory);
    DeclarePredef("pi", kPredefPi, MainTheory);
    ReCompile = 1;
    CheckReCompile();
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 0;
    ResetPolynomialVar();
    PolynomialVar = bound("x");
  }
  void TearDown() override {
    ResetPolynomialVar();
    AutoSimplifyMode = savedMode;
    UseCubicFormula = UseQuarticFormula = AlwaysPartialFractions = ExpandBigThings = 0;
    ResetTheory();
    FreeNumStack();
    DocumentTest::TearDown();
  }

  static Obj** bound(const std::string& text) { return Simplify(Tree(text)); }
  static Obj** tidied(Obj** e) {
    AutoSimplifyMode = 1;
    e = DoAutoSimplify(e);
    AutoSimplifyMode = 0;
    return e;
  }
  // The polynomial in coefficient form that a product of factors (each
  // possibly raised to an integer power) multiplies back to.
  static Obj** multipliedBack(Obj** product) {
    Obj** p = FormPoly(nOne());
    for (int32_t k = 0; k < (*product)->count; ++k) {
      Obj** f = Slot(product, k);
      const bool power = (*f)->type == '^' && (*Slot(f, 1))->type == 'i';
      const int32_t times = power ? GetInt(Slot(f, 1)) : 1;
      for (int32_t t = 0; t < times; ++t) p = MultPoly(p, FormPoly(DupObj(power ? Slot(f, 0) : f)));
    }
    return p;
  }
  static std::string plain(Obj** p) {
    AutoSimplifyMode = 1;
    Obj** e = Expand(CleanupPoly(p));
    AutoSimplifyMode = 0;
    return printed(e);
  }

  // The gcd of the polynomial and its derivative, multiplied out; "none"
  // when there is none.
  static std::string gcdWithDerivative(const char* poly) {
    Obj** p = FormPoly(bound(poly));
    Obj** derivative = DupObj(p);
    DerivPoly(derivative);
    Obj** g = GCDPoly(p, derivative);
    DispObj(p);
    DispObj(derivative);
    return g ? plain(g) : "none";
  }

  // The value at x of an expression in x.
  cx valueAt(Obj** e, cx x) {
    const TempValueGuard guard(PolynomialVar);
    SetTempValue(PolynomialVar, x);
    return CalcToComplex(e);
  }

  // Every factor of the answer is linear with a root of the polynomial.
  void expectRootsOf(const std::string& poly, Obj** answer, int32_t roots, double tolerance = 1e-9) {
    Obj** p = bound(poly);
    int32_t found = 0;
    for (int32_t k = 1; k < (*answer)->count; ++k) {
      Obj** root = Simplify(nMinus(DupObj(PolynomialVar), DupObj(Slot(answer, k))));
      EXPECT_LT(cAbs(valueAt(p, CalcToComplex(root))), tolerance) << PrintTree(root);
      DispObj(root);
      ++found;
    }
    EXPECT_EQ(found, roots) << PrintTree(answer);
    DispObj(p);
  }

  // The value of the answer is the value of the expression at points of
  // both signs.
  void expectSameValues(const std::string& expr, Obj** answer) {
    Obj** e = bound(expr);
    for (double x : {0.7, -1.3, 2.1}) {
      const cx expected = valueAt(e, {x, 0});
      EXPECT_LT(cAbs(cSub(valueAt(answer, {x, 0}), expected)), 1e-9 * cAbs(expected)) << expr << " at " << x;
    }
    DispObj(e);
  }

  uint8_t savedMode = 0;
};

TEST_F(Factoring, PolynomialsFactorIntoTheirLinearFactors) {
  const struct {
    const char* poly;
    const char* factored;
  } cases[] = {
      {"(+ (^ x 2) (* (- 5) x) 6)", "(* (+ $x (- 3)) (+ $x (- 2)))"},
      {"(+ (^ x 2) (- 1))", "(* (+ $x 1) (+ $x (- 1)))"},
      {"(+ (^ x 2) 1)", "(* (+ $x $i) (+ $x (- $i)))"},
      {"(+ (^ x 3) (- (* 6 (^ x 2))) (* 11 x) (- 6))", "(* (+ $x (- 3)) (+ $x (- 2)) (+ $x (- 1)))"},
      {"(+ (* 2 (^ x 2)) (* 3 x) 1)", "(* 2 (+ $x 1) (+ $x (/ 1 2)))"},
      {"(+ (^ x 4) (* (- 2) (^ x 3)) (* (- 12) (^ x 2)) (* (- 14) x) (- 5))", "(* (+ $x (- 5)) (^ (+ $x 1) 3))"},
      {"(+ (^ x 5) (^ x 4) (* (- 4) (^ x 3)) (* 4 (^ x 2)) (* (- 5) x) 3)",
       "(* (+ $x 3) (^ (+ $x (- 1)) 2) (+ $x $i) (+ $x (- $i)))"},
  };
  UseCubicFormula = 2;
  for (const auto& c : cases) {
    Obj** f = tidied(FactorPoly(bound(c.poly)));
    EXPECT_EQ(PrintTree(f), c.factored) << c.poly;
    EXPECT_EQ(plain(multipliedBack(f)), plain(FormPoly(bound(c.poly)))) << c.poly;
    DispObj(f);
  }
}

TEST_F(Factoring, QuarticRootsNumericallyAndByFormula) {
  // The formula's nested radicals lose more digits when evaluated.
  for (const auto& [answer, tolerance] : {std::pair{2, 1e-12}, std::pair{1, 1e-6}}) {
    UseQuarticFormula = static_cast<uint8_t>(answer);
    Obj** f = FactorPoly(bound("(+ (^ x 4) 1)"));
    expectRootsOf("(+ (^ x 4) 1)", f, 4, tolerance);
    DispObj(f);
  }
}

TEST_F(Factoring, NumericRootsComeOutExactWhereTheyHaveAGuess) {
  UseQuarticFormula = 2;
  EXPECT_EQ(printed(tidied(FactorPoly(bound("(+ (^ x 4) 1)")))),
            "(* (+ $x (* (/ 1 2) (% 2)) (* (/ 1 2) (% 2) $i)) (+ $x (* (/ 1 2) (% 2)) (- (* (/ 1 2) (% 2) $i))) "
            "(+ $x (- (* (/ 1 2) (% 2))) (* (/ 1 2) (% 2) $i)) (+ $x (- (* (/ 1 2) (% 2))) (- (* (/ 1 2) (% 2) $i))))");
}

TEST_F(Factoring, CubicFormulaAndItsConfirmation) {
  UseCubicFormula = 1;
  Obj** f = FactorPoly(bound("(+ (^ x 3) (- 3))"));
  expectRootsOf("(+ (^ x 3) (- 3))", f, 3);
  DispObj(f);
  UseCubicFormula = 0;
  f = FactorPoly(bound("(+ (^ x 3) (- 3))"));
  expectRootsOf("(+ (^ x 3) (- 3))", f, 3);
  EXPECT_TRUE(dialogs.shown.empty()) << "the cube roots of 3 are no large result: no question";
  DispObj(f);
  // The roots of x⁴ + √7 are: the question comes, and declined the
  // quartic stays whole; ticked, the numeric answer is remembered.
  dialogs.script({820, nullptr, 2});
  f = FactorPoly(bound("(+ (^ x 4) (% 7))"));
  EXPECT_EQ((*f)->count, 2) << "declined: the quartic stays whole " << PrintTree(f);
  DispObj(f);
  dialogs.script({820, [](oDialogItems& items) { items.value[6] = 1; }, 3});
  f = FactorPoly(bound("(+ (^ x 4) (% 7))"));
  EXPECT_EQ((*f)->count, 5) << PrintTree(f);
  DispObj(f);
  EXPECT_EQ(UseQuarticFormula, 2) << "the ticked box remembers the numeric answer";
  UseQuarticFormula = 0;
  EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(Factoring, QuinticGetsFiveNumericRoots) {
  Obj** f = FactorPoly(bound("(+ (^ x 5) (- x) (- 1))"));
  expectRootsOf("(+ (^ x 5) (- x) (- 1))", f, 5);
  DispObj(f);
}

TEST_F(Factoring, LaguerreFailsAtOnceWithoutADirection) {
  const cx coeffs[] = {{1, 0}, {0, 0}, {0, 0}, {1, 0}};
  cx x = {0, 0};
  EXPECT_FALSE(Laguerre(coeffs, 3, &x, 1e-13, false));
  cx roots[3];
  EXPECT_TRUE(FindZRoots(coeffs, 3, roots));
  for (const cx& r : roots) EXPECT_LT(cAbs(cAdd(cMult(r, cMult(r, r)), {1, 0})), 1e-12);
}

// A full list splits no factor into root factors it could not all take:
// the product stays whole.
TEST_F(Factoring, FullListKeepsFactorsWhole) {
  FactorList list;
  list.topfactor = 0;
  for (int32_t k = 1; k < kRootSlots; ++k) {
    list.factors[list.topfactor] = FormPoly(nPlus(DupObj(PolynomialVar), NewInt(k)));
    list.exponents[list.topfactor++] = 1;
  }
  list.factors[list.topfactor] = FormPoly(bound("(+ (^ x 2) 1)"));
  list.exponents[list.topfactor++] = 1;
  EXPECT_FALSE(SureFireSolutions(&list, false));
  EXPECT_EQ(list.topfactor, kRootSlots);
  EXPECT_EQ(PolyDegree(list.factors[kRootSlots - 1]), 2);
  forcefactor(nOne(), 1, &list);
  EXPECT_EQ(list.topfactor, kRootSlots);
  for (int32_t k = 0; k < list.topfactor; ++k) DispObj(list.factors[k]);
}

TEST_F(Factoring, NumbersIntoPrimePowers) {
  const struct {
    const char* number;
    const char* factored;
  } cases[] = {
      {"360", "(* (^ 2 3) (^ 3 2) 5)"},
      {"1", "1"},
      {"0", "0"},
      {"1073741823", "(* (^ 3 2) 7 11 31 151 331)"},
      {"1074200609", "1074200609"},
      {"12.0", "(* (^ 2 2) 3)"},
      {"0.75", "(/ 3 (^ 2 2))"},
      {"2e18", "2e+18"},
  };
  for (const auto& c : cases) {
    Obj** n = Tree(c.number);
    EXPECT_EQ(printed((*n)->type == 'r' ? FactorReal(n) : FactorInt(n)), c.factored) << c.number;
  }
}

TEST_F(Factoring, FactorRegroupsProducts) {
  const struct {
    const char* expr;
    const char* factored;
  } cases[] = {
      {"(* (^ x 2) (^ y 2))", "(^ (* $x $y) 2)"},
      {"(* 8 (^ x 3))", "(^ (* 2 $x) 3)"},
      {"(* (% 2) (% x))", "(% (* 2 $x))"},
      {"(+ (^ x 2) (* (- 5) x) 6)", "(* (+ $x (- 3)) (+ $x (- 2)))"},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(Factor(bound(c.expr))), c.factored) << c.expr;
}

TEST_F(Factoring, ComplexValues) {
  const struct {
    const char* value;
    bool complex;
  } cases[] = {
      {"(+ 1 (* 2 i))", true}, {"(+ 1 (- (* 2 i)))", true}, {"(+ 1 i)", true}, {"(* 2 i)", true},
      {"(- i)", true},         {"i", true},                 {"(+ 1 2)", false}, {"3", false},
  };
  for (const auto& c : cases) {
    Obj** v = bound(c.value);
    EXPECT_EQ(isstrictcomplex(v), c.complex) << c.value;
    DispObj(v);
  }
}

// Partial fractions added back, compared at a few values of x: four
// factors are solved by evaluation and guesses, two by the symbolic inverse.
TEST_F(Factoring, PartialFractionsAddBackToTheQuotient) {
  AlwaysPartialFractions = 1;
  const struct {
    const char* num;
    const char* den;
  } cases[] = {
      {"(+ x 1)", "(* (+ x (- 1)) (+ x (- 2)) (+ x (- 3)) (+ x (- 4)))"},
      {"1", "(* (+ x 1) (+ x (- 1)))"},
  };
  for (const auto& c : cases) {
    Obj** sum = PartialFractions(bound(c.num), bound(c.den));
    ASSERT_NE(sum, nullptr) << c.den;
    EXPECT_EQ(printed(DupObj(sum)).find('.'), std::string::npos) << "exact coefficients: " << c.den;
    Obj** quotient = nDiv(bound(c.num), bound(c.den));
    for (double x : {0.5, 5.5, -7.25}) {
      EXPECT_NEAR(valueAt(sum, {x, 0}).re, valueAt(quotient, {x, 0}).re, 1e-12) << c.den << " at " << x;
    }
    DispObj(sum);
    DispObj(quotient);
  }
}

TEST_F(Factoring, PartialFractionsAskBeforeFourFactors) {
  dialogs.script({820, nullptr, 2});
  Obj** num = bound("1");
  Obj** den = bound("(* (+ x (- 1)) (+ x (- 2)) (+ x (- 3)) (+ x (- 4)))");
  EXPECT_EQ(PartialFractions(num, den), nullptr);
  EXPECT_TRUE(TreeIsSound(den));
  DispObj(num);
  DispObj(den);
}

TEST_F(Factoring, PartialFractionsLeaveWhatTheyCannotSplit) {
  const struct {
    const char* num;
    const char* den;
    const char* why;
  } cases[] = {
      {"(^ x 3)", "(* (+ x (- 1)) (+ x 1))", "the numerator's degree is not below the denominator's"},
      {"1", "(+ x 1)", "one coefficient"},
      {"1", "(* (^ (+ x 1) 256) (+ x (- 1)))", "an exponent above 255 is not wrapped"},
      {"2", "3", "no polynomial variable"},
      {"1", "(^ (+ x 1) 12)", "the evaluated solution misses zeros by 1e-11 and does not solve the system"},
      {"1", "(^ (+ x 1) 40)", "an ill-conditioned system whose evaluated solution does not solve it"},
  };
  for (const auto& c : cases) {
    Obj** num = bound(c.num);
    Obj** den = bound(c.den);
    const std::string before = PrintTree(den);
    EXPECT_EQ(PartialFractions(num, den), nullptr) << c.why;
    EXPECT_EQ(PrintTree(den), before) << c.why;
    DispObj(num);
    DispObj(den);
  }
}
}  // namespace

namespace {
// An interruption at any breath of a numeric factoring ends it with 13091
// and leaves the polynomial variable of the caller in place.
TEST_F(Factoring, InterruptedFactoringEndsWithTheInterruption) {
  ResetPolynomialVar();
  PolynomialVar = bound("y");
  for (int k : {1, 2, 5, 20, 60}) {
    Obj** quintic = bound("(+ (^ x 5) (- x) (- 1))");
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(k);
    EXPECT_EQ(oPROTECT(DispObj(Factor(quintic))), kErrInterrupted) << "interrupted at breath " << k;
    oDropError();
    oScriptInterruption(0);
    EXPECT_EQ(PrintTree(PolynomialVar), "$y");
  }
}
}  // namespace
namespace {
TEST_F(Factoring, NiceAndRealForms) {
  const struct {
    Obj** (*manip)(Obj**);
    const char* expr;
    const char* result;
  } cases[] = {
      {FactorOverReal, "(+ (^ x 3) (- (^ x 2)) x (- 1))", "(* (+ $x (- 1)) (+ (^ $x 2) 1))"},
      {FactorOverReal, "(+ (^ x 2) (- 1))", "(* (+ $x 1) (+ $x (- 1)))"},
      {FactorNice, "(+ (* 2 (^ x 2)) (* 3 x) 1)", "(* (+ $x 1) (+ (* 2 $x) 1))"},
      {FactorNice, "(+ (* 6 (^ x 2)) (* 5 x) 1)", "(* (+ (* 3 $x) 1) (+ (* 2 $x) 1))"},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(c.manip(bound(c.expr))), c.result) << c.expr;
}
}  // namespace
namespace {
// A root at zero is found once: the root search moves off the origin where
// Laguerre's method has no direction, and roots that do not multiply back
// to the polynomial are not taken as all of them.
TEST_F(Factoring, ARootAtZeroKeepsTheOtherRoots) {
  const struct {
    const char* poly;
    int32_t roots;
  } cases[] = {
      {"(+ (^ x 5) x)", 5},
      {"(+ (^ x 7) x)", 7},
      {"(+ (^ x 6) (* 2 x))", 6},
      {"(+ (^ x 5) (* x (% 7)))", 5},
  };
  for (const auto& c : cases) {
    Obj** f = FactorPoly(bound(c.poly));
    expectRootsOf(c.poly, f, c.roots);
    expectSameValues(c.poly, f);
    DispObj(f);
  }
  EXPECT_EQ(printed(tidied(FactorPoly(bound("(+ (^ x 5) x)")))),
            "(* $x (+ $x (* (/ 1 2) (% 2)) (* (/ 1 2) (% 2) $i)) (+ $x (* (/ 1 2) (% 2)) (- (* (/ 1 2) (% 2) $i))) "
            "(+ $x (- (* (/ 1 2) (% 2))) (* (/ 1 2) (% 2) $i)) (+ $x (- (* (/ 1 2) (% 2))) (- (* (/ 1 2) (% 2) $i))))");
}

// Factor takes the factors common to the terms out first, then factors the
// rest as a polynomial; a quartic whose formula is declined stays whole
// (that of x⁴ + √7: the small roots of x⁴ + 1 are taken without a
// question).
TEST_F(Factoring, FactorKeepsTheCofactor) {
  const struct {
    const char* expr;
    const char* factored;
  } cases[] = {
      {"(+ (^ x 5) x)",
       "(* $x (+ $x (* (/ 1 2) (% 2)) (* (/ 1 2) (% 2) $i)) (+ $x (* (/ 1 2) (% 2)) (- (* (/ 1 2) (% 2) $i))) "
       "(+ $x (- (* (/ 1 2) (% 2))) (* (/ 1 2) (% 2) $i)) (+ $x (- (* (/ 1 2) (% 2))) (- (* (/ 1 2) (% 2) $i))))"},
      {"(+ (^ x 5) (* x (% 7)))", "(* $x (+ (^ $x 4) (% 7)))"},
      {"(+ (^ x 7) x)",
       "(* $x (+ $x $i) (+ $x (- $i)) (+ $x (* (/ 1 2) (% 3)) (* (/ 1 2) $i)) (+ $x (* (/ 1 2) (% 3)) (- (* (/ 1 2) $i))) "
       "(+ $x (- (* (/ 1 2) (% 3))) (* (/ 1 2) $i)) (+ $x (- (* (/ 1 2) (% 3))) (- (* (/ 1 2) $i))))"},
      {"(+ (^ x 3) x)", "(* $x (+ $x $i) (+ $x (- $i)))"},
      {"(+ (* 6 x) 9)", "(* 6 (+ $x (/ 3 2)))"},
  };
  for (const auto& c : cases) {
    dialogs.script({820, nullptr, 2});
    Obj** f = Factor(bound(c.expr));
    expectSameValues(c.expr, f);
    EXPECT_EQ(printed(f), c.factored) << c.expr;
    dialogs.answers.clear();
  }
  Obj** f = Factor(bound("(+ (^ x 6) (* 2 x))"));
  EXPECT_EQ((*f)->count, 6) << PrintTree(f);
  expectSameValues("(+ (^ x 6) (* 2 x))", f);
  DispObj(f);
}
}  // namespace
namespace {
// A polynomial with a symbolic coefficient: the gcd with its derivative
// works on quotients in y, whose partial fractions are solved by
// evaluating their constant matrix. The factoring ends within a million
// breaths, and an interruption at any breath before ends it with 13091, no
// tree disposed twice.
TEST_F(Factoring, SymbolicCoefficientsEndAndCanBeInterrupted) {
  const char* poly = "(+ (^ x 15) (* x y) 1)";
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(1000000);
  std::string factored;
  EXPECT_EQ(oPROTECT(factored = printed(Factor(bound(poly)))), 0) << "not ended within a million breaths";
  oDropError();
  EXPECT_EQ(factored, "(+ (^ $x 15) (* $x $y) 1)");
  for (int k : {1, 2, 5, 20, 60, 150, 600, 2000, 8000, 30000, 100000}) {
    Obj** p = bound(poly);
    mResetBreathClock();
    oScriptInterruption(k);
    EXPECT_EQ(oPROTECT(DispObj(Factor(p))), kErrInterrupted) << "interrupted at breath " << k;
    oDropError();
    EXPECT_EQ(PrintTree(PolynomialVar), "$x") << "interrupted at breath " << k;
  }
  oScriptInterruption(0);
}
}  // namespace
namespace {
// From four coefficients on, a constant matrix is inverted by evaluation
// also when the numerator is symbolic; a symbolic matrix of more than four
// coefficients, whose inverse would be written out by cofactors, is left
// unsolved and the quotient unsplit.
TEST_F(Factoring, PartialFractionsOfSymbolicQuotients) {
  AlwaysPartialFractions = 1;
  const char* num = "(+ x y)";
  const char* den = "(* (+ x (- 1)) (+ x (- 2)) (+ x (- 3)) (+ x (- 4)) (+ x (- 5)))";
  Obj** sum = PartialFractions(bound(num), bound(den));
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ((*sum)->count, 5) << PrintTree(sum);
  EXPECT_EQ(printed(DupObj(sum)).find('.'), std::string::npos) << "exact coefficients";
  Obj** quotient = nDiv(bound(num), bound(den));
  Obj** y = bound("y");
  {
    const TempValueGuard guard(y);
    SetTempValue(y, 0.3);
    for (double x : {0.5, 5.5, -7.25}) {
      const double expected = valueAt(quotient, {x, 0}).re;
      EXPECT_NEAR(valueAt(sum, {x, 0}).re, expected, 1e-12 * std::fabs(expected)) << "at " << x;
    }
  }
  DispObj(y);
  DispObj(sum);
  DispObj(quotient);

  Obj** symbolic = bound("(* (+ x y) (+ x (* 2 y)) (+ x (* 3 y)) (+ x (* 4 y)) (+ x (* 5 y)))");
  Obj** one = bound("1");
  const std::string before = PrintTree(symbolic);
  EXPECT_EQ(PartialFractions(one, symbolic), nullptr);
  EXPECT_EQ(PrintTree(symbolic), before);
  DispObj(one);
  DispObj(symbolic);
}
}  // namespace
namespace {
// The formulas' question is the large-result question: with its answer
// "go on" remembered for large expansions, Factor asks nothing and writes
// the cubic and the quartic out by their formulas.
TEST_F(Factoring, ARememberedLargeResultAnswerIsNotAskedAgain) {
  ExpandBigThings = 1;
  Obj** f = Factor(bound("(+ (^ x 3) 2)"));
  expectSameValues("(+ (^ x 3) 2)", f);
  EXPECT_EQ(printed(f),
            "(* (+ $x (^ 2 (/ 1 3))) (+ $x (* (^ 2 (/ 1 3)) (+ (- (/ 1 2)) (* (/ 1 2) (% 3) $i)))) "
            "(+ $x (* (^ 2 (/ 1 3)) (+ (- (/ 1 2)) (- (* (/ 1 2) (% 3) $i))))))");
  const char* cubicSquaredTimesQuartic = "(+ (^ x 10) (* 4 (^ x 7)) (* 3 (^ x 6)) (* 4 (^ x 4)) (* 12 (^ x 3)) 12)";
  f = Factor(bound(cubicSquaredTimesQuartic));
  expectSameValues(cubicSquaredTimesQuartic, f);
  EXPECT_EQ((*f)->count, 7) << PrintTree(f);
  DispObj(f);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(UseCubicFormula, 0);
  EXPECT_EQ(UseQuarticFormula, 0);
}
}  // namespace
namespace {
// Each root the quartic formula gives for x^4 + c is a root: the factored
// form has the polynomial's value at x = 1.5.
TEST_F(Factoring, QuarticFormulaRootsOfBiquadratics) {
  const struct {
    const char* poly;
    double atOneAndAHalf;
  } cases[] = {
      {"(+ (^ x 4) 1000)", 1005.0625},   {"(+ (^ x 4) 2000)", 2005.0625},
      {"(+ (^ x 4) 8192)", 8197.0625},   {"(+ (^ x 4) 16384)", 16389.0625},
      {"(+ (^ x 4) 20000)", 20005.0625}, {"(+ (^ x 4) 32768)", 32773.0625},
      {"(+ (^ x 4) 1953125)", 1953130.0625},
  };
  UseQuarticFormula = 1;
  for (const auto& c : cases) {
    Obj** f = Factor(bound(c.poly));
    const cx value = valueAt(f, {1.5, 0});
    EXPECT_LT(cAbs(cSub(value, {c.atOneAndAHalf, 0})), 1e-7 * c.atOneAndAHalf) << c.poly << " gave " << PrintTree(f);
    DispObj(f);
    f = FactorPoly(bound(c.poly));
    expectRootsOf(c.poly, f, 4, 1e-6 * c.atOneAndAHalf);
    DispObj(f);
  }
}

// A quartic whose coefficients have no value keeps its form, and so does a
// cubic with a term in y: the choices of the formulas need the values, as
// the numeric roots do.
TEST_F(Factoring, FormulasLeaveSymbolicCoefficientsUnsplit) {
  UseCubicFormula = UseQuarticFormula = 1;
  ResetPolynomialVar();
  PolynomialVar = bound("y");
  for (const char* poly : {"(+ (^ y 3) (* x y) 1)", "(+ (^ y 4) (* x y) 1)"}) {
    Obj** f = nullptr;
    ASSERT_EQ(oPROTECT(f = FactorPoly(bound(poly))), 0) << poly;
    EXPECT_EQ(printed(tidied(f)), printed(bound(poly))) << poly;
  }
  Obj** f = nullptr;
  ASSERT_EQ(oPROTECT(f = Factor(bound("(+ (^ y 3) (* x y) 1)"))), 0);
  EXPECT_EQ(printed(f), "(+ (^ $y 3) (* $x $y) 1)");
}

// The cubic formula over coefficients without a value pairs no cube roots
// (s = S, t = T): for y³ + x its three linear factors multiply back to the
// cubic for values of x.
TEST_F(Factoring, TheCubicFormulaSolvesSymbolicCoefficients) {
  UseCubicFormula = 1;
  ResetPolynomialVar();
  PolynomialVar = bound("y");
  Obj** f = nullptr;
  ASSERT_EQ(oPROTECT(f = tidied(FactorPoly(bound("(+ (^ y 3) x)")))), 0);
  ASSERT_EQ((*f)->type, '*') << PrintTree(f);
  EXPECT_EQ((*f)->count, 3) << PrintTree(f);
  Obj** x = bound("x");
  for (double z : {2.0, -3.0}) {
    const TempValueGuard zGuard(x);
    SetTempValue(x, cx{z, 0});
    for (double y : {0.5, -1.25, 2.0}) {
      const TempValueGuard yGuard(PolynomialVar);
      SetTempValue(PolynomialVar, cx{y, 0});
      const cx value = CalcToComplex(f);
      EXPECT_LT(cAbs(cSub(value, {y * y * y + z, 0})), 1e-9) << "z = " << z << ", y = " << y;
    }
  }
  DispObj(x);
  DispObj(f);
}

// The quartic formula's roots of x⁴ + 2000 are ±4.7287 ± 4.7287i, each
// checked against the factor before it stands: the cube roots are paired
// on the simplified forms the roots are made of.
TEST_F(Factoring, TheQuarticFormulaGivesTheRootsOfItsFactor) {
  UseQuarticFormula = 1;
  for (const char* poly : {"(+ (^ x 4) 2000)", "(+ (^ x 4) 16)"}) {
    Obj** f = FactorPoly(bound(poly));
    ASSERT_EQ((*f)->count, 5) << PrintTree(f);
    expectRootsOf(poly, f, 4, 1e-9 * 2000);
    for (int32_t k = 1; k < 5; ++k) {
      Obj** root = Simplify(nMinus(DupObj(PolynomialVar), DupObj(Slot(f, k))));
      const cx r = CalcToComplex(root);
      const double expected = std::pow(std::strcmp(poly, "(+ (^ x 4) 16)") ? 2000.0 : 16.0, 0.25) / std::sqrt(2.0);
      EXPECT_NEAR(std::fabs(r.re), expected, 1e-9 * expected) << PrintTree(root);
      EXPECT_NEAR(std::fabs(r.im), expected, 1e-9 * expected) << PrintTree(root);
      DispObj(root);
    }
    DispObj(f);
  }
}

// A gcd whose remainders carry fractions stays exact round after round: the
// repeated factor of this octic is x - 1, not a real near it.
TEST_F(Factoring, TheGcdOfAnOcticAndItsDerivativeIsExact) {
  const char* poly =
      "(+ (^ x 8) (* (- 3) (^ x 7)) (* (- 4) (^ x 6)) (* 14 (^ x 5)) (* (- 5) (^ x 4)) (* (- 5) (^ x 3)) "
      "(* 12 (^ x 2)) (* (- 22) x) 12)";
  EXPECT_EQ(gcdWithDerivative(poly), "(+ $x (- 1))");
  dialogs.script({820, nullptr, 2});
  Obj** f = Factor(bound(poly));
  EXPECT_NE(printed(DupObj(f)).find("(^ (+ $x (- 1)) 2)"), std::string::npos) << PrintTree(f);
  expectSameValues(poly, f);
  DispObj(f);
  dialogs.answers.clear();
}

// The gcd of an integer polynomial and its derivative is exact, so that a
// repeated factor comes out with integer coefficients, and so does the
// rest.
TEST_F(Factoring, RepeatedFactorsStayExact) {
  const char* poly = "(+ (^ x 6) (* 4 (^ x 5)) (* 7 (^ x 4)) (* 12 (^ x 3)) (* 2 (^ x 2)) (* (- 40) x) (- 40))";
  EXPECT_EQ(gcdWithDerivative(poly), "(+ $x 2)");
  const struct {
    uint8_t quarticAnswer;
    const char* factored;
  } cases[] = {
      {0, "(* (^ (+ $x 2) 2) (+ $x (% 2)) (+ $x (- (% 2))) (+ $x (* (% 5) $i)) (+ $x (- (* (% 5) $i))))"},
      {1, "(* (^ (+ $x 2) 2) (+ $x (% 2)) (+ $x (- (% 2))) (+ $x (* (% 5) $i)) (+ $x (- (* (% 5) $i))))"},
      {2, "(* (^ (+ $x 2) 2) (+ $x (% 2)) (+ $x (- (% 2))) (+ $x (* (% 5) $i)) (+ $x (- (* (% 5) $i))))"},
  };
  for (const auto& c : cases) {
    UseQuarticFormula = c.quarticAnswer;
    // Unanswered, the quartic's roots are small: no question before them.
    Obj** f = Factor(bound(poly));
    expectSameValues(poly, f);
    EXPECT_EQ(printed(f), c.factored) << "quartic answer " << int{c.quarticAnswer};
    dialogs.answers.clear();
  }
}
}  // namespace
