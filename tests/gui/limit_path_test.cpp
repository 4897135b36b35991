// A person takes a limit at −∞ by L'Hôpital's rule in the program on the
// display: in a new notebook whose empty line is clicked, chooses the
// context menu's Calculus ▸ Limit, types the body (3x + 1)/(x + 2), Tab,
// the variable x, Tab, the target −∞ (an apostrophe and N type ∞), clicks
// the word lim and chooses Algebra ▸ Calculus ▸ Limit by L'Hôpital's Rule; new lines come below it, the last one ending in 3.
// Saved and read back, the typed line is the limit and the last line's
// right side is 3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/obj.h"
#include "gui/documentpath.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "notebook/notebook.h"
#include "support/trees.h"

namespace {
// The Algebra menu's title in a document window's own menu bar, from its
// left edge, and the rows of its items (separators left out): Algebra ▸
// Calculus ▸ Limit by L'Hôpital's Rule.
constexpr int kAlgebraMenuX = 193, kMenuBarY = 11;
constexpr int kCalculusRow = 11, kLHopitalRow = 5;
// The context menu's Calculus (its fifth row of items: two title rows,
// then Edit, Insert, Calculus) and, in it, Limit (the fifth).
constexpr int kContextCalculusRow = 5, kContextLimitRow = 5;

// The word lim in the limit's zone: from its left edge, above its middle.
constexpr int kLimWordX = 30, kLimWordAbove = 2;

// The new notebook with the line, its empty line at first, and the
// infinity constant declared as the Symbols menu declares it (predefined
// constant 3, the name \xB0).
std::string notebookWith(const std::string& line) {
  std::string text = OneLineNotebook(line);
  const size_t at = text.find("1 ~A(");
  if (at != std::string::npos) text.insert(at, "1 ~V?c3 (\xB0)~p0\n");
  return text;
}

class LimitByLHopital : public OneLineDocumentTest {
 protected:
  void SetUp() override {
    OneLineDocumentTest::SetUp();
    shotPrefix = "lhopital";
    document = home.at("lhopital.vsk");
    WriteFile(document, notebookWith("?"));
    WriteFile(home.at("empty.vsk"), notebookWith("?"));
    // Where the word lim shows once the line is typed: the notebook with
    // the line, laid out in this process.
    WriteFile(home.at("layout.vsk"), notebookWith("Limit(x):(-\xB0):((3*x+1)/(x+2))"));
    InitNumStack();
  }
};

TEST_F(LimitByLHopital, TypedAtMinusInfinityTheLastLineIsThree) {
  FileView* blank = openHere(home.at("empty.vsk"));
  ASSERT_NE(blank, nullptr);
  const oZone empty = onScreen(blank, Slot(LastProp(blank->notebook), 0));
  closeHere();
  FileView* here = openLayoutCopy();
  ASSERT_NE(here, nullptr);
  Obj** limit = Slot(LastProp(here->notebook), 0);
  ASSERT_EQ(PrintTree(limit), "(l $x (- $\xB0) (/ (+ (* 3 $x) 1) (+ $x 2)))");
  const oZone whole = onScreen(here, limit);
  closeHere();

  const Window window = StartProgramOn(display, document, "lhopital.vsk", &pid);
  ASSERT_NE(window, 0u);
  const ScreenBox where = WindowBox(display, window);
  const ScreenBox band = {where.left, where.top + 30, where.left + 500, where.bottom - 30};
  const int emptyX = (empty.left + empty.right) / 2, emptyY = (empty.top + empty.bottom) / 2;
  click(emptyX, emptyY);
  ASSERT_TRUE(ChooseFromContextMenu(display, emptyX, emptyY, {kContextCalculusRow, kContextLimitRow}));
  shot("template");
  keys(window, "parenleft 3 x plus 1 parenright slash parenleft x plus 2 parenright");
  keys(window, "Tab x Tab minus apostrophe N");
  const std::vector<ScreenBox> typed = InkRows(shot("typed"), band);
  ASSERT_FALSE(typed.empty());
  click(whole.left + kLimWordX, (whole.top + whole.bottom) / 2 - kLimWordAbove);
  shot("selected");
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY, {kCalculusRow, kLHopitalRow}));
  const std::vector<ScreenBox> rows = InkRows(shot("lhopital"), band);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.back().top, typed.back().bottom) << "new lines stand below the limit";
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  FileView* saved = openHere(document);
  ASSERT_NE(saved, nullptr);
  Obj** theory = saved->notebook->theory;
  std::vector<std::string> lines;
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->type == 'A' || (*prop)->type == 'C') lines.push_back(PrintTree(Slot(prop, 0)));
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "(l $x (- $\xB0) (/ (+ (* 3 $x) 1) (+ $x 2)))") << "the typed line";
  Obj** last = Slot(LastProp(saved->notebook), 0);
  ASSERT_EQ((*last)->type, '=') << PrintTree(last);
  EXPECT_EQ(PrintTree(Slot(last, 1)), "3");
}
}  // namespace
