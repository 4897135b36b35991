// A person opens a starter notebook: File ▸ Open a Starter Notebook…
// shows the starters that come with the program in the chooser's first
// list, without their ordering prefix and ending; a click on "Basic
// Algebra" and on Open opens it as an untitled copy whose last line is
// its equation x^2 - 1 = 0. In a home the program has never used, opened
// on a document (so no new notebook made the user folder first), the
// chooser lists the same starters and no error shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr int kFileTitleX = 25, kTitleY = 11;
constexpr int kStarterItem = 1;
// Dialog 1048: the first list (item 17), its first row, and Open (item 5).
constexpr ScreenBox kFirstRow = {16, 40, 212, 56};
constexpr ScreenBox kOpen = {550, 320, 624, 344};
constexpr ScreenBox kCancel = {474, 320, 538, 344};
constexpr uint32_t kWhite = 0xFFFFFF;

// The pixels of a rectangle of a shot that are not white.
int InkedPixels(const XPixels& shot, const ScreenBox& box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) n += shot.at(x, y) != kWhite;
  return n;
}

class StarterPath : public ProgramRunTest {
 protected:
  void click(int x, int y) {
    RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    Settle();
  }
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, "starters-" + name);
  }
  // The ink rows of a notebook window's view.
  static std::vector<ScreenBox> rowsOf(const XPixels& shot, const ScreenBox& window) {
    return InkRows(shot, {window.left, window.top + 30, window.right - 20, window.bottom - 20});
  }
  static ScreenBox inside(const ScreenBox& box, const ScreenBox& part) {
    return {box.left + part.left, box.top + part.top, box.left + part.right, box.top + part.bottom};
  }
};

TEST_F(StarterPath, AStarterChosenFromTheListOpensAsAnUntitledCopy) {
  const Window first = StartProgramWithItsNewNotebook(&pid);
  ASSERT_NE(first, 0u);
  const ScreenBox firstBox = WindowBox(display, first);
  const std::vector<ScreenBox> templateRows = rowsOf(shot("new-notebook"), firstBox);
  ASSERT_FALSE(templateRows.empty());

  ASSERT_TRUE(ChooseFromMenu(display, kFileTitleX, kTitleY, {kStarterItem})) << "File ▸ Open a Starter Notebook…";
  const Window chooser = WindowNamed("Starter Notebooks");
  ASSERT_NE(chooser, 0u);
  const ScreenBox box = WindowBox(display, chooser);
  const XPixels listed = shot("chooser");
  const ScreenBox row = inside(box, kFirstRow);
  const ScreenBox open = inside(box, kOpen);
  EXPECT_GT(DarkPixels(listed, row), 30) << "the first row names the starter";

  click((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  const XPixels chosen = shot("chosen");
  EXPECT_GT(InkedPixels(chosen, row), InkedPixels(listed, row) + 1000) << "the row is highlighted";
  EXPECT_GT(DarkPixels(chosen, open), DarkPixels(listed, open) + 20) << "Open, grey until then, is enabled";
  click((open.left + open.right) / 2, (open.top + open.bottom) / 2);
  EXPECT_TRUE(WindowGone("Starter Notebooks"));

  const Window copy = WindowNamed("Untitled 2");
  ASSERT_NE(copy, 0u) << "an untitled copy of the starter";
  const std::vector<ScreenBox> rows = rowsOf(shot("opened"), WindowBox(display, copy));
  ASSERT_FALSE(rows.empty());
  const ScreenBox& equation = rows.back();
  const ScreenBox& emptyLine = templateRows.back();
  EXPECT_GT(equation.right - equation.left, emptyLine.right - emptyLine.left + 40)
      << "the last line holds the equation, wider than the template's empty line";
}

TEST_F(StarterPath, InAnEmptyHomeTheChooserListsTheStartersOfAProgramOpenedOnADocument) {
  const std::string document = home.at("doc.vsk");
  WriteFile(document, NewNoteTemplate());
  const Window window = StartProgramOn(display, document, "doc.vsk", &pid);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(ChooseFromMenu(display, kFileTitleX, kTitleY, {kStarterItem})) << "File ▸ Open a Starter Notebook…";
  const Window chooser = WindowNamed("Starter Notebooks");
  ASSERT_NE(chooser, 0u) << "the chooser, not an error";
  const XPixels listed = shot("empty-home-chooser");
  EXPECT_GT(DarkPixels(listed, inside(WindowBox(display, chooser), kFirstRow)), 30) << "the first row names a starter";
  EXPECT_EQ(ReadFile(home.at("data/Zelkovar/Starters/1) Basic_Algebra.vsk")).substr(0, 3), "~v3")
      << "the starters copied into the new user folder";
  const ScreenBox cancel = inside(WindowBox(display, chooser), kCancel);
  click((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
  EXPECT_TRUE(WindowGone("Starter Notebooks"));
  RunCommand("xdotool windowfocus --sync " + std::to_string(window));
}
}  // namespace
