// Marks over and under rows, framed boxes, overstrikes and tree nodes, on
// slots of fixed measures at font size 12 (pens and atoms of one unit).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "boxes/fencedraw.h"
#include "kinds_fixture.h"

namespace {
using Marks = KindTest;

struct XY {
  int x, y;
  bool operator==(const XY&) const = default;
};
void PrintTo(const XY& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// The (x, y) of each call of a kind, in drawing order.
std::vector<XY> points(const std::vector<std::string>& calls, const char* format) {
  std::vector<XY> out;
  for (const std::string& c : calls) {
    XY p = {};
    if (std::sscanf(c.c_str(), format, &p.x, &p.y) == 2) out.push_back(p);
  }
  return out;
}

TEST_F(Marks, ADotOverAnItalicLetterSitsOverItsAccentLocation) {
  tsts italic = zero();
  tsSetItalic(&italic, 1);
  eString* letter = rowOf({eNewWord("f", 0, &italic, 0)});
  eMark* m = eNewMark(letter, 1 | 16);
  layOutAndDraw(m);
  int32_t left = 0, right = 0, subincurs = 0;
  letter->getAccentLoc(&left, &right, &subincurs);
  const int32_t width = m->where.right - m->where.left;
  const int32_t span = (right - left) + (width - (letter->where.right - letter->where.left));
  const auto dots = callsOf("paintCircle");
  ASSERT_EQ(dots.size(), 1u);
  int dotLeft = 0;
  ASSERT_EQ(std::sscanf(dots[0].c_str(), "paintCircle %d", &dotLeft), 1);
  EXPECT_EQ(dotLeft, 100 + m->where.left + left + (span - 1) / 2);
}

TEST_F(Marks, FixedWidthsComeFromTheKindsEighthsOfTheFontSize) {
  struct Case {
    int32_t info;
    const char* prefix;
    std::vector<XY> at;
  };
  // A row 96 wide, the mark's bottom one separation above it (flag 16):
  // a bar's pen above y = 50 + 2 - 1 + 1, a dot's 1 above 50 + 3 - 1 + 1. A bar spans the row less (12 + 8) / 16 at each end;
  // with flag 64 it is 2/8 of 12 = 3 wide, centred: (96 - 3) / 2 = 46 in.
  // Three dots with flag 64 take 7/8: 10 wide from 43 in, a dot each 3.
  const Case cases[] = {{6 | 16, "moveTo %d,%d", {{101, 50}}},
                        {6 | 16 | 64, "moveTo %d,%d", {{147, 50}}},
                        {9 | 16 | 64, "paintCircle %d,%d", {{144, 51}, {147, 51}, {150, 51}}}};
  for (const Case& c : cases) {
    eMark* m = eNewMark(block(96, 10, 5), c.info);
    layOutAndDraw(m);
    EXPECT_EQ(points(port.calls, c.prefix), c.at) << c.info;
  }
}

TEST_F(Marks, AMarkNotHeldAboveComesAFifthOfTheFontSizeLower) {
  eMark* held = eNewMark(block(20, 10, 5), 4 | 16);
  layOutAndDraw(held);
  // An arrow adds 4 atoms, a pen and a separation: 6.
  EXPECT_EQ(held->where.bottom, 16);
  EXPECT_EQ(held->get(0)->where.top, 6);
  eMark* lowered = eNewMark(block(20, 10, 5), 4);
  layOutAndDraw(lowered);
  EXPECT_EQ(lowered->where.bottom, 16 - 12 / 5);
  EXPECT_EQ(lowered->get(0)->where.top, 4);
  EXPECT_EQ(lowered->where.math, 5 + 4);
}

TEST_F(Marks, AMarkUnderTheRowLeavesTheRowOnTopWithItsOwnAxis) {
  eMark* m = eNewMark(block(20, 10, 5), 6 | 32);
  layOutAndDraw(m);
  EXPECT_EQ(m->get(0)->where.top, 0);
  EXPECT_EQ(m->where.math, 5);
  EXPECT_EQ(m->where.base, 5);
  // Drawn up from the box's bottom.
  const auto at = points(port.calls, "moveTo %d,%d");
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].y, 50 + m->where.bottom - 1);
}

TEST_F(Marks, KindsWithoutAShapeReserveSpaceAndDrawNothing) {
  eMark* m = eNewMark(block(20, 10, 5), 13 | 16);
  layOutAndDraw(m);
  EXPECT_EQ(m->where.bottom, 10 + 1 + 1 + 1);
  EXPECT_EQ(m->where.right, 20);
  EXPECT_TRUE(callsOf("moveTo").empty());
  EXPECT_TRUE(callsOf("paintCircle").empty());
}

TEST_F(Marks, GridSnappedFramesAreMultiplesOfTheQuantPlusFourThicknesses) {
  struct Case {
    int32_t w, h, m;
    int32_t width, height;
  };
  // quant floor(9 * 12 / 8) + 2 = 15, thickness 1.
  for (const Case c : {Case{20, 10, 5, 30 + 4, 14 + 4}, Case{31, 16, 9, 45 + 4, 28 + 4}}) {
    eBox* b = eNewBox(block(c.w, c.h, c.m));
    b->info = 64 | 128;
    layOutAndDraw(b);
    EXPECT_EQ(b->where.right, c.width) << c.w;
    EXPECT_EQ(b->where.bottom, c.height) << c.w;
    EXPECT_EQ(callsOf("frameZone").size(), 1u);
  }
}

TEST_F(Marks, ALeftShadowShiftsTheRowAndRunsAlongTheBottomAndLeft) {
  eBox* b = eNewBox(block(20, 10, 5));
  b->info = 16 | 32;
  layOutAndDraw(b);
  // 20 + 3 + 4 wide before the shadow of 2.
  EXPECT_EQ(b->where.right, 27 + 2);
  EXPECT_EQ(b->get(0)->where.left, (27 - 20) / 2 + 2);
  const auto at = points(port.calls, "lineTo %d,%d");
  ASSERT_EQ(at.size(), 2u);
  // Along the bottom to the frame's left less the shadow, then up.
  EXPECT_EQ(at[0].x, 101);
  EXPECT_EQ(at[1].x, 101);
  EXPECT_GT(at[0].y, at[1].y);
}

TEST_F(Marks, AnOverstrikeCentresBothRowsAndInGuideModeSpreadsThemHalfAgain) {
  eOverstrike* o = eNewOverstrike(block(10, 12, 6), block(6, 8, 4));
  show({o});
  RetroSizeExpr(root, &port);
  EXPECT_EQ(o->where.right, 10);
  EXPECT_EQ(o->where.bottom, 12);
  EXPECT_EQ(o->get(1)->where.left, 2);
  EXPECT_EQ(o->get(1)->where.top, 2);
  InvalUnder(root);
  SizeExpr(root, &port, 1, 0, 0, 0);
  // Rows framed by 6 on each side: 22 by 24 and 18 by 20.
  EXPECT_EQ(o->where.right - o->where.left, 33);
  EXPECT_EQ(o->where.bottom - o->where.top, 36);
  EXPECT_EQ(o->get(0)->where.top, 36 - 24);
  EXPECT_EQ(o->get(1)->where.left, 33 - 18);
}

TEST_F(Marks, ATreeWithOneSubtreeHasAStraightLegAndSixteenPensOfLegSpace) {
  eTreeNode* t = eNewTreeNode(block(10, 10, 5), 2);
  t->set(1, block(8, 10, 5));
  layOutAndDraw(t);
  EXPECT_EQ(t->where.bottom, 10 + 16 + 10);
  const auto moves = points(port.calls, "moveTo %d,%d");
  const auto lines = points(port.calls, "lineTo %d,%d");
  ASSERT_EQ(moves.size(), 1u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].x, moves[0].x);
  EXPECT_EQ(lines[1].x, moves[0].x);
  EXPECT_GT(lines[1].y, moves[0].y);
}

TEST_F(Marks, FloorLegsBendAtMezbottomBetweenTheMezzanineLegs) {
  eTreeNode* t = eNewTreeNode(block(10, 10, 5), 6);
  for (int i = 1; i < 6; ++i) t->set(i, block(8, 10, 5));
  t->info = 4 | 16;  // subtrees 2 and 4 on the mezzanine
  layOutAndDraw(t);
  const auto moves = points(port.calls, "moveTo %d,%d");
  ASSERT_EQ(moves.size(), 5u + 3u);
  std::vector<XY> bends;
  for (const XY& p : moves) {
    if (p.y != moves[0].y) bends.push_back(p);
  }
  ASSERT_EQ(bends.size(), 3u);
  EXPECT_EQ(bends[0].y, bends[1].y);
  EXPECT_EQ(bends[1].y, bends[2].y);
  EXPECT_GT(bends[0].y, moves[0].y);
  // The mezzanine subtrees stand above the floor ones.
  EXPECT_LT(t->get(2)->where.top, t->get(1)->where.top);
  EXPECT_EQ(t->get(2)->where.top, t->get(4)->where.top);
}

TEST_F(Marks, ASidewaysTreeGrowsToTheRightWithItsHeadCentredOnTheLeft) {
  eTreeNode* t = eNewTreeNode(block(10, 10, 5), 2);
  t->set(1, block(8, 6, 3));
  t->info = 1;
  layOutAndDraw(t);
  EXPECT_EQ(t->where.right, 10 + 16 + 4 + 4);
  EXPECT_EQ(t->where.bottom, 22);
  EXPECT_EQ(t->get(0)->where.left, 0);
  EXPECT_EQ(t->get(0)->where.top, 6);
  EXPECT_GT(t->get(1)->where.left, t->get(0)->where.right);
  EXPECT_FALSE(SideVertical);
}
}  // namespace
