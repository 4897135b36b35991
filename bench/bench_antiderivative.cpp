// Expand of the integral of 1/((x - 1)(x - 2)···(x - 8)), simplified: the
// denominator is taken as a polynomial of degree 8, factored into its
// eight linear factors, split into partial fractions and each integrated
// to a logarithm. Goal: a median under 50 ms.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchmodel.h"

#include "algebra/partfrac.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kFactors = 8;

// ∫ 1/((x - 1)···(x - 8)) dx, its names bound.
Obj** integral() {
  Obj** denominator = NewNary('*', kFactors);
  for (int32_t k = 1; k <= kFactors; ++k) SetObj(denominator, k - 1, nMinus(NewSym("x"), NewInt(k)));
  Obj** e = NewUn('j', nTimes(nDiv(nOne(), denominator), NewSym("d"), NewSym("x")));
  EncodeObj(e);
  return e;
}

bool holdsAnIntegral(Obj** e) {
  if ((*e)->type == 'j') return true;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i)
    if (holdsAnIntegral(Slot(e, i))) return true;
  return false;
}

void BM_ExpandTheIntegralOfEightLinearFactors(benchmark::State& state) {
  static const bool started = StartBenchModel({"x"}, {{"d", kPredefD}, {"ln", kPredefLn}});
  if (!started) {
    state.SkipWithError("no resource file or the theory does not compile");
    return;
  }
  AlwaysPartialFractions = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Obj** e = integral();
    state.ResumeTiming();
    Obj** answer = DoAutoSimplify(Expand(e));
    state.PauseTiming();
    const bool stayed = holdsAnIntegral(answer);
    DispObj(answer);
    if (stayed) {
      state.SkipWithError("the integral stayed");
      break;
    }
    state.ResumeTiming();
  }
}
}  // namespace

BENCHMARK(BM_ExpandTheIntegralOfEightLinearFactors)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
