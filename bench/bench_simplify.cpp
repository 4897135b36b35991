// Simplifying to a fixed point: a sum of 2,000 like terms, and the written
// out expansion of (x + y + z + 1)^n for n = 4 ... 8: 4^n products of n
// explicit factors (65,536 for n = 8), which combine into 165 terms for
// n = 8. GiNaC (peer, when installed) makes the same sum of products from
// the same factors; sympy's Add of the same 2,000 terms (/usr/bin/python3,
// timed inside its own loop) is the anchor of the like terms.
//
// The written-out powers are measured as the first call in a fresh
// process (the median of five processes) and repeated in one process
// (Google Benchmark's median); a table of both, ours beside GiNaC's, ends
// the output.
#include <benchmark/benchmark.h>

#include "benchmodel.h"
#include "freshprocess.h"
#include "medianreporter.h"
#include "pythonpeer.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifdef ZK_GINAC_PEER
#include <ginac/ginac.h>
#endif

#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "rewrite/simplify.h"

namespace {
constexpr int kLikeTerms = 2000;
constexpr int kFactorChoices = 4;

// k·x for k = 1 ... 2000.
Obj** likeTerms() {
  Obj** sum = NewNary('+', kLikeTerms);
  for (int k = 0; k < kLikeTerms; ++k) SetObj(sum, k, nTimes(NewInt(k + 1), NewSym("x")));
  return sum;
}

Obj** factorChoice(int c) { return c == kFactorChoices - 1 ? nOne() : NewSym(std::string(1, "xyz"[c]).c_str()); }

// Every word of power factors drawn from x, y, z and 1 that starts with the
// given one, as a sum.
Obj** wordsAfter(int first, int power) {
  int words = 1;
  for (int p = 1; p < power; ++p) words *= kFactorChoices;
  Obj** sum = NewNary('+', words);
  for (int w = 0; w < words; ++w) {
    Obj** product = NewNary('*', power);
    SetObj(product, 0, factorChoice(first));
    for (int p = 1, rest = w; p < power; ++p, rest /= kFactorChoices)
      SetObj(product, p, factorChoice(rest % kFactorChoices));
    SetObj(sum, w, product);
  }
  return sum;
}

// A sum of four sums (one per first factor), since one node holds at most
// 32,000 operands.
Obj** writtenOutPower(int power) {
  Obj** sum = NewNary('+', kFactorChoices);
  for (int first = 0; first < kFactorChoices; ++first) SetObj(sum, first, wordsAfter(first, power));
  return sum;
}

bool startModel() { return StartBenchModel({"x", "y", "z"}); }

template <class Build>
void simplifyTree(benchmark::State& state, Build build) {
  if (!startModel()) {
    state.SkipWithError("no resource file");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Obj** tree = build();
    state.ResumeTiming();
    Obj** result = nullptr;
    const int16_t code = oPROTECT(result = DoAutoSimplify(tree));
    state.PauseTiming();
    if (code) {
      state.SkipWithError(("error " + std::to_string(code)).c_str());
      break;
    }
    DispObj(result);
    state.ResumeTiming();
  }
}

// The first simplify of the written-out power in a process; NaN when it
// fails.
CallCost firstSimplify(int power) {
  if (!startModel()) return {};
  Obj** tree = writtenOutPower(power);
  int16_t code = 0;
  const CallCost cost = TimedCall([&] { code = oPROTECT(DoAutoSimplify(tree)); });
  return code ? CallCost{} : cost;
}

void BM_SimplifyLikeTerms(benchmark::State& state) { simplifyTree(state, likeTerms); }

// sympy's sum of the same like terms, built beforehand, the cache cleared
// before each: the median of five in microseconds, as case 0, unless the
// sum is not 2001000 x.
std::map<int, double> sympyLikeTermsTimes() {
  const std::string n = std::to_string(kLikeTerms);
  return PythonTimes(
      "import time, sympy\n"
      "x = sympy.Symbol('x')\n"
      "terms = [sympy.Mul(k + 1, x, evaluate=False) for k in range(" + n + ")]\n"
      "times = []\n"
      "for _ in range(5):\n"
      "    sympy.core.cache.clear_cache()\n"
      "    t0 = time.perf_counter(); total = sympy.Add(*terms); times.append(time.perf_counter() - t0)\n"
      "    assert total == " + std::to_string(kLikeTerms * (kLikeTerms + 1) / 2) + " * x\n"
      "print(0, sorted(times)[2] * 1e6, flush=True)\n");
}

// Reports sympy's median of five as the iteration's time.
void BM_SympyLikeTerms(benchmark::State& state) {
  static const std::map<int, double> times = sympyLikeTermsTimes();
  ReportPythonTime(state, times, 0, "sympy");
}
void BM_SimplifyWrittenOutPower(benchmark::State& state) {
  const int power = static_cast<int>(state.range(0));
  simplifyTree(state, [power] { return writtenOutPower(power); });
}

#ifdef ZK_GINAC_PEER
// The factors of every word, as wordsAfter writes them out, first factor
// first.
std::vector<GiNaC::exvector> ginacWords(int power) {
  const GiNaC::symbol x("x"), y("y"), z("z");
  const GiNaC::ex choices[kFactorChoices] = {x, y, z, 1};
  int words = 1;
  for (int p = 0; p < power; ++p) words *= kFactorChoices;
  std::vector<GiNaC::exvector> all;
  for (int first = 0; first < kFactorChoices; ++first) {
    for (int w = 0; w < words / kFactorChoices; ++w) {
      GiNaC::exvector product{choices[first]};
      for (int p = 1, rest = w; p < power; ++p, rest /= kFactorChoices) product.push_back(choices[rest % kFactorChoices]);
      all.push_back(product);
    }
  }
  return all;
}

// The terms of (x + y + z + 1)^n: (n + 3)(n + 2)(n + 1)/6.
size_t termsOfPower(int n) { return static_cast<size_t>((n + 3) * (n + 2) * (n + 1) / 6); }

// GiNaC's sum of the products; false when it has the wrong number of
// terms.
bool ginacSum(const std::vector<GiNaC::exvector>& words, int power) {
  GiNaC::exvector terms;
  terms.reserve(words.size());
  for (const GiNaC::exvector& factors : words) terms.push_back(GiNaC::mul(factors));
  const GiNaC::ex sum = GiNaC::add(terms);
  return sum.nops() == termsOfPower(power);
}

void BM_GinacWrittenOutPower(benchmark::State& state) {
  const int power = static_cast<int>(state.range(0));
  const std::vector<GiNaC::exvector> words = ginacWords(power);
  for (auto _ : state) {
    if (!ginacSum(words, power)) {
      state.SkipWithError("wrong number of terms");
      break;
    }
  }
}

CallCost firstGinacSum(int power) {
  const std::vector<GiNaC::exvector> words = ginacWords(power);
  bool right = false;
  const CallCost cost = TimedCall([&] { right = ginacSum(words, power); });
  return right ? cost : CallCost{};
}
#endif

constexpr int kFirstPower = 4;
constexpr int kLastPower = 8;
constexpr int kRepetitions = 5;

struct FirstCalls {
  CallCost ours, peer;
};

// The first calls of the written-out powers asked for, before this
// process sets anything up.
std::vector<FirstCalls> measureFirstCalls() {
  std::vector<FirstCalls> first;
  for (int power = kFirstPower; power <= kLastPower; ++power) {
    const std::string arg = "/" + std::to_string(power);
    FirstCalls calls;
    if (BenchmarkSelected("BM_SimplifyWrittenOutPower" + arg))
      calls.ours = MedianInFreshProcesses(kRepetitions, [&] { return firstSimplify(power); });
#ifdef ZK_GINAC_PEER
    if (BenchmarkSelected("BM_GinacWrittenOutPower" + arg))
      calls.peer = MedianInFreshProcesses(kRepetitions, [&] { return firstGinacSum(power); });
#endif
    first.push_back(calls);
  }
  return first;
}

// Both figures of every power, ours and GiNaC's, and the ratios.
void printTable(const std::vector<FirstCalls>& first, const MedianReporter& repeated) {
  std::printf("\n%-10s %12s %12s %9s | %12s %12s %9s | %7s %7s\n", "power", "first ms", "repeated ms", "peak MiB",
              "GiNaC first", "repeated", "peak MiB", "first", "repeat");
  for (int power = kFirstPower; power <= kLastPower; ++power) {
    const FirstCalls& f = first[power - kFirstPower];
    const std::string arg = "/" + std::to_string(power);
    const double ours = repeated.median("BM_SimplifyWrittenOutPower" + arg);
    const double peer = repeated.median("BM_GinacWrittenOutPower" + arg);
    std::printf("n = %-6d %12.3f %12.3f %9.1f | %12.3f %12.3f %9.1f | %7.2f %7.2f\n", power, f.ours.ms, ours,
                f.ours.peakGrowthMiB, f.peer.ms, peer, f.peer.peakGrowthMiB, f.ours.ms / f.peer.ms, ours / peer);
  }
  std::printf("(ratios ours over GiNaC's; peak MiB: how far the first call raised the process's peak resident memory)\n");
}
}  // namespace

BENCHMARK(BM_SimplifyLikeTerms)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SympyLikeTerms)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SimplifyWrittenOutPower)
    ->DenseRange(kFirstPower, kLastPower)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
#ifdef ZK_GINAC_PEER
BENCHMARK(BM_GinacWrittenOutPower)
    ->DenseRange(kFirstPower, kLastPower)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
#endif

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<FirstCalls> first = measureFirstCalls();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printTable(first, reporter);
  PrintBeside(reporter, "2,000 like terms", "BM_SimplifyLikeTerms", "sympy", "BM_SympyLikeTerms", "ms");
  return reporter.exitStatus();
}
