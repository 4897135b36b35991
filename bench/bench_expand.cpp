// Full expansion of powers of sums: (x + y + z + 1)^12, multiplied out to
// its 455 terms, and (a + b)^40 to its 41 terms. The question asked before
// a large power is answered once and for all beforehand.
#include <benchmark/benchmark.h>

#include "benchmodel.h"

#include <string>

#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "rewrite/expand.h"

namespace {
Obj** sumOf(std::initializer_list<const char*> names, bool plusOne) {
  Obj** sum = NewNary('+', static_cast<int32_t>(names.size()) + (plusOne ? 1 : 0));
  int32_t i = 0;
  for (const char* name : names) SetObj(sum, i++, NewSym(name));
  if (plusOne) SetObj(sum, i, nOne());
  return sum;
}

Obj** fourTermsTo12() { return nPower(sumOf({"x", "y", "z"}, true), NewInt(12)); }
Obj** twoTermsTo40() { return nPower(sumOf({"a", "b"}, false), NewInt(40)); }

void expandTree(benchmark::State& state, Obj** (*build)(), int32_t terms) {
  if (!StartBenchModel({"x", "y", "z", "a", "b"})) {
    state.SkipWithError("no resource file");
    return;
  }
  ExpandBigThings = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Obj** tree = build();
    state.ResumeTiming();
    Obj** result = nullptr;
    const int16_t code = oPROTECT(result = Expand(tree));
    state.PauseTiming();
    if (code || (*result)->count != terms) {
      state.SkipWithError(code ? ("error " + std::to_string(code)).c_str() : "wrong number of terms");
      break;
    }
    DispObj(result);
    state.ResumeTiming();
  }
}

void BM_ExpandFourTermsTo12(benchmark::State& state) { expandTree(state, fourTermsTo12, 455); }
void BM_ExpandTwoTermsTo40(benchmark::State& state) { expandTree(state, twoTermsTo40, 41); }
}  // namespace

BENCHMARK(BM_ExpandFourTermsTo12)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExpandTwoTermsTo40)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
