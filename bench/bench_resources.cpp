// Reading a resource file whose menus chain as deep as the ids allow: the
// check for submenu loops looks at each item once (goal: under 2 s for
// the chain through every id but 0, and for the loop of 5000 menus).
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <string>

#include "platform/resourcetext.h"

namespace {
// Menus first..last, each with one item opening the next; the last item
// opens lastOpens (0: none).
std::string menuChain(int first, int last, int lastOpens) {
  std::string text;
  for (int id = first; id <= last; ++id) {
    const int next = id < last ? id + 1 : lastOpens;
    text += "MENU " + std::to_string(id) + " \"M\"\n";
    text += next ? "\"I\" sub " + std::to_string(next) + "\n" : "\"I\"\n";
  }
  return text;
}

void parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    oResourceTable table;
    std::string error;
    benchmark::DoNotOptimize(oParseResourceText(text, "chain.rsrc", &table, &error));
  }
}

void EveryId(benchmark::State& state) { parse(state, menuChain(-32768, -1, 1) + menuChain(1, 32767, 0)); }
void LoopOf5000(benchmark::State& state) { parse(state, menuChain(1, 5000, 1)); }
}  // namespace

BENCHMARK(EveryId)->Unit(benchmark::kMillisecond);
BENCHMARK(LoopOf5000)->Unit(benchmark::kMillisecond);
ZK_BENCHMARK_MAIN()
