// A person makes a table in the program on the display: types y = x^2 into
// the new notebook, selects the equation and chooses Tables > New Table;
// in the dialog the count 11 and the end 1 give the increment 0.1, and OK
// makes a table of (0.1 i)^2 below the equation, whose details button
// shows its values and whose Copy button puts them on the clipboard; a
// value typed into its cell is copied with them, Save writes them into
// the file the chooser proposes, and Paste brings them back after a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/tempfolder.h"

namespace {
// The titles of the notebook window's own menu bar, from the window's top
// left (the window lies below the palette).
constexpr int kEditTitleX = 61, kAlgebraTitleX = 193, kTitleY = 11;
// Edit > Select > Select Whole Expression; Algebra > Tables > New Table.
constexpr int kSelectItem = 10, kSelectWholeExpressionItem = 5, kTablesItem = 14, kNewTableItem = 1;
// Dialog 824's fields and OK button, as its layout places them.
// In the details' frame at the default sizes: the column of the values
// and the middle of the fourth value's row.
constexpr int kValueColumn = 240, kFourthValueRow = 116;
constexpr int kEndX = 400, kEndY = 176, kCountX = 400, kCountY = 208, kOkX = 420, kOkY = 304;

class TableInTheProgram : public NewNotebookTest {
 protected:
  TableInTheProgram() : NewNotebookTest("table-", 600) {}
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, "table-" + name);
  }
  static void type(const std::string& text) { RunCommand("xdotool type --delay 60 '" + text + "'"); }
  static void key(const std::string& keys) { RunCommand("xdotool key " + keys); }
  // Replaces the text of a dialog field.
  void typeIntoField(const ScreenBox& dialog, int x, int y, const std::string& text) {
    ClickAt(dialog.left + x, dialog.top + y);
    key("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    type(text);
    Settle();
  }
};

TEST_F(TableInTheProgram, ANewTableOfASquareShowsItsValuesAndCopiesThem) {
  RunCommand("xdotool windowfocus --sync " + std::to_string(notebook));
  type("y=x^2");
  Settle();
  ASSERT_TRUE(ChooseFromWindowMenu(display, notebook, kEditTitleX, kTitleY, {kSelectItem, kSelectWholeExpressionItem}));
  const std::vector<ScreenBox> typed = InkRows(shot("typed"), band);
  ASSERT_TRUE(ChooseFromWindowMenu(display, notebook, kAlgebraTitleX, kTitleY, {kTablesItem, kNewTableItem}));
  Settle();
  const Window dialog = WindowNamed("New Table");
  ASSERT_NE(dialog, 0u) << "dialog 824 shows";
  const ScreenBox d = WindowBox(display, dialog);
  typeIntoField(d, kCountX, kCountY, "11");
  typeIntoField(d, kEndX, kEndY, "1");
  const XPixels asked = shot("dialog");
  // The increment field, below the count, holds ink: 0.1.
  const ScreenBox increment = {d.left + 342, d.top + 230, d.left + 458, d.top + 250};
  EXPECT_FALSE(InkRows(asked, increment).empty());
  ClickAt(d.left + kOkX, d.top + kOkY);
  Settle();
  EXPECT_TRUE(WindowGone("New Table"));
  const std::vector<ScreenBox> made = InkRows(shot("made"), band);
  ASSERT_EQ(made.size(), typed.size() + 1) << "a row for the table";
  const ScreenBox table = made.back();

  // The details button is the table row's rightmost ink.
  ClickAt(table.right - 3, table.top + 6);
  const std::vector<ScreenBox> details = InkRows(shot("details"), band);
  ASSERT_FALSE(details.empty());
  EXPECT_GT(details.back().bottom - table.top, 11 * 14) << "a row for each of the 11 values";

  // The row of the four buttons stands above the details' frame; Copy is
  // the third.
  ASSERT_GE(details.size(), 2u);
  const ScreenBox& buttons = details[details.size() - 2];
  ClickAt(buttons.left + (buttons.right - buttons.left) * 5 / 8, (buttons.top + buttons.bottom) / 2);
  Settle();
  const std::string copied = RunCommand("timeout 10 xclip -selection clipboard -o 2>/dev/null");
  EXPECT_EQ(copied.substr(0, 8), "0\n0.0100") << copied;
  shot("copied");

  // A click on value 3 selects its number; 5 and Return store 5 there.
  const ScreenBox& frame = details.back();
  ClickAt(frame.left + kValueColumn, frame.top + kFourthValueRow);
  type("5");
  key("Return");
  Settle();
  shot("edited");
  ClickAt(buttons.left + (buttons.right - buttons.left) * 5 / 8, (buttons.top + buttons.bottom) / 2);
  Settle();
  const std::string edited = RunCommand("timeout 10 xclip -selection clipboard -o 2>/dev/null");
  std::vector<std::string> lines;
  for (size_t at = 0, next; at < edited.size(); at = next + 1) {
    next = edited.find('\n', at);
    if (next == std::string::npos) next = edited.size();
    lines.push_back(edited.substr(at, next - at));
  }
  ASSERT_GE(lines.size(), 5u) << edited;
  EXPECT_EQ(lines[3], "5");
  EXPECT_EQ(lines[4].substr(0, 4), "0.16") << "Return moved on to value 4, unchanged";

  // Save writes the same lines into the file the chooser proposes.
  const int buttonWidth = (buttons.right - buttons.left) / 4;
  ClickAt(buttons.left + buttonWidth / 2, (buttons.top + buttons.bottom) / 2);
  for (int i = 0; i < 50 && !WindowNamed("Save As\xE2\x80\xA6"); ++i) Settle();
  shot("save-chooser");
  key("Return");
  // The chooser answers after its own look at the folder, in GTK's threads.
  WindowGone("Save As\xE2\x80\xA6");
  Settle();
  const std::string saved =
      RunCommand("cat \"$(find '" + home.at("") + "' -name 'Table Values.txt' | head -1)\" 2>/dev/null");
  EXPECT_EQ(saved, edited) << "the file holds what Copy put on the clipboard";

  // 7 typed into value 3, then Paste brings the copied values back.
  ClickAt(frame.left + kValueColumn, frame.top + kFourthValueRow);
  type("7");
  key("Return");
  Settle();
  shot("seven");
  ClickAt(buttons.left + buttonWidth * 7 / 2, (buttons.top + buttons.bottom) / 2);
  Settle();
  shot("pasted");
  ClickAt(buttons.left + buttonWidth * 5 / 2, (buttons.top + buttons.bottom) / 2);
  Settle();
  EXPECT_EQ(RunCommand("timeout 10 xclip -selection clipboard -o 2>/dev/null"), edited) << "the values pasted back";
}
}  // namespace
