#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "base/error.h"
#include "eval_fixture.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "numeric/limits.h"
#include "numeric/stack.h"
#include "support/trees.h"

namespace {
// Limits of expressions in x, by sampling.
class SampledLimits : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    DeclarePredef("sin", 256, MainTheory);
    DeclarePredef("cos", 257, MainTheory);
    DeclarePredef("ln", kPredefLn, MainTheory);
    given("(V x)");
  }
  // The value of the limit of expr as x approaches target from the side
  // ('+', '-', or ' ' for both); *code the error it raised, else 0.
  double limit(const std::string& target, const std::string& expr, char side, int16_t* code) {
    Obj** node = LimitNode(Tree("x"), Tree(target), Tree(expr), side);
    double v = NAN;
    *code = oPROTECT(StartCalc(1); CalcObj(node); v = PopReal(); EndCalc());
    if (*code) oDropError();
    EXPECT_FALSE(hasTempValue("x")) << expr;
    DispObj(node);
    return v;
  }
  // The limit to ten significant digits, or "error N".
  std::string tenDigits(const std::string& target, const std::string& expr, char side) {
    int16_t code = 0;
    const double v = limit(target, expr, side, &code);
    if (code) return "error " + std::to_string(code);
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
  }
};

struct Case {
  const char* target;
  const char* expr;
  char side;
  const char* value;  // ten significant digits of the true value
};

TEST_F(SampledLimits, SettleOnTheTrueDigits) {
  const Case cases[] = {
      {"0", "(/ (+ (^ 2 x) (- 1)) x)", ' ', "0.6931471806"},  // ln 2
      {"0", "(/ (+ (^ 2 x) (- 1)) x)", '+', "0.6931471806"},
      {"0", "(/ (+ (^ 2 x) (- 1)) x)", '-', "0.6931471806"},
      {"0", "(/ (+ (% (+ 1 x)) (- 1)) x)", '+', "0.5"},
      {"0", "(/ (+ (% (+ 1 x)) (- 1)) x)", '-', "0.5"},
      {"0", "(/ (+ (% (+ 1 x)) (- 1)) x)", ' ', "0.5"},
      {"inf", "(^ (+ 1 (/ 1 x)) x)", ' ', "2.718281828"},  // e
      {"(- inf)", "(^ (+ 1 (/ 1 x)) x)", ' ', "2.718281828"},
      {"0", "(/ (+ (^ e x) (- 1)) x)", ' ', "1"},
      {"0", "(/ (; ln (+ 1 x)) x)", ' ', "1"},
      {"0", "(/ (+ 1 (- (; cos x))) (^ x 2))", ' ', "0.5"},
      {"0", "(/ (+ (; sin x) (- x)) (^ x 3))", ' ', "-0.1666666667"},
      {"0", "(/ (; sin x) x)", ' ', "1"},
      {"0", "(^ x x)", '+', "1"},
      {"(- inf)", "(/ (+ (* 3 x) 1) (+ x 2))", ' ', "3"},
      {"inf", "(/ (+ (* 3 x) (; sin x)) x)", ' ', "3"},
      {"inf", "(/ (+ (* 2 x) (; ln x)) x)", ' ', "2"},
      {"2", "(^ x 2)", ' ', "4"},
      // Samples that overflow end the walk towards ∞; the finite ones decide.
      {"inf", "(/ (^ e x) (^ x 3))", ' ', "inf"},
      {"inf", "(/ (^ e x) (^ x 5))", ' ', "inf"},
      {"inf", "(/ (^ e x) (^ x 10))", ' ', "inf"},
      {"inf", "(/ (^ e x) x)", ' ', "inf"},
      {"inf", "(/ (^ 2 x) (^ x 3))", ' ', "inf"},
      {"inf", "(/ (^ x 3) (^ e x))", ' ', "0"},
      {"inf", "(- (/ (^ e x) (^ x 3)))", ' ', "-inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tenDigits(c.target, c.expr, c.side), c.value) << c.expr << " at " << c.target << " side '" << c.side << "'";
  }
}

// Values that settle on a short decimal come out as exactly that decimal.
TEST_F(SampledLimits, ShortDecimalsComeOutExactly) {
  int16_t code = 0;
  EXPECT_EQ(limit("0", "(/ (+ 1 (- (; cos x))) (^ x 2))", ' ', &code), 0.5);
  EXPECT_EQ(limit("0", "(/ (+ (% (+ 1 x)) (- 1)) x)", ' ', &code), 0.5);
  EXPECT_EQ(limit("(- inf)", "(/ (+ (* 3 x) 1) (+ x 2))", ' ', &code), 3.0);
  EXPECT_EQ(code, 0);
}

TEST_F(SampledLimits, ValuesThatDoNotSettleAreAnError) {
  const Case cases[] = {
      {"0", "(/ 1 x)", ' ', "error 13387"},            // −∞ from below, +∞ from above
      {"0", "(/ (; sin x) (; sin x))", ' ', "1"},      // the sides agree
      {"inf", "(; sin x)", ' ', "error 13386"},        // oscillates for ever
      {"0", "(/ (+ (; cos x) (- 1) (* (/ 1 2) (^ x 2))) (^ x 4))", ' ', "error 13386"},  // lost to rounding
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tenDigits(c.target, c.expr, c.side), c.value) << c.expr << " at " << c.target;
  }
}

// Exact Taylor coefficients of the functions drawn from: c[k] of x^k.
struct Known {
  const char* tree;
  double (*coefficient)(int k);
};

double factorial(int k) { return k <= 1 ? 1 : k * factorial(k - 1); }
double sinCoefficient(int k) { return k % 2 == 0 ? 0 : ((k / 2) % 2 ? -1 : 1) / factorial(k); }
double cosCoefficient(int k) { return k % 2 ? 0 : ((k / 2) % 2 ? -1 : 1) / factorial(k); }
double expCoefficient(int k) { return 1 / factorial(k); }
double lnCoefficient(int k) { return k == 0 ? 0 : (k % 2 ? 1.0 : -1.0) / k; }

// A term c·x^k in the tree notation.
std::string monomial(double c, int k) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", std::fabs(c));
  std::string term = k == 0 ? text : std::string("(* ") + text + " (^ x " + std::to_string(k) + "))";
  return c < 0 ? "(- " + term + ")" : term;
}

// Limits at 0 of (a·g(x) − a·(g's terms below x^k) + m·x^k + r·x^(k+1)) / x^k,
// whose value is a·g_k + m; the answer is that value or an error.
TEST_F(SampledLimits, QuotientsAtZeroHaveTheirExactValueOrAnError) {
  const Known known[] = {{"(; sin x)", sinCoefficient},
                         {"(; cos x)", cosCoefficient},
                         {"(^ e x)", expCoefficient},
                         {"(; ln (+ 1 x))", lnCoefficient}};
  std::mt19937 draw(60);
  for (int i = 0; i < 60; ++i) {
    const Known& g = known[draw() % 4];
    const int k = 1 + static_cast<int>(draw() % 3);
    const int a = 1 + static_cast<int>(draw() % 5);
    const int m = static_cast<int>(draw() % 7) - 3;
    const int r = static_cast<int>(draw() % 7) - 3;
    std::string sum = "(+ (* " + std::to_string(a) + " " + g.tree + ")";
    for (int j = 0; j < k; ++j) {
      if (g.coefficient(j) != 0) sum += " " + monomial(-a * g.coefficient(j), j);
    }
    sum += " " + monomial(m, k) + " " + monomial(r, k + 1) + ")";
    const std::string expr = "(/ " + sum + " (^ x " + std::to_string(k) + "))";
    char expected[40];
    std::snprintf(expected, sizeof expected, "%.10g", a * g.coefficient(k) + m);
    const std::string got = tenDigits("0", expr, ' ');
    if (got.rfind("error", 0) == 0) continue;
    EXPECT_EQ(got, expected) << expr;
  }
}

// Limits at ±∞ of (a·x^k + b·x^j + s(x)) / x^k with j < k and s one of
// sin x, cos x, ln|x|-like terms that vanish against x^k: the value is a.
TEST_F(SampledLimits, QuotientsAtInfinityHaveTheirExactValueOrAnError) {
  const char* const bounded[] = {"(; sin x)", "(; cos x)", "(^ e (- (^ x 2)))", "(; ln (+ 1 (^ x 2)))"};
  std::mt19937 draw(61);
  for (int i = 0; i < 40; ++i) {
    const int k = 1 + static_cast<int>(draw() % 3);
    const int j = static_cast<int>(draw() % k);
    const int a = static_cast<int>(draw() % 9) - 4;
    const int b = static_cast<int>(draw() % 9) - 4;
    const char* s = bounded[draw() % 4];
    const std::string expr = "(/ (+ " + monomial(a, k) + " " + monomial(b, j) + " " + s + ") (^ x " + std::to_string(k) + "))";
    const char* target = draw() % 2 ? "inf" : "(- inf)";
    char expected[40];
    std::snprintf(expected, sizeof expected, "%.10g", static_cast<double>(a));
    const std::string got = tenDigits(target, expr, ' ');
    if (got.rfind("error", 0) == 0) continue;
    EXPECT_EQ(got, expected) << expr << " at " << target;
  }
}
}  // namespace
