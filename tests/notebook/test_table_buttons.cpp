// The buttons of a table's details, and pasting text as a new table: the
// values through files and the clipboard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/clipboard.h"
#include "base/memory.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "notebook/tablebuttons.h"
#include "numeric/tablebuild.h"
#include "support/clipboardfill.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
class TableButtons : public NotebookCompilingTest {
 protected:
  // Hands back the table it was given, so a test can build, append and keep it in one expression.
  Obj** appended(Obj** table) {
    AppendProp(table, theory());
    return table;
  }
  static std::string clipboardText() {
    char* data = nullptr;
    int32_t size = 0;
    // The text comes with its size and belongs to the caller, who copies that many bytes and then
    // frees the block.
    oGetClipboardText(&data, &size, kClipText);
    std::string text = data ? std::string(data, size) : "";
    if (data) oDisposeMem(data);
    return text;
  }
  TempHome home;
};

TEST_F(TableButtons, SaveWritesTheLinesAndCopyTheSame) {
  // The NAN shows how a missing value is written: as a question mark on its own line.
  const double values[] = {1, 2.5, NAN};
  Obj** table = appended(NewR1Table(0, 1, 3, values));
  dialogs.scriptFile(home.at("values.txt"));
  TableSave(table);
  EXPECT_EQ(ReadFile(home.at("values.txt")), "1\n2.5\n?\n");
  TableCopy(table);
  const std::string copied = clipboardText();
  // The clipboard may hold either line ending, while the file is expected to have newlines.
  EXPECT_TRUE(copied == "1\n2.5\n?\n" || copied == "1\r2.5\r?\r") << copied;
}

TEST_F(TableButtons, ASaveThatFailsLeavesTheOlderFileAsItWas) {
  const double values[] = {1, 2};
  Obj** table = appended(NewR1Table(0, 1, 2, values));
  WriteFile(home.at("values.txt"), "older\n");
  // A count no table holds, typed and not committed: writing commits it
  // and fails.
  TableOf(table)->editval = kCountCell;
  std::strcpy((*TableOf(table)->editnum)->data.strval, "-4");
  // Marks the typed text as changed, which is what makes the save try to commit it.
  TableOf(table)->numbermod = 1;
  dialogs.scriptFile(home.at("values.txt"));
  TableSave(table);
  EXPECT_EQ(ReadFile(home.at("values.txt")), "older\n");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The refused -4 must not reach the grid, so the count is still the 2 the table was built with.
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 2);
}

TEST_F(TableButtons, LoadKeepsTheValuesReadBeforeAnError) {
  Obj** table = appended(NewR1Table(0, 1, 0, nullptr));
  // Two numbers a line are an abscissa and its value: 0, 0.5 and 1 give the increment 0.5, and the
  // values are 1, 4 and 9.
  WriteFile(home.at("values.txt"), "0 1\n0.5 4\n1 9\n");
  dialogs.scriptFile(home.at("values.txt"));
  TableLoad(table);
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 3);
  EXPECT_EQ(TableOf(table)->domain1.incr, 0.5);
  EXPECT_EQ(TableValues(table)[2], 9);
  // Here the lines hold values alone, so the second number on the third line is the error. The
  // count of 4 fits 1, 2, 3 and 4, with the 5 after them not reached.
  WriteFile(home.at("bad.txt"), "1\n2\n3 4\n5\n");
  dialogs.scriptFile(home.at("bad.txt"));
  TableLoad(table);
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 4) << "the values read before the bad line ended stay";
  ASSERT_FALSE(dialogs.messages.empty());
}

TEST_F(TableButtons, PastingThreeNumbersMakesAComplexTable) {
  // The numbers are read as the abscissa 1 and the complex value 2 + 3i, whose parts lie side by
  // side in the values array.
  PutOnClipboard(kClipText, "1 2 3");
  const int32_t before = (*theory())->count;
  PasteNewTable();
  ASSERT_EQ((*theory())->count, before + 1);
  Obj** table = prop((*theory())->count - 1);
  ASSERT_EQ((*table)->type, 'N');
  EXPECT_TRUE(TableOf(table)->iscomplex);
  ASSERT_EQ(TableOf(table)->domain1.nvalues, 1);
  EXPECT_EQ(TableValues(table)[0], 2);
  EXPECT_EQ(TableValues(table)[1], 3);
  EXPECT_EQ(TableOf(table)->domain1.start, 1) << "a single abscissa gives the grid 1, 1";

  // The clipboard still holds the three numbers, now pasted into an existing real table.
  Obj** real = appended(NewR1Table(0, 1, 0, nullptr));
  EXPECT_EQ(oPROTECT(TablePaste(real)), 13295) << "a real table takes no three numbers a line";
}
}  // namespace
