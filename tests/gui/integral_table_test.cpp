// A person simplifies an integral the handlers cannot do, in a notebook
// declaring every name the integral table refers to: y = ∫ e^(2x)·x·cos(3x)
// dx, y = ∫ x/(x^2 + x + 1) dx, y = ∫ x^2·e^x dx or y = ∫ sin(x)^2·cos(x)^3
// dx, the line selected whole, Algebra ▸ Simplify. The question whether to
// load the table shows, Load is clicked, and the derived line appears one
// level deeper. Saved and read back, the derivative of its right side is
// the integrand. y = ∫ x·exp(x) dx in a notebook that does not declare
// exp: exp is the exponential without a question, and the line is
// derived as that of x·e^x. An integral no rule answers, ∫ x^x dx
// selected in its line y = ∫ x^x dx, gets the notice that it stays, and no
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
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
// The Edit menu's Select ▸ Select Whole Line and the Algebra menu's
// Simplify, in a document window's own menu bar (rows, separators left out).
constexpr int kEditMenuX = 58, kAlgebraMenuX = 193, kMenuBarY = 11;
constexpr int kSelectRow = 10, kWholeLineRow = 6, kSimplifyRow = 2;
constexpr int kInsideRow = 1, kNextPartRow = 4;
// The load question (DLOG 827) and its Load button (item 1).
constexpr int kLoadX = 340 + 84 / 2, kLoadY = 94 + 24 / 2;
constexpr int kSplashClickX = 700, kSplashY = 311;
// The notice's OK button (DLOG 804, item 1).
constexpr int kNoticeOkX = 310 + 70 / 2, kNoticeOkY = 104 + 24 / 2;

// The page markers beside the lines: the page numbers stand 6 × 16
// points left of the view's right edge, which the scroll bar's 15 pixels
// follow.
constexpr int kPageNumbersRoom = 6 * 16, kBarWidth = 15;
constexpr uint32_t kWhite = 0xFFFFFF;

bool isRed(uint32_t p) { return (p >> 16 & 0xFF) > 192 && (p >> 8 & 0xFF) < 64 && (p & 0xFF) < 64; }

// The first column of the band dashed from its top to its bottom, 4
// pixels dark and 4 light by turns: the page's edge; the band's right
// edge when none is.
int pageEdgeIn(const XPixels& shot, const ScreenBox& band) {
  constexpr int kDash = 4;
  const int height = band.bottom - band.top - kDash;
  for (int x = band.left; x < band.right; ++x) {
    int turns = 0;
    for (int y = band.top; y < band.bottom - kDash; ++y) turns += IsDark(shot.at(x, y)) != IsDark(shot.at(x, y + kDash));
    if (10 * turns >= 8 * height) return x;
  }
  return band.right;
}

// The shot with the pixels of the page markers' lines made white: a row
// dark over nine tenths of the band (a cut) and the red dots of a full
// page's end.
XPixels withoutMarkerLines(const XPixels& shot, const ScreenBox& band) {
  XPixels lines = shot;
  for (int y = band.top; y < band.bottom; ++y) {
    int dark = 0;
    for (int x = band.left; x < band.right; ++x) dark += IsDark(shot.at(x, y));
    const bool cut = 10 * dark >= 9 * (band.right - band.left);
    for (int x = band.left; x < band.right; ++x) {
      uint32_t& pixel = lines.rgb[static_cast<size_t>(y) * lines.width + x];
      if (cut || isRed(pixel)) pixel = kWhite;
    }
  }
  return lines;
}

// The declarations of the 31 predefined names, then y = the integral.
const char kDeclarations[] =
    "~V?c1 ('p)~p0\n0 ~V?c2 (e)~p0\n0 ~V?c3 (inf)~p0\n0 ~V?c4 (i)~p0\n0 ~V?d16 (d)~p0\n0 ~V?f32 (log)~p0\n"
    "0 ~V?f307 (ln)~p0\n0 ~V?f256 (sin)~p0\n0 ~V?f257 (cos)~p0\n0 ~V?f258 (tan)~p0\n0 ~V?f260 (csc)~p0\n"
    "0 ~V?f261 (sec)~p0\n0 ~V?f262 (cot)~p0\n0 ~V?f272 (arcsin)~p0\n0 ~V?f273 (arccos)~p0\n"
    "0 ~V?f274 (arctan)~p0\n0 ~V?f276 (arccsc)~p0\n0 ~V?f277 (arcsec)~p0\n0 ~V?f278 (arccot)~p0\n"
    "0 ~V?f288 (sinh)~p0\n0 ~V?f289 (cosh)~p0\n0 ~V?f290 (tanh)~p0\n0 ~V?f292 (csch)~p0\n0 ~V?f293 (sech)~p0\n"
    "0 ~V?f294 (coth)~p0\n0 ~V?f304 (arsinh)~p0\n0 ~V?f305 (arcosh)~p0\n0 ~V?f306 (artanh)~p0\n"
    "0 ~V?f308 (arcsch)~p0\n0 ~V?f309 (arsech)~p0\n0 ~V?f310 (arcoth)~p0\n0 ~V?c0 (c)~p0\n0 ~V?v0 (y)~p0\n"
    "0 ~V?v0 (x)~p0\n";

class IntegralTablePath : public ScreenNotebookTest {
 protected:
  void SetUp() override {
    ScreenNotebookTest::SetUp();
    std::string settings = NewNoteSettings();
    const std::string window = "~w143 5 289 549";
    const size_t w = settings.find(window);
    // Right of the palette (504 pixels wide at the left), the window keeps
    // the screen's height for the declarations and the lines.
    if (w != std::string::npos) settings.replace(w, window.size(), "~w30 520 960 700");
    documentStart = settings + kDeclarations;
  }
  // The notebook: the declarations, then the lines y = the integral.
  void writeDocument(const std::vector<std::string>& lines) {
    std::string text = documentStart;
    for (const std::string& line : lines) text += "0 ~A(" + line + ")~p0\n";
    WriteFile(document(), text + "0 ~e\n");
  }
  void writeDocument(const std::string& line) { writeDocument(std::vector<std::string>{line}); }
  std::string document() const { return home.at("table.vsk"); }

  void click(int x, int y) {
    ClickAt(x, y);
    Settle();
  }
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, "inttable-" + name);
  }
  // The rows of the lines the view shows, as a person tells them from the
  // page markers across and beside them: the band stops before the page's
  // edge and the page numbers, and the markers' lines are no ink.
  std::vector<ScreenBox> rowsOf(const XPixels& pixels, const ScreenBox& window) {
    ScreenBox band = {window.left, window.top + 30, window.right - kBarWidth - kPageNumbersRoom, window.bottom - 20};
    band.right = std::min(band.right, pageEdgeIn(pixels, band));
    return InkRows(withoutMarkerLines(pixels, band), band);
  }

  // The person's path: the line selected whole, Simplify, Load; then the
  // saved document read back, whose derived line's right side must be an
  // antiderivative of the integrand.
  // The window's title is that of the document, marked changed when
  // opening it declared a name.
  void simplifyLoadsTheTableAndDerivesTheLine(const char* name, double (*integrand)(double),
                                              const char* title = "table.vsk");
  // The line clicked, selected whole, and Algebra ▸ Simplify chosen.
  void simplifyTheWholeLine(const ScreenBox& window, const ScreenBox& line);
  // The load question shown (kept as a shot), then Load.
  void loadTheTable(const std::string& name);
  // Ctrl+S, Ctrl+Q, and the program gone.
  void saveAndQuit(Window notebook);
  // The saved document's theory, read back.
  Obj** readBack();
  // The right side of the equation has no integral, and its derivative is
  // the integrand at five points.
  void expectAnAntiderivative(Obj** equation, double (*integrand)(double));

  TempHome home;
  pid_t pid = -1;
  std::string documentStart;
};

void IntegralTablePath::simplifyTheWholeLine(const ScreenBox& window, const ScreenBox& line) {
  click((line.left + line.right) / 2, (line.top + line.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kEditMenuX, window.top + kMenuBarY, {kSelectRow, kWholeLineRow}));
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kAlgebraMenuX, window.top + kMenuBarY, {kSimplifyRow}));
}

void IntegralTablePath::loadTheTable(const std::string& name) {
  const Window question = WindowNamed("Integral Tables");
  ASSERT_NE(question, 0u) << "the load question";
  const ScreenBox box = WindowBox(display, question);
  const XPixels asked = shot(name + "-question");
  EXPECT_GT(DarkPixels(asked, {box.left + 20, box.top + 16, box.left + 420, box.top + 80}), 200)
      << "the question's text";
  click(box.left + kLoadX, box.top + kLoadY);
  EXPECT_TRUE(WindowGone("Integral Tables"));
  Settle();
}

void IntegralTablePath::saveAndQuit(Window notebook) {
  KeysTo(notebook, "ctrl+s");
  KeysTo(notebook, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;
}

Obj** IntegralTablePath::readBack() {
  oFilename fn;
  if (!oFilenameFromPath(document(), &fn)) return nullptr;
  mWeAreInFront = 1;
  FileView* view = OpenFileView(&fn, false);
  if (!runUntil([&] { return ActiveNBView == view; }, 600)) return nullptr;
  return view->notebook->theory;
}

void IntegralTablePath::expectAnAntiderivative(Obj** equation, double (*integrand)(double)) {
  ASSERT_EQ((*equation)->type, '=') << PrintTree(equation);
  const std::string right = PrintTree(Slot(equation, 1));
  EXPECT_EQ(right.find("(j "), std::string::npos) << right;
  Obj** x = Simplify(NewSym("x"));
  Obj** derivative = Simplify(Simplify(nTimes(NewUn('p', DupObj(x)), DupObj(Slot(equation, 1)))));
  for (double at : {-1.0, -0.3, 0.2, 0.7, 1.4}) {
    const TempValueGuard guard(x);
    SetTempValue(x, cx{at, 0});
    double value = 0;
    EXPECT_EQ(oPROTECT(value = CalcToReal(derivative)), 0) << PrintTree(derivative);
    const double expected = integrand(at);
    EXPECT_NEAR(value, expected, 1e-9 * (1 + std::fabs(expected))) << at << ": " << right;
  }
  DispObj(derivative);
  DispObj(x);
}

void IntegralTablePath::simplifyLoadsTheTableAndDerivesTheLine(const char* name, double (*integrand)(double),
                                                               const char* title) {
  const Window notebook = StartProgramOn(display, document(), title, &pid);
  ASSERT_GT(pid, 0);
  ASSERT_NE(notebook, 0u);
  const ScreenBox window = WindowBox(display, notebook);
  const std::vector<ScreenBox> rows = rowsOf(shot(std::string(name) + "-opened"), window);
  ASSERT_FALSE(rows.empty());
  const ScreenBox line = rows.back();

  simplifyTheWholeLine(window, line);
  loadTheTable(name);
  const std::vector<ScreenBox> after = rowsOf(shot(std::string(name) + "-derived"), window);
  ASSERT_GT(after.size(), rows.size()) << "a derived line";
  EXPECT_GT(after.back().left, line.left) << "one level deeper";
  EXPECT_EQ(RunCommand("xdotool search --onlyvisible --name '^Integral Tables$'"), "") << "asked once";
  saveAndQuit(notebook);

  // Read back: the right side's derivative, simplified, is the integrand.
  Obj** theory = readBack();
  ASSERT_NE(theory, nullptr);
  expectAnAntiderivative(Slot(Slot(theory, (*theory)->count - 1), 0), integrand);
  mWeAreInFront = 0;
}

TEST_F(IntegralTablePath, SimplifyLoadsTheTableAndDerivesTheLine) {
  writeDocument("y=Integral(e^(2*x)*x*cos(3*x)*d*x)");
  simplifyLoadsTheTableAndDerivesTheLine("exp", [](double x) { return std::exp(2 * x) * x * std::cos(3 * x); });
}

// x/(x^2 + x + 1): rule 135, whose further integral rule 129 answers.
TEST_F(IntegralTablePath, SimplifyDerivesAQuotientOverAQuadratic) {
  writeDocument("y=Integral(x/(x^2+x+1)*d*x)");
  simplifyLoadsTheTableAndDerivesTheLine("quadratic", [](double x) { return x / (x * x + x + 1); });
}

// x^2·e^x: rule 550, whose further integral rule 545 answers.
TEST_F(IntegralTablePath, SimplifyDerivesAPowerTimesAnExponential) {
  writeDocument("y=Integral(x^2*e^x*d*x)");
  simplifyLoadsTheTableAndDerivesTheLine("power-exp", [](double x) { return x * x * std::exp(x); });
}
// x·exp(x), exp declared by no line: opening the notebook declares it
// as the exponential without a question (the notebook is changed), and
// rule 545 answers the integral as that of x·e^x.
TEST_F(IntegralTablePath, SimplifyTakesExpAsTheExponentialWithoutAQuestion) {
  writeDocument("y=Integral(x*exp(x)*d*x)");
  simplifyLoadsTheTableAndDerivesTheLine("exp-name", [](double x) { return x * std::exp(x); }, "*table.vsk");
  EXPECT_EQ(RunCommand("xdotool search --name '^Declare a Name$'"), "") << "no question about exp";
}

// Line 1, sin(x)^2·cos(x)^3, is answered by rule 1068 once the table is
// loaded; line 2's integral, x^x, by no rule: the notice that it stays,
// OK, and no line added.
TEST_F(IntegralTablePath, AnIntegralNoRuleAnswersGetsTheNoticeAndNoLine) {
  writeDocument(std::vector<std::string>{"y=Integral(sin(x)^2*cos(x)^3*d*x)", "y=Integral(x^x*d*x)"});
  const Window notebook = StartProgramOn(display, document(), "table.vsk", &pid);
  ASSERT_GT(pid, 0);
  ASSERT_NE(notebook, 0u);
  const ScreenBox window = WindowBox(display, notebook);
  const std::vector<ScreenBox> rows = rowsOf(shot("two-opened"), window);
  ASSERT_GE(rows.size(), 2u);

  simplifyTheWholeLine(window, rows[rows.size() - 2]);
  loadTheTable("two");
  const std::vector<ScreenBox> derived = rowsOf(shot("two-derived"), window);
  ASSERT_EQ(derived.size(), rows.size() + 1) << "a derived line";

  // The integral of line 2 selected: the whole line, into it, into the
  // equation's left side, on to its right side.
  const ScreenBox second = derived.back();
  click((second.left + second.right) / 2, (second.top + second.bottom) / 2);
  for (int row : {kWholeLineRow, kInsideRow, kInsideRow, kNextPartRow})
    ASSERT_TRUE(ChooseFromMenu(display, window.left + kEditMenuX, window.top + kMenuBarY, {kSelectRow, row}));
  shot("two-integral-selected");
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kAlgebraMenuX, window.top + kMenuBarY, {kSimplifyRow}));
  const Window notice = WindowNamed("Information");
  ASSERT_NE(notice, 0u) << "the notice that the integral stays";
  const ScreenBox box = WindowBox(display, notice);
  const XPixels told = shot("two-notice");
  EXPECT_GT(DarkPixels(told, {box.left + 70, box.top + 16, box.left + 380, box.top + 68}), 200) << "its text";
  click(box.left + kNoticeOkX, box.top + kNoticeOkY);
  EXPECT_TRUE(WindowGone("Information"));
  EXPECT_EQ(rowsOf(shot("two-after-notice"), window).size(), derived.size()) << "no line added";
  saveAndQuit(notebook);

  Obj** theory = readBack();
  ASSERT_NE(theory, nullptr);
  // The lines: the declarations, line 1, its derived line, line 2.
  const int32_t lines = (*theory)->count;
  expectAnAntiderivative(Slot(Slot(theory, lines - 2), 0),
                         [](double x) { return std::pow(std::sin(x), 2) * std::pow(std::cos(x), 3); });
  EXPECT_NE(PrintTree(Slot(Slot(theory, lines - 1), 0)).find("(j "), std::string::npos) << "line 2 stays";
  mWeAreInFront = 0;
}
}  // namespace
