// Reading a resource file whose menus chain as deep as the ids allow: the
// check for submenu loops looks at each item once (goal: under 2 s for
// the chain through every id but 0, and for the loop of 5000 menus). The
// anchor is a plain parse of the same text: each line split off and its
// menu id or submenu number read, with no table built and nothing checked.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The menu ids and submenu numbers of the text, line by line.
std::vector<long> plainNumbers(const std::string& text) {
  std::vector<long> numbers;
  const char* line = text.c_str();
  while (*line) {
    const char* end = std::strchr(line, '\n');
    if (!end) end = line + std::strlen(line);
    if (std::strncmp(line, "MENU ", 5) == 0) {
      numbers.push_back(std::strtol(line + 5, nullptr, 10));
    } else if (const char* sub = static_cast<const char*>(memmem(line, end - line, " sub ", 5))) {
      numbers.push_back(std::strtol(sub + 5, nullptr, 10));
    }
    line = *end ? end + 1 : end;
  }
  return numbers;
}

void plainParse(benchmark::State& state, const std::string& text, size_t numbers) {
  for (auto _ : state)
    if (plainNumbers(text).size() != numbers) state.SkipWithError("the plain parse missed a number");
}

std::string everyIdChain() { return menuChain(-32768, -1, 1) + menuChain(1, 32767, 0); }

void EveryId(benchmark::State& state) { parse(state, everyIdChain()); }
void LoopOf5000(benchmark::State& state) { parse(state, menuChain(1, 5000, 1)); }
// Every menu has its id and, but for the last of the second chain, a submenu.
void PlainEveryId(benchmark::State& state) { plainParse(state, everyIdChain(), 2 * 65535 - 1); }
void PlainLoopOf5000(benchmark::State& state) { plainParse(state, menuChain(1, 5000, 1), 2 * 5000); }

void printBesidePlainParse(const MedianReporter& reporter) {
  PrintBeside(reporter, "every id", "EveryId", "plain parse", "PlainEveryId", "ms");
  PrintBeside(reporter, "loop of 5000", "LoopOf5000", "plain parse", "PlainLoopOf5000", "ms");
}
}  // namespace

#define RESOURCE_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
RESOURCE_BENCHMARK(EveryId);
RESOURCE_BENCHMARK(PlainEveryId);
RESOURCE_BENCHMARK(LoopOf5000);
RESOURCE_BENCHMARK(PlainLoopOf5000);
ZK_BENCHMARK_MAIN_THEN(printBesidePlainParse)
