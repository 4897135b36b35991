// A person isolates x and solves a quadratic by factoring in the program on
// the display: in a notebook holding 2*x+3=7 and x^2-5*x+6=0, clicks the x
// and chooses Algebra ▸ Rearrange ▸ Isolate; with auto-simplify on the new
// line is x = 2. Then clicks the quadratic's x, selects the whole equation
// (Edit ▸ Select ▸ Select Whole Expression) and chooses Algebra ▸ Solve ▸
// Solve by Factoring: the last lines are x = 3 and x = 2.
// Saved and read back, the lines are the same, and drawn the same.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
// Edit ▸ Select ▸ Select Whole Expression, Algebra ▸ Rearrange ▸ Isolate,
// Algebra ▸ Solve ▸ Solve by Factoring.
constexpr int kEditMenuX = 58, kAlgebraMenuX = 193, kMenuBarY = 11;
constexpr int kSelectRow = 10, kWholeExpressionRow = 5;
constexpr int kRearrangeRow = 6, kIsolateRow = 1;
constexpr int kSolveRow = 10, kSolveByFactoringRow = 1;

class IsolatingByMenu : public OneLineDocumentTest {
 protected:
  void SetUp() override {
    OneLineDocumentTest::SetUp();
    startWithLines("isolate", {"2*x+3=7", "x^2-5*x+6=0"});
  }
};

// The prop of the notebook's main theory counted from its end (1 the last).
Obj** propFromEnd(Notebook* notebook, int32_t back) {
  Obj** theory = notebook->theory;
  return Slot(theory, (*theory)->count - back);
}

// The pixels of two shots that differ inside the box.
int differingPixels(const XPixels& a, const XPixels& b, const oZone& box) {
  int differing = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) differing += a.at(x, y) != b.at(x, y);
  return differing;
}

TEST_F(IsolatingByMenu, ClickTheUnknownIsolateSolveTheQuadraticAndSave) {
  FileView* here = openLayoutCopy();
  ASSERT_NE(here, nullptr);
  Obj** equation = Slot(propFromEnd(here->notebook, 2), 0);
  ASSERT_EQ(PrintTree(equation), "(= (+ (* 2 $x) 3) 7)");
  Obj** quadratic = Slot(LastProp(here->notebook), 0);
  ASSERT_EQ(PrintTree(quadratic), "(= (+ (^ $x 2) (- (* 5 $x)) 6) 0)");
  const oZone x = onScreen(here, Slot(Slot(Slot(equation, 0), 0), 1));
  const oZone squared = onScreen(here, Slot(Slot(Slot(quadratic, 0), 0), 0));
  closeHere();

  const Window window = StartProgramOn(display, document, "isolate.vsk", &pid);
  ASSERT_NE(window, 0u);
  const ScreenBox where = WindowBox(display, window);
  const ScreenBox band = {where.left, where.top + 30, where.left + 500, where.bottom - 30};
  const std::vector<ScreenBox> opened = InkRows(shot("opened"), band);

  click((x.left + x.right) / 2, (x.top + x.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY, {kRearrangeRow, kIsolateRow}));
  const std::vector<ScreenBox> isolated = InkRows(shot("isolated"), band);
  ASSERT_EQ(isolated.size(), opened.size() + 1) << "one new line";
  EXPECT_GT(isolated[isolated.size() - 2].top, x.bottom) << "the new line stands below the equation, above the quadratic";

  // The quadratic, now the last row, moved down by the new line.
  const int moved = isolated.back().top - opened.back().top;
  click((squared.left + squared.right) / 2, (squared.top + squared.bottom) / 2 + moved);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kEditMenuX, where.top + kMenuBarY, {kSelectRow, kWholeExpressionRow}));
  shot("quadratic-selected");
  ASSERT_TRUE(
      ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY, {kSolveRow, kSolveByFactoringRow}));
  const XPixels solvedShot = shot("solved");
  const std::vector<ScreenBox> solved = InkRows(solvedShot, band);
  ASSERT_EQ(solved.size(), isolated.size() + 5) << "the factored line, then each factor = 0 and its solution";
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  FileView* saved = openHere(document);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(PrintTree(Slot(propFromEnd(saved->notebook, 7), 0)), "(= $x 2)") << "the isolated line";
  EXPECT_EQ(PrintTree(Slot(propFromEnd(saved->notebook, 4), 0)), "(= (+ $x (- 3)) 0)");
  EXPECT_EQ(PrintTree(Slot(propFromEnd(saved->notebook, 3), 0)), "(= $x 3)");
  EXPECT_EQ(PrintTree(Slot(propFromEnd(saved->notebook, 2), 0)), "(= (+ $x (- 2)) 0)");
  EXPECT_EQ(PrintTree(Slot(LastProp(saved->notebook), 0)), "(= $x 2)");
  // The two solutions read back are drawn where the program drew them,
  // pixel for pixel.
  const XPixels readBack = shot("read-back");
  for (int32_t back : {3, 1}) {
    const oZone line = onScreen(saved, Slot(propFromEnd(saved->notebook, back), 0));
    const ScreenBox& row = solved[solved.size() - back];
    EXPECT_GE(line.bottom, row.top) << back;
    EXPECT_LE(line.top, row.bottom) << back;
    EXPECT_GT(DarkPixels(solvedShot, {line.left, line.top, line.right, line.bottom}), 0) << back;
    EXPECT_EQ(differingPixels(solvedShot, readBack, line), 0) << back;
  }
}
}  // namespace
