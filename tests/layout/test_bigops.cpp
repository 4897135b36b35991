// Sums, products, integrals, evaluate-at and limits: their limits in rows
// around a large sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/updateprefs.h"
#include "layout_fixture.h"

namespace {
class BigOperators : public LayoutTest {
 protected:
  // A child's zone counts from its parent's corner, so it compares directly with the box of the
  // tree.
  oZone zoneOf(Obj** tree, int i) { return (*Slot(tree, i))->where; }
  std::string at(oCoord x, oCoord y) { return " at " + std::to_string(x) + "," + std::to_string(y); }
};

TEST_F(BigOperators, ASumWithOnlyItsIndexHasNoEqualsSign) {
  Obj** bare = Tree("(s i)");
  const Box sum = laidOut(bare, 0);
  // The index of a sum is laid out at step 2, so its width alone must be taken at that step; the
  // sizeix check below holds this.
  const Box i = alone("i", 2);
  const oCoord sw = port.stringWidth("\xE5", dSymbol[0]);
  // The wider of sign and index sets the width, so the index's left edge is 0 when the index is
  // the wider.
  EXPECT_EQ(sum.w, std::max(sw, i.w));
  EXPECT_EQ(zoneOf(bare, 0).left, (sum.w - i.w) / 2) << "the lower row is the index alone";
  EXPECT_TRUE(CallsOf(drawnAt(bare, 0, 0), "drawDeluxeString \"=\"").empty());
  DispObj(bare);

  Obj** full = Tree("(s i 1 n)");
  const Box s = laidOut(full, 0);
  const oZone n = zoneOf(full, 2);
  // In a sum 40 wide, an end value 10 wide starts at 15.
  EXPECT_EQ(n.left, (s.w - (n.right - n.left)) / 2) << "the end value centred";
  EXPECT_EQ(n.top, dQuarterSize[0]);
  const std::vector<std::string> calls = drawnAt(full, 0, 0);
  const std::vector<std::string> sign = CallsOf(calls, "drawDeluxeString \"\xE5\"");
  ASSERT_EQ(sign.size(), 1u);
  EXPECT_NE(sign[0].find(at((s.w - dSize[0]) / 2 + dEighthSize[0], s.m + dQuarterSize[0])), std::string::npos)
      << sign[0];
  const oZone index = zoneOf(full, 0), start = zoneOf(full, 1);
  const std::vector<std::string> equals = CallsOf(calls, "drawDeluxeString \"=\"");
  ASSERT_EQ(equals.size(), 1u);
  // The equals sign stands a quarter of the gap past the index: an index ending at 20 and a start
  // value at 28 give 22.
  EXPECT_NE(equals[0].find("font " + std::to_string(dTinyFont) +
                           at((3 * index.right + start.left) / 4, index.top + index.math + dTwo)),
            std::string::npos)
      << equals[0];
  EXPECT_EQ((*Slot(full, 0))->sizeix, 2);
  DispObj(full);
}

TEST_F(BigOperators, AProductsTallerFactorLowersTheBlock) {
  for (const char* text : {"(x k k 1 n)", "(x (/ (/ 1 k) (/ 2 k)) k 1 n)", "(x (^ k (/ (/ 1 n) (/ 3 n))) k 1 n)"}) {
    Obj** tree = Tree(text);
    const Box p = laidOut(tree, 0);
    const oZone factor = zoneOf(tree, 0), n = zoneOf(tree, 3);
    // The room that sign and end value need above the axis. If it is 30 and the factor's axis is
    // 42, the row's axis becomes 42 and the factor starts at 0; with a factor's axis of 12 the row
    // keeps 30 and the factor starts at 18.
    const oCoord blockMath = dHalfSize[0] + (n.bottom - n.top) + dTinySize / 2;
    EXPECT_EQ(p.m, std::max(blockMath, factor.math)) << text;
    EXPECT_EQ(factor.top, p.m - factor.math) << text;
    EXPECT_EQ(factor.right, p.w - dTwo) << text;
    // Slots 1 to 3 are the index, the start value and the end value; the factor in slot 0 is
    // checked above.
    for (int i = 1; i < 4; ++i) EXPECT_LE(zoneOf(tree, i).bottom, p.h) << "the lowered block stays inside: " << text;
    // The end value stands above the sign: the sign's size and a quarter
    // above the row's axis, less the start value's axis.
    const oZone index = zoneOf(tree, 1), start = zoneOf(tree, 2);
    EXPECT_EQ(n.top, index.top + index.math - start.math - (dSize[0] + (n.bottom - n.top) + dQuarterSize[0])) << text;
    DispObj(tree);
  }
  Obj** lowered = Tree("(x (/ (/ 1 k) (/ 2 k)) k 1 n)");
  Obj** plain = Tree("(x k k 1 n)");
  SizeTree(lowered, 0);
  SizeTree(plain, 0);
  EXPECT_GT((*Slot(lowered, 1))->where.top, (*Slot(plain, 1))->where.top) << "the index moves down with it";
  DispObj(lowered);
  DispObj(plain);
}

TEST_F(BigOperators, AnIntegralSignSpansTheNodeLessItsLimits) {
  // The stroke is an eighth of the size but not below dTwo: with dTwo at 2, a size of 24 gives 3
  // and a size of 12 gives 2 rather than 1.
  const oCoord thickness = std::max(dTwo, dSize[0] / 8);
  Obj** bare = Tree("(j x)");
  const Box b = laidOut(bare, 0);
  EXPECT_EQ(CallsOf(drawnAt(bare, 0, 0), "integralSign"),
            (std::vector<std::string>{"integralSign 0,0," + std::to_string(dHalfSize[0]) + "," + std::to_string(b.h) +
                                      " spacing 0 multiplicity 1 loop 0 thickness " + std::to_string(thickness) +
                                      " rotation 0"}));
  DispObj(bare);
  Obj** limits = Tree("(j x a b)");
  const Box l = laidOut(limits, 0);
  const oZone lower = zoneOf(limits, 1), upper = zoneOf(limits, 2);
  EXPECT_EQ((*Slot(limits, 1))->sizeix, 1);
  // The sign starts at the upper limit's axis and ends short of the node's height by the part of
  // the lower limit below its axis: in a node 60 high, a lower limit 12 high with its axis at 5
  // ends the sign at 53.
  EXPECT_EQ(CallsOf(drawnAt(limits, 0, 0), "integralSign"),
            (std::vector<std::string>{"integralSign 0," + std::to_string(upper.math) + "," +
                                      std::to_string(dHalfSize[0]) + "," +
                                      std::to_string(l.h - (lower.bottom - lower.top - lower.math)) +
                                      " spacing 0 multiplicity 1 loop 0 thickness " + std::to_string(thickness) +
                                      " rotation 0"}));
  DispObj(limits);
}

TEST_F(BigOperators, TallLimitsOfAnIntegralStayInsideIt) {
  Obj** tree = Tree("(j x (/ (/ 1 (/ 2 a)) (/ 3 (/ 4 b))) (/ c (/ (/ 1 2) (/ 3 (/ 4 d)))))");
  const Box j = laidOut(tree, 0);
  const oZone lower = zoneOf(tree, 1), upper = zoneOf(tree, 2);
  // Zones count from the node's corner, so 0 and j.h are its edges: tall limits have to make the
  // node higher instead of sticking out.
  EXPECT_GE(lower.top, 0);
  EXPECT_LE(lower.bottom, j.h);
  EXPECT_LE(upper.bottom, j.h);
  DispObj(tree);
}

TEST_F(BigOperators, AnEvaluationAtOneValueShowsItAtTheBottom) {
  Obj** tree = Tree("() f a)");
  const Box e = laidOut(tree, 0);
  const oZone f = zoneOf(tree, 0), a = zoneOf(tree, 1);
  EXPECT_EQ((*Slot(tree, 1))->sizeix, 2);
  EXPECT_EQ(a.bottom, e.h);
  EXPECT_EQ(a.left, 0);
  // The room besides the two operands holds the bracket, whose upright stroke lies twice dFour
  // left of the expression.
  EXPECT_EQ(e.w, dSixteen + (a.right - a.left) + (f.right - f.left));
  const std::vector<std::string> strokes = CallsOf(drawnAt(tree, 0, 0), "lineTo");
  const oCoord x0 = f.left - dFour;
  EXPECT_EQ(strokes, (std::vector<std::string>{"lineTo " + std::to_string(x0 - dFour) + ",0",
                                                "lineTo " + std::to_string(x0 - dFour) + "," + std::to_string(e.h - dTwo)}))
      << "the bracket between the values and the expression";
  DispObj(tree);
}

TEST_F(BigOperators, ALimitFromTheRightDrawsItsDirection) {
  // The direction is a style word after the operands, so the slots are still the variable, its
  // value and the expression.
  Obj** tree = WithStyleWord(Tree("(l x 0 f)"), '+');
  SizeTree(tree, 0);
  const oZone x = zoneOf(tree, 0), value = zoneOf(tree, 1), f = zoneOf(tree, 2);
  const std::vector<std::string> calls = drawnAt(tree, 0, 0);
  EXPECT_EQ(CallsOf(calls, "drawDeluxeString \"+\""),
            (std::vector<std::string>{"drawDeluxeString \"+\" font " + std::to_string(dPlain[0]) +
                                      at(value.right + dTwo, value.top + x.math / 2) + " color 0,0,0,255 mode 1"}));
  const std::vector<std::string> word = CallsOf(calls, "drawDeluxeString \"lim\"");
  ASSERT_EQ(word.size(), 1u) << "the limit word of general message 181";
  // The word is centred as if dSize[0] wide in the room left of the expression: with f.left at 60
  // and a size of 16 it starts at 22 less dTwo.
  EXPECT_NE(word[0].find(at((f.left - dSize[0]) / 2 - dTwo, (*tree)->where.math + dQuarterSize[0])),
            std::string::npos)
      << word[0];
  // The prefix stops at the font, so the check holds the count and the font but leaves the place
  // open.
  EXPECT_EQ(CallsOf(calls, "drawDeluxeString \"\xAE\" font " + std::to_string(dSymbol[2])).size(), 1u);
  DispObj(tree);
  Obj** both = Tree("(l x 0 f)");
  SizeTree(both, 0);
  EXPECT_TRUE(CallsOf(drawnAt(both, 0, 0), "drawDeluxeString \"+\"").empty()) << "no direction, no letter";
  DispObj(both);
}
}  // namespace
