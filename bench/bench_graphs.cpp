// Twenty graphs in a notebook's window, each of sin(1/x) over x = 0.01:1 in
// a 600 x 400 frame with two axes and two grids: ImageOneGraph of one of
// them with its data dropped (every plot computed, drawn offscreen, copied
// to the window and cached; goal under 50 ms), and a 1024 x 768 view
// painted screen by screen down all twenty, every graph copied from the
// picture cache (goal under 16 ms in all, no evaluation). The anchor of
// the painting is Cairo painting a 600 x 400 image onto a 1024 x 768 one
// twenty times, the copies the cache makes; ImageOneGraph has none, as no
// other program computes and draws these plots.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "cairoanchor.h"
#include "medianreporter.h"

#include "base/pixmap.h"
#include "base/window.h"
#include "dialogs/dialoghooks.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/axes.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/projection.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "numeric/stack.h"
#include "shell/menubar.h"

namespace {
constexpr int kGraphs = 20;
constexpr int32_t kScreenWidth = 1024, kScreenHeight = 768;

Obj** x() { return NewSym("x"); }
Obj** y() { return NewSym("y"); }
Obj** range(Obj** var, double lo, double hi) { return nEqual(var, nRange(NewReal(lo), NewReal(hi))); }

// sin(1/x) with the axes [x, 0] and [0.01, y] and the grids of both
// directions, step 0 (the axis rule's).
Obj** newGraph() {
  Obj** graph = NewGraph(nRange(NewReal(0.01), NewReal(1)), nRange(NewReal(-1.5), NewReal(1.5)));
  GraphOf(graph)->vbounds = {1, 1, 601, 401, 0, 0};
  const auto add = [&](Obj** plot) { InsertObj(graph, (*graph)->count, plot); };
  add(NewGrid(nList(x(), y()), range(y(), -1.5, 1.5), range(x(), 0.01, 1), nZero()));
  add(NewGrid(nList(x(), y()), range(x(), 0.01, 1), range(y(), -1.5, 1.5), nZero()));
  add(NewAxis(nList(x(), nZero()), range(x(), 0.01, 1), x(), 5));
  add(NewAxis(nList(NewReal(0.01), y()), range(y(), -1.5, 1.5), y(), 5));
  add(NewCurvePlot(nList(x(), nFFcall(NewSym("sin"), nDiv(nOne(), x()))), range(x(), 0.01, 1), 5));
  return graph;
}

struct GraphsBench {
  FileView* view = nullptr;
  Notebook* notebook = nullptr;
  std::vector<Obj**> graphs;
  std::unique_ptr<oPixMap> screen;

  bool start() {
    const oZone zone = {0, 30, 800, 600, 0, 0};
    view = StartBenchNotebookWindow(zone);
    if (!view) return false;
    InitNumStack();
    notebook = view->notebook;
    Obj** theory = notebook->theory;
    Declare("x", 2, theory);
    Declare("y", 2, theory);
    DeclarePredef("sin", 256, theory);
    for (int i = 0; i < kGraphs; ++i) {
      graphs.push_back(newGraph());
      AppendProp(graphs.back(), theory);
    }
    Compile(theory);
    ResizeToScrollPort(view, notebook, nullptr, kSelWhole, nullptr);
    static_cast<oWindow*>(view->parent)->birth();
    oZone screenZone = {0, 0, kScreenWidth, kScreenHeight, 0, 0};
    screen.reset(oNewPixMap(&screenZone, 16, occColorScreen));
    SetPixCacheBudget(int64_t{1} << 30);
    for (Obj** graph : graphs) ImageOneGraph(graph);
    return true;
  }

  // The whole notebook, one screen after another, from the top.
  void paintScreens() {
    const oCoord bottom = (*notebook->theory)->where.bottom;
    for (oCoord top = 0; top < bottom; top += kScreenHeight) {
      screen->setOrigin(0, top);
      oZone shown = screen->portzone;
      notebook->paint(&shown, screen.get());
    }
  }
};

GraphsBench* bench() {
  static GraphsBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_ImageOneGraph(benchmark::State& state) {
  GraphsBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  Obj** graph = b->graphs.front();
  for (auto _ : state) {
    state.PauseTiming();
    DeQualifyGraph(graph, false);
    state.ResumeTiming();
    ImageOneGraph(graph);
  }
}

void BM_PaintScreensFromTheCache(benchmark::State& state) {
  GraphsBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  for (auto _ : state) b->paintScreens();
}

void BM_CairoCopyTheGraphs(benchmark::State& state) {
  CairoCopyEach(state, 600, 400, kScreenWidth, kScreenHeight, 20, 100, kGraphs);
}
}  // namespace

BENCHMARK(BM_ImageOneGraph)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintScreensFromTheCache)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoCopyTheGraphs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GraphsBench* b = bench();
  if (!b) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const uint64_t before = P3DEvaluationCount;
  b->paintScreens();
  Obj** graph = b->graphs.front();
  Obj** curve = Slot(graph, (*graph)->count - 1);
  std::printf("median ImageOneGraph %.2f ms (the curve keeps %d points), %d graphs painted screen by screen "
              "%.2f ms; queued %zu, evaluations while painting %llu\n",
              reporter.median("BM_ImageOneGraph"), (*CurvePlotOf(curve)->cache)->count, kGraphs,
              reporter.median("BM_PaintScreensFromTheCache"), b->notebook->graphsToDo.size(),
              static_cast<unsigned long long>(P3DEvaluationCount - before));
  PrintBeside(reporter, "screens painted from the cache", "BM_PaintScreensFromTheCache", "Cairo copying the graphs",
              "BM_CairoCopyTheGraphs", "ms");
  return reporter.exitStatus();
}
