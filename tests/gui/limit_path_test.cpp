// A person takes a limit at −∞ by L'Hôpital's rule in the program on the
// display: in a notebook holding lim x→−∞ (3x + 1)/(x + 2), clicks the
// word lim and chooses Algebra ▸ Calculus ▸ Limit by L'Hôpital's Rule;
// new lines come below it, the last one ending in 3. Saved and read back,
// the last line's right side is 3.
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
// The word lim in the limit's zone: from its left edge, above its middle.
constexpr int kLimWordX = 30, kLimWordAbove = 2;

// The notebook of the limit, with the infinity constant declared as the
// Symbols menu declares it (predefined constant 3, the name \xB0).
std::string limitNotebook() {
  std::string text = OneLineNotebook("Limit(x):(-\xB0):((3*x+1)/(x+2))");
  const size_t line = text.find("1 ~A(");
  if (line != std::string::npos) text.insert(line, "1 ~V?c3 (\xB0)~p0\n");
  return text;
}

class LimitByLHopital : public OneLineDocumentTest {
 protected:
  void SetUp() override {
    OneLineDocumentTest::SetUp();
    shotPrefix = "lhopital";
    document = home.at("lhopital.vsk");
    WriteFile(document, limitNotebook());
    WriteFile(home.at("layout.vsk"), limitNotebook());
    InitNumStack();
  }
};

TEST_F(LimitByLHopital, AtMinusInfinityTheLastLineIsThree) {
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
  const std::vector<ScreenBox> before = InkRows(shot("opened"), band);
  ASSERT_FALSE(before.empty());

  // The word lim selects the limit.
  click(whole.left + kLimWordX, (whole.top + whole.bottom) / 2 - kLimWordAbove);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY, {kCalculusRow, kLHopitalRow}));
  const std::vector<ScreenBox> rows = InkRows(shot("lhopital"), band);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.back().top, before.back().bottom) << "new lines stand below the limit";
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  FileView* saved = openHere(document);
  ASSERT_NE(saved, nullptr);
  Obj** last = Slot(LastProp(saved->notebook), 0);
  ASSERT_EQ((*last)->type, '=') << PrintTree(last);
  EXPECT_EQ(PrintTree(Slot(last, 1)), "3");
}
}  // namespace
