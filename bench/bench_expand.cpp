// Full expansion: (x + y + z + 1)^12, multiplied out to its 455 terms,
// (a + b)^40 to its 41 terms, and f (f + 1) with f = (1 + x + y + z)^20 to
// its 12,341 terms, and again with f = (1 - x + y + z)^20, whose
// coefficients of both signs pass 32 bits. The question asked before a
// large power is answered once and for all beforehand. When configure
// found GiNaC, its expand of the same four is measured beside ours.
#include <benchmark/benchmark.h>

#include "benchmodel.h"

#include <string>

#ifdef ZK_GINAC_PEER
#include <ginac/ginac.h>
#endif

#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "rewrite/expand.h"

namespace {
constexpr int kRepetitions = 5;

Obj** sumOf(std::initializer_list<const char*> names, bool plusOne) {
  Obj** sum = NewNary('+', static_cast<int32_t>(names.size()) + (plusOne ? 1 : 0));
  int32_t i = 0;
  for (const char* name : names) SetObj(sum, i++, NewSym(name));
  if (plusOne) SetObj(sum, i, nOne());
  return sum;
}

Obj** fourTermsTo12() { return nPower(sumOf({"x", "y", "z"}, true), NewInt(12)); }
Obj** twoTermsTo40() { return nPower(sumOf({"a", "b"}, false), NewInt(40)); }
Obj** f20() { return nPower(sumOf({"x", "y", "z"}, true), NewInt(20)); }
Obj** productOfPowers() { return nTimes(f20(), nPlus(f20(), nOne())); }
Obj** g20() {
  Obj** sum = NewNary('+', 4);
  SetObj(sum, 0, nOne());
  SetObj(sum, 1, nNegate(NewSym("x")));
  SetObj(sum, 2, NewSym("y"));
  SetObj(sum, 3, NewSym("z"));
  return nPower(sum, NewInt(20));
}
Obj** productOfSignedPowers() { return nTimes(g20(), nPlus(g20(), nOne())); }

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
void BM_ExpandProductOfPowers(benchmark::State& state) { expandTree(state, productOfPowers, 12341); }
void BM_ExpandProductOfSignedPowers(benchmark::State& state) { expandTree(state, productOfSignedPowers, 12341); }

#ifdef ZK_GINAC_PEER
const GiNaC::symbol x("x"), y("y"), z("z"), a("a"), b("b");

GiNaC::ex ginacFourTermsTo12() { return GiNaC::pow(x + y + z + 1, 12); }
GiNaC::ex ginacTwoTermsTo40() { return GiNaC::pow(a + b, 40); }
GiNaC::ex ginacProductOfPowers() {
  const GiNaC::ex f = GiNaC::pow(1 + x + y + z, 20);
  return f * (f + 1);
}
GiNaC::ex ginacProductOfSignedPowers() {
  const GiNaC::ex g = GiNaC::pow(1 - x + y + z, 20);
  return g * (g + 1);
}

void expandGinac(benchmark::State& state, GiNaC::ex (*build)(), size_t terms) {
  for (auto _ : state) {
    state.PauseTiming();
    const GiNaC::ex e = build();
    state.ResumeTiming();
    const GiNaC::ex result = e.expand();
    if (result.nops() != terms) {
      state.SkipWithError("wrong number of terms");
      break;
    }
  }
}

void BM_GinacExpandFourTermsTo12(benchmark::State& state) { expandGinac(state, ginacFourTermsTo12, 455); }
void BM_GinacExpandTwoTermsTo40(benchmark::State& state) { expandGinac(state, ginacTwoTermsTo40, 41); }
void BM_GinacExpandProductOfPowers(benchmark::State& state) { expandGinac(state, ginacProductOfPowers, 12341); }
void BM_GinacExpandProductOfSignedPowers(benchmark::State& state) {
  expandGinac(state, ginacProductOfSignedPowers, 12341);
}
#endif
}  // namespace

#define ZK_EXPAND_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)
ZK_EXPAND_BENCHMARK(BM_ExpandFourTermsTo12);
ZK_EXPAND_BENCHMARK(BM_ExpandTwoTermsTo40);
ZK_EXPAND_BENCHMARK(BM_ExpandProductOfPowers);
ZK_EXPAND_BENCHMARK(BM_ExpandProductOfSignedPowers);
#ifdef ZK_GINAC_PEER
ZK_EXPAND_BENCHMARK(BM_GinacExpandFourTermsTo12);
ZK_EXPAND_BENCHMARK(BM_GinacExpandTwoTermsTo40);
ZK_EXPAND_BENCHMARK(BM_GinacExpandProductOfPowers);
ZK_EXPAND_BENCHMARK(BM_GinacExpandProductOfSignedPowers);
#endif
BENCHMARK_MAIN();
