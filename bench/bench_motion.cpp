// Graphs in motion. One idle step of a spinning 3D graph (KeepRotating) of
// z = sin x cos y at resolution 5 in a 600 x 400 frame with grids and axes
// (goal under 16 ms and at most 3 times the anchor: Cairo filling and
// framing the same quadrilaterals). Showing a kept frame of a running
// animation of a 600 x 400 graph (goal under 1 ms and at most 1.5 times a
// plain Cairo copy of an image of the frame's size).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "cairoanchor.h"
#include "medianreporter.h"
#include "surfacescene.h"

#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/animation.h"
#include "graphs/curves.h"
#include "graphs/graphclicks.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "graphs/rotation.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "numeric/stack.h"

namespace {
constexpr int32_t kFrames = 10;

// sin(x + t) over x, y = -4:4, animated over t = 0:2 pi in ten frames.
Obj** animatedGraph() {
  Obj** graph = NewGraph(nRange(NewReal(-4), NewReal(4)), nRange(NewReal(-4), NewReal(4)));
  GraphOf(graph)->vbounds = {1, 1, 601, 401, 0, 0};
  GraphOf(graph)->animated = 1;
  Obj** curve = NewCurvePlot(nList(NewSym("x"), nFFcall(NewSym("sin"), nPlus(NewSym("x"), NewSym("t")))),
                             nEqual(NewSym("x"), nRange(NewSym("xmin"), NewSym("xmax"))), 5);
  InsertObj(graph, (*graph)->count, curve);
  SetObj0(Slot(graph, kGraphFirstSlot + 2), NewSym("t"));
  return graph;
}

struct MotionBench {
  FileView* view = nullptr;
  Obj** spinning = nullptr;
  Obj** animated = nullptr;
  std::vector<Quad> quads;

  bool start() {
    view = StartBenchNotebookWindow({0, 30, 800, 1000, 0, 0});
    if (!view) return false;
    InitNumStack();
    Obj** theory = view->notebook->theory;
    for (const char* v : {"x", "y", "z", "t"}) Declare(v, 2, theory);
    DeclarePredef("sin", 256, theory);
    DeclarePredef("cos", 257, theory);
    DeclarePredef("xmin", 64, theory);
    DeclarePredef("xmax", 65, theory);
    DeclarePredef("\xB9", 1, theory);
    spinning = SurfaceGraph(5);
    animated = animatedGraph();
    AppendProp(spinning, theory);
    AppendProp(animated, theory);
    Compile(theory);
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    SetPixCacheBudget(int64_t{1} << 30);
    ImageOneGraph(spinning);
    quads = PaneQuads(spinning);
    return startSpin() && startAnimation();
  }

  bool startSpin() {
    GraphRecord(spinning)->smoothDrag = 1;
    gRotatingGraph = spinning;
    gRotatingVelocity = {5, 0};
    SettWhere(spinning);
    SetLimits(spinning);
    lasthere = {(fbounds.left + fbounds.right) / 2, (fbounds.top + fbounds.bottom) / 2};
    return true;
  }

  // Every frame computed once, as the running animation computes them,
  // each in turn whatever the clock says on a busy machine.
  bool startAnimation() {
    StartAnimating(animated);
    SetDrawPort(view);
    for (int32_t n = 1; n < kFrames; ++n) {
      animationloop.index = n;
      RedrawGraph();
    }
    for (int32_t i = 0; i < kFrames; ++i)
      if (!FrameAt(i)) return false;
    return true;
  }
};

MotionBench* bench() {
  static MotionBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_KeepRotating(benchmark::State& state) {
  MotionBench* b = bench();
  if (!b) return state.SkipWithError("no resource file or frames");
  for (auto _ : state) {
    gRotatingGraph = b->spinning;
    KeepRotating();
  }
}

void BM_SpinAnchor(benchmark::State& state) {
  MotionBench* b = bench();
  if (!b) return state.SkipWithError("no resource file or frames");
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 400);
  for (auto _ : state) DrawQuads(image, b->quads);
  cairo_surface_destroy(image);
}

void BM_KeptFrame(benchmark::State& state) {
  MotionBench* b = bench();
  if (!b) return state.SkipWithError("no resource file or frames");
  SetDrawPort(b->view);
  int32_t i = 0;
  for (auto _ : state) {
    animationloop.index = i;
    i = (i + 1) % kFrames;
    RedrawGraph();
  }
}

void BM_CopyAnchor(benchmark::State& state) { CairoCopyEach(state, 600, 400, 800, 1000, 8, 400); }
}  // namespace

BENCHMARK(BM_KeepRotating)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SpinAnchor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeptFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyAnchor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MotionBench* b = bench();
  if (!b) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double spin = reporter.median("BM_KeepRotating"), spinAnchor = reporter.median("BM_SpinAnchor");
  const double kept = reporter.median("BM_KeptFrame"), copy = reporter.median("BM_CopyAnchor");
  std::printf("median spin step %.2f ms against the anchor's %.2f ms (%zu panes, ratio %.2f); kept frame %.3f ms "
              "against a copy's %.3f ms (ratio %.2f)\n",
              spin, spinAnchor, b->quads.size(), spin / spinAnchor, kept, copy, kept / copy);
  return reporter.exitStatus();
}
