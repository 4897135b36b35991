// A person isolates x in the program on the display: in a notebook holding
// 2*x+3=7, clicks the x and chooses Algebra ▸ Rearrange ▸ Isolate; with
// auto-simplify on the new line is x = 2. Saved and read back, the last
// line is x = 2.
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

// The Algebra menu's title in a document window's own menu bar, from its
// left edge, and the rows of its items (separators left out): Rearrange ▸
// Isolate.
constexpr int kAlgebraMenuX = 193, kMenuBarY = 11;
constexpr int kRearrangeRow = 6, kIsolateRow = 1;



class IsolatingByMenu : public OneLineDocumentTest {
 protected:
  void SetUp() override {
    OneLineDocumentTest::SetUp();
    startWith("isolate", "2*x+3=7");
  }
};

TEST_F(IsolatingByMenu, ClickTheUnknownIsolateAndSave) {
  FileView* here = openLayoutCopy();
  ASSERT_NE(here, nullptr);
  Obj** equation = Slot(LastProp(here->notebook), 0);
  ASSERT_EQ(PrintTree(equation), "(= (+ (* 2 $x) 3) 7)");
  const oZone x = onScreen(here, Slot(Slot(Slot(equation, 0), 0), 1));
  closeHere();

  const Window window = StartProgramOn(display, document, "isolate.vsk", &pid);
  ASSERT_NE(window, 0u);
  const ScreenBox where = WindowBox(display, window);
  shot("opened");

  click((x.left + x.right) / 2, (x.top + x.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY, {kRearrangeRow, kIsolateRow}));
  const ScreenBox band = {where.left, where.top + 30, where.left + 500, where.bottom - 30};
  const std::vector<ScreenBox> rows = InkRows(shot("isolated"), band);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.back().top, x.bottom) << "the new line stands below the equation";
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  FileView* saved = openHere(document);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(PrintTree(Slot(LastProp(saved->notebook), 0)), "(= $x 2)");
}
}  // namespace
