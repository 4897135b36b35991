#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "numeric/stack.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "rewrite/expand.h"
#include "rewrite/expandpoly.h"
#include "rewrite/expandprod.h"
#include "rewrite/simplify.h"
#include "expand_fixture.h"
#include "support/document_fixture.h"
#include "support/trees.h"
#include "point_values.h"

namespace {
// w, x, y, z, a and b are scalar variables, A a matrix, u an undeclared
// name; large powers are written out without asking.
class MultiplyingPolynomials : public ExpandModel {
 protected:
  void SetUp() override {
    ExpandModel::SetUp();
    declareNames({"w", "x", "y", "z", "a", "b"}, {"A"});
    ASSERT_NO_FATAL_FAILURE(startModel(true));
  }

  // factor times partial as the product code multiplies sums out term by
  // term, one simplify pass after when auto-simplify is on.
  static std::string writtenOutTermByTerm(Obj** factor, Obj** partial) {
    Obj** product = multonfactor(DupObj(factor), DupObj(partial));
    return printed(AutoSimplifyMode ? SimpOne(product) : product);
  }

  // The same through the partial product; empty when it declines.
  static std::string combinedAsItGoes(Obj** factor, Obj** partial) {
    PartialProduct product(DupObj(partial));
    Obj** f = DupObj(factor);
    if (!product.multiplyBy(f)) {
      DispObj(f);
      return "";
    }
    bool fixed = false;
    Obj** result = product.take(&fixed);
    if (fixed) {
      EXPECT_EQ(PrintTree(result), printed(SimpOne(DupObj(result)))) << "not as a pass leaves it";
    }
    return printed(result);
  }

};

// A polynomial in w, x, y and z with small coefficients of both signs,
// drawn from a fixed sequence: a sum of one to five terms, or one term.
class PolynomialTexts {
 public:
  explicit PolynomialTexts(uint32_t seed) : state_(seed) {}

  std::string next() {
    const int terms = 1 + draw(5);
    if (terms == 1) return term();
    std::string sum = "(+";
    for (int k = 0; k < terms; ++k) sum += " " + term();
    return sum + ")";
  }

 private:
  int draw(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
  }

  std::string term() {
    std::vector<std::string> factors;
    const int coefficient = 1 + draw(3);
    if (coefficient > 1 || draw(4) == 0) factors.push_back(std::to_string(coefficient));
    for (const char* v : {"w", "x", "y", "z"}) {
      const int power = draw(4) - 1;
      if (power == 1) factors.push_back(v);
      if (power == 2) factors.push_back(std::string("(^ ") + v + " 2)");
    }
    if (factors.empty()) factors.push_back("1");
    std::string t = factors[0];
    if (factors.size() > 1) {
      t = "(*";
      for (const std::string& f : factors) t += " " + f;
      t += ")";
    }
    return draw(3) == 0 ? "(- " + t + ")" : t;
  }

  uint32_t state_;
};

TEST_F(MultiplyingPolynomials, AStepGivesWhatWritingOutTermByTermGives) {
  const char* pairs[][2] = {
      {"(+ x 1)", "(+ x 1)"},
      {"(+ x (- 1))", "(+ x 1)"},
      {"(+ x (- y))", "(+ x (- y))"},
      {"(+ (* 2 x) (- (* 3 y)) 5)", "(+ (* 2 x) (- (* 3 y)) (- 5))"},
      {"(+ w x)", "(* 3 (^ x 2) y)"},
      {"(* 2 (- (* 3 x)))", "(+ x y (- 1))"},
      {"(+ (* 6 x) (- (* 3 x)))", "(+ x (- x))"},
      {"(+ (- 1) (- 1))", "(+ 1 (- (- 1)))"},
  };
  for (const uint8_t mode : {1, 0}) {
    AutoSimplifyMode = mode;
    for (const auto& [f, p] : pairs) {
      Obj** factor = encoded(f);
      Obj** partial = encoded(p);
      EXPECT_EQ(combinedAsItGoes(factor, partial), writtenOutTermByTerm(factor, partial)) << f << " times " << p;
      DispObj(factor);
      DispObj(partial);
    }
  }
}

TEST_F(MultiplyingPolynomials, GeneratedStepsGiveWhatWritingOutTermByTermGives) {
  PolynomialTexts texts(16);
  for (int k = 0; k < 300; ++k) {
    AutoSimplifyMode = k % 3 != 0;
    const std::string f = texts.next();
    const std::string p = texts.next();
    Obj** factor = encoded(f);
    // The partial product as the product code holds it: simplified once
    // when auto-simplify is on.
    Obj** partial = AutoSimplifyMode ? SimpOne(encoded(p)) : encoded(p);
    const bool aSum = (*factor)->type == '+' || (*partial)->type == '+';
    const std::string combined = combinedAsItGoes(factor, partial);
    if (aSum) EXPECT_EQ(combined, writtenOutTermByTerm(factor, partial)) << f << " times " << p;
    else EXPECT_EQ(combined, "") << f << " times " << p;
    DispObj(factor);
    DispObj(partial);
  }
}

// Whole products through Expand, against the factors multiplied out term
// by term from the last one, each step simplified as the product code
// does, and the result simplified until it stays as it is.
TEST_F(MultiplyingPolynomials, GeneratedProductsExpandAsWrittenOutTermByTerm) {
  PolynomialTexts texts(7);
  for (int k = 0; k < 60; ++k) {
    AutoSimplifyMode = k % 4 != 0;
    std::vector<std::string> factors;
    std::string product = "(*";
    for (int n = 0; n < 2 + k % 4; ++n) {
      factors.push_back(texts.next());
      product += " " + factors.back();
    }
    product += ")";
    Obj** partial = nullptr;
    for (size_t n = factors.size(); n-- > 0;) {
      Obj** factor = AutoSimplifyMode ? SimpOne(encoded(factors[n])) : encoded(factors[n]);
      if (!partial) {
        partial = factor;
        continue;
      }
      partial = multonfactor(factor, partial);
      if (AutoSimplifyMode) partial = SimpOne(partial);
    }
    const std::string expected = printed(DoAutoSimplify(partial));
    EXPECT_EQ(printed(Expand(encoded(product))), expected) << product;
  }
}

// The classic test f (f + 1) with f = (1 + x + y + z)^20: written out term
// by term, one step would hold 36,556 products in one sum, beyond what a
// node can hold.
class ProductOfPowers : public MultiplyingPolynomials {
 protected:
  static Obj** fTimesFPlusOne() {
    const std::string f = "(^ (+ 1 x y z) 20)";
    return encoded("(* " + f + " (+ " + f + " 1))");
  }

  // The term of the sum the text of which is given, or null.
  static Obj** termOf(Obj** sum, const std::string& text) {
    for (int32_t i = 0; i < (*sum)->count; ++i)
      if (PrintTree(Slot(sum, i)) == text) return Slot(sum, i);
    return nullptr;
  }
};

TEST_F(ProductOfPowers, ExpandsToItsTerms) {
  Obj** result = Expand(fTimesFPlusOne());
  ASSERT_EQ((*result)->type, '+');
  EXPECT_EQ((*result)->count, 12341);
  // f^2 + f: the constant 1 + 1; x from 2·20 x + 20 x; x^20 from
  // C(40, 20) + 1, beyond 32 bits a real; x^40 alone; x y from 40·39 + 20·19.
  EXPECT_EQ(PrintTree(Slot(result, (*result)->count - 1)), "2");
  for (const char* term : {"(* 60 $x)", "(* 137846528821.0 (^ $x 20))", "(^ $x 40)", "(* 1940 $x $y)"})
    EXPECT_NE(termOf(result, term), nullptr) << term;
  DispObj(result);
}

// With x negated the products have both signs, and coefficients leave 32
// bits: like terms still come together, one term for each power, as many
// as for 1 + x + y + z. f^2 + f: x from -2·20 - 20; x y from -40·39 - 20·19;
// x^2 from C(40, 2) + C(20, 2); x^20 from C(40, 20) + 1; x^21 from
// -C(40, 21) alone.
TEST_F(ProductOfPowers, NegativeCoefficientsBeyond32BitsCombine) {
  const std::string f = "(^ (+ 1 (- x) y z) 20)";
  Obj** result = Expand(encoded("(* " + f + " (+ " + f + " 1))"));
  ASSERT_EQ((*result)->type, '+');
  EXPECT_EQ((*result)->count, 12341);
  EXPECT_EQ(PrintTree(Slot(result, (*result)->count - 1)), "2");
  for (const char* term : {"(- (* 60 $x))", "(- (* 1940 $x $y))", "(* 970 (^ $x 2))",
                           "(* 137846528821.0 (^ $x 20))", "(- (* 131282408400.0 (^ $x 21)))", "(^ $x 40)"})
    EXPECT_NE(termOf(result, term), nullptr) << term;
  DispObj(result);
}

// The user stops the work at the n-th look at the event queue: 13091 gets
// through and every node made on the way is released. The work is done
// once first, so that the master pointers it needs exist.
class Interrupting : public ProductOfPowers {
 protected:
  template <class Work>
  void stopAt(int look, Work work) {
    const int32_t before = ObjBlocksInUse();
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(look);
    EXPECT_EQ(oPROTECT(work()), kErrInterrupted) << look;
    oDropError();
    oClearInterruption();
    EXPECT_EQ(ObjBlocksInUse(), before) << look;
  }
};

// (1 + x + y + z)^12 multiplied out factor by factor and built as a tree,
// stopped at every look until it gets through.
TEST_F(Interrupting, MultiplyingOutStopsAtEveryLook) {
  const auto multiplyOut = [] {
    PartialProduct product(encoded("(+ 1 x y z)"));
    for (int k = 1; k < 12; ++k) {
      Obj** factor = encoded("(+ 1 x y z)");
      EXPECT_TRUE(product.multiplyBy(factor));
    }
    bool fixed = false;
    DispObj(product.take(&fixed));
  };
  multiplyOut();
  int looks = 1;
  for (; looks < 100000; ++looks) {
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(looks);
    const int32_t before = ObjBlocksInUse();
    const int16_t code = oPROTECT(multiplyOut());
    oDropError();
    oClearInterruption();
    ASSERT_EQ(ObjBlocksInUse(), before) << looks;
    if (!code) break;
    ASSERT_EQ(code, kErrInterrupted) << looks;
  }
  EXPECT_GT(looks, 100);
}

// f (f + 1) stopped while f is multiplied out.
TEST_F(Interrupting, TheProductOfPowersStops) {
  DispObj(Expand(fTimesFPlusOne()));
  for (const int look : {1, 100, 1000, 3000}) stopAt(look, [] { DispObj(Expand(fTimesFPlusOne())); });
}

// Products whose terms have both signs go through the simplifier's own
// passes (and a sum of fractions through the product code): stopped at
// every look, each leaves no node behind.
TEST_F(Interrupting, ThePassesAfterEachStepStopAtEveryLook) {
  for (const char* text : {"(* (+ x (- y) 1) (+ x y (- 1)) (+ (^ x 2) (- 1)))",
                           "(* (+ (/ x 2) (- (/ y 3))) (+ (/ x 5) y (- (* 2 z))))"}) {
    const auto expand = [text] { DispObj(Expand(encoded(text))); };
    ASSERT_EQ(oPROTECT(expand()), 0) << text;
    int look = 1;
    for (; look < 100000; ++look) {
      const int32_t before = ObjBlocksInUse();
      oSetFakeTicks(1000, 6);
      mResetBreathClock();
      oScriptInterruption(look);
      const int16_t code = oPROTECT(expand());
      oDropError();
      oClearInterruption();
      ASSERT_EQ(ObjBlocksInUse(), before) << text << " stopped at look " << look;
      if (!code) break;
      ASSERT_EQ(code, kErrInterrupted) << look;
    }
    EXPECT_GT(look, 10) << text;
  }
  oScriptInterruption(0);
}

// Beyond 32 bits a coefficient is a real: the real nearest to it, and one
// term for each power, however the terms came out of the products.
TEST_F(MultiplyingPolynomials, CoefficientsBeyond32Bits) {
  Obj** twoTerms = Expand(encoded("(^ (+ a b) 60)"));
  // C(60, 25) = 51915437974328292 lies half-way between two reals: the
  // even one.
  bool found = false;
  for (int32_t i = 0; i < (*twoTerms)->count; ++i)
    found = found || PrintTree(Slot(twoTerms, i)) == "(* 51915437974328288.0 (^ $a 25) (^ $b 35))";
  EXPECT_TRUE(found);
  DispObj(twoTerms);
  Obj** threeTerms = Expand(encoded("(^ (+ x y 1) 36)"));
  EXPECT_EQ((*threeTerms)->count, 703);  // C(38, 2)
  int powers = 0;
  for (int32_t i = 0; i < (*threeTerms)->count; ++i) {
    const std::string term = PrintTree(Slot(threeTerms, i));
    if (term.size() > 12 && term.compare(term.size() - 12, 12, "(^ $y 22))") == 0) ++powers;
    if (term == "(* 3796297200.0 (^ $y 22))") ++powers;
  }
  EXPECT_EQ(powers, 1);  // C(36, 22) y^22 once
  DispObj(threeTerms);
}

// Sums that are not such polynomials are multiplied out a run of terms at a
// time when all their products would not fit in one node:
// (x^0/2 + ... + x^199/2)(x^0/3 + ... + x^199/3) has 40,000 products and
// the 399 powers x^0 ... x^398.
TEST_F(MultiplyingPolynomials, ProductsBeyondOneNodeOfOtherSums) {
  std::string halves = "(+", thirds = "(+";
  for (int k = 0; k < 200; ++k) {
    halves += " (* (/ 1 2) (^ x " + std::to_string(k) + "))";
    thirds += " (* (/ 1 3) (^ x " + std::to_string(k) + "))";
  }
  Obj** product = encoded("(* " + halves + ") " + thirds + "))");
  Obj** result = Expand(DupObj(product));
  ASSERT_EQ((*result)->type, '+');
  EXPECT_EQ((*result)->count, 399);
  for (const double x : {0.5, -0.9}) EXPECT_NEAR(RealValueAt(result, x, 0), RealValueAt(product, x, 0), 1e-12) << x;
  DispObj(result);
  DispObj(product);
}

// What is not such a polynomial, or a product of two without a sum, is
// left to the product code: the partial product declines and keeps the
// factor as it was.
TEST_F(MultiplyingPolynomials, OtherFactorsAreDeclined) {
  const char* pairs[][2] = {
      {"(+ x u)", "(+ x 1)"},        {"(+ x (; sin x))", "(+ x 1)"}, {"(+ x A)", "(+ x 1)"},
      {"(+ x (/ 1 2))", "(+ x 1)"},  {"(+ x 2.5)", "(+ x 1)"},       {"(+ x 0)", "(+ x 1)"},
      {"(* 2 x)", "(* 3 y)"},        {"(+ x 1)", "(+ (^ x y) 1)"},  {"(+ x 1)", "(+ (^ x (- 1)) 1)"},
  };
  for (const auto& [f, p] : pairs) {
    Obj** factor = encoded(f);
    const std::string before = PrintTree(factor);
    PartialProduct product(encoded(p));
    EXPECT_FALSE(product.multiplyBy(factor)) << f << " times " << p;
    EXPECT_TRUE(TreeIsSound(factor));
    EXPECT_EQ(printed(factor), before);
  }
}

TEST_F(MultiplyingPolynomials, SimplifyRulesOfTheTheoryAreLeftToThePasses) {
  AddProps(theory(), "(H (^ x 2) y 1)");
  ASSERT_EQ(compile(), 0);
  SetTheory(theory());
  Obj** factor = encoded("(+ x 1)");
  PartialProduct product(encoded("(+ x 1)"));
  EXPECT_FALSE(product.multiplyBy(factor));
  DispObj(factor);
  EXPECT_EQ(printed(Expand(encoded("(^ (+ x 1) 2)"))), "(+ (* 2 $x) $y 1)");
}
}  // namespace
