// A person makes graphs of what they typed: y = x^2 selected, Graph ▸ New
// 2D Graph ▸ Curve y = f(x) puts the graph under it with the black curve
// of x² over -3:3 × 0:9; z = x·y selected, Graph ▸ New 3D Graph ▸ Surface
// asks for the variables with z alone checked, Return takes them and the
// 3D graph draws; the notebook saved holds both graphs, and each time it
// is opened again it is written back byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr int kEditTitleX = 61, kAlgebraTitleX = 193, kGraphTitleX = 255, kTitleY = 11;
constexpr int kGraphSolutionsItem = 12, kOnALineItem = 2;  // separators not counted
constexpr int kSelectItem = 10, kSelectWholeExpressionItem = 5;
constexpr int kNew2DGraphItem = 1, kNew3DGraphItem = 2, kCurveItem = 1, kSurfaceItem = 1;
constexpr int kIconWidth = 16;
// The plotting box of a new graph's frame (22 by 10 units of 16 points)
// inside the frame's top-left corner, with the default margins.
constexpr int kFrameWidth = 352, kFrameHeight = 160, kBoxLeft = 40, kBoxTop = 10, kBoxRight = 352 - 20;
// The check boxes of the three rows of the variable dialog, from its
// top-left corner: the box is the first 20 pixels of the item.
constexpr int kCheckLeft = 350, kCheckTop = 124 + 18, kRowStep = 64, kCheckSize = 20;

// The settings of the new-notebook template with a window tall and wide
// enough for both graphs.
std::string tallWindow(std::string settings) {
  const size_t at = settings.find("~w");
  const size_t end = settings.find(' ', settings.find(' ', settings.find(' ', settings.find(' ', at) + 1) + 1) + 1);
  return settings.replace(at, end - at, "~w40 20 1000 760");
}

class NewGraphInTheProgram : public DocumentRowsTest {
 protected:
  NewGraphInTheProgram() : DocumentRowsTest("newgraph-") {}

  // Types into the line whose row is given, then selects its whole
  // expression with the Edit menu.
  void typeAndSelect(Window window, const ScreenBox& row, const std::string& text) {
    const ScreenBox w = WindowBox(display, window);
    ClickAt(row.left + kIconWidth + 4, (row.top + row.bottom) / 2);
    RunCommand("xdotool windowfocus --sync " + std::to_string(window) + " type --delay 60 '" + text + "'");
    Settle();
    ASSERT_TRUE(ChooseFromMenu(display, w.left + kEditTitleX, w.top + kTitleY, {kSelectItem, kSelectWholeExpressionItem}));
  }
  // The top-left corner of the topmost frame in the band and right of it.
  static bool findFrame(const XPixels& s, const ScreenBox& band, int* left, int* top) {
    const std::vector<PlotBox> frames =
        GraphFrames(s, {band.left, band.top, band.right + 400, band.bottom}, {{kFrameWidth, kFrameHeight}});
    if (frames.empty()) return false;
    *left = frames.front().left;
    *top = frames.front().top;
    return true;
  }
  // The saved text with its continued lines joined.
  static std::string joined(std::string text) {
    for (size_t at = text.find("~\n "); at != std::string::npos; at = text.find("~\n ", at)) text.erase(at, 3);
    return text;
  }
  static int darkIn(const XPixels& s, int left, int top, int size) {
    int n = 0;
    for (int y = top; y < top + size; ++y)
      for (int x = left; x < left + size; ++x) n += IsDark(s.at(x, y));
    return n;
  }
};

TEST_F(NewGraphInTheProgram, ACurveAndASurfaceFromTypedEquations) {
  const std::string document = home.at("graphs.vsk");
  WriteFile(document, tallWindow(NewNoteSettings()) +
                          "~V?c1 ('p)~p0\n0 ~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (z)~p0\n0 ~A(?)~p0\n0 ~A(?)~p0\n0 ~e\n");
  const Window window = startOn(document, "graphs.vsk");
  ASSERT_NE(window, 0u);
  const ScreenBox w = WindowBox(display, window);
  std::vector<ScreenBox> rows = rowsShown("opened");
  ASSERT_EQ(rows.size(), 6u) << "four declarations and two empty lines";
  typeAndSelect(window, rows[4], "y=x^2");
  ASSERT_TRUE(ChooseFromMenu(display, w.left + kGraphTitleX, w.top + kTitleY, {kNew2DGraphItem, kCurveItem}));
  Settle();
  const XPixels curve = KeptShot(display, "newgraph-curve");
  int frameLeft = 0, frameTop = 0;
  ASSERT_TRUE(findFrame(curve, {band.left, rows[4].bottom, band.right, band.bottom}, &frameLeft, &frameTop));
  // Points are drawn in the pixel right of their coordinate across.
  const int left = frameLeft + kBoxLeft + 1, top = frameTop + kBoxTop, right = frameLeft + kBoxRight;
  // The box's bottom side is where the x axis runs at y = 0: the lowest
  // row that a line crosses whole.
  int bottom = 0;
  for (int y = top; y < frameTop + kFrameHeight - 8; ++y) {  // above the frame's own bottom side
    int inked = 0;
    for (int x = left + 2; x < right - 2; ++x) inked += curve.at(x, y) != kWhite;
    if (inked > (right - left) * 9 / 10) bottom = y;
  }
  ASSERT_GT(bottom, top + 100) << "the x axis";
  // Inside the box, away from the axes along its left and bottom sides.
  double worst = 0;
  int black = 0;
  for (int y = top + 1; y < bottom - 8; ++y) {
    for (int x = left + 8; x < right; ++x) {
      if (curve.at(x, y) != kBlack) continue;
      ++black;
      double nearest = HUGE_VAL;
      for (double h = x - 2; h <= x + 2; h += 0.01) {
        const double xv = -3 + 6 * (h - left) / (right - left);
        const double v = bottom - xv * xv / 9 * (bottom - top);
        nearest = std::min(nearest, std::hypot(h - x, v - y));
      }
      worst = std::max(worst, nearest);
    }
  }
  EXPECT_GT(black, 100) << "the curve is drawn";
  EXPECT_LE(worst, 1.0) << "every black pixel within a pixel of x^2";

  rows = rowsShown("with-curve");
  ASSERT_FALSE(rows.empty());
  typeAndSelect(window, rows.back(), "z=x*y");
  ASSERT_TRUE(ChooseFromMenu(display, w.left + kGraphTitleX, w.top + kTitleY, {kNew3DGraphItem, kSurfaceItem}));
  const Window dialog = WindowNamed("Graph Variables");
  ASSERT_NE(dialog, 0u);
  Settle();
  const XPixels asked = KeptShot(display, "newgraph-variables");
  const ScreenBox d = WindowBox(display, dialog);
  std::vector<int> dark;
  for (int row = 0; row < 3; ++row) dark.push_back(darkIn(asked, d.left + kCheckLeft, d.top + kCheckTop + row * kRowStep, kCheckSize));
  EXPECT_GT(dark[2], dark[0] + 10) << "z's box is checked, x's is not";
  EXPECT_GT(dark[2], dark[1] + 10) << "z's box is checked, y's is not";
  KeysTo(dialog, "Return");
  ASSERT_TRUE(WindowGone("Graph Variables"));
  Settle();
  KeptShot(display, "newgraph-surface");
  EXPECT_TRUE(WindowGone("Error")) << "no error is shown";

  KeysTo(window, "ctrl+s");
  Settle();
  const std::string saved = ReadFile(document);
  EXPECT_NE(joined(saved).find("(x,y):(x=xmin...xmax)"), std::string::npos) << saved;
  EXPECT_NE(joined(saved).find("(x,y,z):(x=umin...umax):(y=vmin...vmax)"), std::string::npos) << saved;
  KeysTo(window, "ctrl+q");
  ASSERT_EQ(ExitStatus(pid), 0);

  // Opened and saved, twice: each writes what the first save wrote.
  std::vector<std::string> resaved;
  for (int time = 0; time < 2; ++time) {
    const Window reopened = startOn(document, "graphs.vsk");
    ASSERT_NE(reopened, 0u);
    KeptShot(display, "newgraph-reopened");
    KeysTo(reopened, "ctrl+s");
    Settle();
    resaved.push_back(ReadFile(document));
    KeysTo(reopened, "ctrl+q");
    ASSERT_EQ(ExitStatus(pid), 0);
  }
  EXPECT_EQ(resaved[0], saved) << "the new graphs read and written back byte for byte";
  EXPECT_EQ(resaved[1], resaved[0]) << "and again";
}

// x^2 < 4 typed and selected, Algebra ▸ Graph Solutions ▸ Inequality on a
// Line: a graph over -7:7 appears under the line, its dots on the axis
// inside -2 < x < 2 only. The inequality is selected as an expression, or
// as its line by a click on the line's icon.
class InequalityInTheProgram : public NewGraphInTheProgram {
 protected:
  void graphOnALine(bool byIcon);
};

void InequalityInTheProgram::graphOnALine(bool byIcon) {
  const std::string document = home.at("inequality.vsk");
  WriteFile(document, tallWindow(NewNoteSettings()) + "~V?c1 ('p)~p0\n0 ~V?v0 (x)~p0\n0 ~A(?)~p0\n0 ~e\n");
  const Window window = startOn(document, "inequality.vsk");
  ASSERT_NE(window, 0u);
  const ScreenBox w = WindowBox(display, window);
  const std::vector<ScreenBox> rows = rowsShown("inequality-opened");
  ASSERT_EQ(rows.size(), 3u) << "two declarations and an empty line";
  typeAndSelect(window, rows[2], "x^2<4");
  if (byIcon) {
    const std::vector<ScreenBox> typed = rowsShown("inequality-typed");
    ASSERT_GE(typed.size(), 3u);
    ClickAt(typed[2].left + kIconWidth / 2, (typed[2].top + typed[2].bottom) / 2);
    Settle();
  }
  ASSERT_TRUE(ChooseFromMenu(display, w.left + kAlgebraTitleX, w.top + kTitleY, {kGraphSolutionsItem, kOnALineItem}));
  Settle();
  EXPECT_TRUE(WindowGone("Error")) << "no error is shown";
  const XPixels dots = KeptShot(display, "newgraph-inequality");
  int frameLeft = 0, frameTop = 0;
  ASSERT_TRUE(findFrame(dots, {band.left, rows[2].bottom, band.right, band.bottom}, &frameLeft, &frameTop));
  const int left = frameLeft + kBoxLeft + 1, right = frameLeft + kBoxRight;
  const auto across = [&](double x) { return left + (x + 7) / 14 * (right - left); };
  int coloured = 0, outside = 0, nearLeft = 0, nearRight = 0;
  for (int y = frameTop + 2; y < frameTop + kFrameHeight - 2; ++y) {
    for (int x = frameLeft + 2; x < frameLeft + kFrameWidth - 2; ++x) {
      const uint32_t c = dots.at(x, y);
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      if (b < r + 100 || b < g + 100) continue;  // the dots are blue; the axis is purple
      ++coloured;
      if (x < across(-2) - 4 || x > across(2) + 4) ++outside;
      nearLeft += x < across(-1.5);
      nearRight += x > across(1.5);
    }
  }
  EXPECT_GT(coloured, 50) << "the dots are drawn";
  EXPECT_EQ(outside, 0) << "no dot outside -2 < x < 2";
  EXPECT_GT(nearLeft, 0) << "dots reach toward -2";
  EXPECT_GT(nearRight, 0) << "dots reach toward 2";
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
}

TEST_F(InequalityInTheProgram, SelectedAsAnExpressionItIsDotsWhereItHolds) { graphOnALine(false); }

TEST_F(InequalityInTheProgram, SelectedAsItsLineItIsDotsWhereItHolds) { graphOnALine(true); }
}  // namespace
