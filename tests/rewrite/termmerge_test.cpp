#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "rewrite/simplify.h"
#include "rewrite/termmerge.h"
#include "expand_fixture.h"

namespace {
// x, y and z are scalar variables; large sums merge their identical terms
// as the program starts, unless a test turns merging off to compare.
class MergingTerms : public ExpandModel {
 protected:
  void SetUp() override {
    ExpandModel::SetUp();
    declareNames({"x", "y", "z"}, {});
    ASSERT_NO_FATAL_FAILURE(startModel(false));
    savedFrom = MergeTermsFrom;
  }
  void TearDown() override {
    MergeTermsFrom = savedFrom;
    ExpandModel::TearDown();
  }

  // The sum simplified to a fixed point, with merging on or off.
  std::string simplified(Obj** sum, bool merging) {
    MergeTermsFrom = merging ? savedFrom : INT32_MAX;
    Obj** result = nullptr;
    EXPECT_EQ(oPROTECT(result = DoAutoSimplify(DupObj(sum))), 0);
    MergeTermsFrom = savedFrom;
    return result ? printed(result) : "";
  }

  static std::string printed(Obj** tree) {
    std::string text = PrintTree(tree);
    DispObj(tree);
    return text;
  }

  int savedFrom = 0;
};

// The written-out (x + y + z + 1)^n: every word of n factors drawn from
// x, y, z and 1, as a sum of products.
std::string writtenOutPower(int n) {
  const char* factors[] = {"x", "y", "z", "1"};
  int words = 1;
  for (int k = 0; k < n; ++k) words *= 4;
  std::string text = "(+";
  for (int w = 0; w < words; ++w) {
    text += " (*";
    for (int k = 0, rest = w; k < n; ++k, rest /= 4) text += std::string(" ") + factors[rest % 4];
    text += ")";
  }
  text += ")";
  return text;
}

// count terms drawn in a fixed scrambled order from the given ones.
std::string scrambledSum(const std::vector<std::string>& terms, int count) {
  std::string text = "(+";
  uint32_t seed = 12345;
  for (int k = 0; k < count; ++k) {
    seed = seed * 1103515245u + 12345u;
    text += " " + terms[(seed >> 16) % terms.size()];
  }
  text += ")";
  return text;
}

TEST_F(MergingTerms, TheWrittenOutPowerHasItsTermsAndTheirCoefficients) {
  Obj** sum = encoded(writtenOutPower(6));
  const std::string merged = simplified(sum, true);
  EXPECT_EQ(merged, simplified(sum, false));
  Obj** result = DoAutoSimplify(DupObj(sum));
  EXPECT_EQ((*result)->count, 84) << "(6 + 3 choose 3) terms";
  // 6!/(2! 2! 2!) = 90 and 6!/(1! 1! 1! 3!) = 120.
  EXPECT_NE(merged.find("(* 90 (^ $x 2) (^ $y 2) (^ $z 2))"), std::string::npos) << merged;
  EXPECT_NE(merged.find("(* 120 $x $y $z)"), std::string::npos) << merged;
  DispObj(result);
  DispObj(sum);
}

// Sums where merging has to give way to the list as read, and sums where
// it need not: either way the result is the one without merging.
TEST_F(MergingTerms, EverySumEndsAsWithoutMerging) {
  const struct {
    const char* what;
    std::vector<std::string> terms;
  } cases[] = {
      {"terms of both signs", {"x", "(- x)", "(* 3 y)", "(- (* 2 y))", "(* x y)", "(- (* 5 x y))"}},
      {"real factors beside the copies", {"(* 0.1 x)", "(* 0.7 x)", "x", "(* 0.3 y)", "(* x z)"}},
      {"coefficients that overflow when added up",
       {"(* 2000000000 x)", "(* 1500000000 x)", "y", "(- (* 2000000000 y))"}},
      {"fractions beside integers", {"(* (/ 1 3) x)", "x", "(* (/ 2 7) y)", "(* 4 y)"}},
      {"powers and products", {"(^ x 2)", "(* x x)", "(* 2 (^ y 3))", "(* x y z)", "(* z y x)", "1", "(- 2)"}},
      {"roots, quotients and sums in products",
       {"(% x)", "(* 2 (% x))", "(/ x y)", "(/ 1 x)", "(* 3 (+ x 1))", "(- (% y))", "(^ x (/ 1 2))"}},
  };
  for (const auto& c : cases) {
    Obj** sum = encoded(scrambledSum(c.terms, 3000));
    EXPECT_EQ(simplified(sum, true), simplified(sum, false)) << c.what;
    DispObj(sum);
  }
}

// Stopped at any look, the simplify of a sum that merges leaves no node
// behind (the form that consumes its tree also when stopped): one whose
// merged list stands, and one made again as read.
TEST_F(MergingTerms, StoppingLeavesNoNodeBehind) {
  for (const std::string& text : {writtenOutPower(5), scrambledSum({"x", "(* 1.5 x)", "(* x y)"}, 1200)}) {
    Obj** sum = encoded(text);
    DispObj(DoAutoSimplifyConsuming(DupObj(sum)));  // the master pointers a whole run needs, made beforehand
    int look = 1;
    for (; look < 1000000; look += 97) {
      const int32_t before = ObjBlocksInUse();
      oSetFakeTicks(1000, 6);
      mResetBreathClock();
      oScriptInterruption(look);
      Obj** result = nullptr;
      const int16_t code = oPROTECT(result = DoAutoSimplifyConsuming(DupObj(sum)));
      oScriptInterruption(0);
      oDropError();
      oClearInterruption();
      if (code == 0) DispObj(result);
      ASSERT_EQ(ObjBlocksInUse(), before) << "stopped at look " << look;
      if (code == 0) break;
      ASSERT_EQ(code, kErrInterrupted) << look;
    }
    EXPECT_GT(look, 97 * 20) << "the simplify ran through few looks";
    DispObj(sum);
  }
  oClearFakeTicks();
}
}  // namespace
