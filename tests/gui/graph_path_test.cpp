// A person opens a notebook with a graph of y = sin(x) in the program on
// the display: the graph waits, then shows the curve in red within a pixel
// of the true sine, the axes' ticks with their numbers and the grid lines;
// the person makes it sin(2x), the graph waits and shows the new curve;
// saved and opened again, it shows the same, and saving writes the same
// notebook, its curve caches in it. Exported by Graph > Export > As EPS…
// into a file typed in the save chooser, the graph's curve renders in
// Ghostscript within a pixel of the curve on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr uint32_t kRed = 0xFF0000, kBlack = 0x000000, kLightGrid = 0xC0C0C0;
// The Graph title on the window's menu bar (from its top left corner), and
// Export > As EPS…, counted from 1 without the separators.
constexpr int kGraphTitleX = 255, kTitleY = 11;
constexpr int kExportItem = 7, kAsEPSItem = 1;

// As the new-graph command writes it, the notebook saving graph caches: y a
// function of x, and a graph of frame 1, 1, 481, 321, view 4, over
// x -4:4 and y -1.5:1.5, with the curve [x, y] over the graph's own
// horizontal range in red, black axes and a grey grid of step 1.
std::string graphNotebook() {
  return PreparedNotebookStart("60 40 640 720") +
         "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?c64 (xmin)~p0\n0 ~V?c65 (xmax)~p0\n0 ~V?c66 (ymin)~p0\n"
         "0 ~V?c67 (ymax)~p0\n0 ~V?f256 (sin)~p0\n0 ~A(y=sin(x))~p0\n"
         "0 ~d~G1 1 321 481\n0 1 5 4 4\n"
         "(-4....4):(-1.5...1.5):(?=0....1):(1):(10)"
         "~L1 16711680 ? (x,y):(x=xmin...xmax)~p0\n"
         "0 ~X1 0 (x,0):(x=xmin...xmax):(x)~p0\n"
         "0 ~X2 0 (0,y):(y=ymin...ymax):(y)~p0\n"
         "0 ~R8421504 ? (x,y):(y=ymin...ymax):(x=xmin...xmax):(1)~p0\n"
         "0 ~t~p0\n0 ~e\n";
}

// The plotting box of the frame: the frame less the margins of view 4.
using Box = PlotBox;

class GraphInTheProgram : public PreparedDocumentTest {
 protected:
  GraphInTheProgram() : PreparedDocumentTest("graph", graphNotebook()) {}

  // The plotting box of the topmost frame: the frame less the margins.
  static bool findBox(const XPixels& s, const ScreenBox& window, Box* box) {
    const std::vector<Box> frames = GraphFrames(s, {window.left, window.top, window.right, window.bottom}, {{480, 320}});
    if (frames.empty()) return false;
    const Box& f = frames.front();
    *box = {f.left + 40, f.top + 10, f.left + 460, f.top + 295};
    return true;
  }
  static int redPixels(const XPixels& s, const Box& b) {
    int n = 0;
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x) n += s.at(x, y) == kRed;
    return n;
  }
  // The shot once the program has settled: the graph computed while it
  // was idle is drawn by then.
  XPixels curveShot(const ScreenBox& window, Box* box, const std::string& name) {
    XPixels s = shot(name);
    if (findBox(s, window, box)) EXPECT_GT(redPixels(s, *box), 300) << "the curve of " << name;
    else ADD_FAILURE() << "no graph frame in the shot of " << name;
    return s;
  }
  double pixelX(const Box& b, double x) const { return b.left + (x + 4) / 8 * (b.right - b.left); }
  double pixelY(const Box& b, double y) const { return b.bottom - (y + 1.5) / 3 * (b.bottom - b.top); }

  // Every red pixel within a pixel of the curve y = f(x), and a red pixel
  // in every column of the box.
  template <class F>
  void expectCurve(const XPixels& s, const Box& b, F f) {
    const CurveFit fit = FitOfCurve(s, {b.left, b.top, b.right, b.bottom}, -4, 4, -1.5, 1.5, f);
    EXPECT_LE(fit.worst, 1.0) << "every red pixel within a pixel of the curve";
    EXPECT_EQ(fit.emptyColumns, 0) << "every column holds one";
  }

  // A tick: a run of 9 black pixels across the axis, within a pixel.
  static bool tickAcross(const XPixels& s, int along, int across, bool vertical) {
    for (int d = -1; d <= 1; ++d) {
      int run = 0;
      for (int k = -6; k <= 6; ++k) {
        const uint32_t c = vertical ? s.at(along + d, across + k) : s.at(across + k, along + d);
        run = c == kBlack ? run + 1 : run;
      }
      if (run >= 9) return true;
    }
    return false;
  }
  // Dark pixels of digits in a small box.
  static int inkIn(const XPixels& s, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const uint32_t c = s.at(x, y);
        n += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 0x60;
      }
    return n;
  }

  void expectAxesAndGrid(const XPixels& s, const Box& b) {
    const int axisY = static_cast<int>(std::lround(pixelY(b, 0)));
    const int axisX = static_cast<int>(std::lround(pixelX(b, 0)));
    for (double x : {-2.0, 0.0, 2.0}) {
      const int h = static_cast<int>(std::lround(pixelX(b, x)));
      EXPECT_TRUE(tickAcross(s, h, axisY, true)) << "tick at x = " << x;
      EXPECT_GT(inkIn(s, h - 8, axisY + 5, h + 8, axisY + 18), 3) << "digits below x = " << x;
    }
    for (double y : {-1.0, 0.0, 1.0}) {
      const int v = static_cast<int>(std::lround(pixelY(b, y)));
      EXPECT_TRUE(tickAcross(s, v, axisX, false)) << "tick at y = " << y;
      EXPECT_GT(inkIn(s, axisX - 24, v - 6, axisX - 5, v + 6), 3) << "digits left of y = " << y;
    }
    const int probe = b.top + 4;
    for (int x = -4; x <= 4; ++x) {
      const int h = static_cast<int>(std::lround(pixelX(b, x)));
      bool found = false;
      for (int d = -1; d <= 1 && !found; ++d) found = s.at(h + d, probe) == kLightGrid;
      EXPECT_EQ(found, x != 0) << "grid line at x = " << x << ", the line at 0 under the vertical axis";
    }
  }

  // How far the red pixels of a box of one shot lie from those of the same
  // place in a box of another, at most: the largest distance across or down
  // from one to the nearest other, 9 for none within 8.
  static int farthestRed(const XPixels& a, const Box& inA, const XPixels& b, const Box& inB) {
    int worst = 0;
    for (int y = inA.top; y <= inA.bottom; ++y)
      for (int x = inA.left; x <= inA.right; ++x) {
        if (a.at(x, y) != kRed) continue;
        const int bx = x - inA.left + inB.left, by = y - inA.top + inB.top;
        int nearest = 9;
        for (int dy = -8; dy <= 8; ++dy)
          for (int dx = -8; dx <= 8; ++dx) {
            const int qx = bx + dx, qy = by + dy;
            if (qx < inB.left || qx > inB.right || qy < inB.top || qy > inB.bottom || b.at(qx, qy) != kRed) continue;
            nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
          }
        worst = std::max(worst, nearest);
      }
    return worst;
  }
  // A rendered page as a shot of its own.
  static XPixels pixelsOf(const RenderedPage& page) {
    XPixels s;
    s.width = page.width;
    s.height = page.height;
    for (size_t i = 0; i + 2 < page.rgb.size(); i += 3)
      s.rgb.push_back(uint32_t(page.rgb[i]) << 16 | uint32_t(page.rgb[i + 1]) << 8 | page.rgb[i + 2]);
    return s;
  }
};

TEST_F(GraphInTheProgram, TheGraphIsComputedWhileIdleRedrawnAfterAnEditAndSavedWithItsCaches) {
  Window window = start();
  ASSERT_NE(window, 0u);
  ScreenBox box = WindowBox(display, window);
  Box plot;
  XPixels s = curveShot(box, &plot, "sine");
  ASSERT_TRUE(findBox(s, box, &plot));
  expectCurve(s, plot, [](double x) { return std::sin(x); });
  expectAxesAndGrid(s, plot);

  // The definition's row is the row above the graph: a click on the x of
  // sin(x), the glyph before the closing bracket, selects it, and 2*x is
  // typed over it. The line stays an equation at every key, however long
  // the person pauses between them.
  const int rowY = plot.top - 10 - 14;
  const std::vector<std::pair<int, int>> glyphs = GlyphColumns(s, plot.left - 30, plot.left + 150, rowY);
  ASSERT_GE(glyphs.size(), 3u) << "y = sin(x) in the row";
  const auto& [xLeft, xRight] = glyphs[glyphs.size() - 2];
  ClickAt((xLeft + xRight) / 2, rowY);
  KeysTo(window, "2 asterisk x");
  s = curveShot(box, &plot, "sine-2x");
  expectCurve(s, plot, [](double x) { return std::sin(2 * x); });

  RunCommand("xdotool key ctrl+s");
  Settle();
  const std::string saved = ReadFile(path);
  EXPECT_NE(saved.find("~gc"), std::string::npos) << "the curve caches are saved";
  RunCommand("xdotool key ctrl+q");
  ASSERT_EQ(ExitStatus(pid), 0);

  window = start();
  ASSERT_NE(window, 0u);
  box = WindowBox(display, window);
  s = curveShot(box, &plot, "reopened");
  expectCurve(s, plot, [](double x) { return std::sin(2 * x); });
  RunCommand("xdotool key ctrl+s");
  Settle();
  // Imaged again, the kept curve is refined further, so only its points
  // may differ: the notebook's text up to them is written back the same.
  const std::string again = ReadFile(path);
  WriteFile(testing::TempDir() + "zelkovar-graph-saved.vsk", saved);
  WriteFile(testing::TempDir() + "zelkovar-graph-saved-again.vsk", again);
  EXPECT_NE(again.find("~gc"), std::string::npos);
  EXPECT_EQ(again.substr(0, again.find("~gc")), saved.substr(0, saved.find("~gc")));
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}
// The EPS's box is the frame (480 by 320 points, the frame's top left
// corner at its origin), so the plotting box lies in it as in the frame on
// the screen.
TEST_F(GraphInTheProgram, ExportedAsEPSTheCurveRendersWithinAPixelOfTheScreens) {
  const Window window = start();
  ASSERT_NE(window, 0u);
  const ScreenBox box = WindowBox(display, window);
  Box plot;
  const XPixels s = curveShot(box, &plot, "before-export");
  ASSERT_TRUE(findBox(s, box, &plot));
  // The graph selected by its icon at the frame's top left corner.
  ClickAt(plot.left - 40 + 3, plot.top - 10 + 3);
  ASSERT_TRUE(ChooseFromMenu(display, box.left + kGraphTitleX, box.top + kTitleY, {kExportItem, kAsEPSItem}));
  const std::string eps = home.at("sine.eps");
  ASSERT_TRUE(SaveInChooser(display, eps, "graph-eps-chooser"));
  Settle();

  std::string messages;
  const RenderedPage page = RenderPostScript(eps, false, &messages);
  ASSERT_EQ(page.width, 480) << messages;
  ASSERT_EQ(page.height, 320);
  const XPixels rendered = pixelsOf(page);
  SavePng(rendered, testing::TempDir() + "zelkovar-graph-eps-rendered.png");
  WriteFile(testing::TempDir() + "zelkovar-graph-exported.eps", ReadFile(eps));
  const Box inEPS = {40, 10, 460, 295};
  EXPECT_LE(farthestRed(rendered, inEPS, s, plot), 1) << "every red pixel of the EPS within a pixel of the screen's";
  EXPECT_LE(farthestRed(s, plot, rendered, inEPS), 1) << "and every red pixel of the screen within a pixel of the EPS's";
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}
}  // namespace
