// Full expansion: (x + y + z + 1)^12, multiplied out to its 455 terms,
// (a + b)^40 to its 41 terms, and f (f + 1) with f = (1 + x + y + z)^20 to
// its 12,341 terms, and again with f = (1 - x + y + z)^20, whose
// coefficients of both signs pass 32 bits. The question asked before a
// large power is answered once and for all beforehand. When configure
// found GiNaC, its expand of the same four is measured beside ours.
//
// Each is measured as the first call in a fresh process (the median of
// five processes, with how far the call raised the process's peak
// resident memory) and repeated in one process (Google Benchmark's median
// of five repetitions); a table of both, ours beside GiNaC's, ends the
// output.
#include <benchmark/benchmark.h>

#include "benchmodel.h"
#include "freshprocess.h"
#include "medianreporter.h"

#include <cstdio>
#include <string>
#include <vector>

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

bool startModel() {
  if (!StartBenchModel({"x", "y", "z", "a", "b"})) return false;
  ExpandBigThings = 1;
  return true;
}

void expandTree(benchmark::State& state, Obj** (*build)(), int32_t terms) {
  if (!startModel()) {
    state.SkipWithError("no resource file");
    return;
  }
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

// The first expand in a process; NaN when it fails.
CallCost firstExpand(Obj** (*build)(), int32_t terms) {
  if (!startModel()) return {};
  Obj** tree = build();
  Obj** result = nullptr;
  int16_t code = 0;
  const CallCost cost = TimedCall([&] { code = oPROTECT(result = Expand(tree)); });
  return code || (*result)->count != terms ? CallCost{} : cost;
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

CallCost firstGinacExpand(GiNaC::ex (*build)(), size_t terms) {
  const GiNaC::ex e = build();
  size_t made = 0;
  const CallCost cost = TimedCall([&] { made = e.expand().nops(); });
  return made == terms ? cost : CallCost{};
}

void BM_GinacExpandFourTermsTo12(benchmark::State& state) { expandGinac(state, ginacFourTermsTo12, 455); }
void BM_GinacExpandTwoTermsTo40(benchmark::State& state) { expandGinac(state, ginacTwoTermsTo40, 41); }
void BM_GinacExpandProductOfPowers(benchmark::State& state) { expandGinac(state, ginacProductOfPowers, 12341); }
void BM_GinacExpandProductOfSignedPowers(benchmark::State& state) {
  expandGinac(state, ginacProductOfSignedPowers, 12341);
}
#endif

// One expansion, ours and the peer's, with the names of their benchmarks.
struct Expansion {
  const char* what;
  const char* ours;
  Obj** (*build)();
  int32_t terms;
  const char* peer;
#ifdef ZK_GINAC_PEER
  GiNaC::ex (*peerBuild)();
#endif
};

const Expansion kExpansions[] = {
#ifdef ZK_GINAC_PEER
    {"(x+y+z+1)^12", "BM_ExpandFourTermsTo12", fourTermsTo12, 455, "BM_GinacExpandFourTermsTo12", ginacFourTermsTo12},
    {"(a+b)^40", "BM_ExpandTwoTermsTo40", twoTermsTo40, 41, "BM_GinacExpandTwoTermsTo40", ginacTwoTermsTo40},
    {"f(f+1), f=(1+x+y+z)^20", "BM_ExpandProductOfPowers", productOfPowers, 12341, "BM_GinacExpandProductOfPowers",
     ginacProductOfPowers},
    {"g(g+1), g=(1-x+y+z)^20", "BM_ExpandProductOfSignedPowers", productOfSignedPowers, 12341,
     "BM_GinacExpandProductOfSignedPowers", ginacProductOfSignedPowers},
#else
    {"(x+y+z+1)^12", "BM_ExpandFourTermsTo12", fourTermsTo12, 455, nullptr},
    {"(a+b)^40", "BM_ExpandTwoTermsTo40", twoTermsTo40, 41, nullptr},
    {"f(f+1), f=(1+x+y+z)^20", "BM_ExpandProductOfPowers", productOfPowers, 12341, nullptr},
    {"g(g+1), g=(1-x+y+z)^20", "BM_ExpandProductOfSignedPowers", productOfSignedPowers, 12341, nullptr},
#endif
};

struct FirstCalls {
  CallCost ours, peer;
};

// The first calls of the expansions asked for, before this process sets
// anything up.
std::vector<FirstCalls> measureFirstCalls() {
  std::vector<FirstCalls> first;
  for (const Expansion& e : kExpansions) {
    FirstCalls calls;
    if (BenchmarkSelected(e.ours))
      calls.ours = MedianInFreshProcesses(kRepetitions, [&] { return firstExpand(e.build, e.terms); });
#ifdef ZK_GINAC_PEER
    if (BenchmarkSelected(e.peer))
      calls.peer = MedianInFreshProcesses(kRepetitions, [&] { return firstGinacExpand(e.peerBuild, e.terms); });
#endif
    first.push_back(calls);
  }
  return first;
}

// Both figures of every expansion, ours and the peer's, and the ratios.
void printTable(const std::vector<FirstCalls>& first, const MedianReporter& repeated) {
  std::printf("\n%-24s %12s %12s %9s | %12s %12s %9s | %7s %7s\n", "expansion", "first ms", "repeated ms",
              "peak MiB", "GiNaC first", "repeated", "peak MiB", "first", "repeat");
  for (size_t i = 0; i < first.size(); ++i) {
    const Expansion& e = kExpansions[i];
    const double ours = repeated.median(e.ours);
    const double peer = e.peer ? repeated.median(e.peer) : NAN;
    std::printf("%-24s %12.3f %12.3f %9.1f | %12.3f %12.3f %9.1f | %7.2f %7.2f\n", e.what, first[i].ours.ms, ours,
                first[i].ours.peakGrowthMiB, first[i].peer.ms, peer, first[i].peer.peakGrowthMiB,
                first[i].ours.ms / first[i].peer.ms, ours / peer);
  }
  std::printf("(ratios ours over GiNaC's; peak MiB: how far the first call raised the process's peak resident memory)\n");
}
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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<FirstCalls> first = measureFirstCalls();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printTable(first, reporter);
  return reporter.exitStatus();
}
