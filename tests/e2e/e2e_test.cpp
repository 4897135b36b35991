// The program end to end, as a person uses it: a prepared document opened
// from the command line, an equation typed, selected and simplified, the
// notebook saved with Ctrl+S and the program left with Ctrl+Q; then the
// document opened again, laid out as before and saved to the same bytes;
// then opened a third time, the equation changed and its conclusion
// derived again while the program is idle. A longer session expands a
// power through the question about its large result, deletes a line and
// undoes it, locks the notebook with a password, closes and reopens it,
// unlocks it and scrolls along the expansion with the wheel. Home and XDG
// folders lie in a temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"


namespace {

// The splash (DLOG 1046) centred on the 1280 by 1024 screen; a click in it
// takes it down.
constexpr int kSplashLeft = 460, kSplashTop = 281;
// Far enough right that the click misses the notebook window below the
// splash, which would take the caret away.
constexpr int kSplashClick = 240;
// The scroll bars along the right and bottom edges of a notebook window.
constexpr int kScrollBar = 15;
constexpr uint32_t kWhite = 0xFFFFFF;

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometryOf(Window window) {
  Geometry g;
  const std::string out = RunCommand("xdotool getwindowgeometry --shell " + std::to_string(window));
  std::sscanf(out.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x, &g.y, &g.width, &g.height);
  return g;
}

bool dark(uint32_t p) { return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128; }

// A run of screen rows of a notebook window that hold anything but white
// (a row of props, icons included), with its leftmost and rightmost ink
// and how many dark pixels it holds.
struct Band {
  int top = 0, bottom = 0, left = 0, right = 0;
  int darkPixels = 0;
  int width() const { return right - left; }
};

// The notebook's pane starts below the window's menu bar, where the
// window's left edge turns white.
int paneTop(const XPixels& shot, const Geometry& g) {
  int y = g.y;
  while (y < g.y + g.height && shot.at(g.x + 3, y) != kWhite) ++y;
  return y;
}

// The bands left of the vertical scroll bar, or left of the column given
// (where a dialog covers the rest of the window).
std::vector<Band> bandsIn(const XPixels& shot, const Geometry& g, int leftOf = 0) {
  std::vector<Band> bands;
  bool inBand = false;
  const int end = leftOf ? leftOf : g.x + g.width - kScrollBar;
  for (int y = paneTop(shot, g); y < g.y + g.height - kScrollBar; ++y) {
    int count = 0, left = -1, right = -1;
    int darkHere = 0;
    for (int x = g.x; x < end; ++x) {
      const uint32_t p = shot.at(x, y);
      if (p == kWhite) continue;
      ++count;
      darkHere += dark(p);
      if (left < 0) left = x;
      right = x + 1;
    }
    if (!count) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.push_back({y, y, left, right, 0});
    inBand = true;
    Band& b = bands.back();
    b.bottom = y + 1;
    b.left = std::min(b.left, left);
    b.right = std::max(b.right, right);
    b.darkPixels += darkHere;
  }
  return bands;
}

// The runs of columns of a band that hold ink, left to right: its icon,
// then the glyphs of its expression.
std::vector<std::pair<int, int>> glyphsIn(const XPixels& shot, const Band& band) {
  std::vector<std::pair<int, int>> runs;
  bool inRun = false;
  for (int x = band.left; x < band.right; ++x) {
    bool ink = false;
    for (int y = band.top; y < band.bottom && !ink; ++y) ink = shot.at(x, y) != kWhite;
    if (ink && !inRun) runs.push_back({x, x + 1});
    if (ink) runs.back().second = x + 1;
    inRun = ink;
  }
  return runs;
}

// The share of a rectangle's pixels that are not white.
double coverage(const XPixels& shot, int left, int top, int right, int bottom) {
  int inked = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) inked += shot.at(x, y) != kWhite;
  return static_cast<double>(inked) / ((right - left) * (bottom - top));
}

std::string describe(const std::vector<Band>& bands) {
  std::string text;
  for (const Band& b : bands)
    text += "[" + std::to_string(b.left) + "," + std::to_string(b.top) + " .. " + std::to_string(b.right) + "," +
            std::to_string(b.bottom) + " dark " + std::to_string(b.darkPixels) + "] ";
  return text;
}

class EndToEnd : public ::testing::Test {
 protected:
  TempHome home;
  Display* display = nullptr;
  pid_t pid = 0;

  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  // A program left running by a failed step is ended after the test.
  void TearDown() override { XCloseDisplay(display); }

  std::string document() const { return home.at("Documents/prep.vsk"); }

  // A document as the program writes it with the default settings: those
  // of its template, then x (and any other declarations given, in the
  // file's form) declared and the assumption.
  void prepare(const std::string& assumption, const std::string& declarations = "") {
    WriteFile(document(), NewNoteSettings() + declarations + "~V?v0 (x)~p0\n0 ~A(" + assumption + ")~p0\n0 ~e\n");
  }

  // Starts the program on the document and takes the splash down; the
  // document's window.
  Window start() {
    pid = SpawnProgram({document()}, {});
    EXPECT_GT(pid, 0);
    if (!WindowNamed("Welcome to Zelkovar")) return 0;
    RunCommand("xdotool mousemove " + std::to_string(kSplashLeft + kSplashClick) + " " +
               std::to_string(kSplashTop + 30) + " click 1");
    EXPECT_TRUE(WindowGone("Welcome to Zelkovar"));
    const Window window = WindowNamed("prep.vsk");
    Settle();
    return window;
  }

  void keys(Window window, const std::string& keys) {
    RunCommand("xdotool windowfocus --sync " + std::to_string(window) + " key --delay 80 " + keys);
    Settle();
  }

  void type(Window window, const std::string& text) {
    RunCommand("xdotool windowfocus --sync " + std::to_string(window) + " type --delay 80 '" + text + "'");
    Settle();
  }

  void clickAt(int x, int y) {
    RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    Settle();
  }

  void quit(Window window) {
    keys(window, "ctrl+q");
    EXPECT_EQ(ExitStatus(pid), 0);
    pid = 0;
  }

  XPixels shot(const std::string& name) {
    Settle();
    XPixels pixels = ScreenShot(display);
    SavePng(pixels, testing::TempDir() + name);
    return pixels;
  }
};

// The rows of the notebook: the declaration, the assumption and, once
// simplified, the conclusion below it, one icon further right.
TEST_F(EndToEnd, ALineTypedAndSimplifiedIsSavedAndOpensAgainAsItWas) {
  ASSERT_NO_FATAL_FAILURE(prepare("?"));
  Window window = start();
  ASSERT_NE(window, 0u);
  const Geometry g = geometryOf(window);
  // The caret waits in the empty assumption: typing fills it; the
  // backquote selects the whole equation, Ctrl+Y simplifies it.
  type(window, "x+x=4");
  keys(window, "grave");
  const std::vector<Band> typed = bandsIn(shot("zelkovar-e2e-typed.png"), g);
  ASSERT_EQ(typed.size(), 2u) << describe(typed);
  const Band& assumption = typed[1];
  keys(window, "ctrl+y");
  const XPixels simplified = shot("zelkovar-e2e-simplified.png");
  const std::vector<Band> rows = bandsIn(simplified, g);
  ASSERT_EQ(rows.size(), 3u) << describe(rows);
  EXPECT_GE(rows[2].top, assumption.bottom);
  const int icon = assumption.bottom - assumption.top;
  EXPECT_NEAR(rows[2].left - assumption.left, icon, icon / 2) << describe(rows);
  // The highlight's band covers the new line's expression, right of its
  // icon, from top to bottom.
  const std::vector<std::pair<int, int>> line = glyphsIn(simplified, rows[2]);
  ASSERT_GE(line.size(), 2u);
  EXPECT_GT(coverage(simplified, line[1].first, rows[2].top, line[1].first + 2 * icon, rows[2].bottom), 0.9);
  keys(window, "ctrl+s");
  quit(window);

  const std::string saved = ReadFile(document());
  EXPECT_NE(saved.find("~A(x+x=4)~p0\n0 "), std::string::npos) << saved;
  const size_t conclusion = saved.find("~A(2*x=4)~p0\n1 ~s");
  ASSERT_NE(conclusion, std::string::npos) << saved;
  EXPECT_EQ(saved.substr(conclusion + 17, 9), "b/_!!!  }") << saved;
  EXPECT_NE(saved.find("~c1\n2 -1 1 -1 ", conclusion), std::string::npos) << saved;

  // Opened again: the same rows, and saving writes the same bytes after
  // the window record.
  window = start();
  ASSERT_NE(window, 0u);
  const std::vector<Band> again = bandsIn(shot("zelkovar-e2e-reopened.png"), geometryOf(window));
  ASSERT_EQ(again.size(), 3u) << describe(again);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(again[i].left, rows[i].left, 1) << i;
    EXPECT_NEAR(again[i].top, rows[i].top, 1) << i;
  }
  keys(window, "ctrl+s");
  quit(window);
  const std::string resaved = ReadFile(document());
  const auto afterWindowRecord = [](const std::string& text) { return text.substr(text.find("~f")); };
  EXPECT_EQ(afterWindowRecord(resaved), afterWindowRecord(saved));

  // A third time: a click at the right end of the assumption's row, past
  // the middle of its 4, puts the caret after it; Backspace and 6 make it
  // x+x=6, and the idle work derives the conclusion again.
  window = start();
  ASSERT_NE(window, 0u);
  const XPixels third = shot("zelkovar-e2e-third.png");
  const std::vector<Band> before = bandsIn(third, geometryOf(window));
  ASSERT_EQ(before.size(), 3u) << describe(before);
  const std::vector<std::pair<int, int>> glyphs = glyphsIn(third, before[1]);
  ASSERT_EQ(glyphs.size(), 6u) << "icon x + x = 4";
  clickAt(glyphs.back().second - 1, (before[1].top + before[1].bottom) / 2);
  keys(window, "BackSpace");
  type(window, "6");
  Settle();
  shot("zelkovar-e2e-edited.png");
  keys(window, "ctrl+s");
  quit(window);
  const std::string edited = ReadFile(document());
  EXPECT_NE(edited.find("~A(x+x=6)~p0\n0 "), std::string::npos) << edited;
  EXPECT_NE(edited.find("~A(2*x=6)~p0\n1 ~s"), std::string::npos) << edited;
}
}  // namespace

namespace {
// The mouse on the rows: a click on the assumption's icon selects the
// prop, a drag from the first x to the second selects that range of the
// sum's operands.
TEST_F(EndToEnd, TheMouseSelectsAPropByItsIconAndOperandsByADrag) {
  ASSERT_NO_FATAL_FAILURE(prepare("x+x=4"));
  const Window window = start();
  ASSERT_NE(window, 0u);
  const Geometry g = geometryOf(window);
  const XPixels opened = shot("zelkovar-mouse-opened.png");
  const std::vector<Band> rows = bandsIn(opened, g);
  ASSERT_EQ(rows.size(), 2u) << describe(rows);
  const Band& assumption = rows[1];
  const std::vector<std::pair<int, int>> glyphs = glyphsIn(opened, assumption);
  ASSERT_EQ(glyphs.size(), 6u) << "icon x + x = 4";
  const int middle = (assumption.top + assumption.bottom) / 2;
  const auto centre = [](const std::pair<int, int>& run) { return (run.first + run.second) / 2; };

  clickAt(centre(glyphs[0]), middle);
  const XPixels prop = shot("zelkovar-mouse-prop.png");
  EXPECT_GT(coverage(prop, glyphs[1].first, assumption.top, glyphs[5].second, assumption.bottom), 0.9)
      << "the whole equation is highlighted";

  RunCommand("xdotool mousemove " + std::to_string(centre(glyphs[1])) + " " + std::to_string(middle) +
             " mousedown 1 mousemove " + std::to_string(centre(glyphs[2])) + " " + std::to_string(middle) +
             " mousemove " + std::to_string(centre(glyphs[3])) + " " + std::to_string(middle) + " mouseup 1");
  Settle();
  const XPixels range = shot("zelkovar-mouse-range.png");
  EXPECT_GT(coverage(range, glyphs[1].first, assumption.top, glyphs[3].second, assumption.bottom), 0.9)
      << "x + x is highlighted";
  EXPECT_LT(coverage(range, glyphs[4].first, assumption.top, glyphs[5].second, assumption.bottom), 0.5)
      << "= 4 is not";
  quit(window);
}
}  // namespace

namespace {
// Calculate of an integral that diverges: the error dialog tells that its
// value does not settle (its message has ink right of the stop sign), and
// Return closes it; no conclusion is added below the assumption.
TEST_F(EndToEnd, CalculateOfADivergingIntegralShowsTheErrorDialog) {
  ASSERT_NO_FATAL_FAILURE(prepare("y=Integral(1/x*d*x):(0):(1)", "~V?d16 (d)~p0\n0 ~V?v0 (y)~p0\n0 "));
  const Window window = start();
  ASSERT_NE(window, 0u);
  const Geometry g = geometryOf(window);
  const std::vector<Band> rows = bandsIn(shot("zelkovar-integral-opened.png"), g);
  ASSERT_GE(rows.size(), 2u) << describe(rows);
  const Band& assumption = rows.back();
  const std::vector<std::pair<int, int>> glyphs = glyphsIn(ScreenShot(display), assumption);
  ASSERT_GE(glyphs.size(), 2u);
  clickAt((glyphs[0].first + glyphs[0].second) / 2, (assumption.top + assumption.bottom) / 2);
  keys(window, "ctrl+equal");
  const Window error = WindowNamed("Error");
  ASSERT_NE(error, 0u) << "no error dialog";
  Settle();
  const Geometry box = geometryOf(error);
  const XPixels dialog = ReadXPixels(display, error, 0, 0, box.width, box.height);
  SavePng(dialog, testing::TempDir() + "zelkovar-integral-error.png");
  int message = 0;
  for (int y = 16; y < std::min(60, dialog.height); ++y)
    for (int x = 70; x < std::min(dialog.width - 10, 380); ++x) message += dark(dialog.at(x, y));
  EXPECT_GT(message, 50) << "the message";
  RunCommand("xdotool windowfocus --sync " + std::to_string(error) + " key Return");
  EXPECT_TRUE(WindowGone("Error"));
  EXPECT_EQ(bandsIn(shot("zelkovar-integral-after.png"), g).size(), rows.size()) << "no conclusion";
  quit(window);
}
}  // namespace

namespace {
// The Notebook menu's title in a document window's own menu bar, its Lock
// item (the eighth row) and Lock's Set Password… and Unlock… items.
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kLockRow = 8, kSetPasswordRow = 2, kUnlockRow = 4;
// The save-changes question's Save button (DLOG 802, item 1).
constexpr int kSaveX = 340 + 80 / 2, kSaveY = 112 + 24 / 2;
// The large-result question's expression item and its Go On button
// (DLOG 820, items 4 and 1; Return answers Cancel, the question having no
// default button).
constexpr ScreenBox kQuestionExpression = {16, 44, 464, 184};
constexpr int kGoOnX = 380 + 84 / 2, kGoOnY = 234 + 24 / 2;
// A notch of the wheel scrolls three units of 16 pixels.
constexpr int kNotch = 3 * 16;
// The wheel turned notches at a time until the view stops, at most so
// many times.
constexpr int kNotchesATurn = 40, kMostTurns = 40;
// (x+y+z+1)^8 written out has a term for each way of giving the four
// summands powers adding up to 8.
constexpr int kExpandedTerms = 165;

// The view of a notebook window: left of the vertical scroll bar, from the
// pane's top down to the horizontal bar.
struct View {
  int left = 0, top = 0, right = 0, bottom = 0;
};
View viewOf(const XPixels& shot, const Geometry& g) {
  return {g.x, paneTop(shot, g), g.x + g.width - kScrollBar, g.y + g.height - kScrollBar};
}
// The view of one shot shows what the other shows shift pixels further
// right, pixel for pixel.
bool shownMovedLeft(const XPixels& now, const XPixels& before, const View& view, int shift) {
  for (int y = view.top; y < view.bottom; ++y)
    for (int x = view.left; x < view.right - shift; ++x)
      if (now.at(x, y) != before.at(x + shift, y)) return false;
  return true;
}
bool sameView(const XPixels& a, const XPixels& b, const View& view) { return shownMovedLeft(a, b, view, 0); }

// The inversion of a selected line reaches a pixel or two past its ink.
constexpr int kSelectionSlack = 2;

// The same rows of ink, their tops and bottoms apart by the slack at most.
bool sameRows(const std::vector<Band>& a, const std::vector<Band>& b, int slack = 0) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].top - b[i].top) > slack || std::abs(a[i].bottom - b[i].bottom) > slack ||
        a[i].left != b[i].left || a[i].right != b[i].right)
      return false;
  return true;
}

// The terms of the sum the saved expansion of (x+y+z+1)^8 equals.
int termsOfTheSavedExpansion(const std::string& saved) {
  const std::string power = "(x+y+z+1)^8=";
  const size_t start = saved.find(power);
  if (start == std::string::npos) return 0;
  const size_t end = saved.find(')', start + power.size());
  const std::string sum = saved.substr(start + power.size(), end - start - power.size());
  return static_cast<int>(std::count(sum.begin(), sum.end(), '+')) + 1;
}

class ASession : public EndToEnd {
 protected:
  // Chooses an item of the Notebook menu's submenu in the window's own
  // menu bar.
  void chooseFromTheNotebookMenu(Window window, const std::vector<int>& items) {
    const ScreenBox box = WindowBox(display, window);
    ASSERT_TRUE(ChooseFromMenu(display, box.left + kNotebookMenuX, box.top + kMenuBarY, items));
  }
  // Types the keys into the dialog of that title once it shows.
  void answer(const std::string& title, const std::string& typed) {
    const Window dialog = WindowNamed(title);
    ASSERT_NE(dialog, 0u) << "no " << title << " dialog";
    keys(dialog, typed);
  }
  // Turns the wheel over the view with Shift held, down (button 5, the
  // view moving right) or up (4), until two turns running leave the view
  // as it was; the shot where it stopped.
  XPixels wheelAlong(int button, const View& view, const std::string& name) {
    XPixels before = ScreenShot(display);
    int still = 0;
    for (int turn = 0; turn < kMostTurns; ++turn) {
      RunCommand("xdotool keydown shift click --repeat " + std::to_string(kNotchesATurn) + " --delay 20 " +
                 std::to_string(button) + " keyup shift");
      Settle();
      XPixels now = ScreenShot(display);
      still = sameView(now, before, view) ? still + 1 : 0;
      if (still == 2) {
        SavePng(now, testing::TempDir() + name);
        return now;
      }
      before = std::move(now);
    }
    ADD_FAILURE() << "the view keeps moving";
    return before;
  }
};

// A person's session: x+x=4 typed and simplified, then on a new line
// (x+y+z+1)^8 expanded, which asks first about the large result; the
// conclusion of the first line deleted and brought back with Undo; a
// password set, the window closed (which asks to save) and the document
// opened again, locked; unlocked, and the long expansion scrolled to its
// end with the wheel and back.
TEST_F(ASession, ExpandsThroughTheQuestionUndoesADeleteLocksReopensUnlocksAndScrolls) {
  ASSERT_NO_FATAL_FAILURE(prepare("?", "~V?v0 (z)~p0\n0 ~V?v0 (y)~p0\n0 "));
  Window window = start();
  ASSERT_NE(window, 0u);
  const Geometry g = geometryOf(window);
  type(window, "x+x=4");
  keys(window, "grave ctrl+y");
  const std::vector<Band> simplified = bandsIn(shot("zelkovar-session-simplified.png"), g);
  ASSERT_EQ(simplified.size(), 5u) << "three declarations, the assumption and its conclusion: " << describe(simplified);

  // Return starts a new line below the conclusion; the power typed into
  // it, selected and expanded brings the question, and the notebook
  // beside it shows the power's line and the line being made below it.
  keys(window, "Return");
  type(window, "(x+y+z+1)^8");
  keys(window, "grave");
  const std::vector<Band> typed = bandsIn(shot("zelkovar-session-typed.png"), g);
  ASSERT_EQ(typed.size(), 6u) << describe(typed);
  keys(window, "ctrl+e");
  const Window question = WindowNamed("Large Result");
  ASSERT_NE(question, 0u) << "the large-result question";
  Settle();
  const XPixels asked = shot("zelkovar-session-question.png");
  const ScreenBox box = WindowBox(display, question);
  const std::vector<Band> beside = bandsIn(asked, g, std::min(box.left, g.x + g.width - kScrollBar));
  ASSERT_EQ(beside.size(), typed.size() + 1) << describe(beside);
  const Band& power = beside[typed.size() - 1];
  EXPECT_NEAR(power.top, typed.back().top, kSelectionSlack) << "the power's line stays where it was";
  EXPECT_GT(power.darkPixels, 50) << "shown, not blanked out";
  EXPECT_GE(beside.back().top, power.bottom);
  int shown = 0;
  for (int y = box.top + kQuestionExpression.top; y < box.top + kQuestionExpression.bottom; ++y)
    for (int x = box.left + kQuestionExpression.left; x < box.left + kQuestionExpression.right; ++x)
      shown += dark(asked.at(x, y));
  EXPECT_GT(shown, 100) << "the question shows the power";
  clickAt(box.left + kGoOnX, box.top + kGoOnY);
  EXPECT_TRUE(WindowGone("Large Result"));
  Settle();
  const View view = viewOf(asked, g);
  const std::vector<Band> expanded = bandsIn(shot("zelkovar-session-expanded.png"), g);
  ASSERT_EQ(expanded.size(), 7u) << "the expansion below the power: " << describe(expanded);
  EXPECT_GE(expanded.back().top, expanded[5].bottom);
  EXPECT_EQ(expanded.back().right, view.right) << "the sum runs on past the window's edge";
  keys(window, "ctrl+s");
  const std::string saved = ReadFile(document());
  EXPECT_EQ(termsOfTheSavedExpansion(saved), kExpandedTerms) << saved;
  EXPECT_NE(saved.find("~A(2*x=4)~p0\n1 ~s"), std::string::npos) << saved;

  // A click on the conclusion's icon selects it, BackSpace deletes it and
  // the rows below move up; Undo brings it back where it was with its
  // step beside it, and the notebook is saved as before.
  const XPixels before = ScreenShot(display);
  const std::vector<Band> rows = bandsIn(before, g);
  const Band& conclusion = rows[4];
  const std::vector<std::pair<int, int>> glyphs = glyphsIn(before, conclusion);
  ASSERT_GE(glyphs.size(), 2u);
  clickAt((glyphs[0].first + glyphs[0].second) / 2, (conclusion.top + conclusion.bottom) / 2);
  keys(window, "BackSpace");
  const std::vector<Band> deleted = bandsIn(shot("zelkovar-session-deleted.png"), g);
  ASSERT_FALSE(deleted.empty());
  EXPECT_LE(deleted.back().bottom, rows.back().bottom - (conclusion.bottom - conclusion.top)) << describe(deleted);
  keys(window, "ctrl+z");
  const std::vector<Band> undone = bandsIn(shot("zelkovar-session-undone.png"), g);
  EXPECT_TRUE(sameRows(undone, rows, kSelectionSlack)) << describe(undone) << "\nwas " << describe(rows);
  keys(window, "ctrl+s");
  const auto afterWindowRecord = [](const std::string& text) { return text.substr(text.find("~f")); };
  EXPECT_EQ(afterWindowRecord(ReadFile(document())), afterWindowRecord(saved)) << "undo restores what was there";

  // A password set, the changed notebook's window closed: the question
  // comes, Save writes the locked notebook, whose lines are not in the
  // file as text.
  chooseFromTheNotebookMenu(window, {kLockRow, kSetPasswordRow});
  answer("Password", "s e s a m e Tab s e s a m e Return");
  answer("Information", "Return");
  EXPECT_NE(WindowNamed("*prep.vsk"), 0u) << "the password changed the notebook";
  keys(window, "ctrl+w");
  const Window saveChanges = WindowNamed("Save Changes");
  ASSERT_NE(saveChanges, 0u) << "closing asks";
  Settle();
  const ScreenBox asking = WindowBox(display, saveChanges);
  shot("zelkovar-session-closing.png");
  clickAt(asking.left + kSaveX, asking.top + kSaveY);
  EXPECT_TRUE(WindowGone("*prep.vsk"));
  const std::string locked = ReadFile(document());
  EXPECT_NE(locked.find("~k"), std::string::npos) << locked;
  for (const char* text : {"x+x=4", "2*x=4", "(x+y+z+1)^8"}) EXPECT_EQ(locked.find(text), std::string::npos) << text;

  // Opened again, as from a file manager: the running program takes it
  // and shows it locked, its lines as they were; unlocked, the title
  // loses the mark.
  const pid_t second = SpawnProgram({document()}, {});
  EXPECT_EQ(WaitForExit(second, 60), 0) << "the running program takes the document";
  window = WindowNamed("prep.vsk (Locked)");
  ASSERT_NE(window, 0u) << "the title says it is locked";
  Settle();
  EXPECT_TRUE(sameRows(bandsIn(shot("zelkovar-session-reopened.png"), g), undone));
  chooseFromTheNotebookMenu(window, {kLockRow, kUnlockRow});
  answer("Unlock", "s e s a m e Return");
  answer("Information", "Return");
  EXPECT_TRUE(WindowGone("prep.vsk (Locked)"));
  const XPixels unlocked = shot("zelkovar-session-unlocked.png");
  EXPECT_TRUE(sameRows(bandsIn(unlocked, g), undone));

  // The wheel with Shift: a notch moves the view three units along; turned
  // on, it stops at the end of the expansion, which then ends inside the
  // view; turned back, the view is as it was.
  RunCommand("xdotool mousemove " + std::to_string(view.left + 200) + " " + std::to_string(view.top + 100));
  Settle();
  const XPixels first = ScreenShot(display);
  RunCommand("xdotool keydown shift click 5 keyup shift");
  Settle();
  EXPECT_TRUE(shownMovedLeft(shot("zelkovar-session-notch.png"), first, view, kNotch));
  const std::vector<Band> atTheEnd = bandsIn(wheelAlong(5, view, "zelkovar-session-end.png"), g);
  ASSERT_FALSE(atTheEnd.empty()) << "the end of the expansion shows";
  EXPECT_LT(atTheEnd.back().right, view.right) << "white beyond its last term: " << describe(atTheEnd);
  EXPECT_TRUE(sameView(wheelAlong(4, view, "zelkovar-session-back.png"), first, view));

  RunCommand("xdotool windowfocus --sync " + std::to_string(window));
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
  pid = 0;
}
}  // namespace
