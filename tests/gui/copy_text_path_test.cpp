// A person copies lines as text in the program on the display and another
// program (xclip) reads them: opens a notebook of the lines x + 1 = y and
// y = 2; selects the first line by its icon and copies it with Ctrl+C:
// xclip reads the line as typed, and the notebook's own text under its
// flavour. Then the second line, Edit > Copy in Other Forms > Copy as
// Plain Text: xclip reads "y = 2"; Copy as Styled Text: an RTF document of
// it beside the text. Saving the notebook afterwards writes its two lines
// and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/resourcefolder.h"
#include "support/tempfolder.h"

namespace {
// The Edit title on the window's menu bar (from its top left corner), its
// Copy in Other Forms and that submenu's Copy as Styled Text and Copy as
// Plain Text, counted from 1 without the separators.
constexpr int kEditTitleX = 61, kTitleY = 11;
constexpr int kOtherFormsItem = 8, kStyledItem = 3, kPlainItem = 6;

class CopyingAsText : public DocumentRowsTest {
 protected:
  CopyingAsText() : DocumentRowsTest("copy-text-") {}
  std::string document() const { return home.at("text.vsk"); }
  static std::string clipboard(const std::string& type) {
    return RunCommand("timeout 10 xclip -selection clipboard -t '" + type + "' -o 2>/dev/null");
  }
  void selectLine(const ScreenBox& row) { ClickAt(row.left + 6, (row.top + row.bottom) / 2); }
};

TEST_F(CopyingAsText, CopiedLinesReachOtherProgramsAsTheTextTyped) {
  // The plain-text catalogue is made by the build.
  const ScopedResourceFolder built(ZK_BUILT_RESOURCES);
  const std::string text = NewNoteSettings() + "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~A(x+1=y)~p0\n0 ~A(y=2)~p0\n0 ~e\n";
  WriteFile(document(), text);
  const Window window = startOn(document(), "text.vsk");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> rows = rowsShown("opened");
  ASSERT_GE(rows.size(), 2u);
  const ScreenBox first = rows[rows.size() - 2], second = rows.back();

  selectLine(first);
  rowsShown("first-selected");
  KeysTo(window, "ctrl+c");
  rowsShown("first-copied");
  EXPECT_EQ(clipboard("UTF8_STRING"), "x + 1 = y");
  EXPECT_EQ(clipboard("text/plain;charset=utf-8"), "x + 1 = y");
  EXPECT_TRUE(clipboard("application/x-zelkovar-notebook").starts_with("~A(x+1=y)"))
      << clipboard("application/x-zelkovar-notebook");

  selectLine(second);
  rowsShown("second-selected");
  const ScreenBox box = WindowBox(display, window);
  ASSERT_TRUE(ChooseFromMenu(display, box.left + kEditTitleX, box.top + kTitleY, {kOtherFormsItem, kPlainItem}));
  rowsShown("plain-copied");
  EXPECT_EQ(clipboard("UTF8_STRING"), "y = 2");
  const std::string targets = clipboard("TARGETS");
  EXPECT_EQ(targets.find("text/rtf"), std::string::npos) << targets;

  ASSERT_TRUE(ChooseFromMenu(display, box.left + kEditTitleX, box.top + kTitleY, {kOtherFormsItem, kStyledItem}));
  rowsShown("styled-copied");
  EXPECT_EQ(clipboard("UTF8_STRING"), "y = 2");
  EXPECT_EQ(clipboard("text/rtf"), "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil Times;}}\\f0\\fs28 y = 2}");

  KeysTo(window, "ctrl+s");
  rowsShown("saved");
  const std::string saved = ReadFile(document());
  EXPECT_NE(saved.find("~A(x+1=y)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("~A(y=2)"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("~A("), saved.find("~A(x+1=y)")) << "no line was added: " << saved;
  EXPECT_EQ(saved.find("~A(", saved.find("~A(y=2)") + 1), std::string::npos) << "no line was added: " << saved;
}
}  // namespace
