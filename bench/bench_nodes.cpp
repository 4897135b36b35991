// Building, copying and disposing a tree of 100,000 nodes.
#include <benchmark/benchmark.h>

#include "base/error.h"
#include "base/memory.h"
#include "expr/construct.h"
#include "expr/numbers.h"

namespace {
constexpr int kTerms = 33'333;  // a sum of products 2·x: 1 + 3 × 33,333 nodes

Obj** buildTree() {
  Obj** sum = NewNary('+', kTerms);
  for (int i = 0; i < kTerms; ++i) SetObj(sum, i, nTimes(NewInt(i), NewSym("x")));
  return sum;
}

void run(benchmark::State& state, void (*step)(benchmark::State&)) {
  mInitMemory();
  const int16_t code = oPROTECT(step(state));
  if (code) state.SkipWithError("an error was raised");
  state.SetItemsProcessed(state.iterations() * (1 + 3 * kTerms));
}

void construct(benchmark::State& state) {
  for (auto _ : state) {
    Obj** tree = buildTree();
    state.PauseTiming();
    DispObj(tree);
    state.ResumeTiming();
  }
}

void copy(benchmark::State& state) {
  Obj** tree = buildTree();
  for (auto _ : state) {
    Obj** duplicate = DupObj(tree);
    state.PauseTiming();
    DispObj(duplicate);
    state.ResumeTiming();
  }
  DispObj(tree);
}

void dispose(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Obj** tree = buildTree();
    state.ResumeTiming();
    DispObj(tree);
  }
}

void BM_BuildTree(benchmark::State& state) { run(state, construct); }
void BM_CopyTree(benchmark::State& state) { run(state, copy); }
void BM_DisposeTree(benchmark::State& state) { run(state, dispose); }
}  // namespace

BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisposeTree)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
