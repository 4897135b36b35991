// A person moves graphs in the program on the display: the zoom button of
// a graph of sin(x + t) shows it over twice its ranges, a drag of its plot
// area moves the curve along, Graph > Start Animation plays its frames of
// t = 0 ... 9 pi / 5 until a click stops it on the frame it showed;
// a fast drag spins a 3D surface until a click stops it, and the view saved
// is a rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr int kGraphTitleX = 255, kTitleY = 11;
constexpr int kStartAnimationItem = 4;
constexpr double kPi = 3.141592653589793;

// A 2D graph of frame 480 by 320 points, view 4, over x -4:4 and
// y -1.5:1.5, animated over t = 0:2 pi in steps of pi / 5, 10 frames, its
// parameter defined as 0 in the graph; below it a 3D graph of
// z = sin x cos y.
std::string motionNotebook() {
  return PreparedNotebookStart("40 30 980 720") +
         "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (t)~p0\n0 ~V?c64 (xmin)~p0\n0 ~V?c65 (xmax)~p0\n"
         "0 ~V?c66 (ymin)~p0\n0 ~V?c67 (ymax)~p0\n0 ~V?f256 (sin)~p0\n0 ~V?f257 (cos)~p0\n"
         "0 ~G1 1 321 481\n2 1 5 4 10\n"
         "(-4....4):(-1.5...1.5):(t=0...6.283185307179586):(0.6283185307179586):(10)"
         "~A(t=0)~p0\n0 ~d~L1 16711680 ? (x,sin(x+t)):(x=xmin...xmax)~p0\n"
         "0 ~t~p0\n"
         "0 ~Z1 1 241 241 0\n0.90731 0.42048 0.00000\n0.04288 -0.09253 -0.99478\n-0.41829 0.90257 -0.10198\n"
         "1 4 4 4 10 0 0 ? ?\n"
         "(-3...3):(-3...3):(-1...1):(?=0...1):(1):(10)"
         "~D1 3 2 0 16777215 ? (x,y,sin(x)*cos(y)):(x=-3...3):(y=-3...3):(sin(x)*cos(y))~p0\n"
         "0 ~t~p0\n0 ~e\n";
}

using Box = PlotBox;

class MotionInTheProgram : public PreparedDocumentTest {
 protected:
  MotionInTheProgram() : PreparedDocumentTest("motion", motionNotebook()) {}

  // The 2D graph's frame, the topmost as wide as one, and the 3D graph's,
  // the first as wide as one below it.
  static bool graphFrames(const XPixels& s, const ScreenBox& window, Box* flat, Box* space) {
    const std::vector<Box> found =
        GraphFrames(s, {window.left, window.top, window.right, window.bottom}, {{480, 320}, {240, 240}});
    auto first = [&](int width, int below, Box* box) {
      for (const Box& b : found)
        if (b.right - b.left == width && b.top > below) return *box = b, true;
      return false;
    };
    return first(480, window.top, flat) && first(240, flat->bottom, space);
  }
  // The plotting box of the 2D graph's frame (view 4's margins).
  static Box plotBox(const Box& frame) { return {frame.left + 40, frame.top + 10, frame.left + 460, frame.top + 295}; }

  template <class F>
  static void expectCurve(const XPixels& s, const Box& b, double x0, double x1, double y0, double y1, F f,
                          const char* shown) {
    const CurveFit fit = FitOfCurve(s, b, x0, x1, y0, y1, f);
    EXPECT_LE(fit.worst, 1.0) << "every red pixel within a pixel of the curve " << shown;
    EXPECT_LE(fit.emptyColumns, 2) << "red in the columns of the box " << shown;
  }
  // The frame k of sin(x + k pi / 5) the shot shows, every pixel of its
  // curve within the distance, or -1: red, or cyan where the graph is
  // selected (its highlight inverts it).
  static int frameShown(const XPixels& s, const Box& b, double within = 1.0) {
    for (uint32_t ink : {0xFF0000u, 0x00FFFFu})
      for (int k = 0; k < 10; ++k) {
        const double t = k * kPi / 5;
        const CurveFit fit = FitOfCurve(s, b, -8, 8, -3, 3, [t](double x) { return std::sin(x + t); }, ink);
        if (fit.worst <= within && fit.emptyColumns <= 2) return k;
      }
    return -1;
  }
  static int differing(const XPixels& a, const XPixels& b, const Box& within) {
    int n = 0;
    for (int y = within.top + 1; y < within.bottom; ++y)
      for (int x = within.left + 1; x < within.right; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
  }
  // Shots, without waiting for a settled program (a moving graph keeps it
  // busy), until one differs from the first inside the box; at most 40.
  XPixels shotThatDiffers(const XPixels& first, const Box& within, const std::string& name) {
    XPixels s = first;
    for (int i = 0; i < 40 && differing(first, s, within) == 0; ++i) {
      RunCommand("sleep 0.2");
      s = KeptShot(display, "motion-" + name);
    }
    return s;
  }
  // A press after a pause longer than a double click's, moves, and the
  // release: a slow drag rests before it, a fast one lets go moving.
  static void drag(int x, int y, int dx, int dy, bool fast) {
    std::string moves;
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
      moves += std::string(fast ? " sleep 0.04" : " sleep 0.15") + " mousemove " + std::to_string(x + dx * i / steps) +
               " " + std::to_string(y + dy * i / steps);
    RunCommand("xdotool sleep 0.8 mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1 sleep 0.3" +
               moves + (fast ? "" : " sleep 0.3") + " mouseup 1");
  }
};

TEST_F(MotionInTheProgram, APersonZoomsDragsAnimatesAndSpinsGraphs) {
  Window window = start();
  ASSERT_NE(window, 0u);
  const ScreenBox w = WindowBox(display, window);
  XPixels s = shot("start");
  Box flat, space;
  ASSERT_TRUE(graphFrames(s, w, &flat, &space));
  Box b = plotBox(flat);
  expectCurve(s, b, -4, 4, -1.5, 1.5, [](double x) { return std::sin(x); }, "at the start");

  // The zoom button, the second of the column at the frame's right edge
  // (14 by 23 pixels, 27 apart, at the screen's icon size).
  ClickAt(flat.right - 8, flat.top + 39);
  s = shot("zoomed");
  expectCurve(s, b, -8, 8, -3, 3, [](double x) { return std::sin(x); }, "zoomed out");

  // 40 pixels right of 16 units over 420: the ranges' ends move by 1.52,
  // rounded to halves; and back.
  drag((b.left + b.right) / 2, (b.top + b.bottom) / 2, 40, 0, false);
  s = shot("dragged");
  expectCurve(s, b, -9.5, 6.5, -3, 3, [](double x) { return std::sin(x); }, "dragged");
  drag((b.left + b.right) / 2, (b.top + b.bottom) / 2, -40, 0, false);
  s = shot("back");
  expectCurve(s, b, -8, 8, -3, 3, [](double x) { return std::sin(x); }, "dragged back");

  // The graph selected by its icon, then animated.
  ClickAt(flat.left + 3, flat.top + 3);
  ASSERT_TRUE(ChooseFromMenu(display, w.left + kGraphTitleX, w.top + kTitleY, {kStartAnimationItem}));
  // The first frames are computed while they are shown: a shot once one
  // of them shows, then the next that differs.
  XPixels a = KeptShot(display, "motion-playing-1");
  for (int i = 0; i < 40 && frameShown(a, b) < 0; ++i) a = KeptShot(display, "motion-playing-1");
  // A change inside the box may be the message alone: the shots go on
  // until one shows another frame of the curve.
  const int k1 = frameShown(a, b);
  XPixels next = a;
  int k2 = k1;
  for (int i = 0; i < 40 && (k2 < 0 || k2 == k1); ++i) {
    next = shotThatDiffers(next, b, "playing-2");
    k2 = frameShown(next, b);
  }
  EXPECT_GT(differing(a, next, b), 0) << "the frames change";
  EXPECT_GE(k1, 0) << "a frame of sin(x + t)";
  EXPECT_GE(k2, 0) << "a frame of sin(x + t)";
  EXPECT_NE(k1, k2);

  ClickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  s = shot("stopped");
  const XPixels still = shot("stopped-again");
  EXPECT_EQ(differing(s, still, b), 0) << "a click stops the animation";
  // Stopped, the graph is drawn again for its parameter's last value: the
  // curve of that frame refined anew, a pixel may lie a little farther.
  EXPECT_GE(frameShown(still, b, 1.5), 0) << "on a frame of sin(x + t)";
  const Box message = {b.left + 2, b.bottom - 24, b.left + 80, b.bottom - 2};
  EXPECT_GT(DarkPixels(s, {message.left, message.top, message.right, message.bottom}), 20) << "\"Animated\" shows";

  // The 3D graph turned fast and let go while moving spins.
  const Box inner = {space.left + 30, space.top + 30, space.right - 30, space.bottom - 30};
  drag((space.left + space.right) / 2 - 40, (space.top + space.bottom) / 2, 80, 0, true);
  XPixels spin1 = KeptShot(display, "motion-spinning-1");
  XPixels spin2 = shotThatDiffers(spin1, inner, "spinning-2");
  EXPECT_GT(differing(spin1, spin2, inner), 0) << "it keeps spinning";
  ClickAt(space.left + 10, (space.top + space.bottom) / 2);
  const XPixels stopped1 = shot("spin-stopped");
  const XPixels stopped2 = shot("spin-stopped-again");
  EXPECT_EQ(differing(stopped1, stopped2, inner), 0) << "a click stops the spin";

  RunCommand("xdotool key ctrl+s");
  Settle();
  const std::string saved = ReadFile(path);
  const size_t at = saved.find("~Z");
  ASSERT_NE(at, std::string::npos);
  std::istringstream in(saved.substr(saved.find('\n', at) + 1));
  double m[3][3];
  for (auto& row : m)
    for (double& v : row) in >> v;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const double d = m[r][0] * m[c][0] + m[r][1] * m[c][1] + m[r][2] * m[c][2];
      // Five decimals an entry leave up to 3e-5 of a row's square.
      EXPECT_NEAR(d, r == c ? 1 : 0, 3e-5) << "rows " << r << " and " << c << " of the saved view";
    }
  RunCommand("xdotool key ctrl+q");
  ASSERT_EQ(ExitStatus(pid), 0);

  window = start();
  ASSERT_NE(window, 0u);
  const XPixels reopened = shot("reopened");
  Box flatAgain, spaceAgain;
  ASSERT_TRUE(graphFrames(reopened, WindowBox(display, window), &flatAgain, &spaceAgain));
  const Box innerAgain = {spaceAgain.left + 30, spaceAgain.top + 30, spaceAgain.right - 30, spaceAgain.bottom - 30};
  int same = 0, total = 0;
  for (int y = innerAgain.top; y < innerAgain.bottom; ++y)
    for (int x = innerAgain.left; x < innerAgain.right; ++x) {
      same += reopened.at(x, y) == stopped2.at(x - innerAgain.left + inner.left, y - innerAgain.top + inner.top);
      ++total;
    }
  EXPECT_GT(same, total * 97 / 100) << "the surface shows turned as it was saved";
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}
}  // namespace
