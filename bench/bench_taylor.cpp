// Taylor series about 0 to the highest term 20 (21 terms), simplified: of
// tan x and of 1/(1 + x²). Goal: each under 1 s.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchmodel.h"

#include "algebra/taylor.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kTerms = 21;

Obj** tanOfX() { return nFFcall(NewSym("tan"), NewSym("x")); }
Obj** reciprocalOfOnePlusXSquared() { return nDiv(nOne(), nPlus(nOne(), nSquare(NewSym("x")))); }

void expand(benchmark::State& state, Obj** (*function)()) {
  static const bool started = StartBenchModel({"x"}, {{"tan", 258}});
  if (!started) {
    state.SkipWithError("no resource file or the theory does not compile");
    return;
  }
  Obj** x = NewSym("x");
  EncodeObj(x);
  for (auto _ : state) {
    state.PauseTiming();
    Obj** e = function();
    EncodeObj(e);
    state.ResumeTiming();
    Obj** series = DoAutoSimplify(DeriveTaylor(e, x, nullptr, kTerms));
    state.PauseTiming();
    const bool summed = (*series)->type == '+';
    DispObj(series);
    if (!summed) {
      state.SkipWithError("no series");
      break;
    }
    state.ResumeTiming();
  }
  DispObj(x);
}

void BM_TaylorOfTan(benchmark::State& state) { expand(state, tanOfX); }
void BM_TaylorOfOneOverOnePlusXSquared(benchmark::State& state) { expand(state, reciprocalOfOnePlusXSquared); }
}  // namespace

BENCHMARK(BM_TaylorOfTan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TaylorOfOneOverOnePlusXSquared)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
