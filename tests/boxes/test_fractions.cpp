// Fractions, long division, roots and integrals at font size 12 (pens of
// one unit unless a rule makes them thicker), and the builder routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boxes/construct.h"
#include "kinds_fixture.h"

namespace {
using Fractions = KindTest;

// The box is drawn at 100,50. The upper slot of 10 and the gap of 2 put the bar at 12, which is y
// 62 in the recorded call, and the lower slot starts at 12 + 1 + 2 = 15, the same as 23 - 8.
TEST_F(Fractions, ABarFractionIsItsWiderSlotPlusThreeWithTheBarOnTheAxis) {
  eFraction* f = eNewFraction(block(20, 10, 5), block(14, 8, 4));
  layOutAndDraw(f);
  // gap max(1, (8 * 12 + 32) / 64) = 2 on both sides of a one-unit bar.
  EXPECT_EQ(f->where.right, 23);
  EXPECT_EQ(f->where.bottom, 10 + 8 + 2 * 2 + 1);
  EXPECT_EQ(f->where.math, 12);
  EXPECT_EQ(f->get(1)->where.left, (23 - 14) / 2);
  EXPECT_EQ(f->get(1)->where.top, 23 - 8);
  const auto at = std::find(port.calls.begin(), port.calls.end(), "moveTo 101,62");
  ASSERT_NE(at, port.calls.end());
  EXPECT_EQ(*(at + 1), "line 20,0");
}

TEST_F(Fractions, ASmallDiagonalFractionOverlapsAndStopsAPenShortOfTheRight) {
  eFraction* f = eNewFraction(block(10, 10, 6), block(10, 10, 6));
  // The form is chosen by info, which has to be set before layout because it changes the sizes as
  // well as the drawing.
  f->info = 2;
  layOutAndDraw(f);
  // minasc 6, mindesc 4: overlap 5; width 23 + 8 * 5 / 20, height 23 - 5.
  EXPECT_EQ(f->where.right, 25);
  EXPECT_EQ(f->where.bottom, 18);
  // The lower slot sits in the bottom right corner: 25 - 10 = 15 across and 18 - 10 = 8 down.
  EXPECT_EQ(f->get(1)->where.left, 15);
  EXPECT_EQ(f->get(1)->where.top, 8);
  // p1x = R - 10 - 2 = 113; left 113 - 4, right min(R - 1, 113 + 3).
  const auto at = std::find(port.calls.begin(), port.calls.end(), "moveTo 109,63");
  ASSERT_NE(at, port.calls.end());
  EXPECT_EQ(*(at + 1), "lineTo 116,50");
}

TEST_F(Fractions, LongDivisionWithAnEmptyQuotientHasItsOverbarTwoThicknessesBelowTheTop) {
  eLongDivision* ld = eNewLongDivision(block(30, 10, 6), block(8, 10, 6), eNewBlank(), eNewBlank());
  layOutAndDraw(ld);
  // pad (6 + 4) / 8 + 3 = 4; thick 1.
  EXPECT_EQ(ld->where.right, 30 + 8 + 4);
  // The overbar starts at its right end, one unit inside the box's width of 42, and lies at y 50 +
  // 2 for a thickness of 1.
  const std::string bar = "moveTo " + std::to_string(100 + 42 - 1) + ",52";
  EXPECT_NE(std::find(port.calls.begin(), port.calls.end(), bar), port.calls.end())
      << ::testing::PrintToString(port.calls);
  EXPECT_EQ(callsOf("paintHorn").size(), 3u);
}

TEST_F(Fractions, ARootsPenIsOneUpTo47UnitsAndTwoFrom48To79) {
  struct Case {
    int32_t fs;
    int pen;
  };
  // The sizes sit on both sides of the steps at 48 and 80. The fourth argument of block sets the
  // font size that the root takes its pen from.
  for (const Case c : {Case{12, 1}, Case{47, 1}, Case{48, 2}, Case{79, 2}, Case{80, 3}}) {
    eRoot* r = eNewRoot(block(10, 10, 5, c.fs), eNewBlank());
    layOutAndDraw(r);
    const auto lines = callsOf("startDeluxeLine");
    // Exactly one line is expected for every size, which holds only because each round starts with
    // an empty list of calls.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(" color")), "startDeluxeLine " + std::to_string(c.pen)) << c.fs;
    EXPECT_EQ(callsOf("paintPolygon").size(), 1u);
  }
}

TEST_F(Fractions, ASquareRootStandsOnTheBottomBehindItsSign) {
  eRoot* r = eNewRoot(block(10, 10, 5), eNewBlank());
  layOutAndDraw(r);
  // baseheight max((10 + 1) / 2 + 2, 0 + 2) = 7: height 14, basewidth
  // max(0, 2 + 3) = 5, pads 14 / 8 = 1.
  EXPECT_EQ(r->where.bottom, 14);
  EXPECT_EQ(r->where.right, 3 + 5 + 1 + 10 + 2);
  EXPECT_EQ(r->get(0)->where.left, 3 + 5 + 1 + 1);
  // The root is 14 high and its contents are 10, so they stand on the bottom at 14 - 10 = 4.
  EXPECT_EQ(r->get(0)->where.top, 4);
}

TEST_F(Fractions, AOneLetterIntegrandKeepsASignOfTwoFontSizesOrOneWithBit64) {
  struct Case {
    int32_t info;
    int32_t height;
  };
  // With the font size at 12 the ordinary sign is 2 * 12 = 24 high and bit 64 halves that to 12.
  // The integrand is only 9 high, so in both cases the minimum decides and not the contents.
  for (const Case c : {Case{0, 24}, Case{64, 12}}) {
    eIntegral* t = eNewIntegral(3, block(6, 9, 5), block(4, 5, 3, 8), block(4, 5, 3, 8));
    t->info = c.info;
    layOutAndDraw(t);
    const auto signs = callsOf("integralSign");
    ASSERT_EQ(signs.size(), 1u);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(signs[0].c_str(), "integralSign %d,%d,%d,%d", &left, &top, &right, &bottom), 4);
    // The sign's height is not kept in a field the test can read, so it is taken from the top and
    // bottom of the recorded call.
    EXPECT_EQ(bottom - top, c.height) << c.info;
  }
}

TEST_F(Fractions, ATripleIntegralDrawsThreeSignsOfEightUnitsWithAPenOfTwo) {
  eIntegral* t = eNewIntegral(3, block(6, 9, 5), block(4, 5, 3, 8), block(4, 5, 3, 8));
  t->info = 2;
  layOutAndDraw(t);
  const auto signs = callsOf("integralSign");
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_NE(signs[0].find("spacing 8 multiplicity 3 loop 0 thickness 2 rotation 0"), std::string::npos) << signs[0];
  // The limits start after the third sign.
  EXPECT_GE(t->get(1)->where.left, 3 * 8 + 1 - 8 / 3);
}

TEST_F(Fractions, AnEvaluationBarFollowsTheExpression) {
  eIntegral* t = eNewIntegral(3, block(20, 9, 5), block(4, 5, 3, 8), block(4, 5, 3, 8));
  t->info = 8;
  layOutAndDraw(t);
  EXPECT_TRUE(callsOf("integralSign").empty());
  // pen max(1, 12 / 32) = 1, a quarter of the font size after the expression.
  EXPECT_EQ(callsOf("moveTo")[0].substr(0, 11), "moveTo 123,");
  EXPECT_EQ(t->get(1)->where.left, 20 + 6);
}

class Construction : public KindTest {
 protected:
  // The builder routines append to the global ecCurrentString, so every test needs a fresh one,
  // created once the base fixture is ready and deleted before that is torn down. ecParenType goes
  // back to 0 because it carries the choice of parentheses from one call to the next.
  void SetUp() override {
    KindTest::SetUp();
    ecCurrentString = eNewBlank();
    ecParenType = 0;
  }
  void TearDown() override {
    delete ecCurrentString;
    ecCurrentString = nullptr;
    ecParenType = 0;
    KindTest::TearDown();
  }
};

TEST_F(Construction, TextsSplitIntoRunsOfOneClassOfAtMostElevenCharacters) {
  struct Case {
    const char* text;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {{"abcdefghijklm", {"abcdefghijk", "lm"}},
                        {"a+12 b", {"a", "+", "12", "<s>", "b"}},
                        {"a,,b", {"a", ",", ",", "b"}},
                        {"x\ty", {"x", "<s>", "y"}}};
  for (const Case& c : cases) {
    // Every case starts from a new blank, or its boxes would follow those of the case before.
    delete ecCurrentString;
    ecCurrentString = eNewBlank();
    ecText(c.text);
    std::vector<std::string> got = children(ecCurrentString);
    for (int i = 0; i < ecCurrentString->count; ++i) {
      eExpr* e = ecCurrentString->get(i);
      // Boxes that are not words have no text to compare, so spaces and tabs both become the same
      // mark. Which of them it was is lost here.
      if (!e->isWord()) got[i] = e->isTab() ? "<s>" : e->isSpace() ? "<s>" : got[i];
    }
    EXPECT_EQ(got, c.boxes) << c.text;
  }
  // The tab is a tab, the space a word space.
  EXPECT_TRUE(ecCurrentString->get(1)->isTab());
}

TEST_F(Construction, SuccessiveParenthesesStepDownThroughCurlySquareRound) {
  std::vector<int32_t> kinds;
  for (int i = 0; i < 3; ++i) {
    ec_Parens(eNewBlank());
    // Each call appends one box, so the newest has index i. In hex the values are 0x22, 0x77 and
    // 0x11, the same code for the left and the right side; 2 is the brace and 1 the parenthesis.
    kinds.push_back(static_cast<eTemplate*>(ecCurrentString->get(i))->info);
  }
  EXPECT_EQ(kinds, (std::vector<int32_t>{34, 119, 17}));
}
}  // namespace
