// Rules as a person makes and uses them: Notebook > Insert > New Rule with
// the equality x = 2 selected shows a rule row below it, which Undo takes
// away; choosing among the results of two Transform rules, a result's box
// pressed shows inverted, dragged off and released elsewhere leaves the
// choice open and the box as it was, and a click on the other result takes
// it as a new line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The titles of a document window's own menu bar, Notebook's Insert item
// and Insert's New Rule item, Algebra's Rearrange item and Rearrange's
// Transform item (rows, separators left out).
constexpr int kNotebookMenuX = 120, kAlgebraTitleX = 190, kTitleY = 11;
constexpr int kInsertRow = 5, kNewRuleRow = 5;
constexpr int kRearrangeItem = 6, kTransformItem = 3;
// The first two result boxes of the choice dialog (items 5 and 6) and a
// place of it outside every box.
constexpr ScreenBox kFirstBox = {16, 124, 256, 200}, kSecondBox = {264, 124, 504, 200};
constexpr int kAsideX = 260, kAsideY = 110;

class RulesPath : public ProgramRunTest {
 protected:
  // Starts the program on a document of the template's settings and the
  // props given as the document writes them; its window.
  void start(const std::string& props, Window* notebook) {
    const std::string document = home.at("Documents/rules.vsk");
    WriteFile(document, NewNoteSettings() + props);
    *notebook = StartProgramOn(display, document, "rules.vsk", &pid);
    ASSERT_NE(*notebook, 0u);
    window = WindowBox(display, *notebook);
  }
  std::vector<ScreenBox> rowsShown(const std::string& name) {
    Settle();
    return InkRows(KeptShot(display, "rules-" + name),
                   {window.left, window.top + 30, window.right - 20, window.bottom - 20});
  }
  // The dark pixels of a result box of the dialog in a new shot.
  int darkInBox(const std::string& name, const ScreenBox& box) {
    Settle();
    const XPixels shot = KeptShot(display, "rules-" + name);
    return DarkPixels(shot, {dialog.left + box.left, dialog.top + box.top, dialog.left + box.right,
                             dialog.top + box.bottom});
  }
  static void mouse(const std::string& action) {
    RunCommand("xdotool " + action);
    Settle();
  }
  static std::string at(const ScreenBox& origin, int x, int y) {
    return std::to_string(origin.left + x) + " " + std::to_string(origin.top + y);
  }

  ScreenBox window, dialog;
};

TEST_F(RulesPath, ARuleShowsBelowTheSelectedEqualityAndUndoTakesItAway) {
  Window notebook = 0;
  ASSERT_NO_FATAL_FAILURE(start("~V?v0 (x)~p0\n0 ~A(x=2)~p0\n0 ~e\n", &notebook));
  const std::vector<ScreenBox> opened = rowsShown("opened");
  ASSERT_EQ(opened.size(), 2u) << "the declaration and the equality";
  const ScreenBox equality = opened[1];
  ClickAt(equality.right - 3, (equality.top + equality.bottom) / 2);
  Settle();

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kNotebookMenuX, window.top + kTitleY,
                             {kInsertRow, kNewRuleRow}));
  const std::vector<ScreenBox> withRule = rowsShown("rule");
  ASSERT_EQ(withRule.size(), 3u) << "a row more";
  EXPECT_EQ(withRule[1].top, equality.top) << "the equality stays where it was";
  EXPECT_GT(withRule[2].top, equality.bottom) << "the rule below it";
  EXPECT_GT(withRule[2].right - withRule[2].left, 40) << "the rule's sentence with its pattern and result";

  KeysTo(notebook, "ctrl+z");
  const std::vector<ScreenBox> undone = rowsShown("undone");
  EXPECT_EQ(undone.size(), 2u) << "Undo takes the rule away";
}

TEST_F(RulesPath, AResultReleasedOffItsBoxIsNotTakenAndAClickedOneIs) {
  Window notebook = 0;
  ASSERT_NO_FATAL_FAILURE(
      start("~V?v0 (x)~p0\n0 ~Ht(?a):(?a+1)~p0\n0 ~Ht(?a):(?a+2)~p0\n0 ~A(x=5)~p0\n0 ~e\n", &notebook));
  const std::vector<ScreenBox> opened = rowsShown("choice-opened");
  ASSERT_EQ(opened.size(), 4u) << "the declaration, the two rules and x = 5";
  const ScreenBox equality = opened[3];
  ClickAt(equality.right - 3, (equality.top + equality.bottom) / 2);
  Settle();
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kAlgebraTitleX, window.top + kTitleY, {kRearrangeItem, kTransformItem}));
  const Window choice = WindowNamed("Choose a Result");
  ASSERT_NE(choice, 0u) << "two rules apply to the 5";
  dialog = WindowBox(display, choice);
  const int unpressed = darkInBox("shown", kFirstBox);
  const int area = (kFirstBox.right - kFirstBox.left) * (kFirstBox.bottom - kFirstBox.top);
  EXPECT_LT(unpressed, area / 4) << "the result drawn on white";

  mouse("mousemove " + at(dialog, (kFirstBox.left + kFirstBox.right) / 2, (kFirstBox.top + kFirstBox.bottom) / 2) +
        " mousedown 1");
  EXPECT_GT(darkInBox("pressed", kFirstBox), area / 2) << "pressed, the box shows inverted";
  mouse("mousemove " + at(dialog, kAsideX, kAsideY));
  EXPECT_EQ(darkInBox("dragged-off", kFirstBox), unpressed) << "off the box, as it was";
  mouse("mouseup 1");
  EXPECT_EQ(darkInBox("released-off", kFirstBox), unpressed);
  EXPECT_EQ(WindowNamed("Choose a Result"), choice) << "the choice is still open";

  mouse("mousemove " + at(dialog, (kSecondBox.left + kSecondBox.right) / 2,
                          (kSecondBox.top + kSecondBox.bottom) / 2) +
        " click 1");
  EXPECT_TRUE(WindowGone("Choose a Result"));
  const std::vector<ScreenBox> taken = rowsShown("choice-taken");
  EXPECT_EQ(taken.size(), 5u) << "the result a new line";
  // Without a window manager the closed dialog hands the focus to no one.
  RunCommand("xdotool windowfocus --sync " + std::to_string(notebook));
}
}  // namespace
