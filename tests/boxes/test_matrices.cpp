// Matrices in a row between "a" and "b": typing, deleting and pasting
// over blocks of cells, backspace across cells, the factories' least
// size, and the layout of a plain grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/char.h"
#include "boxes/matrix.h"
#include "eqedit/edit.h"
#include "kinds_fixture.h"

namespace {
class Matrices : public KindTest {
 protected:
  // A matrix whose cells are the one-letter rows of the text, row-major.
  static eMatrix* lettered(int nrows, int ncols, const char* letters) {
    // The text must supply at least nrows x ncols letters, as the loop reads one for each cell.
    eMatrix* m = eNewMatrix(nrows, ncols);
    for (int i = 0; i < nrows * ncols; ++i) {
      const char text[2] = {letters[i], 0};
      m->set(i, rowOf({word(text)}));
    }
    return m;
  }
  // The cells' texts row-major, "" for an empty cell.
  static std::vector<std::string> cells(eExpr* m) {
    std::vector<std::string> out;
    for (int i = 0; i < m->count; ++i) {
      std::string text;
      // The words of a cell are run together, so "xy" compares equal whether it is one word or
      // two.
      for (const std::string& w : children(m->get(i))) text += w;
      out.push_back(text);
    }
    return out;
  }
  // Relies on the matrix standing second in the row, after "a". The cast is not checked, so call
  // it only while a matrix is there.
  eMatrix* matrixIn(eString* r) const { return static_cast<eMatrix*>(r->get(1)); }
  void at(eMatrix* m, int left, int right, int top, int bottom) {
    // Left and right count column boundaries, top and bottom row boundaries. Equal values make a
    // caret, and otherwise the end is exclusive.
    eTheSelection[0] = {m, left, right, top, bottom};
    // A null expr ends the selection list. Without it, entries from an earlier selection would
    // still count.
    eTheSelection[1].expr = nullptr;
  }
  std::vector<esel> selections() const {
    std::vector<esel> out;
    for (esel* s = eTheSelection; s->expr; ++s) out.push_back(*s);
    return out;
  }
};

TEST_F(Matrices, FactoriesGiveNothingBelowOneByOne) {
  for (const auto& [r, c] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}, std::pair{-1, 2}}) {
    EXPECT_EQ(eNewMatrix(r, c), nullptr) << r << "x" << c;
    EXPECT_EQ(eNewFilledMatrix(r, c), nullptr) << r << "x" << c;
  }
  eMatrix* m = eNewFilledMatrix(2, 3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(cells(m), (std::vector<std::string>(6, "?")));
  // This matrix was never put into a shown tree, so the test deletes it itself.
  delete m;
}

TEST_F(Matrices, TypingOverTheWholeMatrixReplacesIt) {
  eMatrix* m = lettered(2, 2, "wxyz");
  show({word("a"), m, word("b")});
  at(m, 0, 2, 0, 2);
  type("q");
  // The typed letter joins the words on both sides, leaving a single word in the row.
  EXPECT_EQ(words(), (std::vector<std::string>{"aqb"}));
}

TEST_F(Matrices, AnEdgeCaretTypesIntoTheParentRow) {
  struct Case {
    int32_t column;
    std::vector<std::string> row;
  };
  // Boundary 0 is the matrix's left edge and types before it. Boundary 2, equal to ncols, is its
  // right edge and types after it.
  for (const Case& c : {Case{0, {"a", "+", "<m>", "b"}}, Case{2, {"a", "<m>", "+", "b"}}}) {
    eMatrix* m = lettered(2, 2, "wxyz");
    show({word("a"), m, word("b")});
    at(m, c.column, c.column, 0, 2);
    type("+");
    EXPECT_EQ(words(), c.row) << c.column;
    // A "+" typed in front pushes the matrix from index 1 to 2. Its cells must be untouched in
    // both cases.
    EXPECT_EQ(cells(row()->get(c.column == 0 ? 2 : 1)), (std::vector<std::string>{"w", "x", "y", "z"}));
  }
}

TEST_F(Matrices, AnInnerColumnCaretInsertsAColumnWithACaretInEachCell) {
  eMatrix* m = lettered(2, 2, "wxyz");
  eString* r = show({word("a"), m, word("b")});
  at(m, 1, 1, 0, 2);
  command('q', [] { TheSel.expr->keystroke(); });
  // Fetched from the row again instead of reusing m, since the edit may have put another matrix in
  // its place.
  eMatrix* wider = matrixIn(r);
  ASSERT_EQ(wider->ncols, 3);
  EXPECT_EQ(cells(wider), (std::vector<std::string>{"w", "q", "x", "y", "q", "z"}));
  const std::vector<esel> carets = selections();
  ASSERT_EQ(carets.size(), 2u);
  // There is one caret for each row of the new column, and each stands behind the "q" in its cell.
  EXPECT_EQ(carets[0].expr, wider->getMat(0, 1)->get(0));
  EXPECT_EQ(carets[1].expr, wider->getMat(1, 1)->get(0));
  EXPECT_EQ(carets[0].left, 1);
}

TEST_F(Matrices, DeletingColumnsDownToOneCellDissolvesTheMatrix) {
  eMatrix* m = lettered(1, 3, "123");
  show({word("a"), m, word("b")});
  at(m, 0, 2, 0, 1);
  backspace();
  // Columns 0 and 1 go, which leaves the cell "3". A 1 by 1 matrix is not kept: its content moves
  // into the parent row, and the caret stands at 1, where the matrix was.
  EXPECT_EQ(words(), (std::vector<std::string>{"a", "3", "b"}));
  EXPECT_EQ(selected().expr, row());
  EXPECT_EQ(selected().left, 1);
}

TEST_F(Matrices, DeletingInnerCellsLeavesPlaceholdersEachSelected) {
  eMatrix* m = lettered(2, 2, "wxyz");
  show({word("a"), m, word("b")});
  // Only the cell "x". It fills neither a whole row nor a whole column, so the grid keeps its
  // shape and the cell gets a "?".
  at(m, 1, 2, 0, 1);
  backspace();
  EXPECT_EQ(cells(matrixIn(row())), (std::vector<std::string>{"w", "?", "y", "z"}));
  EXPECT_EQ(selected().left, 1);
}

TEST_F(Matrices, BackspaceAtTheStartOfARowsFirstCellJoinsItToThePreviousRow) {
  eMatrix* m = lettered(2, 2, "wxyz");
  show({word("a"), m, word("b")});
  eString* third = m->getMat(1, 0);
  // A caret before "y", in the first cell of the second row.
  eTheSelection[0] = {third, 0, 0, 0, 0};
  eTheSelection[1].expr = nullptr;
  backspace();
  // The row keeps its other, non-empty cell.
  eMatrix* after = matrixIn(row());
  // "y" moves to the end of the cell before it in row-major order, turning "x" into "xy". Its own
  // cell stays behind empty because "z" still needs the row.
  EXPECT_EQ(cells(after), (std::vector<std::string>{"w", "xy", "", "z"}));
}

TEST_F(Matrices, APastedOneByTwoRepeatsOverATwoByFourBlock) {
  eMatrix* m = lettered(3, 5, "abcdefghijklmno");
  show({word("a"), m, word("b")});
  // Four columns by two rows, so the 1 by 2 source fits twice across and twice down. The fifth
  // column and the third row lie outside and keep their letters.
  esel block = {m, 0, 4, 0, 2};
  m->insert(&block, lettered(1, 2, "PQ"));
  // The result is read through InsertedSel, which also carries the range that was filled, and not
  // through m.
  EXPECT_EQ(cells(InsertedSel.expr), (std::vector<std::string>{"P", "Q", "P", "Q", "e", "P", "Q", "P", "Q", "j",
                                                               "k", "l", "m", "n", "o"}));
  EXPECT_EQ(InsertedSel.right, 4);
  EXPECT_EQ(InsertedSel.bottom, 2);
}

TEST_F(Matrices, APlainGridCentresCellsInEqualColumnsOnEachRowsAxis) {
  eMatrix* m = eNewMatrix(2, 2);
  m->set(0, block(10, 10, 5));
  m->set(1, block(20, 6, 3));
  m->set(2, block(6, 12, 8));
  m->set(3, block(8, 4, 2));
  show({m});
  RetroSizeExpr(root, &port);
  // Pitch 20 + 3 + 1, ascent 8 + 1 + 0, descent 5 + 1 + 1.
  EXPECT_EQ(m->where.right, 2 * 24);
  // The greatest ascent over all cells is 8 and the greatest descent 5, so each row takes 9 + 7 =
  // 16.
  EXPECT_EQ(m->where.bottom, 2 * 16);
  // Centred in a pitch of 24: (24 - 10) / 2 = 7, and for the widest cell (24 - 20) / 2 = 2.
  EXPECT_EQ(m->getMat(0, 0)->where.left, 7);
  EXPECT_EQ(m->getMat(0, 1)->where.left, 24 + 2);
  // Top plus the cell's own axis gives the row's axis: 9 in the first row and 16 + 9 = 25 in the
  // second. The first cell therefore ends at 4 + 10 = 14 and the one below starts at 25 - 8 = 17,
  // which puts the matrix's axis at 31 / 2, cut to 15.
  EXPECT_EQ(m->getMat(0, 0)->where.top + 5, 9);
  EXPECT_EQ(m->getMat(1, 1)->where.top + 2, 16 + 9);
  // Two rows: the axis halfway between them.
  EXPECT_EQ(m->where.math, (m->getMat(0, 0)->where.bottom + m->getMat(1, 0)->where.top) / 2);
}
}  // namespace
