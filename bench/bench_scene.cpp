// A 3D graph of z = sin x cos y over x, y = -3:3 at resolution 5, with mesh
// and lighting 5, two grids on the floor and three axes, in a 600 x 400
// frame: imaged cold (its data dropped first: every point computed, the
// scene filled, sorted and drawn offscreen; goal under 30 ms) and warm (the
// positions kept, the view turned 0.1 rad about the vertical; goal under
// 16 ms and at most 3 times the anchor); the anchor is Cairo filling and
// framing the same quadrilaterals in the same order on an image of the same
// size. At resolution 7 the warm image is at most 3 times its anchor too.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "medianreporter.h"
#include "surfacescene.h"

#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/axes.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "graphs/surfaces.h"
#include "notebook/dependencies.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "numeric/stack.h"

namespace {
struct SceneBench {
  FileView* view = nullptr;
  Obj** graphs[2] = {};  // resolutions 5 and 7
  std::vector<Quad> quads[2];

  bool start() {
    view = StartBenchNotebookWindow({0, 30, 800, 700, 0, 0});
    if (!view) return false;
    InitNumStack();
    Obj** theory = view->notebook->theory;
    for (const char* v : {"x", "y", "z"}) Declare(v, 2, theory);
    DeclarePredef("sin", 256, theory);
    DeclarePredef("cos", 257, theory);
    graphs[0] = SurfaceGraph(5);
    graphs[1] = SurfaceGraph(7);
    for (Obj** g : graphs) AppendProp(g, theory);
    Compile(theory);
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    SetPixCacheBudget(int64_t{1} << 30);
    for (int i = 0; i < 2; ++i) {
      ImageOneGraph(graphs[i]);
      quads[i] = PaneQuads(graphs[i]);
    }
    return true;
  }

};

SceneBench* bench() {
  static SceneBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_Cold(benchmark::State& state) {
  SceneBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  for (auto _ : state) {
    state.PauseTiming();
    DeQualifyGraph(b->graphs[0], false);
    state.ResumeTiming();
    ImageOneGraph(b->graphs[0]);
  }
}

void warm(benchmark::State& state, int which) {
  SceneBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  for (auto _ : state) {
    state.PauseTiming();
    TurnAboutVertical(b->graphs[which], 0.1);
    DeDrawGraph(b->graphs[which], false);
    state.ResumeTiming();
    ImageOneGraph(b->graphs[which]);
  }
}
void BM_Warm5(benchmark::State& state) { warm(state, 0); }
void BM_Warm7(benchmark::State& state) { warm(state, 1); }

void anchor(benchmark::State& state, int which) {
  SceneBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 400);
  for (auto _ : state) DrawQuads(image, b->quads[which]);
  cairo_surface_destroy(image);
}
void BM_Anchor5(benchmark::State& state) { anchor(state, 0); }
void BM_Anchor7(benchmark::State& state) { anchor(state, 1); }
}  // namespace

BENCHMARK(BM_Cold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Warm5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Anchor5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Warm7)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Anchor7)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SceneBench* b = bench();
  if (!b) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double w5 = reporter.median("BM_Warm5"), a5 = reporter.median("BM_Anchor5");
  const double w7 = reporter.median("BM_Warm7"), a7 = reporter.median("BM_Anchor7");
  std::printf("median cold %.2f ms; warm %.2f ms against the anchor's %.2f ms (%zu panes, ratio %.2f); "
              "resolution 7 warm %.2f ms against %.2f ms (%zu panes, ratio %.2f)\n",
              reporter.median("BM_Cold"), w5, a5, b->quads[0].size(), w5 / a5, w7, a7, b->quads[1].size(), w7 / a7);
  return reporter.exitStatus();
}
