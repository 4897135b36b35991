// Where the boundaries after the first characters or operands of a node
// lie, and the zones of blocks of matrix cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expr/construct.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/highlight.h"
#include "layout_fixture.h"

namespace {
using PartWidth = long (*)(Obj** obj, int index);

class PartialWidths : public LayoutTest {
 protected:
  static oCoord widthOf(Obj** node) { return (*node)->where.right - (*node)->where.left; }
  // The code of the block of columns left to right and rows top to bottom.
  static int32_t block(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const oZone cells = {left, top, right, bottom, 0, 0};
    return MatWhole(&cells);
  }
  static oZone zoneOf(Obj** node, int32_t whole) {
    oZone zone = {};
    OneSelZone(node, whole, &zone);
    return zone;
  }
};

// The boundary after the last character is the node's right edge, and
// each character moves the boundary right.
TEST_F(PartialWidths, BoundariesOfNamesAndNumbersGrowToTheWholeWidth) {
  const struct {
    const char* tree;
    int length;
    PartWidth width;
  } cases[] = {
      {"abc", 3, partStrWidth},    {"`a", 1, partStrWidth},    {"12345", 5, partIntWidth},
      {"#1.25", 4, partNumWidth},  {"2.5", 3, partRealWidth},  {"1e300", 5, partRealWidth},
  };
  for (const auto& c : cases) {
    Obj** node = Tree(c.tree);
    laidOut(node);
    EXPECT_EQ(c.width(node, 0), 0) << c.tree;
    for (int i = 1; i <= c.length; ++i) EXPECT_GT(c.width(node, i), c.width(node, i - 1)) << c.tree << " " << i;
    EXPECT_EQ(c.width(node, c.length), widthOf(node)) << c.tree;
    DispObj(node);
  }
}

TEST_F(PartialWidths, BoundariesOfOperandsLieBetweenThem) {
  Obj** sum = Tree("(+ a b c)");
  laidOut(sum);
  EXPECT_EQ(partNaryWidth(sum, 0), 0);
  EXPECT_EQ(partNaryWidth(sum, 3), widthOf(sum));
  for (int i = 1; i < 3; ++i) {
    EXPECT_GE(partNaryWidth(sum, i), (*Slot(sum, i - 1))->where.right) << i;
    EXPECT_LE(partNaryWidth(sum, i), (*Slot(sum, i))->where.left) << i;
  }
  DispObj(sum);
}

// Collapsed, the sum shows its third operand between two markers.
TEST_F(PartialWidths, ACollapsedSumRunsFromTheLeadingMarkerAroundTheShownOperand) {
  Obj** sum = Tree("(+ a b c d e f)");
  (*sum)->collapsed = 1;
  (*sum)->level = 2;
  laidOut(sum);
  Obj** shown = Slot(sum, 2);
  for (int i = 1; i <= 6; ++i) EXPECT_GT(partNaryWidth(sum, i), partNaryWidth(sum, i - 1)) << i;
  EXPECT_LE(partNaryWidth(sum, 2), (*shown)->where.left);
  EXPECT_GE(partNaryWidth(sum, 3), (*shown)->where.right);
  EXPECT_EQ(partNaryWidth(sum, 6), widthOf(sum));
  DispObj(sum);
}

TEST_F(PartialWidths, ACaretInANameIsAZoneOfNoWidthAtItsBoundary) {
  Obj** name = Tree("abc");
  laidOut(name);
  const oZone caret = zoneOf(name, 2 << 16 | 2);
  EXPECT_EQ(caret.left, caret.right);
  EXPECT_EQ(caret.left, partStrWidth(name, 2));
  const oZone range = zoneOf(name, 1 << 16 | 3);
  EXPECT_EQ(range.left, partStrWidth(name, 1));
  EXPECT_EQ(range.right, widthOf(name));
  DispObj(name);
}

TEST_F(PartialWidths, BlocksOfMatrixCells) {
  Obj** m = Tree("(m 2 2 1 2 3 4)");
  laidOut(m);
  const oZone& at = (*m)->where;  // a root: its absolute zone
  const oCoord cw = (at.right - at.left) / 2, rh = (at.bottom - at.top) / 2;
  const oZone column = zoneOf(m, block(1, 0, 2, 2));
  EXPECT_EQ(column.left, at.left + cw);
  EXPECT_EQ(column.right, at.left + 2 * cw);
  EXPECT_EQ(column.top, at.top);
  EXPECT_EQ(column.bottom, at.top + 2 * rh);
  const oZone between = zoneOf(m, block(1, 0, 1, 2));
  EXPECT_EQ(between.left, between.right) << "an insertion line between the columns";
  DispObj(m);

  Obj** row = Tree("(m 1 3 1 2 3)");
  laidOut(row);
  const oZone middle = zoneOf(row, block(1, 0, 2, 1));
  const oCoord left = (*row)->where.left;
  EXPECT_EQ(middle.left, left + partNaryWidth(row, 1)) << "the elements of one row are operands";
  EXPECT_EQ(middle.right, left + partNaryWidth(row, 2));
  DispObj(row);
}

// A matrix of no rows or columns has no cells to divide its zone by.
TEST_F(PartialWidths, ABlockOfAMatrixWithoutCellsIsItsWholeZone) {
  const struct {
    int32_t rows, cols;
  } shapes[] = {{0, 0}, {0, 3}, {2, 0}};
  for (const auto& shape : shapes) {
    Obj** m = NewMatrix(shape.rows, shape.cols);
    const std::string tree = std::to_string(shape.rows) + " by " + std::to_string(shape.cols);
    (*m)->where = {0, 0, 40, 20, 10, 0};
    (*m)->sized = 1;
    const oZone zone = zoneOf(m, block(0, 0, 1, 1));
    EXPECT_EQ(zone.left, 0) << tree;
    EXPECT_EQ(zone.top, 0) << tree;
    EXPECT_EQ(zone.right, 40) << tree;
    EXPECT_EQ(zone.bottom, 20) << tree;
    DispObj(m);
  }
}
}  // namespace
