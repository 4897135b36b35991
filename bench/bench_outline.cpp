// A notebook of 1,000 assumptions in its window, the last one selected
// whole: the outline's drop tester asked about a point that lies in no
// drop zone, so that it walks every prop (goal under 1 ms), and the up
// arrow from the last line's caret to the line above (goal under 1 ms).
// No other program walks these props or carets, so no anchor runs beside
// it: the goals are a small part of a frame.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchwindow.h"

#include "base/window.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/conclusion.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/arrows.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/outline.h"
#include "notebook/views.h"

namespace {
constexpr int kProps = 1000;

// The notebook in its window, active and laid out.
struct OutlineBench {
  FileView* view = nullptr;
  Obj** last = nullptr;

  bool start() {
    const oZone zone = {0, 30, 800, 600, 0, 0};
    view = StartBenchNotebookWindow(zone);
    if (!view) return false;
    Notebook* notebook = view->notebook;
    Obj** theory = notebook->theory;
    Obj** x = Declare("x", 2, theory);
    for (int i = 0; i < kProps; ++i) AppendProp(NewAssum(nEqual(MakeVarRef(x), NewInt(i))), theory);
    Compile(theory);
    ResizeToScrollPort(view, notebook, nullptr, kSelWhole, nullptr);
    static_cast<oWindow*>(view->parent)->birth();
    last = Slot(theory, (*theory)->count - 1);
    return true;
  }
};

OutlineBench* bench() {
  static OutlineBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_TryOutlineOverAllProps(benchmark::State& state) {
  OutlineBench* b = bench();
  if (!b) {
    state.SkipWithError("no resource file");
    return;
  }
  ZeroTheSel();
  Select(b->last, kSelWhole);
  const oPoint nowhere = {-1000, -1000};
  for (auto _ : state) benchmark::DoNotOptimize(TryOutline(&nowhere, false));
  if (TryOutline(&nowhere, false)) state.SkipWithError("a drop zone held the point");
}

void BM_ArrowUpFromTheLastLine(benchmark::State& state) {
  OutlineBench* b = bench();
  if (!b) {
    state.SkipWithError("no resource file");
    return;
  }
  Obj** leaf = Slot(Slot(b->last, 0), 0);
  for (auto _ : state) {
    ZeroTheSel();
    DoArrowKey(leaf, 0, kArrowUp);
  }
  Obj** above = Slot((*b->last)->parent, (*b->last)->parentindex - 1);
  if (!TheSelection[0].obj || GetObjProp(TheSelection[0].obj) != above)
    state.SkipWithError("up did not reach the line above");
}
}  // namespace

BENCHMARK(BM_TryOutlineOverAllProps)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ArrowUpFromTheLastLine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
