// Taylor series about 0 to the highest term 20 (21 terms), simplified: of
// tan x and of 1/(1 + x²), goal each under 1 s; of arctan x and arcsin x,
// goal each under 100 ms, beside sympy's series of the same to O(x^21)
// (/usr/bin/python3, timed inside its own loop, start-up left out).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "medianreporter.h"
#include "pythonpeer.h"

#include "benchmodel.h"

#include "algebra/taylor.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "rewrite/simplify.h"

namespace {
// The order for both sides: DeriveTaylor gets it as a count, and the Python script gets the same
// number as sympy's order, so a change here keeps the two comparable.
constexpr int32_t kTerms = 21;

Obj** tanOfX() { return nFFcall(NewSym("tan"), NewSym("x")); }
Obj** reciprocalOfOnePlusXSquared() { return nDiv(nOne(), nPlus(nOne(), nSquare(NewSym("x")))); }
Obj** arctanOfX() { return nFFcall(NewSym("arctan"), NewSym("x")); }
Obj** arcsinOfX() { return nFFcall(NewSym("arcsin"), NewSym("x")); }

// Takes a builder and not a finished tree, as each iteration hands a fresh e to DeriveTaylor and
// does not touch it again. The variable x is encoded once, serves all iterations and is disposed
// after the loop.
void expand(benchmark::State& state, Obj** (*function)()) {
  // Static, so the first benchmark to run starts the model for all four. The list must therefore
  // hold the names of every function expanded here, not just those of the current one.
  static const bool started = StartBenchModel({"x"}, {{"tan", 258}, {"arctan", 274}, {"arcsin", 272}});
  if (!started) {
    state.SkipWithError("no resource file or the theory does not compile");
    return;
  }
  Obj** x = NewSym("x");
  EncodeObj(x);
  for (auto _ : state) {
    // Building and encoding the tree stay outside the clock, which covers only the derivation and
    // the simplification.
    state.PauseTiming();
    Obj** e = function();
    EncodeObj(e);
    state.ResumeTiming();
    Obj** series = DoAutoSimplify(DeriveTaylor(e, x, nullptr, kTerms));
    state.PauseTiming();
    // The type is read before the tree is disposed. A series of several terms must have a sum at
    // its top.
    const bool summed = (*series)->type == '+';
    DispObj(series);
    if (!summed) {
      state.SkipWithError("no series");
      // SkipWithError does not leave the loop by itself.
      break;
    }
    state.ResumeTiming();
  }
  DispObj(x);
}

void BM_TaylorOfTan(benchmark::State& state) { expand(state, tanOfX); }
void BM_TaylorOfOneOverOnePlusXSquared(benchmark::State& state) { expand(state, reciprocalOfOnePlusXSquared); }
void BM_TaylorOfArcTan(benchmark::State& state) { expand(state, arctanOfX); }
void BM_TaylorOfArcSin(benchmark::State& state) { expand(state, arcsinOfX); }

// sympy's series of arctan x (case 0) and arcsin x (case 1) to O(x^21),
// timed inside Python.
std::map<int, double> sympyTimes() {
  // Each case prints its number and the middle of five sorted times in microseconds, so 0.25 s
  // prints as 250000. Clearing sympy's cache before each run keeps a run from reusing the results
  // of the one before.
  return PythonTimes(
      "import time, sympy\n"
      "x = sympy.Symbol('x')\n"
      "for k, f in enumerate((sympy.atan(x), sympy.asin(x))):\n"
      "    times = []\n"
      "    for _ in range(5):\n"
      "        sympy.core.cache.clear_cache()\n"
      "        t0 = time.perf_counter(); sympy.series(f, x, 0, " + std::to_string(kTerms) +
      "); times.append(time.perf_counter() - t0)\n"
      "    print(k, sorted(times)[2] * 1e6, flush=True)\n");
}

// Reports sympy's median of five as the iteration's time.
void sympySeries(benchmark::State& state, int k) {
  // Python runs once, at the first call; both cases and all repetitions read the same map.
  static const std::map<int, double> times = sympyTimes();
  ReportPythonTime(state, times, k, "sympy");
}
void BM_SympySeriesOfArcTan(benchmark::State& state) { sympySeries(state, 0); }
void BM_SympySeriesOfArcSin(benchmark::State& state) { sympySeries(state, 1); }
}  // namespace

BENCHMARK(BM_TaylorOfTan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TaylorOfOneOverOnePlusXSquared)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TaylorOfArcTan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SympySeriesOfArcTan)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TaylorOfArcSin)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SympySeriesOfArcSin)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

namespace {
// The names repeat those registered above, so a renamed benchmark must be renamed here too.
void printBesideSympy(const MedianReporter& reporter) {
  PrintBeside(reporter, "series of arctan x", "BM_TaylorOfArcTan", "sympy", "BM_SympySeriesOfArcTan", "ms");
  PrintBeside(reporter, "series of arcsin x", "BM_TaylorOfArcSin", "sympy", "BM_SympySeriesOfArcSin", "ms");
}
}  // namespace

ZK_BENCHMARK_MAIN_THEN(printBesideSympy)
