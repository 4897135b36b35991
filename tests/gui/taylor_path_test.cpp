// A person takes a Taylor series in the program on the display: in a
// notebook holding sin(x), selects the whole line and chooses Algebra ▸
// Calculus ▸ Taylor Series; the dialog shows the notebook's variable in its
// list, Return keeps its choices, and the new line holds the series to the
// third power. Saved and read back, the last line's right side is
// x − x³/6, 0.4791666666666667 at x = 0.5.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/breath.h"
#include "base/error.h"
#include "base/filename.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "gui/documentpath.h"
#include "gui/programrun.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "shell/events.h"
#include "support/programs.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {

// The Edit and Algebra menus' titles in a document window's own menu bar,
// from its left edge, and the rows of their items (separators left out):
// Edit ▸ Select ▸ Select Whole Line, Algebra ▸ Calculus ▸ Taylor Series.
constexpr int kEditMenuX = 58, kAlgebraMenuX = 193, kMenuBarY = 11;
constexpr int kSelectRow = 10, kWholeLineRow = 6, kCalculusRow = 11, kTaylorRow = 1;
// The variable list of the Taylor dialog in its window.
constexpr int kVarListLeft = 16, kVarListTop = 118, kVarListWidth = 200, kVarListHeight = 110;



class TaylorByMenu : public OneLineDocumentTest {
 protected:
  void SetUp() override {
    OneLineDocumentTest::SetUp();
    startWith("taylor", "sin(x)");
  }
};

// Pixels of the shot that are not white.
int inkIn(const XPixels& pixels, int left, int top, int width, int height) {
  int ink = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) ink += (pixels.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return ink;
}

// The line holding sin(x).
Obj** sineLine(Notebook* notebook) {
  Obj** theory = notebook->theory;
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->type == 'A' && PrintTree(Slot(prop, 0)).find("sin") != std::string::npos) return prop;
  }
  return nullptr;
}

TEST_F(TaylorByMenu, SelectTheLineChooseTaylorSeriesAndSave) {
  FileView* here = openLayoutCopy();
  ASSERT_NE(here, nullptr);
  Obj** line = sineLine(here->notebook);
  ASSERT_NE(line, nullptr);
  const oZone sine = onScreen(here, Slot(line, 0));
  closeHere();

  const Window window = StartProgramOn(display, document, "taylor.vsk", &pid);
  ASSERT_NE(window, 0u);
  const ScreenBox where = WindowBox(display, window);
  const std::vector<ScreenBox> before = InkRows(shot("opened"), {where.left, where.top + 30, where.left + 500, where.bottom - 30});
  ASSERT_FALSE(before.empty());

  click((sine.left + sine.right) / 2, (sine.top + sine.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kEditMenuX, where.top + kMenuBarY, {kSelectRow, kWholeLineRow}));
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY, {kCalculusRow, kTaylorRow}));
  const Window dialog = WindowNamed("Taylor Series");
  ASSERT_NE(dialog, 0u);
  const ScreenBox box = WindowBox(display, dialog);
  const XPixels asked = shot("dialog");
  EXPECT_GT(inkIn(asked, box.left + kVarListLeft + 2, box.top + kVarListTop + 2, kVarListWidth - 20, 16), 0)
      << "the first row of the variable list shows a variable";
  keys(dialog, "Return");
  WindowGone("Taylor Series");
  const std::vector<ScreenBox> rows = InkRows(shot("series"), {where.left, where.top + 30, where.left + 500, where.bottom - 30});
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.back().top, before.back().bottom) << "the new line stands below sin(x)";
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  FileView* saved = openHere(document);
  ASSERT_NE(saved, nullptr);
  Obj** series = Slot(Slot(LastProp(saved->notebook), 0), 1);
  EXPECT_EQ(PrintTree(series), "(+ (- (* (/ 1 6) (^ $x 3))) $x)");
  EXPECT_DOUBLE_EQ(ValueAt(series, "x", 0.5), 0.4791666666666667);
}
}  // namespace
