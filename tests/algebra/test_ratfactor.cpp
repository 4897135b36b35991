#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "algebra/ratfactor.h"

namespace {
// Polynomials with integer coefficients (degree 0 first) factored over the
// rationals into linear and quadratic factors, each worked out by hand;
// those with an irreducible factor of degree 3 or more are declined.
TEST(FactorOverRationals, LinearAndQuadraticFactorsWithTheirPowers) {
  const struct {
    IntegerPoly p;
    std::vector<PolyFactor> factors;
    int64_t constant;
  } cases[] = {
      // x⁶ − x³ = x³·(x − 1)·(x² + x + 1)
      {{0, 0, 0, -1, 0, 0, 1}, {{{0, 1}, 3}, {{-1, 1}, 1}, {{1, 1, 1}, 1}}, 1},
      // x⁴ − 1 = (x − 1)(x + 1)(x² + 1)
      {{-1, 0, 0, 0, 1}, {{{-1, 1}, 1}, {{1, 1}, 1}, {{1, 0, 1}, 1}}, 1},
      // 2x³ + 3x² − 2x = x·(2x − 1)·(x + 2)
      {{0, -2, 3, 2}, {{{0, 1}, 1}, {{2, 1}, 1}, {{-1, 2}, 1}}, 1},
      // x⁴ + 5x² + 4 = (x² + 1)(x² + 4)
      {{4, 0, 5, 0, 1}, {{{1, 0, 1}, 1}, {{4, 0, 1}, 1}}, 1},
      // (x + 2)(x² + 1)² = x⁵ + 2x⁴ + 2x³ + 4x² + x + 2
      {{2, 1, 4, 2, 2, 1}, {{{2, 1}, 1}, {{1, 0, 1}, 2}}, 1},
      // 4 − 4x² = −4·(x − 1)(x + 1)
      {{4, 0, -4}, {{{-1, 1}, 1}, {{1, 1}, 1}}, -4},
      // 6x² + 12x + 6 = 6·(x + 1)²
      {{6, 12, 6}, {{{1, 1}, 2}}, 6},
      // (x² + x + 1)(x² − 2x + 2) = x⁴ − x³ + x² + 0x + 2
      {{2, 0, 1, -1, 1}, {{{1, 1, 1}, 1}, {{2, -2, 1}, 1}}, 1},
      // 3x² + 2, irreducible and quadratic: itself
      {{2, 0, 3}, {{{2, 0, 3}, 1}}, 1},
  };
  auto sorted = [](std::vector<PolyFactor> f) {
    std::sort(f.begin(), f.end(), [](const PolyFactor& a, const PolyFactor& b) { return a.factor < b.factor; });
    return f;
  };
  for (const auto& c : cases) {
    std::vector<PolyFactor> factors;
    int64_t constant = 0;
    ASSERT_TRUE(FactorOverRationals(c.p, &factors, &constant)) << c.p.size();
    const auto got = sorted(factors), want = sorted(c.factors);
    ASSERT_EQ(got.size(), want.size()) << c.p.size();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].factor, want[i].factor) << c.p.size() << " factor " << i;
      EXPECT_EQ(got[i].power, want[i].power) << c.p.size() << " factor " << i;
    }
    EXPECT_EQ(constant, c.constant) << c.p.size();
  }
  for (const IntegerPoly& irreducible : {IntegerPoly{1, 0, -1, 0, 1}, IntegerPoly{-2, 0, 0, 1}, IntegerPoly{1, 1, 0, 0, 0, 1}}) {
    std::vector<PolyFactor> factors;
    int64_t constant = 0;
    EXPECT_FALSE(FactorOverRationals(irreducible, &factors, &constant)) << irreducible.size();
  }
}
}  // namespace
