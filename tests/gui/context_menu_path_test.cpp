// A person opens a notebook holding x+x=4, selects the line by its icon,
// right-clicks the equation and picks Simplify from the context menu: a
// conclusion's row shows below it, one icon to the right. A new line typed
// with Return, a, c, Left and b holds abc, and Ctrl+S saves both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The context menu's Compute (its sixth row of items: two title rows, then
// Edit, Insert, Calculus, Compute) and, in it, Simplify (the third).
constexpr int kComputeRow = 6, kSimplifyRow = 3;
// A conclusion's row is one level deeper: one icon, 16 pixels at the
// default expression size, to the right.
constexpr int kIconWidth = 16;

class ContextMenuInTheProgram : public DocumentRowsTest {
 protected:
  ContextMenuInTheProgram() : DocumentRowsTest("context-menu-") {}
};

TEST_F(ContextMenuInTheProgram, SimplifyFromTheContextMenuAddsAConclusionAndANewLineIsSavedWithIt) {
  const std::string document = home.at("sum.vsk");
  WriteFile(document, NewNoteSettings() + "~V?v0 (x)~p0\n0 ~A(x+x=4)~p0\n0 ~e\n");
  const Window window = startOn(document, "sum.vsk");
  ASSERT_NE(window, 0u);

  const std::vector<ScreenBox> opened = rowsShown("opened");
  ASSERT_EQ(opened.size(), 2u) << "the declaration of x and the assumption";
  const ScreenBox assumption = opened.back();
  const int middle = (assumption.top + assumption.bottom) / 2;
  RunCommand("xdotool mousemove " + std::to_string(assumption.left + 4) + " " + std::to_string(middle) + " click 1");
  Settle();
  ASSERT_TRUE(ChooseFromContextMenu(display, assumption.left + kIconWidth + 10, middle, {kComputeRow, kSimplifyRow}));

  const std::vector<ScreenBox> simplified = rowsShown("simplified");
  ASSERT_EQ(simplified.size(), opened.size() + 1);
  EXPECT_EQ(simplified[1].top, assumption.top);
  const ScreenBox& conclusion = simplified.back();
  EXPECT_GE(conclusion.top, assumption.bottom);
  EXPECT_LT(conclusion.top, assumption.bottom + 6) << "right below the assumption";
  EXPECT_NEAR(conclusion.left, assumption.left + kIconWidth, 1);

  KeysTo(window, "Return a c Left b");
  const std::vector<ScreenBox> typed = rowsShown("typed");
  EXPECT_EQ(typed.size(), simplified.size() + 1) << "a new line";
  KeysTo(window, "ctrl+s");
  const std::string saved = ReadFile(document);
  const size_t sum = saved.find("(x+x=4)");
  ASSERT_NE(sum, std::string::npos) << saved;
  const size_t steps = saved.find("~s", sum);
  EXPECT_NE(steps, std::string::npos) << "the conclusion with its steps: " << saved;
  EXPECT_NE(saved.find("~A(abc)", sum), std::string::npos) << saved;
}
}  // namespace
