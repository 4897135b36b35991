// A person asks the program on the display about what a notebook holds: in
// a notebook holding x^2+1, clicks the sum and chooses Notebook ▸ Get Info;
// the dialog draws the sum and says what it is, and Return closes it. Notebook ▸ Notebook Info
// shows the notebook's counts, and Return closes it too.
#include <gtest/gtest.h>

#include <string>

#include "expr/obj.h"
#include "gui/documentpath.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "notebook/nbwindow.h"
#include "support/programs.h"

namespace {
// The Notebook menu's title in a document window's own menu bar, from its
// left edge, and the rows of its items (separators left out).
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kGetInfoRow = 9, kNotebookInfoRow = 10;
// Items of the dialogs in their windows (left, top, width, height): the
// object drawn and the kind of object (Get Info), the counts (Notebook Info).
constexpr ScreenBox kObjectItem = {16, 12, 16 + 408, 12 + 80};
constexpr ScreenBox kKindItem = {16, 104, 16 + 408, 104 + 20};
constexpr ScreenBox kCountsItem = {130, 96, 130 + 334, 96 + 40};
constexpr ScreenBox kFileItem = {130, 12, 130 + 334, 12 + 20};

class InfoByMenu : public OneLineDocumentTest {
 protected:
  void SetUp() override {
    OneLineDocumentTest::SetUp();
    startWith("info", "x^2+1");
  }
};

TEST_F(InfoByMenu, GetInfoOnTheSelectedSumThenNotebookInfo) {
  FileView* here = openLayoutCopy();
  ASSERT_NE(here, nullptr);
  const oZone sum = onScreen(here, Slot(LastProp(here->notebook), 0));
  closeHere();

  const Window window = StartProgramOn(display, document, "info.vsk", &pid);
  ASSERT_NE(window, 0u);
  const ScreenBox where = WindowBox(display, window);
  click((sum.left + sum.right) / 2, (sum.top + sum.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kNotebookMenuX, where.top + kMenuBarY, {kGetInfoRow}));
  const Window info = WindowNamed("Get Info");
  ASSERT_NE(info, 0u);
  const ScreenBox infoBox = WindowBox(display, info);
  const XPixels described = shot("getinfo");
  EXPECT_GT(DarkPixels(described, InWindow(infoBox, kObjectItem)), 40) << "the sum is drawn";
  EXPECT_GT(DarkPixels(described, InWindow(infoBox, kKindItem)), 40) << "its kind is written";
  keys(info, "Return");
  EXPECT_TRUE(WindowGone("Get Info"));

  ASSERT_TRUE(ChooseFromMenu(display, where.left + kNotebookMenuX, where.top + kMenuBarY, {kNotebookInfoRow}));
  const Window facts = WindowNamed("Notebook Info");
  ASSERT_NE(facts, 0u);
  const ScreenBox factsBox = WindowBox(display, facts);
  const XPixels counted = shot("notebookinfo");
  EXPECT_GT(DarkPixels(counted, InWindow(factsBox, kCountsItem)), 100) << "the counts are written";
  EXPECT_GT(DarkPixels(counted, InWindow(factsBox, kFileItem)), 20) << "the file's name is written";
  keys(facts, "Return");
  EXPECT_TRUE(WindowGone("Notebook Info"));

  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0) << "asking changes nothing, so the program quits at once";
  pid = -1;
}
}  // namespace
