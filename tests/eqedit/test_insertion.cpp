/*
 * Checks what the insertion and unmarking commands do to the tree and where they leave the
 * selection. A test shows a row, places a caret or selection with eSelect or by writing TheSel,
 * then sends a key code or calls DoInsertion or DoInsertionClean directly. The tree is compared by
 * its encoding, and the selection by its box and offsets. Boxes are fetched again through row() or
 * the selection after a command, since it may have replaced them.
 */
#include <climits>
#include <functional>

#include "commands_fixture.h"
#include "eqedit/edit.h"
#include "eqedit/insertion.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "support/trees.h"

namespace {
class Insertion : public CommandTest {
 protected:
  // Cells are given row by row: in a matrix of two columns, index 4 is row 2, column 0. The list
  // should hold rows times cols cells, as slots beyond its end keep what eNewMatrix put there.
  eMatrix* matrixOf(int rows, int cols, std::initializer_list<eExpr*> cells) {
    eMatrix* m = eNewMatrix(rows, cols);
    int i = 0;
    for (eExpr* c : cells) m->set(i++, c);
    return m;
  }
  eMatrix* blanks(int rows, int cols) {
    eMatrix* m = eNewMatrix(rows, cols);
    for (int i = 0; i < rows * cols; ++i) m->set(i, eNewBlank());
    return m;
  }
  // The indexed-matrix dialog confirmed with the pattern (radios 3 to 7)
  // and the start typed.
  void confirmIndexDialog(int pattern, const char* start) {
    dialogs.script({813,
                    [pattern, start](oDialogItems& items) {
                      items.text[11] = start;
                      // Patterns 0 to 4 map to radios 3 to 7, with the other four switched off.
                      for (int16_t radio = 3; radio <= 7; ++radio) items.value[radio] = radio == 3 + pattern;
                    },
                    1});
  }
  // The slot's first box.
  static eExpr* inSlot(eExpr* box, int slot) { return box->get(slot)->get(0); }
  // The key at the caret in an empty row; the beeps it gave.
  int64_t keyInEmptyRow(int code) {
    // A new empty row for each call keeps the cases of a loop from building on one another.
    show({});
    eSelect(row(), 0, 0, 0, 0);
    const int64_t beeps = oBeepCount();
    key(code);
    return oBeepCount() - beeps;
  }
};

TEST_F(Insertion, AFractionOverTheSelectionPutsItOnTopAndSelectsTheDenominator) {
  show({word("x"), word("+"), word("1")});
  eSelect(row(), 0, 3, 0, 0);
  key(0x4301);
  EXPECT_EQ(shown(), expected(rowOf({eNewFraction(rowOf({word("x"), word("+"), word("1")}), quest())})));
  const esel s = selected();
  // Slot 0 of the fraction is the numerator and slot 1 the denominator; the selected row went into
  // slot 0, so the remaining placeholder is in slot 1.
  EXPECT_EQ(s.expr, inSlot(row()->get(0), 1)) << "the denominator's placeholder";
  EXPECT_EQ(selectedText(), "?");
}

TEST_F(Insertion, ASuperscriptAtACaretSelectsItsBase) {
  show({});
  eSelect(row(), 0, 0, 0, 0);
  key(0x4202);
  // Nothing is selected that could serve as the base, so base and superscript both become
  // placeholders, while the subscript between them is blank.
  EXPECT_EQ(shown(), expected(rowOf({eNewSSScript(quest(), blank(), quest(), 3)})));
  EXPECT_EQ(selected().expr, inSlot(row()->get(0), 0));
}

TEST_F(Insertion, AMatrixCodeInsertsItsRowsAndColumnsOfPlaceholders) {
  show({});
  eSelect(row(), 0, 0, 0, 0);
  // The last two hex digits give the size: 0x5223 is 2 rows by 3 columns.
  key(0x5223);
  eMatrix* m = eNewMatrix(2, 3);
  for (int i = 0; i < 6; ++i) m->set(i, quest());
  EXPECT_EQ(shown(), expected(rowOf({m})));
  EXPECT_EQ(selected().expr, inSlot(row()->get(0), 0)) << "the first cell's placeholder";
}

TEST_F(Insertion, InsertedColumnsLeaveACaretAfterThemOverAllRows) {
  show({matrixOf(2, 2, {rowOf({word("a")}), rowOf({word("b")}), rowOf({word("c")}), rowOf({word("d")})})});
  eMatrix* m = static_cast<eMatrix*>(row()->get(0));
  // The fields are box, left, right, top and bottom. Equal left and right make a caret between
  // columns 0 and 1, and 0 to 2 spans both rows.
  TheSel = {m, 1, 1, 0, 2};
  DoInsertion(matrixOf(2, 1, {rowOf({word("x")}), rowOf({word("y")})}), 1);
  const esel s = selected();
  ASSERT_TRUE(s.expr->isMatrix());
  auto* after = static_cast<eMatrix*>(s.expr);
  EXPECT_EQ(after->ncols, 3);
  // The caret stood at column 1 and one column came in, so it moves to 1 + 1 = 2.
  EXPECT_EQ(s.left, 2);
  EXPECT_EQ(s.right, 2);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.bottom, 2);
}

TEST_F(Insertion, TheIndexedEntryCountsByThePatternAndNeedsAMatrix) {
  show({blanks(3, 2)});
  eMatrix* m = static_cast<eMatrix*>(row()->get(0));
  eSelect(m->get(4), 0, 0, 0, 0);
  // Pattern 3 is i - j + start: cell 4 of a matrix with two columns is row 2, column 0, which
  // gives 2 - 0 + 1 = 3.
  confirmIndexDialog(3, "1");
  key(0x5401);
  EXPECT_EQ(encoding(static_cast<eMatrix*>(row()->get(0))->get(4)), expected(rowOf({word("3")})))
      << "i - j + 1 in row 2, column 0";

  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  confirmIndexDialog(0, "1");
  // The caret is in a plain word with no matrix around it, so there is no row or column to count
  // from; the command reports an error and the tree must stay as it was.
  EXPECT_EQ(failing(0x5401), kErrNoEnclosingMatrix);
  EXPECT_EQ(shown(), expected(rowOf({word("x")})));
}

TEST_F(Insertion, TheIndexedEntrysNumbersSaturate) {
  show({blanks(3, 1)});
  eSelect(static_cast<eMatrix*>(row()->get(0))->get(2), 0, 0, 0, 0);
  // 99999999999 does not fit 32 bits and is read as 2147483647. Adding the row would overflow, so
  // the sum has to stop at the same limit.
  confirmIndexDialog(0, "99999999999");
  key(0x5401);
  EXPECT_EQ(InsertIndex.start, INT32_MAX) << "the start is read saturating";
  EXPECT_EQ(encoding(static_cast<eMatrix*>(row()->get(0))->get(2)), expected(rowOf({word("2147483647")})))
      << "row 2 past the largest start does not wrap";
}

TEST_F(Insertion, TheSumHoldsItsSignTheIndexAndInfinity) {
  show({});
  eSelect(row(), 0, 0, 0, 0);
  key(0x480A);
  const tsts sym = named(2);
  eSSScript* sum = eNewSSScript(quest(), rowOf({styled("\xE5", sym)}),
                                rowOf({word("n"), ecNewSpace(), word("="), ecNewSpace(), word("1")}), 4);
  // eNewSSScript takes three contents, here the body, the sign and the index; the infinity above
  // goes into slot 3 separately.
  sum->set(3, rowOf({styled("\xA5", sym)}));
  sum->info = 14;
  EXPECT_EQ(shown(), expected(rowOf({sum})));
}

// The texts of the words of a tree in order, one blank between two.
std::string wordsOf(eExpr* box) {
  if (!box) return "";
  if (box->isWord()) {
    auto* w = static_cast<eWord*>(box);
    // The length comes from charcount, so the text is not taken to end at a zero byte.
    return std::string(w->text, w->charcount);
  }
  std::string text;
  for (int i = 0; i < box->count; ++i) {
    const std::string inner = wordsOf(box->get(i));
    // Empty slots are skipped, or they would leave two blanks in a row and the expected strings
    // would not match.
    if (inner.empty()) continue;
    if (!text.empty()) text += ' ';
    text += inner;
  }
  return text;
}

TEST_F(Insertion, ALimitGoesInAsTheNotebookShowsOneWithItsSide) {
  const struct {
    int code;
    const char* words;
  } cases[] = {
      {0x480E, "? lim ? \xAE ?"},
      {0x4811, "? lim ? \xAE ? +"},
      {0x4812, "? lim ? \xAE ? -"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(keyInEmptyRow(c.code), 0) << "no beep";
    // The whole limit has to be one box in the row, with its side inside it; this stops before the
    // words are compared if it came in as loose pieces.
    ASSERT_EQ(row()->count, 1);
    EXPECT_EQ(wordsOf(row()), c.words);
  }
}

// A name code of the palette brings the name of the main theory's
// definition with that key number (counted from 0) as a word, a
// function's followed by an empty slot in parentheses, which is then
// selected. A code without a name to insert, and a macro code (no macro
// exists), insert nothing and beep.
TEST_F(Insertion, ANameCodeInsertsItsNameAndAMacroCodeNothing) {
  Prefs prefs;
  DefaultPrefs(&prefs);
  SetUpdatePrefs(&prefs);  // a notebook's settings, which its definitions are measured with
  // Key numbers 0, 1 and 2 are a, b with a subscript, and the function f, so 0x5600 to 0x5602
  // reach them and 0x5603 is one past the end.
  Obj** theory = Tree("(M (V a 2) (V (_ b 1) 2) (V f 5))");
  Obj** const was = MainTheory;
  MainTheory = theory;
  const struct {
    int code;
    std::function<eString*()> after;
    const char* selectedAfter;
    int beeps;
  } cases[] = {
      {0x5600, [] { return rowOf({word("a")}); }, "", 0},
      {0x5602, [] { return rowOf({word("f"), eNewFence(quest(), 17)}); }, "?", 0},
      {0x5601, [] { return rowOf({}); }, "", 1},  // its name is no symbol
      {0x5603, [] { return rowOf({}); }, "", 1},  // no such definition
      {0x5000, [] { return rowOf({}); }, "", 1},
      {0x50FF, [] { return rowOf({}); }, "", 1},
  };
  // The checks in this loop are EXPECT and not ASSERT, so a failed case still reaches the clean-up
  // below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(keyInEmptyRow(c.code), c.beeps);
    EXPECT_EQ(shown(), expected(c.after()));
    EXPECT_EQ(selectedText(), c.selectedAfter);
  }
  // The old theory goes back before this one is disposed of, so MainTheory does not point at a
  // freed tree. The preferences are a local of this test, so the global pointers are cleared
  // before it goes out of scope.
  MainTheory = was;
  DispObj(theory);
  UpdatePrefs = nullptr;
  UpdateSize = nullptr;
}

TEST_F(Insertion, PseudoCharactersGoInAtTheCaret) {
  const tsts none = zero();
  show({word("x")});
  eSelect(row()->get(0), 1, 1, 0, 0);
  key(0x5399);
  // The pseudo character stands as a box of its own beside x; it is not added to the word's text.
  EXPECT_EQ(shown(), expected(rowOf({word("x"), eNewPseudo('-', &none, 0)}))) << "a code not listed is a dash";
}

TEST_F(Insertion, UnmarkingKeepsTheContentsInOrderAndLeavesTheRootRowAlone) {
  show({word("y"), eNewFence(rowOf({word("a"), word("+"), word("b")}), 17)});
  eString* inside = static_cast<eString*>(row()->get(1)->get(0));
  // a and b are selected separately and the + is not. Unmarking keeps the selected parts, so the +
  // goes with the parentheses, and a and b join y as the word "yab".
  eSelect(inside->get(0), 0, 1, 0, 0);
  eSelect(inside->get(2), 0, 1, 0, 0);
  key(0x6611);
  EXPECT_EQ(shown(), expected(rowOf({word("yab")})));

  // These words lie directly in the root row, with no template around them to remove, so the
  // command changes nothing.
  show({word("x"), word("+")});
  eSelect(row()->get(0), 0, 1, 0, 0);
  key(0x6611);
  EXPECT_EQ(shown(), expected(rowOf({word("x"), word("+")})));
}

TEST_F(Insertion, UnmarkingAFractionOrAWholeMatrixRemovesTheTemplateAroundIt) {
  show({word("+"), eNewFraction(rowOf({word("a")}), rowOf({word("b")}))});
  // The path runs from the fraction to its numerator row to the word a. The denominator is outside
  // the selection and disappears with the fraction.
  eSelect(row()->get(1)->get(0)->get(0), 0, 1, 0, 0);
  key(0x6611);
  EXPECT_EQ(shown(), expected(rowOf({word("+"), word("a")}))) << "the numerator's selected part stays";

  show({eNewFence(rowOf({matrixOf(1, 2, {rowOf({word("x")}), rowOf({word("y")})})}), 17)});
  // Columns 0 to 2 and rows 0 to 1 take in the whole matrix, so it is kept as a unit and the
  // parentheses around it are what goes.
  eSelect(row()->get(0)->get(0)->get(0), 0, 2, 0, 1);
  key(0x6611);
  EXPECT_EQ(shown(), expected(rowOf({matrixOf(1, 2, {rowOf({word("x")}), rowOf({word("y")})})})));
}

TEST_F(Insertion, ACleanInsertionReplacesTheSelectionAndPutsTheCaretAfter) {
  show({word("ab"), word("+")});
  TheSel = {row(), 0, 1, 0, 0};
  DoInsertionClean(eNewFraction(quest(), quest()), true);
  EXPECT_EQ(shown(), expected(rowOf({eNewFraction(quest(), quest()), word("+")})));
  // The fraction holds two placeholders, yet neither is selected: the caret stands in the row at
  // 1, between the fraction and the +.
  const esel s = selected();
  EXPECT_EQ(s.expr, row());
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.right, 1);
}

TEST_F(Insertion, APlaceholderIsFoundInTheSelection) {
  show({word("x"), word("a?b?")});
  // FindQuest narrows the selection passed to it to the placeholder found. The x has none, so the
  // search goes on to "a?b?", where the last ? lies between offsets 3 and 4.
  esel s = {row(), 0, 2, 0, 0};
  ASSERT_TRUE(FindQuest(&s));
  EXPECT_EQ(s.expr, row()->get(1));
  EXPECT_EQ(s.left, 3) << "the last ? of the first word holding one";
  EXPECT_EQ(s.right, 4);
  // This selection ends before the second word, so its placeholders do not count.
  esel none = {row(), 0, 1, 0, 0};
  EXPECT_FALSE(FindQuest(&none));
}
}  // namespace
