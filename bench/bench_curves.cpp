// A curve that bends ever faster, sin(1/x) over x = 0.01:1, in a graph of y
// -1.5:1.5 whose plotting box is 600 x 400 pixels, at the default
// resolution 5: drawn cold (every point evaluated, the cache refined and
// stroked; goal under 20 ms) and warm (every point kept, refined again and
// stroked; goal under 5 ms). Then the evaluations of a cold drawing and how
// far the true curve strays from the stroked points where x >= 0.05 (goal
// at most one pixel). The anchors are Cairo stroking the kept points, as
// pixels, on an image of the box's size, beside the warm drawing; and
// beside the cold one, the same stroke after plain C++ has evaluated
// sin(1/x) as often as the cold drawing does.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchnotebook.h"
#include "medianreporter.h"

#include "base/error.h"
#include "base/pixmap.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"

namespace {
constexpr int32_t kWidth = 600;
constexpr int32_t kHeight = 400;
constexpr double kStart = 0.01;
constexpr double kEnd = 1;
constexpr double kMeasuredFrom = 0.05;

struct CurveBench {
  Obj** graph = nullptr;
  Obj** plot = nullptr;
  std::unique_ptr<oPixMap> image;

  bool start() {
    Notebook* notebook = StartBenchNotebook();
    if (!notebook) return false;
    SetUpdatePrefs(&notebook->prefs);
    Declare("x", 2, MainTheory);
    DeclarePredef("sin", 256, MainTheory);
    DeclarePredef("\xB9", 1, MainTheory);
    graph = NewGraph(nRange(NewReal(kStart), NewReal(kEnd)), nRange(NewReal(-1.5), NewReal(1.5)));
    GraphOf(graph)->vbounds = {0, 0, kWidth, kHeight, 0, 0};
    GraphOf(graph)->viewpopup.value = 1;
    AppendProp(graph, MainTheory);
    Obj** vector = nList(NewSym("x"), nFFcall(NewSym("sin"), nDiv(nOne(), NewSym("x"))));
    plot = NewCurvePlot(vector, nEqual(NewSym("x"), nRange(NewReal(kStart), NewReal(kEnd))), 5);
    InsertObj(graph, (*graph)->count, plot);
    oZone zone = {0, 0, kWidth, kHeight, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    SetDrawPort(image.get());
    ReCompile = 1;
    tWhere = {};
    const int16_t code = oPROTECT({
      CheckReCompile();
      SetLimits(graph);
    });
    SetTheory(graph);
    return code == 0;
  }

  bool draw() {
    image->eraseZone(&image->portzone);
    return oPROTECT(PlotCurvePlot(plot)) == 0;
  }

  // The kept points as pixels, left to right.
  std::vector<std::pair<double, double>> keptPixels() const {
    cch** cache = CurvePlotOf(plot)->cache;
    std::vector<std::pair<double, double>> drawn;
    for (int32_t i = 0; i < (*cache)->count; ++i) {
      oPoint pixel;
      if (P3DToPix(GetPD(cache, i), &pixel, 0)) drawn.emplace_back(pixel.x, pixel.y);
    }
    return drawn;
  }

  // The largest distance, in pixels, from the true curve at x >= 0.05 to
  // the line through the stroked points.
  double largestError() const {
    const std::vector<std::pair<double, double>> drawn = keptPixels();
    const double width = gbounds.right - gbounds.left, height = gbounds.bottom - gbounds.top;
    double worst = 0;
    for (double h = gbounds.left + (kMeasuredFrom - kStart) / (kEnd - kStart) * width; h <= gbounds.right; h += 0.01) {
      const double x = kStart + (h - gbounds.left) / width * (kEnd - kStart);
      const double v = gbounds.bottom - (std::sin(1 / x) + 1.5) / 3 * height;
      // The stroked points run left to right: the segments near h start
      // at the last point left of h - 3.
      auto from = std::lower_bound(drawn.begin(), drawn.end(), std::make_pair(h - 3, -HUGE_VAL));
      if (from != drawn.begin()) --from;
      double nearest = HUGE_VAL;
      for (auto p = from; p + 1 < drawn.end() && p->first <= h + 3; ++p) nearest = std::min(nearest, toSegment(h, v, *p, p[1]));
      worst = std::max(worst, nearest);
    }
    return worst;
  }

  static double toSegment(double h, double v, std::pair<double, double> a, std::pair<double, double> b) {
    const double dh = b.first - a.first, dv = b.second - a.second;
    const double length2 = dh * dh + dv * dv;
    const double t = length2 ? std::clamp(((h - a.first) * dh + (v - a.second) * dv) / length2, 0.0, 1.0) : 0;
    return std::hypot(h - (a.first + t * dh), v - (a.second + t * dv));
  }
};

CurveBench bench;

void BM_Cold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    InvalLCache(CurvePlotOf(bench.plot)->cache);
    state.ResumeTiming();
    if (!bench.draw()) state.SkipWithError("the curve could not be drawn");
  }
}

void BM_Warm(benchmark::State& state) {
  bench.draw();
  for (auto _ : state) {
    if (!bench.draw()) state.SkipWithError("the curve could not be drawn");
  }
}

// The evaluations of a cold drawing.
uint64_t coldEvaluations() {
  InvalLCache(CurvePlotOf(bench.plot)->cache);
  const uint64_t before = P3DEvaluationCount;
  bench.draw();
  return P3DEvaluationCount - before;
}

// The kept points stroked by Cairo on an image of the box's size, without
// antialiasing as the graph's lines are drawn, after evaluations plain
// evaluations of sin(1/x) across the range.
void cairoStroke(benchmark::State& state, uint64_t evaluations) {
  bench.draw();
  const std::vector<std::pair<double, double>> points = bench.keptPixels();
  if (points.size() < 2) return state.SkipWithError("the curve kept no points");
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  double sum = 0;
  for (auto _ : state) {
    for (uint64_t i = 0; i < evaluations; ++i) sum += std::sin(1 / (kStart + (kEnd - kStart) * i / evaluations));
    cairo_t* cr = cairo_create(image);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, points.front().first, points.front().second);
    for (const auto& [h, v] : points) cairo_line_to(cr, h, v);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
  }
  benchmark::DoNotOptimize(sum);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo could not stroke");
  cairo_surface_destroy(image);
}

void BM_CairoEvaluateAndStroke(benchmark::State& state) { cairoStroke(state, coldEvaluations()); }
void BM_CairoStroke(benchmark::State& state) { cairoStroke(state, 0); }
}  // namespace

BENCHMARK(BM_Cold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoEvaluateAndStroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Warm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoStroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!bench.start()) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const uint64_t evaluations = coldEvaluations();
  std::printf("median cold %.2f ms, warm %.2f ms; a cold drawing evaluates %llu points and keeps %d; "
              "largest error for x >= 0.05: %.2f pixels\n",
              reporter.median("BM_Cold"), reporter.median("BM_Warm"), static_cast<unsigned long long>(evaluations),
              (*CurvePlotOf(bench.plot)->cache)->count, bench.largestError());
  PrintBeside(reporter, "cold", "BM_Cold", "plain evaluations and Cairo's stroke", "BM_CairoEvaluateAndStroke", "ms");
  PrintBeside(reporter, "warm", "BM_Warm", "Cairo's stroke", "BM_CairoStroke", "ms");
  bench.image.reset();
  return reporter.exitStatus();
}
