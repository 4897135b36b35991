// Matrices: one row as a comma list, a grid of elements one step smaller
// with its axis on the middle, and the limit of its coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/text.h"
#include "layout/updateprefs.h"
#include "layout_fixture.h"

namespace {
using Matrices = LayoutTest;

// A matrix of one row is not laid out as a grid: its elements stay at the row's own step and are
// parted by commas.
TEST_F(Matrices, OneRowIsACommaList) {
  Obj** row = Tree("(m 1 3 a b c)");
  SizeTree(row, 0);
  oZone comma = {};
  SizeTxt(0, dPlain, ",", &comma);
  // For a main size of 14 this is 36 / 16 = 2 units, which stand after the comma.
  const oCoord after = (14 * 2 + 8) / 16;
  Obj** a = Slot(row, 0);
  Obj** b = Slot(row, 1);
  EXPECT_EQ((*b)->where.left - (*a)->where.right, comma.right + after) << "no space before the comma";
  EXPECT_EQ((*b)->sizeix, 0) << "at the row's own step";
  EXPECT_EQ(CallsOf(drawnAt(row, 0, 0), "drawDeluxeString \",\"").size(), 2u);
  DispObj(row);
}

TEST_F(Matrices, TheAxisLiesAtHalfHeightOrOnTheMiddleRow) {
  struct Case {
    const char* tree;
    int rows;
  };
  // The matrices are square and filled with the same letter, so one count serves for rows and
  // columns and the first element's box stands for every cell.
  for (const Case c : {Case{"(m 2 2 a a a a)", 2}, Case{"(m 3 3 a a a a a a a a a)", 3}}) {
    Obj** m = Tree(c.tree);
    SizeTree(m, 0);
    const Box a = BoxOf(Slot(m, 0));
    EXPECT_EQ((*Slot(m, 0))->sizeix, 1) << "elements one step smaller";
    // A cell adds dOne above and below the element and dFour to its width, half on each side. The
    // ascent is the distance from the top of a row to its axis.
    const oCoord ascent = a.m + dOne, rowheight = a.h + 2 * dOne, colwidth = a.w + dFour;
    const oZone& w = (*m)->where;
    // Each bracket is dFour plus a sixteenth of the matrix's height wide.
    const oCoord brackets = 2 * ((rowheight * c.rows) / 16 + dFour);
    EXPECT_EQ(w.right - w.left, colwidth * c.rows) << c.tree;
    EXPECT_EQ(w.bottom, rowheight * c.rows) << c.tree;
    // With two rows the axis is the border between them, at one row height. With three it is the
    // axis of the second row, so that row's ascent is added.
    EXPECT_EQ(w.math, c.rows == 2 ? rowheight : rowheight + ascent) << c.tree;
    // The node's zone holds the bare grid; SizeObj gives the width with brackets in tWidth.
    SizeObj(m);
    EXPECT_EQ(tWidth, colwidth * c.rows + brackets) << "a root matrix is bracketed";
    Obj** last = Slot(m, c.rows * c.rows - 1);
    EXPECT_EQ((*last)->where.left, (c.rows - 1) * colwidth + (colwidth - a.w) / 2);
    // The element hangs from its row's axis, which here leaves dOne above it.
    EXPECT_EQ((*last)->where.top, (c.rows - 1) * rowheight + (ascent - a.m));
    DispObj(m);
  }
}

// Width reported by the handler below, which receives just a node; the test changes it between two
// layouts.
oCoord wideWidth = 0;
void sWide(Obj**) {
  tWidth = wideWidth;
  tHeight = 20;
  tMath = 10;
}

TEST_F(Matrices, CoordinatesStopAtSixteenThousand) {
  // The handler table is shared, so the entry for quotients is put back at the end. The checks in
  // between are EXPECTs, which do not leave the test before that happens.
  const LayoutHandler saved = SizeMsg['/' - kFirstTypeCode];
  SetMsgHandler<LayoutHandler>(SizeMsg, "/", sWide);
  wideWidth = 9000;
  Obj** m = Tree("(m 2 2 (/ a b) (/ a b) (/ a b) (/ a b))");
  SizeTree(m, 0);
  const oZone& w = (*m)->where;
  // A column is 9000 + 4 wide; two make 18008, which is cut to 16000. The second element still
  // starts below the limit, at 9004 plus half the padding.
  EXPECT_EQ(w.right - w.left, 16000) << "2 columns of 9004";
  EXPECT_EQ((*Slot(m, 1))->where.left, 9004 + 2);
  wideWidth = 17000;
  (*m)->sized = 0;
  // Matrix and elements must all be marked as unsized, or the second layout could keep the widths
  // of 9000.
  for (int i = 0; i < 4; ++i) (*Slot(m, i))->sized = 0;
  SizeTree(m, 0);
  // Now the first column alone passes the limit, so the second element's left edge is cut as well.
  EXPECT_EQ((*Slot(m, 1))->where.left, 16000);
  SizeMsg['/' - kFirstTypeCode] = saved;
  DispObj(m);
}
}  // namespace
