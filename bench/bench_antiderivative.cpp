// Expand of the integral of 1/((x - 1)(x - 2)···(x - 8)), simplified: the
// denominator is taken as a polynomial of degree 8, factored into its
// eight linear factors, split into partial fractions and each integrated
// to a logarithm. Goal: a median under 50 ms. giac's integrate of the same
// rational function (libgiac, when installed) is the anchor.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#ifdef ZK_GIAC_PEER
#include "giacpeer.h"
#endif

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

void BM_GiacIntegrate(benchmark::State& state) {
#ifdef ZK_GIAC_PEER
  const GiacIntegral peer("1/((x-1)*(x-2)*(x-3)*(x-4)*(x-5)*(x-6)*(x-7)*(x-8))");
  for (auto _ : state) {
    const std::string answer = peer.integrate();
    if (answer.find("integrate") != std::string::npos || answer.find("ln") == std::string::npos) {
      state.SkipWithError(("giac gave " + answer).c_str());
      break;
    }
  }
#else
  SkipForMissingPeer(state, "giac is not installed");
#endif
}

void printBesideGiac(const MedianReporter& reporter) {
  PrintBeside(reporter, "integral of eight linear factors", "BM_ExpandTheIntegralOfEightLinearFactors", "giac",
              "BM_GiacIntegrate", "ms");
}
}  // namespace

BENCHMARK(BM_ExpandTheIntegralOfEightLinearFactors)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GiacIntegrate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN_THEN(printBesideGiac)
