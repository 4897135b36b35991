// One mouse move of a drag of the selected equation y = 1 over a line
// w = y + y + ... of 1,000 occurrences of y in a 1000 x 700 view: the drop
// testers find the line and show its 1,000 matches (256 one by one, a
// thinning sample of the rest and their union), the target is compared
// with the one shown, the old one is inverted away and the new one in. The
// mouse goes back and forth between the line and a place that is no
// target, so every move changes the target (goal: median under 16 ms).
// No other program tests these drop targets, so no anchor runs beside it:
// the goal is one frame.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchruntime.h"
#include "benchwindow.h"

#include "base/region.h"
#include "base/window.h"
#include "dialogs/dialoghooks.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/predef.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/notebookmanips.h"
#include "notebook/views.h"
#include "shell/menubar.h"

namespace {
constexpr int kOccurrences = 1000;

struct DragBench {
  FileView* view = nullptr;
  oPoint overLine = {}, overNothing = {};

  bool start() {
    const oZone zone = {0, 30, 1015, 745, 0, 0};
    view = StartBenchNotebookWindow(zone);
    if (!view) return false;
    Notebook* notebook = view->notebook;
    Obj** theory = notebook->theory;
    Declare("y", 2, theory);
    Declare("w", 2, theory);
    Obj** source = NewAssum(nEqual(MakeVarRef(NameLookup(theory, "y")), NewInt(1)));
    AppendProp(source, theory);
    Obj** sum = NewNary('+', kOccurrences);
    for (int i = 0; i < kOccurrences; ++i) SetObj(sum, i, MakeVarRef(NameLookup(theory, "y")));
    Obj** line = NewAssum(nEqual(MakeVarRef(NameLookup(theory, "w")), sum));
    AppendProp(line, theory);
    Compile(theory);
    ResizeToScrollPort(view, notebook, nullptr, kSelWhole, nullptr);
    static_cast<oWindow*>(view->parent)->birth();
    view->drawZone(&view->portzone);
    Select(Slot(source, 0), kSelWhole);
    SettWhere(Slot(Slot(line, 0), 0));
    overLine = {(tWhere.left + tWhere.right) / 2, (tWhere.top + tWhere.bottom) / 2};
    overNothing = {overLine.x, overLine.y + 200};
    StartManipulationDrag(&overNothing);
    mandrag(&overLine);
    return lastHiliteRegion->zones.size() > 256;
  }
};

void BM_DragMoveOverAThousandOccurrences(benchmark::State& state) {
  static DragBench bench;
  static const bool started = bench.start();
  if (!started) {
    state.SkipWithError("no resource file, or the line shows no matches");
    return;
  }
  bool onLine = true;
  for (auto _ : state) {
    onLine = !onLine;
    mandrag(onLine ? &bench.overLine : &bench.overNothing);
  }
}
}  // namespace

BENCHMARK(BM_DragMoveOverAThousandOccurrences)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
