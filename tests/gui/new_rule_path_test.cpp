// Notebook > Insert > New Rule as a person uses it: with the equality
// x = 2 selected a rule row shows below it, and Undo takes it away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The Notebook menu's title in a document window's own menu bar, its
// Insert item and Insert's New Rule item (rows, separators left out).
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kInsertRow = 5, kNewRuleRow = 5;

class NewRulePath : public ProgramRunTest {
 protected:
  std::string document() const { return home.at("Documents/rule.vsk"); }

  // The document: the template's settings, x declared, then x = 2.
  void prepare() {
    const std::string settings = NewNoteTemplate();
    ASSERT_NE(settings.find("~V"), std::string::npos);
    WriteFile(document(), settings.substr(0, settings.find("~V")) + "~V?v0 (x)~p0\n0 ~A(x=2)~p0\n0 ~e\n");
  }
  std::vector<ScreenBox> rowsShown(const std::string& name) {
    Settle();
    return InkRows(KeptShot(display, "newrule-" + name),
                   {window.left, window.top + 30, window.right - 20, window.bottom - 20});
  }

  ScreenBox window;
};

TEST_F(NewRulePath, ARuleShowsBelowTheSelectedEqualityAndUndoTakesItAway) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  const Window notebook = StartProgramOn(display, document(), "rule.vsk", &pid);
  ASSERT_NE(notebook, 0u);
  window = WindowBox(display, notebook);
  const std::vector<ScreenBox> opened = rowsShown("opened");
  ASSERT_EQ(opened.size(), 2u) << "the declaration and the equality";
  const ScreenBox equality = opened[1];
  ClickAt(equality.right - 3, (equality.top + equality.bottom) / 2);
  Settle();

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kNotebookMenuX, window.top + kMenuBarY,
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
}  // namespace
