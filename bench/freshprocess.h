// A call measured as the first of its kind in a process: each run forks a
// child before the benchmark program has set anything up, the child sets
// up what the call needs, times the call once and reports, and the median
// of the runs is taken. So the figure carries what a session's first call
// pays (fresh pages, memory growing) that repeated calls in one process do
// not. The child also reports how far the call raised the process's peak
// resident memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// What one call cost; NaN where it was not measured.
struct CallCost {
  double ms = NAN;
  double peakGrowthMiB = NAN;  // the process's peak resident memory after the call less before it
};

// Times call, after whatever the caller set up.
template <class Call>
CallCost TimedCall(Call&& call) {
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  call();
  const auto end = std::chrono::steady_clock::now();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024};  // ru_maxrss counts KiB
}

// What measure (set-up and a TimedCall) gives in a child process; NaN when
// the child fails.
template <class Measure>
CallCost InFreshProcess(Measure&& measure) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const CallCost cost = measure();
    const bool written = write(pipeEnds[1], &cost, sizeof cost) == sizeof cost;
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  CallCost cost;
  if (child < 0 || read(pipeEnds[0], &cost, sizeof cost) != sizeof cost) cost = {};
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return cost;
}

// The median of each figure over runs fresh processes, of those that
// reported.
template <class Measure>
CallCost MedianInFreshProcesses(int runs, Measure&& measure) {
  std::vector<double> ms, growth;
  for (int run = 0; run < runs; ++run) {
    const CallCost cost = InFreshProcess(measure);
    ms.push_back(cost.ms);
    growth.push_back(cost.peakGrowthMiB);
  }
  const auto median = [](std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    std::sort(v.begin(), v.end());
    return v.empty() ? NAN : v[v.size() / 2];
  };
  return {median(ms), median(growth)};
}

// Whether the benchmark program was asked to run the benchmark of that
// name (--benchmark_filter, a regular expression; a leading '-' excludes).
inline bool BenchmarkSelected(const std::string& name) {
  std::string filter = benchmark::GetBenchmarkFilter();
  if (filter.empty() || filter == "all" || filter == ".") return true;
  const bool excluding = filter[0] == '-';
  if (excluding) filter.erase(0, 1);
  return std::regex_search(name, std::regex(filter)) != excluding;
}
