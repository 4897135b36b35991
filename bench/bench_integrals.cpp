// The integral table: reading its rows file at start, today's file and one
// with a rule for every one of the 1,354 numbers (the 200 rules of today's
// file repeated; goal: median under 50 ms each), and one lookup of an
// integral that no rule matches over a table of 1,354 rules (goal: median
// under 1 ms). Run with --benchmark_repetitions=5.
#include <benchmark/benchmark.h>

#include "benchmodel.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "algebra/inttable.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "integrals/rows.h"
#include "integrals/rulebuilders.h"
#include "template_predefs.h"

namespace {
std::string fullTablePath;
std::vector<int32_t> ruleNumbers;  // the numbers of today's rules

// Today's rows again under every number from 1 to 1354, and the marker.
void writeFullTable() {
  std::ifstream today(IntegralRowsPath());
  std::vector<std::string> rows;
  for (std::string line; std::getline(today, line);) {
    const size_t tab = line.find('\t');
    if (line.find('\t', tab + 1) == std::string::npos) continue;
    rows.push_back(line.substr(tab));
    ruleNumbers.push_back(std::stoi(line));
  }
  char path[] = "/tmp/zelkovar-bench-integrals-XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  fullTablePath = path;
  std::ofstream full(fullTablePath);
  for (int32_t n = 1; n < intrulecount; ++n) full << n << rows[(n - 1) % rows.size()] << '\n';
  full << intrulecount << "\tmarker\n";
}

Obj** everyNumberARule(int32_t n) {
  if (n >= intrulecount) return nZero();
  return GimmeRuleNumber(ruleNumbers[(n - 1) % ruleNumbers.size()]);
}

bool yes() { return true; }
constexpr IntegralTableQuestions kAlwaysLoad = {yes, yes};

void readRows(benchmark::State& state, const std::string& path) {
  std::string error;
  for (auto _ : state)
    if (!ReadIntegralRows(path, &error)) state.SkipWithError(error.c_str());
  ReadIntegralRows(IntegralRowsPath(), &error);
}
void BM_ReadTodaysRows(benchmark::State& state) { readRows(state, IntegralRowsPath()); }
void BM_ReadRowsOfEveryNumber(benchmark::State& state) { readRows(state, fullTablePath); }

void BM_LookUpWithoutAMatch(benchmark::State& state) {
  std::string error;
  ReadIntegralRows(fullTablePath, &error);
  InstallIntegralTableQuestions(&kAlwaysLoad);
  UseIntegralRuleSource(everyNumberARule);
  auto integral = [] {
    Obj** x = NewSym("x");
    Obj** e = NewUn('j', nTimes(x, nFFcall(NewSym("sin"), nPower(NewSym("x"), NewInt(2))), NewPredef(kPredefD),
                                NewSym("x")));
    EncodeObj(e);
    return e;
  };
  DispObj(LookUpIntegral(integral()));  // loads the table and its working copy
  for (auto _ : state) {
    state.PauseTiming();
    Obj** e = integral();
    state.ResumeTiming();
    DispObj(LookUpIntegral(e));
  }
  UseIntegralRuleSource(nullptr);
  InstallIntegralTableQuestions(nullptr);
  ReadIntegralRows(IntegralRowsPath(), &error);
}

BENCHMARK(BM_ReadTodaysRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowsOfEveryNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpWithoutAMatch)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  std::vector<BenchPredef> names;
  for (const auto& n : kPredefNames) names.emplace_back(n.name, n.id);
  if (!StartBenchModel({"x"}, names)) return 1;
  writeFullTable();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  FreeIntegralTables();
  std::remove(fullTablePath.c_str());
  StopBenchModel();
  return 0;
}
