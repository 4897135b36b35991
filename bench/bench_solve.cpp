// Solve by Factoring of x(x² − 1)(x² − 4)(x² − 9)(x − 4) = 0 written out
// (x⁸ − 4x⁷ − 14x⁶ + 56x⁵ + 49x⁴ − 196x³ − 36x² + 144x = 0) in a notebook:
// the factored line, then for each of its eight factors the line factor =
// 0 and its solution. Goal: a median under 250 ms.
#include <benchmark/benchmark.h>

#include "benchnotebook.h"

#include <string>
#include <utility>

#include "algebra/commands.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "rewrite/expand.h"

namespace {
constexpr int32_t kCoefficients[] = {144, -36, -196, 49, 56, -14, -4, 1};  // of x^1 .. x^8
constexpr int32_t kLinesMade = 1 + 8 * 2;
// The predefined names a new notebook's template declares that the steps use.
constexpr std::pair<const char*, int32_t> kPredefNames[] = {
    {"pi", kPredefPi}, {"e", kPredefE}, {"i", kPredefI}, {"inf", kPredefInfinity}, {"d", kPredefD}};

Obj** writtenOut() {
  Obj** sum = NewNary('+', 8);
  for (int32_t k = 8; k >= 1; --k) {
    const int32_t c = kCoefficients[k - 1];
    Obj** term = nTimes(NewInt(c < 0 ? -c : c), nPower(NewSym("x"), NewInt(k)));
    SetObj(sum, 8 - k, c < 0 ? nNegate(term) : term);
  }
  return nEqual(sum, nZero());
}

struct SolveNotebook {
  Notebook* notebook = nullptr;
  Obj** line = nullptr;

  bool start() {
    notebook = StartBenchNotebook();
    if (!notebook) return false;
    AutoSimplifyMode = 1;
    // One step's result is large: answered once with "do not ask again".
    ExpandBigThings = 1;
    Declare("x", 2, MainTheory);
    for (const auto& [name, id] : kPredefNames) DeclarePredef(name, id, MainTheory);
    line = NewAssum(writtenOut());
    AppendProp(line, MainTheory);
    ReCompile = 1;
    return oPROTECT(CheckReCompile()) == 0;
  }
  int32_t linesAfter() { return (*MainTheory)->count - (*line)->parentindex - 1; }
  void takeTheLinesAway() {
    const int32_t first = (*line)->parentindex + 1;
    const int32_t end = (*MainTheory)->count;
    for (int32_t i = first; i < end; ++i) DispObj(TakeObj(MainTheory, i));
    DeleteObj(MainTheory, first, end);
    ResetUndo();
  }
};

void BM_SolveByFactoring(benchmark::State& state) {
  static SolveNotebook solving;
  static const bool started = solving.start();
  if (!started) {
    state.SkipWithError("no resource file or the theory does not compile");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ZeroTheSel();
    Select(Slot(solving.line, 0), kSelWhole);
    state.ResumeTiming();
    const int16_t error = oPROTECT(DoSolveByFactoring());
    state.PauseTiming();
    const int32_t made = solving.linesAfter();
    ZeroTheSel();
    solving.takeTheLinesAway();
    if (error || made < kLinesMade) {
      state.SkipWithError(("the equation was not solved: error " + std::to_string(error) + ", lines " + std::to_string(made)).c_str());
      break;
    }
    state.ResumeTiming();
  }
}
}  // namespace

BENCHMARK(BM_SolveByFactoring)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
