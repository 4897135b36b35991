// A key typed at the end of the last of 500 assumptions: the command entry,
// the undo snapshots, the change hook and the re-layout, then the view at
// the end of the notebook painted again on a headless image (goal: under
// 5 ms). No other program runs this chain of entry, undo, hook and layout,
// so no anchor runs beside it: the goal is the budget of a key press.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/error.h"
#include "base/pixmap.h"
#include "benchruntime.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/exprhooks.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"

namespace {
constexpr int kAssumptions = 500;
constexpr oCoord kViewWidth = 1000;
constexpr oCoord kViewHeight = 700;

void type(const std::string& text) {
  for (char c : text) tUserCommand(static_cast<unsigned char>(c), 1);
}

// A notebook declaring x and holding the assumptions x = 0 to x = 499,
// typed as a person types them, compiled, laid out and painted once, with
// the caret after the last digit.
struct TypingBench {
  Notebook* notebook = nullptr;
  std::unique_ptr<oPixMap> image;
  oZone view = {};

  bool start() {
    if (!StartBenchRuntime()) return false;
    static const bool layerStarted = [] {
      InstallNotebookHooks();
      oStart();
      return true;
    }();
    (void)layerStarted;
    notebook = new Notebook;
    SetActiveNotebook(notebook);
    Declare("x", 2, MainTheory);
    for (int i = 0; i < kAssumptions; ++i) {
      ZeroTheSel();
      type("x=" + std::to_string(i));
    }
    if ((*MainTheory)->count - FirstProp(MainTheory) != kAssumptions + 1) return false;
    if (oPROTECT(CheckReCompile())) return false;
    Obj** last = Slot(Slot(MainTheory, (*MainTheory)->count - 1), 0);
    ZeroTheSel();
    SelectStr(Slot(last, 1), 3, 3);
    oZone probe = {0, 0, kViewWidth, kViewHeight, 0, 0};
    image.reset(oNewPixMap(&probe, 16, occColorScreen));
    notebook->paint(&probe, image.get());
    const oCoord height = (*MainTheory)->where.bottom - (*MainTheory)->where.top + 16;
    oZone whole = {0, 0, kViewWidth, height, 0, 0};
    image.reset(oNewPixMap(&whole, 16, occColorScreen));
    view = {0, height - kViewHeight, kViewWidth, height, 0, 0};
    notebook->paint(&view, image.get());
    return TheoryKnowledge(MainTheory) != nullptr && typesIntoTheLastNumber();
  }
  // A key and a delete at the caret give the number 4997 and then 499.
  bool typesIntoTheLastNumber() {
    tUserCommand('7', 1);
    const bool typed = lastNumberIs("4997");
    tUserCommand(kCmdDeleteBack, 1);
    return typed && lastNumberIs("499");
  }
  static bool lastNumberIs(const char* text) {
    Obj** number = Slot(Slot(Slot(MainTheory, (*MainTheory)->count - 1), 0), 1);
    return (*number)->type == 'n' && std::strcmp((*number)->data.strval, text) == 0;
  }
  ~TypingBench() { delete notebook; }
};

void BM_KeyAtTheEndOf500Assumptions(benchmark::State& state) {
  TypingBench bench;
  if (!bench.start()) {
    state.SkipWithError("the notebook was not typed, compiled or typed into");
    return;
  }
  for (auto _ : state) {
    tUserCommand('7', 1);
    bench.notebook->paint(&bench.view, bench.image.get());
    state.PauseTiming();
    tUserCommand(kCmdDeleteBack, 1);
    bench.notebook->paint(&bench.view, bench.image.get());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyAtTheEndOf500Assumptions)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN()
