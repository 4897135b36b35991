// A person plays the first guided example: Learn ▸ Typing Expressions ▸
// Typing y = x^2 shows its six step dialogs in turn, Return goes on at
// each, and the notebook then holds the line y = x^2; saved, the file
// holds that line. Then Learn ▸ Algebra on an Expression ▸ Collecting
// shows x^3 - x^2 in its first step dialog, and Escape stops it there:
// nothing is typed and the notebook saved again is the same, settings and
// all. Last, the example's line is as wide and tall as y = x^2 typed with
// the keyboard into a second notebook.
//
// In a notebook whose Fortran-style typing the person has turned off,
// Collecting, played whole, types x^3 - x^2 in its own typing mode, as a
// sum, not x^(3 - x^2); the notebook's settings saved after it are those
// saved before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/tempfolder.h"

namespace {
// The titles of the notebook window's own menu bar, from the window's top
// left (the window lies below the palette).
constexpr int kLearnTitleX = 318, kTitleY = 11;
// Learn's items, separators left out, and the examples in their menus.
constexpr int kTypingExamplesItem = 2, kAlgebraExamplesItem = 4;
constexpr int kTypingAnEquationItem = 1, kCollectingItem = 2;
constexpr int kEditTitleX = 61, kTypingAndCopyingItem = 15, kFortranStyleTypingItem = 1;
// The display item of the first step of Collecting, from its dialog's
// top-left corner.
constexpr ScreenBox kIllustration = {16, 76, 16 + 428, 76 + 64};

class GuidedExamplePath : public NewNotebookTest {
 protected:
  GuidedExamplePath() : NewNotebookTest("examples-", 400) {}

  std::vector<ScreenBox> rowsOf(Window window, const std::string& name) {
    Settle();
    const ScreenBox w = WindowBox(display, window);
    return InkRows(KeptShot(display, "examples-" + name), {w.left, w.top + 30, w.left + 400, w.bottom - 30});
  }
  // A click on the empty space below the lines, which takes the caret
  // away: it blinks at the end of a line and would join its ink.
  void clickBelowTheLines(Window window) {
    const ScreenBox w = WindowBox(display, window);
    ClickAt(w.left + 300, w.bottom - 120);
    Settle();
  }
  // The first step dialog of an example chosen from Learn.
  Window startExample(int groupItem, int exampleItem, const std::string& firstTitle) {
    if (!ChooseFromWindowMenu(display, notebook, kLearnTitleX, kTitleY, {groupItem, exampleItem})) return 0;
    return WindowNamed(firstTitle);
  }
  // Ctrl+S in the untitled notebook, saved in the chooser as the file of
  // that name in the home, whose path it gives.
  void saveFirstAs(const std::string& name, std::string* path) {
    *path = home.at(name);
    KeysTo(notebook, "ctrl+s");
    ASSERT_TRUE(SaveInChooser(display, *path, "examples-save-" + name));
    ASSERT_NE(WindowNamed(name), 0u);
    Settle();
  }
  // The example's step dialogs, "<example> (n of steps)", each found in
  // turn, shot and gone on from with Return.
  void goOnAtEachStep(const std::string& example, int steps, const std::string& shotPrefix) {
    for (int n = 1; n <= steps; ++n) {
      const std::string title = example + " (" + std::to_string(n) + " of " + std::to_string(steps) + ")";
      SCOPED_TRACE(title);
      const Window step = WindowNamed(title);
      ASSERT_NE(step, 0u);
      Settle();
      KeptShot(display, shotPrefix + std::to_string(n));
      KeysTo(step, "Return");
      ASSERT_TRUE(WindowGone(title));
    }
  }
};

TEST_F(GuidedExamplePath, TypingAnEquationStepByStepThenCollectingStoppedAtOnce) {
  const std::vector<ScreenBox> before = rowsShown("before");
  ASSERT_FALSE(before.empty());
  ASSERT_NE(startExample(kTypingExamplesItem, kTypingAnEquationItem, "Typing an Equation (1 of 6)"), 0u)
      << "Learn ▸ Typing Expressions ▸ Typing y = x^2";
  ASSERT_NO_FATAL_FAILURE(goOnAtEachStep("Typing an Equation", 6, "examples-step-"));
  clickBelowTheLines(notebook);
  const std::vector<ScreenBox> played = rowsShown("played");
  ASSERT_EQ(played.size(), before.size() + 1) << "one new line";
  const ScreenBox line = played.back();

  std::string path;
  ASSERT_NO_FATAL_FAILURE(saveFirstAs("played.vsk", &path));
  const std::string saved = ReadFile(path);
  EXPECT_NE(saved.find("(y=x^2)"), std::string::npos) << saved;

  const Window collecting = startExample(kAlgebraExamplesItem, kCollectingItem, "Collecting (1 of 4)");
  ASSERT_NE(collecting, 0u) << "Learn ▸ Algebra on an Expression ▸ Collecting";
  Settle();
  const XPixels shown = KeptShot(display, "examples-collecting");
  const ScreenBox d = WindowBox(display, collecting);
  EXPECT_GT(DarkPixels(shown, InWindow(d, kIllustration)), 50) << "x^3 - x^2 drawn in the display item";
  KeysTo(collecting, "Escape");
  ASSERT_TRUE(WindowGone("Collecting (1 of 4)"));
  const std::vector<ScreenBox> stopped = rowsShown("stopped");
  EXPECT_EQ(stopped.size(), played.size()) << "nothing typed";
  KeysTo(notebook, "ctrl+s");
  Settle();
  EXPECT_EQ(ReadFile(path), saved) << "the same lines and settings saved again";

  // Last, as its window stands over the first one.
  KeysTo(notebook, "ctrl+n");
  const Window second = WindowNamed("Untitled 2");
  ASSERT_NE(second, 0u);
  const std::vector<ScreenBox> empty = rowsOf(second, "second-notebook");
  RunCommand("xdotool windowfocus --sync " + std::to_string(second) + " type --delay 60 'y=x^2'");
  clickBelowTheLines(second);
  const std::vector<ScreenBox> typed = rowsOf(second, "typed");
  ASSERT_EQ(typed.size(), empty.size());
  const ScreenBox& byHand = typed.back();
  EXPECT_NEAR(line.right - line.left, byHand.right - byHand.left, 2) << "as wide as y = x^2 typed";
  EXPECT_NEAR(line.bottom - line.top, byHand.bottom - byHand.top, 2) << "as tall";
}

TEST_F(GuidedExamplePath, CollectingTypesItsLineInItsOwnModeInANotebookOfTheOther) {
  ASSERT_TRUE(ChooseFromWindowMenu(display, notebook, kEditTitleX, kTitleY, {kTypingAndCopyingItem, kFortranStyleTypingItem}))
      << "Edit ▸ Typing and Copying ▸ Fortran-Style Typing, turned off";
  std::string path;
  ASSERT_NO_FATAL_FAILURE(saveFirstAs("collected.vsk", &path));
  const std::string before = ReadFile(path);
  const std::string settings = before.substr(0, before.find("~Q"));

  ASSERT_NE(startExample(kAlgebraExamplesItem, kCollectingItem, "Collecting (1 of 4)"), 0u);
  ASSERT_NO_FATAL_FAILURE(goOnAtEachStep("Collecting", 4, "examples-collecting-step-"));
  rowsShown("mode-played");
  KeysTo(notebook, "ctrl+s");
  Settle();
  const std::string after = ReadFile(path);
  EXPECT_NE(after.find("(x^3-x^2)"), std::string::npos) << after;
  EXPECT_EQ(after.find("x^(3-x^2)"), std::string::npos) << "typed in the notebook's mode";
  EXPECT_EQ(after.substr(0, after.find("~Q")), settings) << "the notebook's settings as before the run";
}
}  // namespace
