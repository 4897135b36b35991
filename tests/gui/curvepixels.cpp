#include "gui/curvepixels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

CurveFit FitOfCurve(const XPixels& s, const PlotBox& b, double x0, double x1, double y0, double y1,
                    const std::function<double(double)>& f, uint32_t ink) {
  std::vector<std::pair<double, double>> truth;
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
