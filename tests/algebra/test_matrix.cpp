/*
 * Exercises inserting into and extracting from matrix trees, written as rows, columns and then the
 * cells row by row. New rows and columns start with null cells, which a helper fills with names so
 * that the printed tree shows where they landed. Block tests also cover the reported range,
 * interruption part way and selections beyond the edges.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/matrix.h"
#include "base/error.h"
#include "base/zone.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using MatrixBlocks = ModelTest;

// Fills the null cells a test leaves with names, in order.
std::string filledAndPrinted(Obj** m) {
  // Only the digit is advanced, so the names stay readable for up to ten null cells.
  char name[] = "n0";
  for (int32_t i = 0; i < (*m)->count; ++i) {
    if (!Slot(m, i)) {
      SetObj(m, i, NewSym(name));
      ++name[1];
    }
  }
  EXPECT_TRUE(TreeIsSound(m));
  std::string text = PrintTree(m);
  DispObj(m);
  return text;
}

TEST_F(MatrixBlocks, InsertingColumnsAndRowsLeavesTheNewCellsEmpty) {
  struct Case {
    bool column;
    int32_t at;
    const char* result;
  };
  // The index is the place the new row or column takes: column 1 turns the rows a b and c d into a
  // n0 b and c n1 d, while 2 appends.
  for (const Case& c : {Case{true, 0, "(m 2 3 n0 a b n1 c d)"}, Case{true, 1, "(m 2 3 a n0 b c n1 d)"},
                        Case{true, 2, "(m 2 3 a b n0 c d n1)"}, Case{false, 0, "(m 3 2 n0 n1 a b c d)"},
                        Case{false, 1, "(m 3 2 a b n0 n1 c d)"}, Case{false, 2, "(m 3 2 a b c d n0 n1)"}}) {
    Obj** m = Tree("(m 2 2 a b c d)");
    if (c.column) {
      InsertCol(m, c.at);
    } else {
      InsertRow(m, c.at);
    }
    EXPECT_EQ(filledAndPrinted(m), c.result) << (c.column ? "column " : "row ") << c.at;
  }
}

TEST_F(MatrixBlocks, TheFilledBlockIsReported) {
  Obj** m = Tree("(m 2 2 a b c d)");
  // The block is empty in width (left and right both 1) but spans rows 0..2, so columns are
  // inserted; the 1 by 2 matrix is repeated in both rows, and right grows to 3.
  oZone block{1, 0, 1, 2, 0, 0};
  InsertMatrix(m, &block, Tree("(m 1 2 p q)"));
  EXPECT_EQ(PrintTree(m), "(m 2 4 a p q b c p q d)");
  EXPECT_EQ(block.left, 1);
  EXPECT_EQ(block.right, 3);
  EXPECT_EQ(block.top, 0);
  EXPECT_EQ(block.bottom, 2);
  DispObj(m);
}

TEST_F(MatrixBlocks, AnInterruptedFillLeavesEmptySlotsAndNoNullCell) {
  for (int k : {1, 3, 7}) {
    Obj** m = Tree("(m 3 2 a b c d e f)");
    oZone block{1, 0, 1, 3, 0, 0};
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(k);
    EXPECT_EQ(oPROTECT(InsertMatrix(m, &block, Tree("(+ x y)"))), kErrInterrupted) << "interrupted at breath " << k;
    oDropError();
    EXPECT_TRUE(TreeIsSound(m));
    int rows, cols;
    GetDimensions(m, &rows, &cols);
    EXPECT_EQ(cols, 3);
    for (int32_t r = 0; r < rows; ++r) {
      // Cells are stored by row, so with three columns the inserted column 1 is at slots 1, 4 and
      // 7.
      const std::string cell = PrintTree(Slot(m, r * cols + 1));
      EXPECT_TRUE(cell == "?" || cell == "(+ x y)") << cell;
    }
    DispObj(m);
  }
  oScriptInterruption(0);
}

TEST_F(MatrixBlocks, ExtractingAnEmptyOrOutsideBlock) {
  Obj** m = Tree("(m 2 2 a b c d)");
  Sel sel;
  SetMatSel(&sel, m, 2, 0, 3, 2);
  EXPECT_EQ(ExtrMatrix(m, sel.whole), nullptr);
  // The range is cut to the matrix, which leaves the single cell d of the last row and column.
  SetMatSel(&sel, m, 1, 1, 5, 5);
  Obj** corner = ExtrMatrix(m, sel.whole);
  EXPECT_EQ(PrintTree(corner), "(m 1 1 d)");
  DispObj(corner);
  EXPECT_EQ(ExtrMatrix(m, kSelCaretAfter), nullptr);
  DispObj(m);
}
}  // namespace
