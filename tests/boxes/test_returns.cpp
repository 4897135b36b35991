// The new-line (Return) and new-field (Tab) commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/templates.h"
#include "boxes_fixture.h"
#include "platform/events.h"

namespace {
using Strings = std::vector<std::string>;

class Returns : public BoxTest {
 protected:
  // The command acts on the box that TheSel names when it runs, so a test selects first and reads
  // the tree afterwards.
  void newLine() {
    command(0x6603, [] { TheSel.expr->newLine(-1); });
  }
  void newField() {
    command(0x6604, [] { TheSel.expr->newField(-1); });
  }
  static void expectSel(eExpr* box, int32_t left, int32_t right) {
    const esel s = selected();
    EXPECT_EQ(s.expr, box);
    EXPECT_EQ(s.left, left);
    EXPECT_EQ(s.right, right);
  }
  // A matrix's cells, each as its row's words joined by "|".
  static Strings cells(eMatrix* m) {
    // Cells are listed row by row: in a 2 x 2 matrix the third string is the first cell of the
    // second row. A cell with an empty row gives an empty string, and a placeholder shows as ?.
    Strings out;
    for (int i = 0; i < m->count; ++i) {
      std::string text;
      for (const std::string& w : children(m->get(i))) text += (text.empty() ? "" : "|") + w;
      out.push_back(text);
    }
    return out;
  }
  // The texts fill the cells row by row from the first, so there should be one for each of the
  // nrows x ncols cells. A missing one would leave that cell without a row.
  static eMatrix* matrixOf(int nrows, int ncols, std::initializer_list<const char*> texts) {
    eMatrix* m = eNewMatrix(nrows, ncols);
    int i = 0;
    for (const char* t : texts) m->set(i++, rowOf({word(t)}));
    return m;
  }
};

TEST_F(Returns, ReturnInAWordOfANumeratorStacksTheNumeratorIntoTwoLines) {
  show({eNewFraction(rowOf({word("abcd")}), rowOf({word("z")}))});
  eSelect(row()->get(0)->get(0)->get(0), 2, 2, 0, 0);
  newLine();
  // The numerator is fetched again from the pane's row, since the command has rearranged what is
  // inside it.
  eExpr* holder = row()->get(0)->get(0);
  ASSERT_EQ(holder->count, 1);
  auto* grid = static_cast<eDxMatrix*>(holder->get(0));
  // The cast above is unchecked, so the kind is confirmed before the grid's own fields are read.
  ASSERT_TRUE(grid->isDxMatrix());
  EXPECT_EQ(grid->nrows, 2);
  EXPECT_EQ(grid->ncols, 1);
  EXPECT_EQ(cells(grid), (Strings{"ab", "cd"}));
  EXPECT_EQ(grid->nooverhang, 1);
  EXPECT_EQ(grid->rowuneven, 1);
  // The caret is at the start of the second line, before cd, so typing goes on where the break was
  // made.
  expectSel(grid->get(1), 0, 0);
}

TEST_F(Returns, ASelectionIsDeletedFirst) {
  show({eNewFraction(rowOf({word("abcd")}), rowOf({word("z")}))});
  // Letters 1 to 3, bc, are removed first, which leaves ad with the caret between. The new field
  // then splits it into a and d, side by side in a grid of one row.
  eSelect(row()->get(0)->get(0)->get(0), 1, 3, 0, 0);
  newField();
  auto* grid = static_cast<eMatrix*>(row()->get(0)->get(0)->get(0));
  EXPECT_EQ(grid->nrows, 1);
  EXPECT_EQ(grid->ncols, 2);
  EXPECT_EQ(cells(grid), (Strings{"a", "d"}));
}

TEST_F(Returns, ReturnInAGalleySplitsTheParagraphWithoutPlaceholders) {
  eDxString* ds = eNewDxString(1, nullptr);
  ds->set(0, word("hello"));
  eMatrix* galley = eNewMatrix(1, 1);
  galley->set(0, ds);
  show({galley});
  eSelect(ds->get(0), 2, 2, 0, 0);
  newLine();
  auto* m = static_cast<eMatrix*>(row()->get(0));
  ASSERT_EQ(m->nrows, 2);
  // The new row has one column, which the rest of the text fills, so no placeholder is needed.
  EXPECT_EQ(cells(m), (Strings{"he", "llo"}));
  EXPECT_TRUE(m->get(0)->isDxString());
  EXPECT_TRUE(m->get(1)->isDxString());
  expectSel(m->get(1), 0, 0);
}

TEST_F(Returns, ReturnInACellOfATwoByThreeMatrixAddsARowOfTheRestAndPlaceholders) {
  show({matrixOf(2, 3, {"a", "bc", "d", "e", "f", "g"})});
  eSelect(row()->get(0)->get(1)->get(0), 1, 1, 0, 0);
  newLine();
  auto* m = static_cast<eMatrix*>(row()->get(0));
  ASSERT_EQ(m->nrows, 3);
  // The caret was between b and c in the first row. The new row goes directly below it, with c in
  // its first column, not under the b, and placeholders in the other two.
  EXPECT_EQ(cells(m), (Strings{"a", "b", "d", "c", "?", "?", "e", "f", "g"}));
  // Index 3 is the first cell of the second row: 1 x 3 + 0.
  expectSel(m->get(3), 0, 0);
}

TEST_F(Returns, ReturnOnMatrixRowsReplacesThemOrInsertsARow) {
  show({matrixOf(2, 2, {"a", "b", "c", "d"})});
  // Columns 0 to 2 and rows 0 to 1 are the whole first row, a and b. It is replaced by a row with
  // an empty first cell, ready for typing, and a placeholder.
  eSelect(row()->get(0), 0, 2, 0, 1);
  newLine();
  auto* m = static_cast<eMatrix*>(row()->get(0));
  EXPECT_EQ(cells(m), (Strings{"", "?", "c", "d"}));
  expectSel(m->get(0), 0, 0);
  eTheSelection[0].expr = nullptr;
  // With top and bottom both 1 this is a caret between the rows: nothing is replaced, and the new
  // row goes in before c and d.
  eSelect(m, 0, 2, 1, 1);
  newLine();
  m = static_cast<eMatrix*>(row()->get(0));
  EXPECT_EQ(cells(m), (Strings{"", "?", "", "?", "c", "d"}));
}

TEST_F(Returns, TabMovesTheRestIntoTheNextCellOrAddsAColumn) {
  show({matrixOf(2, 2, {"ab", "cd", "e", "f"})});
  eSelect(row()->get(0)->get(0)->get(0), 1, 1, 0, 0);
  newField();
  auto* m = static_cast<eMatrix*>(row()->get(0));
  EXPECT_EQ(m->ncols, 2) << "no column added";
  EXPECT_EQ(cells(m), (Strings{"a", "bcd", "e", "f"}));
  const esel s = selected();
  // The selection may be given as the cell's row or as its word. Either way it covers the whole
  // content: one child of the row, or the three letters of bcd.
  EXPECT_TRUE(s.expr == m->get(1) || s.expr == m->get(1)->get(0)) << "the next cell is selected";
  EXPECT_EQ(s.right - s.left, s.expr == m->get(1) ? 1 : 3);

  eTheSelection[0].expr = nullptr;
  eSelect(m->get(1)->get(0), 1, 1, 0, 0);
  newField();
  m = static_cast<eMatrix*>(row()->get(0));
  // No cell follows in this row, so a column is added. The first row puts cd there, and the second
  // row, which has nothing to move, gets a placeholder.
  EXPECT_EQ(cells(m), (Strings{"a", "b", "cd", "e", "f", "?"})) << "from the last column";
  expectSel(m->get(2), 0, 1);

  show({matrixOf(1, 2, {"xy", "z"})});
  eSelect(row()->get(0)->get(0)->get(0), 1, 1, 0, 0);
  newField();
  m = static_cast<eMatrix*>(row()->get(0));
  // Here the split is in the first of two columns, yet y does not join z as in the taller matrix;
  // it gets a column of its own between them.
  EXPECT_EQ(cells(m), (Strings{"x", "y", "z"})) << "a one-row matrix gains a column";
}

TEST_F(Returns, TabInAnExpandableBeepsAtFifteenSlotsAndAddsTheFifteenth) {
  for (const int slots : {14, 15}) {
    SCOPED_TRACE(slots);
    eTensor* t = eNewTensor(rowOf({word("T")}), slots);
    for (int i = 1; i < slots; ++i) t->set(i, rowOf({word("i")}));
    // The last slot already holds an i from the loop, which set deletes as it puts jk in its
    // place.
    t->set(slots - 1, rowOf({word("jk")}));
    show({t});
    eSelect(t->get(slots - 1)->get(0), 1, 1, 0, 0);
    const int64_t beeps = oBeepCount();
    newField();
    eExpr* box = row()->get(0);
    // The base T takes slot 0 and counts towards the limit, so 15 slots are the base and 14
    // others. At the limit the command changes nothing: jk stays whole and the caret stays after
    // j.
    if (slots == 15) {
      EXPECT_EQ(oBeepCount(), beeps + 1);
      EXPECT_EQ(box->count, 15);
      EXPECT_EQ(children(box->get(14)), Strings{"jk"});
      expectSel(box->get(14)->get(0), 1, 1);
    } else {
      EXPECT_EQ(oBeepCount(), beeps);
      ASSERT_EQ(box->count, 15);
      EXPECT_EQ(children(box->get(13)), Strings{"j"});
      EXPECT_EQ(children(box->get(14)), Strings{"k"});
      // The new slot is selected whole, from 0 to 1, and not entered with a caret at its start.
      expectSel(box->get(14), 0, 1);
    }
  }
}
}  // namespace
