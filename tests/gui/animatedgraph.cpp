#include "gui/animatedgraph.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kGraphTitleX = 255, kTitleY = 11;
// Graph's Save Animation, over the rows without separators.
constexpr int kSaveAnimationItem = 6;
constexpr double kPi = 3.141592653589793;

// The top left of the graph's frame, 480 pixels wide: the first row of
// the window with a black run as long as its top edge less the icon,
// which stands at its left end; it ends at the frame's right edge.
bool frameCorner(const XPixels& s, const ScreenBox& window, int* left, int* top) {
  for (int y = std::max(0, window.top + 30); y < std::min(s.height, window.bottom); ++y) {
    int run = 0;
    for (int x = std::max(0, window.left); x <= std::min(s.width, window.right); ++x) {
      if (x < std::min(s.width, window.right) && s.at(x, y) == 0x000000) {
        ++run;
        continue;
      }
      if (run >= 440 && run <= 481) {
        *left = x - 480;
        *top = y;
        return true;
      }
      run = 0;
    }
  }
  return false;
}
}  // namespace

// A 2D graph of frame 480 by 320 points, view 4, over x -4:4 and
// y -1.5:1.5, animated over t = 0:2 pi in steps of 2 pi / 5, 5 frames,
// 6 ticks a frame.
std::string AnimatedGraphNotebook() {
  return PreparedNotebookStart("40 30 980 720") +
         "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (t)~p0\n0 ~V?c64 (xmin)~p0\n0 ~V?c65 (xmax)~p0\n"
         "0 ~V?c66 (ymin)~p0\n0 ~V?c67 (ymax)~p0\n0 ~V?f256 (sin)~p0\n"
         "0 ~G1 1 321 481\n2 1 5 4 6\n"
         "(-4....4):(-1.5...1.5):(t=0...6.283185307179586):(1.2566370614359172):(5)"
         "~A(t=0)~p0\n0 ~d~L1 16711680 ? (x,sin(x+t)):(x=xmin...xmax)~p0\n"
         "0 ~t~p0\n0 ~e\n";
}

bool AnimatedGraphTest::startWithTheGraphSelected() {
  const Window shown = start();
  if (shown == 0) return false;
  window = WindowBox(display, shown);
  int left = 0, top = 0;
  if (!frameCorner(shot("start"), window, &left, &top)) return false;
  ClickAt(left + 3, top + 3);
  shot("selected");
  return true;
}

bool AnimatedGraphTest::saveAnimation(SaveAnimationItem item, const std::string& path,
                                      const std::string& chooserShot) {
  if (!ChooseFromMenu(display, window.left + kGraphTitleX, window.top + kTitleY, {kSaveAnimationItem, item}))
    return false;
  if (!SaveInChooser(display, path, chooserShot)) return false;
  Settle();
  return true;
}

CurveFit AnimatedGraphTest::fitOfFrame(const XPixels& frame, int n) {
  const PlotBox box = {40, 10, 460, 295};
  return FitOfCurve(frame, box, -4, 4, -1.5, 1.5, [n](double x) { return std::sin(x + 2 * kPi * n / 5); });
}

XPixels AnimatedGraphTest::keptPixels(int width, int height, const std::vector<uint8_t>& rgb,
                                      const std::string& name) {
  XPixels pixels;
  pixels.width = width;
  pixels.height = height;
  for (size_t k = 0; k + 2 < rgb.size(); k += 3)
    pixels.rgb.push_back(uint32_t{rgb[k]} << 16 | uint32_t{rgb[k + 1]} << 8 | rgb[k + 2]);
  SavePng(pixels, testing::TempDir() + "zelkovar-" + name + ".png");
  return pixels;
}
