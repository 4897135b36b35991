// A person makes a notebook's expressions larger on the display: Notebook
// ▸ Outline ▸ Notebook Fonts… with the pointer, 24 typed as the main size,
// OK clicked; the rows of ink grow. Saved with Ctrl+S and quit with
// Ctrl+Q, the notebook opens again with its rows as tall, and its settings
// record starts with the three sizes 24, 19 and 14.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The Notebook menu's title in a document window's own menu bar, its
// Outline item and Outline's Notebook Fonts item (rows, separators left
// out).
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kOutlineRow = 4, kNotebookFontsRow = 2;
// Dialog 830: the tiny size (item 11) and OK (item 1), in the dialog.
constexpr int kTinySizeX = 360 + 64 / 2, kTinySizeY = 126 + 24 / 2;
constexpr int kOkX = 350 + 74 / 2, kOkY = 264 + 24 / 2;

class ExpressionFontPath : public OnTheDisplayTest {
 protected:
  std::string document() const { return home.at("Documents/sizes.vsk"); }

  Window start() {
    const Window window = StartProgramOn(display, document(), "sizes.vsk", &pid);
    EXPECT_GT(pid, 0);
    where = WindowBox(display, window);
    return window;
  }
  void click(int x, int y) {
    ClickAt(x, y);
    Settle();
  }
  std::vector<ScreenBox> rowsOf(const std::string& name) {
    Settle();
    return InkRows(KeptShot(display, "prefs-" + name), {where.left, where.top + 30, where.right - 20, where.bottom - 20});
  }
  static int tallest(const std::vector<ScreenBox>& rows) {
    int height = 0;
    for (const ScreenBox& row : rows) height = std::max(height, row.bottom - row.top);
    return height;
  }
  void quit(Window window) {
    KeysTo(window, "ctrl+q");
    EXPECT_EQ(WaitForExit(pid, 60), 0);
    pid = 0;
  }

  pid_t pid = 0;
  ScreenBox where;
};

TEST_F(ExpressionFontPath, TheMainSizeTypedGrowsTheRowsAndIsSaved) {
  WriteFile(document(), NewNoteSettings() + "~A(2^3+1)~p0\n0 ~A(1+2=3)~p0\n0 ~e\n");
  const Window window = start();
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> before = rowsOf("opened");
  ASSERT_FALSE(before.empty());

  ASSERT_TRUE(ChooseFromMenu(display, where.left + kNotebookMenuX, where.top + kMenuBarY,
                             {kOutlineRow, kNotebookFontsRow}));
  const Window dialog = WindowNamed("Expression Font");
  ASSERT_NE(dialog, 0u);
  const ScreenBox box = WindowBox(display, dialog);
  // Into the tiny size with the pointer, then Tab round to the main size,
  // whose text it selects; 24 typed over it.
  click(box.left + kTinySizeX, box.top + kTinySizeY);
  KeysTo(dialog, "Tab");
  KeysTo(dialog, "2 4");
  Settle();
  KeptShot(display, "prefs-dialog");
  click(box.left + kOkX, box.top + kOkY);
  ASSERT_TRUE(WindowGone("Expression Font"));
  const std::vector<ScreenBox> after = rowsOf("larger");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_GT(tallest(after), tallest(before) + 4) << "the rows grow";

  KeysTo(window, "ctrl+s");
  Settle();
  quit(window);
  const std::string saved = ReadFile(document());
  EXPECT_NE(saved.find("~f? 24 19 14"), std::string::npos) << saved.substr(0, 400);

  const Window again = start();
  ASSERT_NE(again, 0u);
  const std::vector<ScreenBox> reopened = rowsOf("reopened");
  ASSERT_EQ(reopened.size(), after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const int height = after[i].bottom - after[i].top, heightAgain = reopened[i].bottom - reopened[i].top;
    EXPECT_LE(std::abs(heightAgain - height), 1) << "row " << i;
  }
  quit(again);
}
}  // namespace
