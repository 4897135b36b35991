// Grid matrices: alignment on a character, rules within the first eight
// boundaries, rule words kept when rows go, and clicks whose ranges come
// out reversed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/matrix.h"
#include "kinds_fixture.h"

namespace {
class Grids : public KindTest {
 protected:
  // Cells are 10 high with their axis at 5, and widths run 6, 7, 8 by index, so neighbouring
  // columns need not match. Both counts must be at least 1, since the factory returns null below
  // that and the loop reads g->count.
  static eDxMatrix* grid(int nrows, int ncols) {
    eDxMatrix* g = eNewDxMatrix(nrows, ncols, nullptr);
    for (int i = 0; i < g->count; ++i) g->set(i, block(6 + i % 3, 10, 5));
    return g;
  }
};

TEST_F(Grids, FactoriesGiveNothingBelowOneByOneAndDefaultToCentredOnTheAxis) {
  EXPECT_EQ(eNewDxMatrix(0, 3, nullptr), nullptr);
  EXPECT_EQ(eNewDxMatrix(2, 0, nullptr), nullptr);
  eDxMatrix* g = eNewDxMatrix(1, 1, nullptr);
  EXPECT_EQ(g->vjust, 1);
  EXPECT_EQ(g->hjust, 1);
  EXPECT_EQ(g->rowuneven + g->coluneven + g->nooverhang, 0);
  delete g;
}

TEST_F(Grids, AGridAlignedOnEqualsLinesUpTheEqualsSigns) {
  eDxMatrix* g = eNewDxMatrix(2, 1, nullptr);
  g->hjust = '=';
  g->set(0, rowOf({word("ab"), word("="), word("c")}));
  g->set(1, rowOf({word("x"), word("="), word("yzw")}));
  show({g});
  RetroSizeExpr(root, &port);
  // Adding the cell's left to the offset of '=' within it puts both signs in the grid's
  // coordinates.
  const int32_t first = g->getMat(0, 0)->where.left + WhereChar(g->getMat(0, 0), '=');
  const int32_t second = g->getMat(1, 0)->where.left + WhereChar(g->getMat(1, 0), '=');
  EXPECT_EQ(first, second);
  // "ab" is wider than "x", so equal lefts would mean the cells had not been shifted to line up.
  EXPECT_NE(g->getMat(0, 0)->where.left, g->getMat(1, 0)->where.left);
}

TEST_F(Grids, NoRuleIsDrawnBeyondTheEighthBoundary) {
  eDxMatrix* g = grid(9, 9);
  for (int i = 0; i < 8; ++i) g->rowpartitions[i] = g->colpartitions[i] = 0x15555;  // solid over 9 columns
  layOutAndDraw(g);
  const int32_t* rows = g->boundaries();
  // The column boundaries follow the nrows + 1 row boundaries in one array: 9 rows take entries 0
  // to 9.
  const int32_t* cols = rows + 10;
  const auto rules = callsOf("startDeluxeLine");
  // Eight boundaries of eight pieces each way make 128, although each word names nine cells. The
  // piece along the ninth cell is not drawn, so line ends stop at index 8 and not at the outer
  // edge, index 9.
  EXPECT_EQ(rules.size(), 8u * 8u + 8u * 8u);
  for (const std::string& c : callsOf("lineTo")) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(c.c_str(), "lineTo %d,%d", &x, &y), 2);
    EXPECT_LE(x, 100 + cols[8]) << c;
    EXPECT_LE(y, 50 + rows[8]) << c;
  }
}

TEST_F(Grids, DottedRulesUseTheDottedLineStyle) {
  eDxMatrix* g = grid(1, 1);
  g->rowpartitions[0] = 2;
  g->colpartitions[0] = 1;
  layOutAndDraw(g);
  const auto rules = callsOf("startDeluxeLine");
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_NE(rules[0].find("style 0"), std::string::npos);
  EXPECT_NE(rules[1].find("style 1"), std::string::npos);
}

TEST_F(Grids, DeletingARowKeepsTheRuleWords) {
  eDxMatrix* g = grid(3, 2);
  g->rowpartitions[1] = 5;
  g->colpartitions[2] = 4;
  show({word("a"), g, word("b")});
  // Columns 0 to 2 of rows 0 to 1, ends exclusive: the whole first row.
  eTheSelection[0] = {g, 0, 2, 0, 1};
  eTheSelection[1].expr = nullptr;
  backspace();
  // Read back from the row, so the test does not rely on the deletion keeping the object g points
  // to.
  auto* after = static_cast<eDxMatrix*>(row()->get(1));
  ASSERT_TRUE(after->isDxMatrix());
  EXPECT_EQ(after->nrows, 2);
  // The words stay at their index: row 0 is gone, yet word 1 still holds 5 and has not moved to
  // word 0.
  EXPECT_EQ(after->rowpartitions[1], 5);
  EXPECT_EQ(after->colpartitions[2], 4);
  EXPECT_EQ(selected().top, 0);
  EXPECT_EQ(selected().bottom, 0);
}

TEST_F(Grids, AClickWhoseRangeComesOutReversedIsReportedThenOrderedAndClamped) {
  eDxMatrix* g = grid(2, 2);
  show({g});
  RetroSizeExpr(root, &port);
  // A stale layout whose column boundaries run backwards.
  int32_t* cols = g->boundaries() + 3;
  // Sizing has to come first, because it would overwrite these values. The click at x = 30 lies
  // short of boundary 1 (50) but past boundary 2 (10), which turns the column range round.
  cols[0] = 0;
  cols[1] = 50;
  cols[2] = 10;
  eSetWhere(g);
  const oZone z = eWhere;
  oPoint p = {z.left + 30, z.top + g->topOffset(1) / 2};
  esel sel = {};
  testing::internal::CaptureStderr();
  g->click(&p, &p, &sel);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("failed assertion `"), std::string::npos) << report;
  // Columns 1 to 2 of the first row: one cell, its whole content.
  EXPECT_EQ(sel.expr, g->getMat(0, 1));
  EXPECT_EQ(sel.left, 0);
  EXPECT_EQ(sel.right, 1);
}

TEST_F(Grids, AClickBetweenColumnsGivesACaretSpanningAllRows) {
  eDxMatrix* g = grid(2, 3);
  show({g});
  RetroSizeExpr(root, &port);
  eSetWhere(g);
  const oZone z = eWhere;
  // The x lies exactly on the boundary between columns 0 and 1, hence a caret with left and right
  // both 1.
  oPoint p = {z.left + g->leftOffset(1), z.top + 1};
  esel sel = {};
  g->click(&p, &p, &sel);
  EXPECT_EQ(sel.expr, g);
  EXPECT_EQ(sel.left, 1);
  EXPECT_EQ(sel.right, 1);
  EXPECT_EQ(sel.top, 0);
  EXPECT_EQ(sel.bottom, 2);
}
}  // namespace
