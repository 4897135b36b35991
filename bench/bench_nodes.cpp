// Building, copying and disposing a tree of 100,000 nodes. The anchor is
// the same tree of plain records, each one malloc'd block of a kind, a
// value and its children, built, copied and freed the same way.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Each product is made and put in its group before the group goes into the sum, so a single
// DispObj on the returned root is how the callers here let go of the whole tree.
Obj** buildTree() {
  Obj** sum = NewNary('+', kGroups);
  for (int g = 0; g < kGroups; ++g) {
    Obj** group = NewNary('+', kTerms);
    for (int i = 0; i < kTerms; ++i) SetObj(group, i, nTimes(NewInt(i), NewSym("x")));
    SetObj(sum, g, group);
  }
  return sum;
}

// Shared frame of the three tree benchmarks. The backend and memory are set up before the step
// makes its first node, and oPROTECT turns an error raised in the step into a code, where nonzero
// marks the benchmark as failed. Each iteration counts as kNodes items, so 10 iterations report
// 1,000,010.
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
    // Disposal stays off the clock but must happen in each iteration, or the trees would pile up
    // in memory.
    state.PauseTiming();
    DispObj(tree);
    state.ResumeTiming();
  }
}

void copy(benchmark::State& state) {
  // One source tree serves every iteration. It is built before the loop and disposed after it,
  // both outside the timing.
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
    // Disposing uses up the tree, so each iteration needs a new one, built while the clock is
    // stopped.
    Obj** tree = buildTree();
    state.ResumeTiming();
    DispObj(tree);
  }
}

void BM_BuildTree(benchmark::State& state) { run(state, construct); }
void BM_CopyTree(benchmark::State& state) { run(state, copy); }
void BM_DisposeTree(benchmark::State& state) { run(state, dispose); }

// A plain record of the anchor's tree: its children follow it in its block.
struct PlainNode {
  uint8_t type;
  int32_t count;
  int32_t value;
  // Declared with one slot, but plainNode allocates the block long enough for count of them.
  PlainNode* children[1];
};

PlainNode* plainNode(uint8_t type, int32_t count, int32_t value) {
  // The struct already holds one slot: a sum of 100 needs 99 more, a product 1 more. A leaf has
  // count 0 and needs the test, since 0 - 1 turned into size_t would be a huge size. Slots start
  // uninitialised, so the caller fills all of them before the node is copied, counted or freed.
  const size_t extraChildren = count > 0 ? count - 1 : 0;
  auto* node = static_cast<PlainNode*>(std::malloc(sizeof(PlainNode) + sizeof(PlainNode*) * extraChildren));
  node->type = type;
  node->count = count;
  node->value = value;
  return node;
}

PlainNode* plainTree() {
  PlainNode* sum = plainNode('+', kGroups, 0);
  for (int g = 0; g < kGroups; ++g) {
    PlainNode* group = plainNode('+', kTerms, 0);
    for (int i = 0; i < kTerms; ++i) {
      PlainNode* product = plainNode('*', 2, 0);
      product->children[0] = plainNode('i', 0, i);
      product->children[1] = plainNode('s', 0, 'x');
      group->children[i] = product;
    }
    sum->children[g] = group;
  }
  return sum;
}

PlainNode* plainCopy(const PlainNode* node) {
  PlainNode* copy = plainNode(node->type, node->count, node->value);
  for (int32_t i = 0; i < node->count; ++i) copy->children[i] = plainCopy(node->children[i]);
  return copy;
}

void plainFree(PlainNode* node) {
  // Children go first, because their pointers lie in the block about to be freed.
  for (int32_t i = 0; i < node->count; ++i) plainFree(node->children[i]);
  std::free(node);
}

int32_t plainCount(const PlainNode* node) {
  int32_t nodes = 1;
  for (int32_t i = 0; i < node->count; ++i) nodes += plainCount(node->children[i]);
  return nodes;
}

void BM_PlainBuild(benchmark::State& state) {
  for (auto _ : state) {
    PlainNode* tree = plainTree();
    state.PauseTiming();
    // Counted before the tree is freed and while the clock is stopped; a tree of another size
    // would make the comparison meaningless.
    if (plainCount(tree) != kNodes) state.SkipWithError("the plain tree has the wrong size");
    plainFree(tree);
    state.ResumeTiming();
  }
}

void BM_PlainCopy(benchmark::State& state) {
  PlainNode* tree = plainTree();
  for (auto _ : state) {
    PlainNode* duplicate = plainCopy(tree);
    state.PauseTiming();
    plainFree(duplicate);
    state.ResumeTiming();
  }
  plainFree(tree);
}

void BM_PlainFree(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PlainNode* tree = plainTree();
    state.ResumeTiming();
    plainFree(tree);
  }
}

void printBesidePlainRecords(const MedianReporter& reporter) {
  // The names must match the functions registered below, as the medians are looked up by them.
  PrintBeside(reporter, "build", "BM_BuildTree", "plain records", "BM_PlainBuild", "ms");
  PrintBeside(reporter, "copy", "BM_CopyTree", "plain records", "BM_PlainCopy", "ms");
  PrintBeside(reporter, "dispose", "BM_DisposeTree", "plain records", "BM_PlainFree", "ms");
}
}  // namespace

#define NODES_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
NODES_BENCHMARK(BM_BuildTree);
NODES_BENCHMARK(BM_PlainBuild);
NODES_BENCHMARK(BM_CopyTree);
NODES_BENCHMARK(BM_PlainCopy);
NODES_BENCHMARK(BM_DisposeTree);
NODES_BENCHMARK(BM_PlainFree);
ZK_BENCHMARK_MAIN_THEN(printBesidePlainRecords)
