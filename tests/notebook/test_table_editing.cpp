// Keys typed into a table's cells: the keys the number typing leaves to
// the table, and backspace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/tableclicks.h"
#include "layout/typing.h"
#include "numeric/tablebuild.h"
#include "support/trees.h"

namespace {
class TableEditing : public NotebookCompilingTest {
 protected:
  // The tests count on the values being 1, 2, 3 and so on.
  Obj** tableOf(int32_t n) { return AppendedTable(theory(), n); }
  // The key typed into the cell being edited, its number selected whole.
  void key(Obj** table, int32_t code) {
    Obj** num = TableOf(table)->editnum;
    // Clearing the selection first means that whatever TheSelection holds afterwards was put there
    // by the keystroke.
    ZeroTheSel();
    Sel sel = {num, static_cast<int32_t>(std::strlen((*num)->data.strval))};
    thechar = code;
    TableKeystroke(&sel);
  }
  void backspace(Obj** table) {
    // The key is passed in the global thechar; the cell to change is the one the table has open
    // for editing.
    thechar = kCmdDeleteBack;
    ZeroTheSel();
    TableBS(table);
  }
  static const char* text(Obj** table) { return (*TableOf(table)->editnum)->data.strval; }
};

TEST_F(TableEditing, AQuestionMarkStoresNaNSelected) {
  // Cells from 0 up are indexes of values, so this opens the second one; the grid's own cells have
  // named constants.
  Obj** table = tableOf(3);
  ReSelectTable(table, 1);
  key(table, '?');
  EXPECT_TRUE(std::isnan(TableValues(table)[1]));
  ASSERT_TRUE(TheSelection[0].obj);
  EXPECT_EQ(TheSelection[0].obj, TableOf(table)->editnum);
}

TEST_F(TableEditing, SpacePastTheLastValueAppendsOneAndMovesThere) {
  Obj** table = tableOf(3);
  ReSelectTable(table, 2);
  // Index 2 is the last value, so the space has to make a value at index 3. It starts as NaN,
  // shown as a question mark.
  key(table, ' ');
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 4);
  EXPECT_EQ(TableOf(table)->editval, 3);
  EXPECT_TRUE(std::isnan(TableValues(table)[3]));
  EXPECT_STREQ(text(table), "?");
}

TEST_F(TableEditing, SpaceInTheIncrementOfAnEmptyTableMakesOneValue) {
  Obj** table = tableOf(0);
  // With no values there is no cell 0 to move to from the increment, so the space makes it.
  ReSelectTable(table, kIncrementCell);
  key(table, ' ');
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 1);
  EXPECT_EQ(TableOf(table)->editval, 0);
}

TEST_F(TableEditing, BackspaceEmptiesThenDeletesAndMovesBack) {
  Obj** table = tableOf(3);
  ReSelectTable(table, 1);
  // The first backspace only clears the text and the count stays 3; the second finds the cell
  // empty and removes the value.
  backspace(table);
  EXPECT_STREQ(text(table), "");
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 3);
  backspace(table);
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 2);
  EXPECT_EQ(TableValues(table)[1], 3) << "the values after it move down";
  EXPECT_EQ(TableOf(table)->editval, 0) << "to the value before";
  // The same pair of keys at value 0 removes the 1 and leaves the 3. No value comes before it, so
  // editing moves to the increment.
  backspace(table);
  backspace(table);
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 1);
  EXPECT_EQ(TableOf(table)->editval, kIncrementCell) << "from value 0 to the increment";
}

TEST_F(TableEditing, OtherKeysAreRefusedAndTheSelectionKept) {
  Obj** table = tableOf(3);
  ReSelectTable(table, 0);
  // The letter is no part of a number: the stored value stays 1, and the cell's number must be
  // selected again after key() cleared the selection.
  key(table, 'q');
  EXPECT_EQ(TableValues(table)[0], 1);
  ASSERT_TRUE(TheSelection[0].obj);
  EXPECT_EQ(TheSelection[0].obj, TableOf(table)->editnum);
}
}  // namespace
