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

namespace {
// The load question's Load button (DLOG 827, item 1) and the naming
// question's OK button (DLOG 818, item 1).
constexpr int kLoadX = 340 + 84 / 2, kLoadY = 94 + 24 / 2;
constexpr int kNameOKX = 270 + 74 / 2, kNameOKY = 96 + 24 / 2;

bool showing(const std::string& title) {
  return !RunCommand("xdotool search --onlyvisible --name '^" + title + "$'").empty();
}

// A person works out integrals in notebooks made from the new notebook's
// template, which names the constant e: the integral's sign clicked and the
// selection widened to the whole integral, then the commands by their keys.
class IntegralCommandsPath : public OneLineDocumentTest {
 protected:
  // Starts the program on the document and selects its integral; the
  // window's box, the rows of ink before any command, and the screen box
  // of the integral.
  ScreenBox startSelectingTheIntegral(const std::string& name, const std::string& line) {
    startWith(name, line);
    FileView* here = openLayoutCopy();
    if (!here) return {};
    integral = onScreen(here, Slot(LastProp(here->notebook), 0));
    firstFactor = onScreen(here, Slot(Slot(Slot(LastProp(here->notebook), 0), 0), 0));
    closeHere();
    window = StartProgramOn(display, document, name + ".vsk", &pid);
    if (!window) return {};
    const ScreenBox where = WindowBox(display, window);
    click(integral.left + 3, (integral.top + integral.bottom) / 2);
    keys(window, "grave grave grave");
    return where;
  }
  // The saved document's last line's right side, its constants 0.
  Obj** lastRightSide() {
    FileView* saved = openHere(document);
    if (!saved) return nullptr;
    Obj** last = Slot(LastProp(saved->notebook), 0);
    if ((*last)->type != '=') return nullptr;
    return TravObj2(DupObj(Slot(last, 1)), zeroConstant);
  }
  void saveAndQuit() {
    keys(window, "ctrl+s");
    keys(window, "ctrl+q");
    EXPECT_EQ(WaitForExit(pid, 60), 0);
    pid = -1;
  }

  Window window = 0;
  oZone integral{}, firstFactor{};
};

// ∫ 1/((x² + 1)(x² + 4)) dx, Expand, then Simplify of the new line: the
// pieces of the split are integrated at once, and the line shows the two
// arctangents, (1/3)·arctan x − (1/6)·arctan(x/2). The notebook has no
// name for arctan yet: it is asked once, and OK takes "arctan".
TEST_F(IntegralCommandsPath, ExpandThenSimplifyShowsTheTwoArctangents) {
  const ScreenBox where = startSelectingTheIntegral("twoarctans", "Integral(1/((x^2+1)*(x^2+4))*d*x)");
  ASSERT_NE(window, 0u);
  const ScreenBox band = {where.left, where.top + 30, where.right - 20, where.bottom - 30};
  const size_t before = InkRows(shot("selected"), band).size();
  keys(window, "ctrl+e");
  const Window naming = WindowNamed("Name a Function");
  ASSERT_NE(naming, 0u) << "arctan is named once";
  const ScreenBox box = WindowBox(display, naming);
  click(box.left + kNameOKX, box.top + kNameOKY);
  ASSERT_TRUE(WindowGone("Name a Function"));
  const std::vector<ScreenBox> expanded = InkRows(shot("expanded"), band);
  ASSERT_GT(expanded.size(), before) << "the expanded line";
  // The new line's icon selects it; Simplify tidies it. Its left side is
  // the integral as typed, no form the handlers integrate: the question
  // whether to load the tables comes, answered Not Now each time.
  click(expanded.back().left + 4, (expanded.back().top + expanded.back().bottom) / 2);
  keys(window, "ctrl+y");
  for (int asked = 0; asked < 4 && !RunCommand(kTableQuestion).empty(); ++asked) {
    const ScreenBox question = WindowBox(display, WindowNamed("Integral Tables"));
    click(question.left + kNotNowX, question.top + kNotNowY);
    Settle();
  }
  const std::vector<ScreenBox> simplified = InkRows(shot("simplified"), band);
  EXPECT_GT(simplified.size(), expanded.size()) << "the simplified line";
  saveAndQuit();
  Obj** value = lastRightSide();
  ASSERT_NE(value, nullptr);
  const std::string text = PrintTree(value);
  EXPECT_EQ(text.find("(j "), std::string::npos) << "no integral left: " << text;
  EXPECT_NE(text.find("$arctan $x"), std::string::npos) << text;
  EXPECT_DOUBLE_EQ(ValueAt(value, "x", 1), 0.18452478629901506) << text;  // π/12 − arctan(1/2)/6
  DispObj(value);
}

// ∫ x·eˣ dx in a notebook made from the template: Simplify asks only
// whether to load the integral tables, whose rule answers it without
// naming the table's own names. Integrating by parts with x selected,
// then simplifying, gives (x − 1)·eˣ too.
TEST_F(IntegralCommandsPath, XTimesAnExponentialAsksOnlyTheLoadQuestion) {
  const ScreenBox where = startSelectingTheIntegral("xex", "Integral(x*e^x*d*x)");
  ASSERT_NE(window, 0u);
  const ScreenBox lines = {where.left, where.top + 30, where.left + 500, where.bottom - 30};
  const size_t before = InkRows(shot("selected"), lines).size();
  keys(window, "ctrl+y");
  const Window load = WindowNamed("Integral Tables");
  ASSERT_NE(load, 0u) << "the load question";
  EXPECT_FALSE(showing("Declare a Name"));
  const ScreenBox loadBox = WindowBox(display, load);
  click(loadBox.left + kLoadX, loadBox.top + kLoadY);
  ASSERT_TRUE(WindowGone("Integral Tables"));
  EXPECT_GT(InkRows(shot("by-the-table"), lines).size(), before) << "the table's answer";
  EXPECT_FALSE(showing("Name a Function")) << "the table's names are its own";
  EXPECT_FALSE(showing("Information"));

  click((firstFactor.left + firstFactor.right) / 2, (firstFactor.top + firstFactor.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kAlgebraMenuX, where.top + kMenuBarY,
                             {kCalculusRow, kIntegrateByPartsRow}));
  EXPECT_FALSE(showing("Error")) << "x is a factor of the integrand";
  const ScreenBox band = {where.left, where.top + 30, where.left + 500, where.bottom - 30};
  const std::vector<ScreenBox> rows = InkRows(shot("by-parts"), band);
  ASSERT_FALSE(rows.empty());
  click(rows.back().left + 4, (rows.back().top + rows.back().bottom) / 2);
  keys(window, "ctrl+y");
  shot("simplified");
  EXPECT_FALSE(showing("Name a Function"));
  saveAndQuit();
  Obj** value = lastRightSide();
  ASSERT_NE(value, nullptr);
  const std::string text = PrintTree(value);
  EXPECT_EQ(text.find("(j "), std::string::npos) << "no integral left: " << text;
  EXPECT_DOUBLE_EQ(ValueAt(value, "x", 2), 7.3890560989306495) << text;  // (2 − 1)·e²
  DispObj(value);
}
}  // namespace
