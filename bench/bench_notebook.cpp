// A notebook of 1,000 assumptions in its window: one paint of the laid-out
// notebook on a 1024 x 768 image at screen resolution (goal under 16 ms, a
// frame), and DeSizeObj of the innermost leaf of a 25-level expression in
// it: the chain above it sized again and what moved invalidated in the
// window (goal under 1 ms). The paint's anchor is Cairo alone clearing an
// image of that size and showing, at each shown line's place, its text
// (the deep expression written out on one line); DeSizeObj has none, as
// no other program keeps these sizes.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <memory>
#include <string>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "cairoanchor.h"

#include "base/pixmap.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/conclusion.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"

namespace {
constexpr int kProps = 1000;
constexpr int kDepth = 25;

// (((x + 1)^2 + 1)^2 ...) to the depth; the innermost x into *leaf.
Obj** deepExpression(Obj** theory, Obj*** leaf) {
  Obj** x = MakeVarRef(NameLookup(theory, "x"));
  *leaf = x;
  Obj** e = x;
  for (int i = 0; i < kDepth / 2; ++i) {
    Obj** sum = NewNary('+', 2);
    SetObj(sum, 0, e);
    SetObj(sum, 1, nOne());
    e = nPower(sum, NewInt(2));
  }
  return e;
}

// The notebook in its window, active, laid out and painted once.
struct NotebookBench {
  FileView* view = nullptr;
  std::unique_ptr<oPixMap> image;
  Obj** leaf = nullptr;

  bool start() {
    const oZone zone = {0, 30, 800, 600, 0, 0};
    view = StartBenchNotebookWindow(zone);
    if (!view) return false;
    Notebook* notebook = view->notebook;
    oZone imageZone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&imageZone, 16, occColorScreen));
    Obj** theory = notebook->theory;
    Declare("x", 2, theory);
    AppendProp(NewAssum(nEqual(deepExpression(theory, &leaf), NewInt(0))), theory);
    for (int i = 1; i < kProps; ++i) AppendProp(NewAssum(nEqual(MakeVarRef(NameLookup(theory, "x")), NewInt(i))), theory);
    Compile(theory);
    ResizeToScrollPort(view, notebook, nullptr, kSelWhole, nullptr);
    static_cast<oWindow*>(view->parent)->birth();
    paint();
    return true;
  }
  void paint() {
    oZone shown = image->portzone;
    view->notebook->paint(&shown, image.get());
  }
};

// The notebook, made once; null when it could not be.
NotebookBench* bench() {
  static NotebookBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_PaintLaidOutNotebook(benchmark::State& state) {
  NotebookBench* b = bench();
  if (!b) {
    state.SkipWithError("no resource file");
    return;
  }
  for (auto _ : state) b->paint();
}

// The deep expression as one line of text.
std::string deepText() {
  std::string e = "x";
  for (int i = 0; i < kDepth / 2; ++i) e = "(" + e + " + 1)^2";
  return e + " = 0";
}

// The text of each line that starts within the image, at its place.
std::vector<PlacedText> shownLines(NotebookBench* b) {
  std::vector<PlacedText> lines;
  Obj** theory = b->view->notebook->theory;
  int equation = 0;
  for (int32_t i = FirstSubObj(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (!IsEquation(prop)) continue;
    const oZone& where = (*prop)->where;
    const std::string text = equation == 0 ? deepText() : "x = " + std::to_string(equation);
    ++equation;
    if (where.top < 768) lines.push_back({text, static_cast<double>(where.left), where.bottom - 4.0});
  }
  return lines;
}

void BM_CairoShowTheLines(benchmark::State& state) {
  NotebookBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  const std::vector<PlacedText> lines = shownLines(b);
  if (lines.empty()) return state.SkipWithError("no line is shown");
  state.SetLabel(std::to_string(lines.size()) + " lines");
  CairoShowEach(state, 1024, 768, lines);
}

void BM_DeSizeDeepLeaf(benchmark::State& state) {
  NotebookBench* b = bench();
  if (!b) {
    state.SkipWithError("no resource file");
    return;
  }
  for (auto _ : state) DeSizeObj(b->leaf);
}


void printBesideCairo(const MedianReporter& reporter) {
  PrintBeside(reporter, "paint", "BM_PaintLaidOutNotebook", "Cairo showing the lines", "BM_CairoShowTheLines", "ms");
}
}  // namespace

BENCHMARK(BM_PaintLaidOutNotebook)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoShowTheLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DeSizeDeepLeaf)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN_THEN(printBesideCairo)
