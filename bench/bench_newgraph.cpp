// The new-graph command at the end of a long notebook: 1,000 assumptions
// a = k, then y = x^2 selected and Graph ▸ New 2D Graph ▸ Curve y = f(x)
// carried out through the graph's first image (goal: under 100 ms and at
// most 1.5 times the anchor). The anchor, measured in the same run, is the
// work the command cannot leave out: the notebook's compile of its main
// theory and the first image of the same graph once it exists (its plot
// data dropped, then imaged afresh). The compile alone is printed beside.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "benchruntime.h"
#include "benchwindow.h"
#include "medianreporter.h"

#include "base/window.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/commands.h"
#include "graphs/redraw.h"
#include "notebook/dependencies.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "numeric/stack.h"

namespace {
constexpr int kAssumptions = 1000;

struct NewGraphBench {
  FileView* view = nullptr;
  Notebook* notebook = nullptr;
  Obj** line = nullptr;

  bool start() {
    view = StartBenchNotebookWindow({0, 30, 800, 600, 0, 0});
    if (!view) return false;
    InitNumStack();
    notebook = view->notebook;
    Obj** theory = notebook->theory;
    for (const char* name : {"a", "x", "y"}) Declare(name, 2, theory);
    for (int k = 0; k < kAssumptions; ++k) AppendProp(NewAssum(nEqual(NewSym("a"), NewInt(k))), theory);
    line = NewAssum(nEqual(NewSym("y"), nPower(NewSym("x"), NewInt(2))));
    AppendProp(line, theory);
    Compile(theory);
    static_cast<oWindow*>(view->parent)->birth();
    return true;
  }

  // The graph made under the line, imaged; then it goes again, the line
  // is an assumption again as at the start (the command made it a
  // definition) and the notebook is compiled as the start left it.
  void newGraph(benchmark::State& state) {
    ZeroTheSel();
    Select(Slot(line, 0), kSelWhole);
    DoNewGraphStuff(2, 129);
    Obj** theory = notebook->theory;
    Obj** graph = Slot(theory, (*line)->parentindex + 1);
    ImageOneGraph(graph);
    state.PauseTiming();
    PropFuneral(graph);
    DeleteObj(theory, (*graph)->parentindex, (*graph)->parentindex + 1);
    ResetUndo();
    MakeDefinition(line, false, false);
    CheckReCompile();
    state.ResumeTiming();
  }
};

NewGraphBench* bench() {
  static NewGraphBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_NewCurveGraph(benchmark::State& state) {
  NewGraphBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  for (auto _ : state) b->newGraph(state);
}

void BM_CompileTheNotebook(benchmark::State& state) {
  NewGraphBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  for (auto _ : state) Compile(b->notebook->theory);
}

// The graph the command makes, kept under the line while the anchor runs.
void BM_CompileAndFirstImage(benchmark::State& state) {
  NewGraphBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  ZeroTheSel();
  Select(Slot(b->line, 0), kSelWhole);
  DoNewGraphStuff(2, 129);
  Obj** theory = b->notebook->theory;
  Obj** graph = Slot(theory, (*b->line)->parentindex + 1);
  if (!IsGraph(graph)) return state.SkipWithError("the command made no graph");
  for (auto _ : state) {
    Compile(theory);
    DeQualifyGraph(graph, false);
    ImageOneGraph(graph);
  }
  PropFuneral(graph);
  DeleteObj(theory, (*graph)->parentindex, (*graph)->parentindex + 1);
  ResetUndo();
  MakeDefinition(b->line, false, false);
  CheckReCompile();
}
}  // namespace

BENCHMARK(BM_NewCurveGraph)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CompileTheNotebook)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CompileAndFirstImage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!bench()) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double graph = reporter.median("BM_NewCurveGraph"), anchor = reporter.median("BM_CompileAndFirstImage");
  const double compile = reporter.median("BM_CompileTheNotebook");
  std::printf("median new curve graph %.3f ms, compile and first image %.3f ms (ratio %.2f, goal at most 1.5); "
              "compile alone %.3f ms\n",
              graph, anchor, graph / anchor, compile);
  return reporter.exitStatus();
}
