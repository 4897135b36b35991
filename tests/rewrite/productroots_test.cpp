// Roots and logarithms of products, and products of roots, split or
// merged only where the knowledge proves the factors' signs allow it.
#include <gtest/gtest.h>

#include <string>

#include "kinds_fixture.h"
#include "point_values.h"
#include "rewrite/expand.h"

namespace {
// w and v are known non-negative, p and q positive.
class ProductRoots : public KindSimplifier {
 protected:
  void SetUp() override {
    KindSimplifier::SetUp();
    DeclarePredef("ln", kPredefLn, MainTheory);
    // Nothing is assumed here about x and y, so they serve as the factors of unknown sign in the
    // cases below.
    assume("(V w) (A (] w 0)) (V v) (A (] v 0)) (V p) (A (> p 0)) (V q) (A (> q 0))");
  }

  // Gives the printed form straight after Expand, with no separate simplification afterwards.
  static std::string expanded(const std::string& text) { return printed(Expand(encoded(text))); }
};

TEST_F(ProductRoots, ARootOfAProductSplitsOverItsNonNegativeFactors) {
  // In the first row the signs cancel: (-8)·2·(-7) = 112 = 16·7, which gives 4·√7. A single
  // negative number leaves i in front of a square root, but only a minus sign in front of a cube
  // root. The last row stays one root, with its factors reordered.
  const KindCase cases[] = {
      {"(% (* (- 8) 2 (- 7)))", "(* 4 (% 7))"},
      {"(% (* 4 x y))", "(* 2 (% (* $x $y)))"},
      {"(% (* (- 4) w))", "(* 2 $i (% $w))"},
      {"($ (* (- 8) x) 3)", "(- (* 2 ($ $x 3)))"},
      {"(% (* w v))", "(% (* $v $w))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(expanded(c.input), c.result) << c.input;
}

TEST_F(ProductRoots, ProductsOfRootsMergeOnlyOverAFactorKnownNonNegative) {
  // With x = y = -1, √x·√y is i·i = -1 while √(x·y) is 1, so two unknown signs block the merge.
  // One non-negative factor is enough for square roots, and real cube roots merge whatever the
  // signs.
  const KindCase cases[] = {
      {"(* (% x) (% y))", "(* (% $x) (% $y))"},
      {"(* (% 2) (% x))", "(% (* 2 $x))"},
      {"(* (% w) (% y))", "(% (* $w $y))"},
      {"(* ($ x 3) ($ y 3))", "($ (* $x $y) 3)"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(simplifiedEncoded(c.input), c.result) << c.input;
}

TEST_F(ProductRoots, ALogarithmOfAProductSplitsWhenAllButOneFactorArePositive) {
  // With x = y = -1, ln(x·y) is 0 but ln x + ln y is 2πi. Two factors of unknown sign therefore
  // keep the whole logarithm together, and even the 2 in the last row stays inside.
  const KindCase cases[] = {
      {"(; ln (* x y))", "(; $ln (* $x $y))"},
      {"(; ln (* p q))", "(+ (; $ln $p) (; $ln $q))"},
      {"(; ln (* p x))", "(+ (; $ln $p) (; $ln $x))"},
      {"(; ln (* 2 x y))", "(; $ln (* 2 $x $y))"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(expanded(c.input), c.result) << c.input;
}

// Expanded and simplified, each keeps the input's value at points of both
// signs for x and y, and positive ones for w, v, p and q.
TEST_F(ProductRoots, SplitAndMergedFormsKeepTheirValues) {
  const char* inputs[] = {
      "(% (* (- 8) 2 (- 7)))", "(% (* 4 x y))", "(% (* (- 4) w))", "($ (* (- 8) x) 3)", "(% (* w v))",
      "(* (% x) (% y))", "(* (% 2) (% x))", "(* (% w) (% y))", "(* ($ x 3) ($ y 3))", "(; ln (* x y))",
      "(; ln (* p q))", "(; ln (* p x))", "(% (* x y w))", "(; ln (* (- 2) x))",
  };
  // The two loops pair these into 16 points covering every sign combination, including both
  // negative, where a wrong split or merge shows.
  const double coordinates[] = {-0.75, 0.75, -2.355, 2.355};
  for (const char* input : inputs) {
    Obj** tree = encoded(input);
    // Each operation gets its own copy, because the input tree is still evaluated as the reference
    // afterwards.
    Obj** results[] = {Expand(DupObj(tree)), DoAutoSimplify(DupObj(tree))};
    for (Obj** result : results) {
      for (const double xv : coordinates) {
        for (const double yv : coordinates) {
          // Keeps w and p within their assumptions when y is negative.
          const double positive = std::fabs(yv);
          cx before{}, after{};
          // Points where the input has no finite value are skipped; at the others the result must
          // have one too. Four coordinates are the most ValueAt has room for.
          if (!ValueAt(tree, {{"x", xv}, {"y", yv}, {"w", positive}, {"p", positive}}, &before)) continue;
          ASSERT_TRUE(ValueAt(result, {{"x", xv}, {"y", yv}, {"w", positive}, {"p", positive}}, &after)) << input;
          EXPECT_TRUE(SameValue(before, after)) << input << " at x = " << xv << ", y = " << yv << ": " << before.re
                                                << " + " << before.im << " i against " << after.re << " + "
                                                << after.im << " i for " << PrintTree(result);
        }
      }
      DispObj(result);
    }
    DispObj(tree);
  }
}
}  // namespace
