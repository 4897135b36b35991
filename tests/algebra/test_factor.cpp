/*
 * Checks FactorInt and FactorReal by comparing the printed tree of each result with the expected
 * prefix text.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/factor.h"
#include "expr/obj.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using PrimeFactors = ModelTest;

// Consumes the tree: its text is taken before the tree is disposed.
std::string printed(Obj** tree) {
  std::string text = PrintTree(tree);
  DispObj(tree);
  return text;
}

struct Case {
  const char* number;
  const char* factors;
};

TEST_F(PrimeFactors, IntegersAndIntegralRealsSplitIntoPrimePowers) {
  // An exponent of 1 is not written: 360 is 2^3 · 3^2 · 5.
  const Case integers[] = {
      {"0", "0"},
      {"1", "1"},
      {"13", "13"},
      {"360", "(* (^ 2 3) (^ 3 2) 5)"},
      {"2147483647", "2147483647"},
      {"1073741823", "(* (^ 3 2) 7 11 31 151 331)"},
  };
  for (const Case& c : integers) EXPECT_EQ(printed(FactorInt(Tree(c.number))), c.factors) << c.number;
  // 12.0 and 1e15 factor like integers, 2.5 turns into the fraction 5/2, and 1e300 comes back as a
  // real, unfactored.
  const Case reals[] = {
      {"12.0", "(* (^ 2 2) 3)"},
      {"1e15", "(* (^ 2 15) (^ 5 15))"},
      {"2.5", "(/ 5 2)"},
      {"1e300", "1.0000000000000001e+300"},
  };
  for (const Case& c : reals) EXPECT_EQ(printed(FactorReal(Tree(c.number))), c.factors) << c.number;
}
}  // namespace
