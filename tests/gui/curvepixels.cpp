/*
 * Measures screenshots pixel by pixel and changes nothing in them. The fit compares inked pixels
 * with a finely sampled ideal curve, while the two searches scan row by row for horizontal black
 * runs of a telling length. They share no state, and all work in the shot's own coordinates.
 */
#include "gui/curvepixels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

CurveFit FitOfCurve(const XPixels& s, const PlotBox& b, double x0, double x1, double y0, double y1,
                    const std::function<double(double)>& f, uint32_t ink) {
  std::vector<std::pair<double, double>> truth;
  // Samples lie a hundredth of a pixel apart and reach one column past both edges, so border
  // pixels have neighbours on either side to be measured against.
  for (double h = b.left - 1; h <= b.right + 1; h += 0.01) {
    const double x = x0 + (x1 - x0) * (h - b.left) / (b.right - b.left);
    truth.emplace_back(h, b.bottom - (f(x) - y0) / (y1 - y0) * (b.bottom - b.top));
  }
  CurveFit fit;
  for (int x = b.left; x <= b.right; ++x) {
    bool inked = false;
    for (int y = b.top - 2; y <= b.bottom + 2; ++y) {
      if (s.at(x, y) != ink) continue;
      inked = true;
      double nearest = HUGE_VAL;
      for (const auto& [h, v] : truth)
        if (std::fabs(h - x) <= 2) nearest = std::min(nearest, std::hypot(h - x, v - y));
      fit.worst = std::max(fit.worst, nearest);
    }
    fit.emptyColumns += !inked;
  }
  return fit;
}

std::vector<PlotBox> GraphFrames(const XPixels& s, const PlotBox& within, const std::vector<FrameSize>& sizes,
                                 bool turnsDown) {
  constexpr uint32_t kBlack = 0x000000;
  std::vector<PlotBox> found;
  const int right = std::min(s.width, within.right);
  for (int y = std::max(0, within.top); y < std::min(s.height, within.bottom); ++y) {
    int run = 0;
    // The extra step to x == right reads no pixel; it closes a run that touches the edge.
    for (int x = std::max(0, within.left); x <= right; ++x) {
      if (x < right && s.at(x, y) == kBlack) {
        ++run;
        continue;
      }
      const bool down = run > 0 && y + 2 < s.height && s.at(x - 1, y + 1) == kBlack && s.at(x - 1, y + 2) == kBlack;
      for (const FrameSize& size : sizes) {
        // For width 320, runs of 280 to 321 pass.
        if (run < size.width - 40 || run > size.width + 1 || (turnsDown && !down)) continue;
        bool inside = false;
        // A later run ending in the same column within a found frame's height, such as its bottom
        // edge, is not a new frame.
        for (const PlotBox& b : found) inside |= y <= b.bottom && x == b.right;
        if (!inside) found.push_back({x - size.width, y, x, y + size.height});
      }
      run = 0;
    }
  }
  return found;
}

std::vector<PlotBox> PopupArrows(const XPixels& s, int left, int right, int top, int bottom) {
  constexpr uint32_t kBlack = 0x000000;
  std::vector<PlotBox> found;
  const auto runAt = [&](int x, int y) {
    int n = 0;
    while (x + n < right && s.at(x + n, y) == kBlack) ++n;
    return n;
  };
  for (int y = top; y < bottom - 3; ++y)
    for (int x = left; x < right; ++x) {
      if (s.at(x, y) != kBlack || (x > left && s.at(x - 1, y) == kBlack)) continue;
      const int n = runAt(x, y);
      // A top row of 9 needs 7 and then 5 below it, each starting one column further right.
      if (n < 7 || n > 16 || runAt(x + 1, y + 1) != n - 2 || runAt(x + 2, y + 2) != n - 4) continue;
      if (y > top && runAt(x, y - 1) >= n) continue;
      found.push_back({x, y, x + n, y + n / 2});
    }
  return found;
}
