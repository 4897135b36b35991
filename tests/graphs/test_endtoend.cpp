#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graph_fixture.h"
#include "graphs/limits.h"
#include "layout/image_fixture.h"
#include "layout/ports.h"
#include "platform/surface.h"

namespace {
// A graph drawn as the program will image it: frame 1, 1, 481, 321 with
// the default margins, x -4:4 and y -1.5:1.5, a curve [x, y] over the
// graph's own horizontal range, y defined as a function of x.
class CurveImages : public GraphTest {
 protected:
  void draw(const char* definition, const std::string& png) {
    given(std::string("(V x) (V y) (A (= y ") + definition + "))");
    Obj** graph = addGraph("(: (- 4) 4)", "(: (- 1.5) 1.5)");
    GraphOf(graph)->vbounds = {1, 1, 481, 321, 0, 0};
    Obj** curve = addCurve(graph, "(m 1 2 x y)", "(= x (: xmin xmax))");
    image = NewImage({0, 0, 482, 322, 0, 0}, 16);
    SetDrawPort(image.get());
    enterGraph(graph);
    ASSERT_EQ(oPROTECT(PlotCurvePlot(curve)), 0);
    EXPECT_TRUE(WritePng(image.get(), png)) << png;
  }

  // The ink pixels inside the plotting box.
  std::vector<oPoint> ink() const {
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(image->internalport));
    std::vector<oPoint> found;
    for (int32_t v = gbounds.top; v <= gbounds.bottom; ++v) {
      for (int32_t h = gbounds.left; h <= gbounds.right; ++h) {
        const uint8_t* p = px.data + v * px.stride + 4 * h;
        if (std::min({p[0], p[1], p[2]}) < 128) found.push_back({h, v});
      }
    }
    return found;
  }

  // The curve y = f(x) sampled every thousandth of a pixel across, in
  // pixels of the box.
  template <class F>
  static std::vector<std::pair<double, double>> truth(F f) {
    std::vector<std::pair<double, double>> samples;
    const double width = gbounds.right - gbounds.left, height = gbounds.bottom - gbounds.top;
    for (double h = gbounds.left - 1; h <= gbounds.right + 1; h += 0.001) {
      const double x = -4 + 8 * (h - gbounds.left) / width;
      samples.emplace_back(h, gbounds.bottom - (f(x) + 1.5) / 3 * height);
    }
    return samples;
  }

  // The largest distance of an ink pixel from the sampled curve.
  static double farthest(const std::vector<oPoint>& ink, const std::vector<std::pair<double, double>>& curve) {
    double worst = 0;
    for (const oPoint& p : ink) {
      double nearest = HUGE_VAL;
      for (const auto& [h, v] : curve) {
        if (std::fabs(h - p.x) > 2) continue;
        nearest = std::min(nearest, std::hypot(h - p.x, v - p.y));
      }
      worst = std::max(worst, nearest);
    }
    return worst;
  }

  std::unique_ptr<oPixMap> image;
};

TEST_F(CurveImages, ASineCurveInksEveryColumnWithinAPixelOfTheTrueCurve) {
  draw("(; sin x)", "graph_sine.png");
  EXPECT_EQ(gbounds.left, 41);
  EXPECT_EQ(gbounds.right, 461);
  const std::vector<oPoint> pixels = ink();
  EXPECT_LE(farthest(pixels, truth([](double x) { return std::sin(x); })), 1.0);
  std::vector<bool> inked(gbounds.right - gbounds.left + 1, false);
  for (const oPoint& p : pixels) inked[p.x - gbounds.left] = true;
  for (size_t i = 0; i < inked.size(); ++i) EXPECT_TRUE(inked[i]) << "column " << gbounds.left + i;
}

TEST_F(CurveImages, ATangentCurveDrawsNoInkAcrossItsPoles) {
  draw("(; tan x)", "graph_tangent.png");
  const std::vector<oPoint> pixels = ink();
  ASSERT_GT(pixels.size(), 300u);
  EXPECT_LE(farthest(pixels, truth([](double x) { return std::tan(x); })), 1.0);
}
}  // namespace
