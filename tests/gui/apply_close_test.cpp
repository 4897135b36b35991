// A person closes a notebook while Apply to Both Sides is on: types
// x+x=4, double-clicks its +, chooses Algebra ▸ Rearrange ▸ Apply to Both
// Sides, closes the window with Ctrl+W and Don't Save, opens a new
// notebook with File ▸ New and clicks into it: the program lives on and quits
// as ever.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/tempfolder.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
// The titles of a menu bar, from its window's top left: the notebook
// window's own, or the menu-bar window's at the top of the screen.
constexpr int kFileTitleX = 25, kAlgebraTitleX = 193, kTitleY = 11;
constexpr int kNewItem = 2;
// Algebra's Rearrange and its Apply to Both Sides, counted from 1 without
// the separators.
constexpr int kRearrangeItem = 6, kApplyItem = 2;
// The middle of the save-changes question's "Don't Save" button.
constexpr int kDontSaveX = 20 + 110 / 2, kDontSaveY = 112 + 24 / 2;

// The runs of columns with ink in a row, left to right.
std::vector<ScreenBox> glyphRuns(const XPixels& shot, const ScreenBox& row) {
  std::vector<ScreenBox> runs;
  bool inRun = false;
  for (int x = row.left; x <= row.right; ++x) {
    bool ink = false;
    for (int y = row.top; y < row.bottom && x < row.right; ++y) ink = ink || shot.at(x, y) != kWhite;
    if (ink && !inRun) runs.push_back({x, row.top, x + 1, row.bottom});
    if (ink) runs.back().right = x + 1;
    inRun = ink;
  }
  return runs;
}

void send(const std::string& args) { RunCommand("xdotool " + args); }
std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

TEST(ClosingInApplyMode, TheProgramLivesOnAfterTheNotebookInApplyModeIsClosed) {
  TempHome home;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  pid_t pid = -1;
  const Window notebook = StartProgramWithItsNewNotebook(&pid);
  ASSERT_NE(notebook, 0u);
  const ScreenBox window = WindowBox(display, notebook);
  send("windowfocus --sync " + std::to_string(notebook) + " type --delay 60 'x+x=4'");
  Settle();
  const XPixels typed = ScreenShot(display);
  SavePng(typed, testing::TempDir() + "zelkovar-applyclose-typed.png");
  const std::vector<ScreenBox> rows =
      InkRows(typed, {window.left, window.top + 30, window.left + 400, window.bottom - 30});
  ASSERT_FALSE(rows.empty());
  const std::vector<ScreenBox> glyphs = glyphRuns(typed, rows.back());
  ASSERT_GE(glyphs.size(), 6u) << "the icon, x, +, x, = and 4";
  const ScreenBox& plus = glyphs[2];
  send("mousemove " + at((plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2) + " click --repeat 2 --delay 80 1");
  Settle();
  ASSERT_TRUE(ChooseFromWindowMenu(display, notebook, kAlgebraTitleX, kTitleY, {kRearrangeItem, kApplyItem}));
  Settle();
  SavePng(ScreenShot(display), testing::TempDir() + "zelkovar-applyclose-applying.png");

  send("key ctrl+w");
  const Window question = WindowNamed("Save Changes");
  ASSERT_NE(question, 0u);
  const ScreenBox box = WindowBox(display, question);
  send("mousemove " + at(box.left + kDontSaveX, box.top + kDontSaveY) + " click 1");
  ASSERT_TRUE(WindowGone("Untitled 1"));
  ASSERT_TRUE(ChooseFromMenu(display, kFileTitleX, kTitleY, {kNewItem})) << "File ▸ New";
  const Window next = WindowNamed("Untitled 2");
  ASSERT_NE(next, 0u);
  const ScreenBox nextBox = WindowBox(display, next);
  Settle();
  send("mousemove " + at((nextBox.left + nextBox.right) / 2, (nextBox.top + nextBox.bottom) / 2) + " click 1");
  Settle();
  SavePng(ScreenShot(display), testing::TempDir() + "zelkovar-applyclose-clicked.png");
  EXPECT_EQ(kill(pid, 0), 0) << "the program lives";
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
  XCloseDisplay(display);
}
}  // namespace
