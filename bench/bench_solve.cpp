// Solve by Factoring of x(x² − 1)(x² − 4)(x² − 9)(x − 4) = 0 written out
// (x⁸ − 4x⁷ − 14x⁶ + 56x⁵ + 49x⁴ − 196x³ − 36x² + 144x = 0) in a notebook:
// the factored line, then for each of its eight factors the line factor =
// 0 and its solution (x itself is already solved as x = 0). The work has
// failed unless each of the eight factors has its line x = r. Goal: a
// median under 250 ms. sympy's solve of the same equation (/usr/bin/python3,
// timed inside its own loop) is the anchor.
#include <benchmark/benchmark.h>

#include "medianreporter.h"
#include "pythonpeer.h"

#include <map>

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
#include "rewrite/termlist.h"

namespace {
constexpr int32_t kCoefficients[] = {144, -36, -196, 49, 56, -14, -4, 1};  // of x^1 .. x^8
constexpr size_t kFactors = 8;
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

bool mentions(Obj** expr, Obj** var) {
  if (SameTree(expr, var)) return true;
  if (IsLeaf(expr)) return false;
  for (int32_t i = FirstSubObj(expr); i < (*expr)->count; ++i) {
    if (mentions(Slot(expr, i), var)) return true;
  }
  return false;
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
  // The lines after the equation that solve it: x = r, r free of x.
  size_t solutions() {
    size_t found = 0;
    for (int32_t i = (*line)->parentindex + 1; i < (*MainTheory)->count; ++i) {
      Obj** e = Slot(Slot(MainTheory, i), 0);
      if ((*e)->type == '=' && IsLeaf(Slot(e, 0)) && !mentions(Slot(e, 1), Slot(e, 0))) ++found;
    }
    return found;
  }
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
    const size_t solved = solving.solutions();
    ZeroTheSel();
    solving.takeTheLinesAway();
    if (error || solved != kFactors) {
      state.SkipWithError(
          ("the equation was not solved: error " + std::to_string(error) + ", factors solved " + std::to_string(solved))
              .c_str());
      break;
    }
    state.ResumeTiming();
  }
}

// sympy's solve of the written-out equation, the cache cleared before
// each: the median of five in microseconds, as case 0, unless its roots
// are not the eight of the factors.
std::map<int, double> sympySolveTimes() {
  return PythonTimes(
      "import time, sympy\n"
      "x = sympy.Symbol('x')\n"
      "p = x**8 - 4*x**7 - 14*x**6 + 56*x**5 + 49*x**4 - 196*x**3 - 36*x**2 + 144*x\n"
      "times = []\n"
      "for _ in range(5):\n"
      "    sympy.core.cache.clear_cache()\n"
      "    t0 = time.perf_counter(); roots = sympy.solve(sympy.Eq(p, 0), x); times.append(time.perf_counter() - t0)\n"
      "    assert sorted(roots) == [-3, -2, -1, 0, 1, 2, 3, 4]\n"
      "print(0, sorted(times)[2] * 1e6, flush=True)\n");
}

void BM_SympySolve(benchmark::State& state) {
  static const std::map<int, double> times = sympySolveTimes();
  ReportPythonTime(state, times, 0, "sympy");
}

void printBesideSympy(const MedianReporter& reporter) {
  PrintBeside(reporter, "solve by factoring", "BM_SolveByFactoring", "sympy", "BM_SympySolve", "ms");
}
}  // namespace

BENCHMARK(BM_SolveByFactoring)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SympySolve)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN_THEN(printBesideSympy)
