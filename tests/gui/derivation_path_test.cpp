// A person derives a conclusion in the program on the display: types
// x+x=4 into the new notebook, selects the whole equation from the Edit
// menu and simplifies it, by Simplify's key and by clicks on the Algebra
// menu; a row of ink shows below the assumption, one icon to the right,
// and Undo takes it away again. The constant e typed into the new notebook
// is known: simplifying asks nothing about it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/tempfolder.h"

namespace {
// Where the titles of the notebook window's own menu bar stand, from the
// window's top left (the window lies below the palette).
constexpr int kEditTitleX = 61, kAlgebraTitleX = 193, kTitleY = 11;
// Edit's items Undo and Select (sub: Select Whole Expression), Algebra's
// Simplify, counted from 1 without the separators.
constexpr int kUndoItem = 1, kSelectItem = 10, kSelectWholeExpressionItem = 5, kSimplifyItem = 2;
// A conclusion's row is one level deeper: one icon, 16 pixels at the
// default expression size, to the right.
constexpr int kIconWidth = 16;

class DerivationInTheProgram : public NewNotebookTest {
 protected:
  DerivationInTheProgram() : NewNotebookTest("derivation-", 400) {}
  void type(const std::string& text) {
    RunCommand("xdotool windowfocus --sync " + std::to_string(notebook) + " type --delay 60 '" + text + "'");
    Settle();
  }
  bool selectTheWholeExpression() {
    return menu(kEditTitleX, {kSelectItem, kSelectWholeExpressionItem});
  }
  bool menu(int titleX, const std::vector<int>& items) {
    return ChooseFromWindowMenu(display, notebook, titleX, kTitleY, items);
  }
  // The keys sent to the notebook's window once it has the focus back.
  void key(const std::string& keys) { KeysTo(notebook, keys); }
};

// Typed, the caret stands after the 4: Select Whole Expression takes the
// equation. Undo leaves nothing selected, so the second time a click on
// the equation's first x comes first.
TEST_F(DerivationInTheProgram, SimplifyAddsAConclusionRowOneIconRightThatUndoRemoves) {
  type("x+x=4");
  const struct {
    const char* how;
    bool clickFirst;
    std::function<bool()> simplify, undo;
  } ways[] = {
      {"by-keys", false, [this] { key("ctrl+y"); return true; }, [this] { key("ctrl+z"); return true; }},
      {"by-menus", true, [this] { return menu(kAlgebraTitleX, {kSimplifyItem}); },
       [this] { return menu(kEditTitleX, {kUndoItem}); }},
  };
  std::vector<ScreenBox> typed;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    if (way.clickFirst) {
      const ScreenBox& assumption = typed.back();
      ClickAt(assumption.left + 24, (assumption.top + assumption.bottom) / 2);
    }
    ASSERT_TRUE(selectTheWholeExpression());
    typed = rowsShown(std::string(way.how) + "-selected");
    ASSERT_EQ(typed.size(), 4u) << "the first comment's two lines and its collapse dots, and the assumption";
    const ScreenBox assumption = typed.back();

    ASSERT_TRUE(way.simplify());
    const std::vector<ScreenBox> simplified = rowsShown(std::string(way.how) + "-simplified");
    ASSERT_EQ(simplified.size(), typed.size() + 1);
    for (size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(simplified[i].top, typed[i].top) << "row " << i;
    const ScreenBox& conclusion = simplified.back();
    EXPECT_GE(conclusion.top, assumption.bottom);
    EXPECT_LT(conclusion.top, assumption.bottom + 6) << "right below the assumption";
    EXPECT_NEAR(conclusion.left, assumption.left + kIconWidth, 1);

    ASSERT_TRUE(way.undo());
    const std::vector<ScreenBox> undone = rowsShown(std::string(way.how) + "-undone");
    ASSERT_EQ(undone.size(), typed.size()) << "the conclusion's row is gone";
    EXPECT_EQ(undone.back().top, assumption.top);
  }
}
// The new notebook knows e: x = e^0 simplifies to a conclusion without a
// question whether to declare the name.
TEST_F(DerivationInTheProgram, TheConstantEIsKnownWithoutAQuestion) {
  type("x=e^0");
  ASSERT_TRUE(selectTheWholeExpression());
  const std::vector<ScreenBox> typed = rowsShown("e-selected");
  key("ctrl+y");
  const std::vector<ScreenBox> simplified = rowsShown("e-simplified");
  EXPECT_TRUE(RunCommand("xdotool search --onlyvisible --name '^Declare a Name$'").empty())
      << "no question about e";
  ASSERT_EQ(simplified.size(), typed.size() + 1) << "the conclusion's row";
  EXPECT_NEAR(simplified.back().left, typed.back().left + kIconWidth, 1);
}
}  // namespace
