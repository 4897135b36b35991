// Re-deriving a chain of 100, 1,000 and 10,000 conclusions, each derived
// from the one before by a copy and a recorded simplify step, after the
// assumption at its head changes (x + x = 4 and 6 in turn): the change
// dequalifies the chain and idle rounds replay it, the deepest first, until
// the queue is empty. Goals: 1,000 lines under 10 ms, and each tenfold
// length at most 11 times the time (the growth is printed). No other
// program replays this notebook's hooks, so the yardstick is the chain's
// own growth: each length measured beside the one ten times shorter.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchnotebook.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "notebook/dependencies.h"
#include "notebook/notebook.h"
#include "notebook/replay.h"

namespace {
constexpr int32_t kLengths[] = {100, 1000, 10000};
constexpr int32_t kSimplifyStep = 1;

// The notebook of the chain, as the program starts one.
struct ChainNotebook {
  Notebook* notebook = nullptr;
  Obj** assumption = nullptr;
  Obj** last = nullptr;

  bool start(int32_t length) {
    notebook = StartBenchNotebook();
    if (!notebook) return false;
    AutoSimplifyMode = 1;
    Declare("x", 2, MainTheory);
    assumption = NewAssum(nEqual(nPlus(NewSym("x"), NewSym("x")), NewInt(4)));
    AppendProp(assumption, MainTheory);
    Obj** from = assumption;
    for (int32_t i = 0; i < length; ++i) {
      Obj** made = DupObj(from);
      TxConclusion(made, from);
      RememberStepSelection(made, Slot(made, 0), kSelWhole);
      RememberStep(kSimplifyStep, made);
      AppendProp(made, MainTheory);
      from = made;
    }
    last = from;
    ReCompile = 1;
    return oPROTECT(CheckReCompile()) == 0;
  }

  // The assumption's right side becomes value, as an edit makes it.
  void change(int32_t value) {
    Obj** side = Slot(assumption, 0);
    DispObj(TakeObj1(side));
    SetObj1(side, NewInt(value));
    ChangeObj(Slot(side, 1));
  }

  bool derived(int32_t value) {
    Obj** right = Slot(Slot(last, 0), 1);
    return !ConclusionOf(last)->unfounded && (*right)->type == 'i' && (*right)->data.intval == value;
  }
};

void BM_ReDeriveAChain(benchmark::State& state) {
  ChainNotebook chain;
  if (!chain.start(static_cast<int32_t>(state.range(0)))) {
    state.SkipWithError("no resource file or the theory does not compile");
    return;
  }
  int32_t value = 4;
  for (auto _ : state) {
    value = value == 4 ? 6 : 4;
    chain.change(value);
    while (DoOneReManipulate(chain.notebook)) {
    }
    state.PauseTiming();
    if (!chain.derived(value)) {
      state.SkipWithError("the chain was not derived again");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReDeriveAChain)
    ->Arg(kLengths[0])
    ->Arg(kLengths[1])
    ->Arg(kLengths[2])
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double before = NAN;
  for (const int32_t length : kLengths) {
    const double time = reporter.median("BM_ReDeriveAChain/" + std::to_string(length));
    std::printf("a chain of %d lines re-derived: median %.3f ms", length, time);
    if (std::isfinite(before)) std::printf(", growth %.1f (goal at most 11)", time / before);
    std::printf("\n");
    before = time;
  }
  benchmark::Shutdown();
  return reporter.exitStatus();
}
