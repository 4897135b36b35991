// Simplifying to a fixed point: a sum of 2,000 like terms, and the written
// out expansion of (x + y + z + 1)^n for n = 4 ... 8: 4^n products of n
// explicit factors (65,536 for n = 8), which combine into 165 terms for
// n = 8. GiNaC (peer, when installed) makes the same sum of products from
// the same factors.
#include <benchmark/benchmark.h>

#include "benchmodel.h"

#include <string>

#ifdef ZK_GINAC_PEER
#include <ginac/ginac.h>
#include <vector>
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

template <class Build>
void simplifyTree(benchmark::State& state, Build build) {
  if (!StartBenchModel({"x", "y", "z"})) {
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

void BM_SimplifyLikeTerms(benchmark::State& state) { simplifyTree(state, likeTerms); }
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

void BM_GinacWrittenOutPower(benchmark::State& state) {
  const int power = static_cast<int>(state.range(0));
  const std::vector<GiNaC::exvector> words = ginacWords(power);
  for (auto _ : state) {
    GiNaC::exvector terms;
    terms.reserve(words.size());
    for (const GiNaC::exvector& factors : words) terms.push_back(GiNaC::mul(factors));
    const GiNaC::ex sum = GiNaC::add(terms);
    if (sum.nops() != termsOfPower(power)) {
      state.SkipWithError("wrong number of terms");
      break;
    }
  }
}
#endif
}  // namespace

BENCHMARK(BM_SimplifyLikeTerms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimplifyWrittenOutPower)->DenseRange(4, 8)->Unit(benchmark::kMillisecond);
#ifdef ZK_GINAC_PEER
BENCHMARK(BM_GinacWrittenOutPower)->DenseRange(4, 8)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK_MAIN();
