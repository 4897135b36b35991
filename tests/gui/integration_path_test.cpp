// A person integrates by parts in the program on the display: in a notebook
// holding the integral of x·cos x, clicks the factor x, chooses Algebra ▸
// Calculus ▸ Integrate by Parts, selects the new line, simplifies it and
// saves. Read back, the last line's right side, its constants 0, is
// x·sin x + cos x: 1.3817732906760363 at x = 1.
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
#include "rewrite/simplify.h"
#include "shell/events.h"
#include "support/programs.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {

// The Algebra menu's title in a document window's own menu bar, from its
// left edge, and the rows of its items (separators left out): Simplify and
// Calculus ▸ Integrate by Parts.
constexpr int kAlgebraMenuX = 193, kMenuBarY = 11;
constexpr int kSimplifyRow = 2, kCalculusRow = 11, kIntegrateByPartsRow = 2;
// The question whether to load the integral tables (DLOG 827) and its Not
// Now button (item 2).
const std::string kTableQuestion = "xdotool search --onlyvisible --name '^Integral Tables$'";
constexpr int kNotNowX = 240 + 84 / 2, kNotNowY = 94 + 24 / 2;



// An arbitrary constant c with its index becomes 0.
Obj** zeroConstant(Obj** e) {
  if ((*e)->type != '_' || PrintTree(Slot(e, 0)) != "$c") return e;
  DispObj(e);
  return nZero();
}

class IntegratingByParts : public OneLineDocumentTest {
 protected:
  void SetUp() override {
    OneLineDocumentTest::SetUp();
    startWith("parts", "Integral(x*cos(x)*d*x)");
  }
};

TEST_F(IntegratingByParts, ClickTheFactorIntegrateSimplifyAndSave) {
  // Where the factor x shows: the notebook laid out in this process, in
  // the window its file places as the program will.
  FileView* here = openLayoutCopy();
  ASSERT_NE(here, nullptr);
  Obj** integral = Slot(LastProp(here->notebook), 0);
  ASSERT_EQ(PrintTree(integral), "(j (* $x (; $cos $x) $d $x))");
  const oZone x = onScreen(here, Slot(Slot(integral, 0), 0));
  closeHere();

  const Window window = StartProgramOn(display, document, "parts.vsk", &pid);
  ASSERT_NE(window, 0u);
  const ScreenBox where = WindowBox(display, window);
  shot("opened");

  click((x.left + x.right) / 2, (x.top + x.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY,
                             {kCalculusRow, kIntegrateByPartsRow}));
  const ScreenBox band = {where.left, where.top + 30, where.left + 500, where.bottom - 30};
  const std::vector<ScreenBox> rows = InkRows(shot("by-parts"), band);
  ASSERT_FALSE(rows.empty());
  const ScreenBox& made = rows.back();
  EXPECT_GT(made.top, x.bottom) << "the new line stands below the integral";

  // The new line's icon selects the line.
  click(made.left + 4, (made.top + made.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY, {kSimplifyRow}));
  // The left side, the integral of x·cos x, is no form the handlers
  // integrate: the question whether to load the integral tables comes,
  // answered Not Now each time.
  Settle();
  shot("table-question");
  for (int asked = 0; asked < 4 && !RunCommand(kTableQuestion).empty(); ++asked) {
    const ScreenBox box = WindowBox(display, WindowNamed("Integral Tables"));
    click(box.left + kNotNowX, box.top + kNotNowY);
    Settle();
  }
  shot("simplified");
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  FileView* saved = openHere(document);
  ASSERT_NE(saved, nullptr);
  Obj** last = Slot(LastProp(saved->notebook), 0);
  ASSERT_EQ((*last)->type, '=') << PrintTree(last);
  Obj** value = TravObj2(DupObj(Slot(last, 1)), zeroConstant);
  const std::string expression = PrintTree(value);
  EXPECT_EQ(expression.find("(j "), std::string::npos) << "no integral left: " << expression;
  EXPECT_DOUBLE_EQ(ValueAt(value, "x", 1), 1.3817732906760363) << expression;
  DispObj(value);
}
}  // namespace
