// Building, copying and disposing a tree of 100,000 nodes.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "platform/headless.h"

namespace {
// A sum of 100 sums of 333 products i·x: 1 + 100 + 100 × 333 × 3 = 100,001 nodes.
constexpr int kGroups = 100;
constexpr int kTerms = 333;
constexpr int kNodes = 1 + kGroups + kGroups * kTerms * 3;

Obj** buildTree() {
  Obj** sum = NewNary('+', kGroups);
  for (int g = 0; g < kGroups; ++g) {
    Obj** group = NewNary('+', kTerms);
    for (int i = 0; i < kTerms; ++i) SetObj(group, i, nTimes(NewInt(i), NewSym("x")));
    SetObj(sum, g, group);
  }
  return sum;
}

void run(benchmark::State& state, void (*step)(benchmark::State&)) {
  oInstallHeadlessBackend();
  mInitMemory();
  const int16_t code = oPROTECT(step(state));
  if (code) state.SkipWithError(("error " + std::to_string(code)).c_str());
  state.SetItemsProcessed(state.iterations() * kNodes);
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
ZK_BENCHMARK_MAIN()
