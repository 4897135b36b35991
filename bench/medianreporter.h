// The console report of a benchmark program, keeping the median of every
// benchmark run with repetitions, in the benchmark's own time unit. A
// median is found by the benchmark's function name, followed by a slash
// and its arguments when it has any ("BM_Power/8"), and also by the
// function name, a blank and its label when it has one. It also keeps the
// runs whose work failed, so that the program's exit status says so; a
// peer that is not installed (an error beginning "no peer: ") is reported
// and is no failure of ours.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

inline constexpr char kNoPeer[] = "no peer: ";

// Ends a benchmark of a peer that cannot run here.
inline void SkipForMissingPeer(benchmark::State& state, const std::string& why) {
  state.SkipWithError((kNoPeer + why).c_str());
}

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  explicit MedianReporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred && run.error_message.rfind(kNoPeer, 0) != 0) failures.push_back(run.benchmark_name());
      if (run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      const double time = run.GetAdjustedRealTime();
      medians[run.run_name.args.empty() ? name : name + "/" + run.run_name.args] = time;
      if (!run.report_label.empty()) medians[name + " " + run.report_label] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median of the benchmark; NaN when it did not run.
  double median(const std::string& key) const {
    const auto found = medians.find(key);
    return found == medians.end() ? NAN : found->second;
  }

  // The program's exit status: 1 when the work of any benchmark failed.
  int exitStatus() const {
    for (const std::string& name : failures) std::fprintf(stderr, "failed: %s\n", name.c_str());
    return failures.empty() ? 0 : 1;
  }

  std::map<std::string, double> medians;
  std::vector<std::string> failures;
};

// Prints one benchmark's median beside its anchor's, both in the unit the
// two benchmarks share, and the ratio of ours to the anchor.
inline void PrintBeside(const MedianReporter& reporter, const char* what, const std::string& ours,
                        const char* anchorName, const std::string& anchor, const char* unit) {
  const double mine = reporter.median(ours), theirs = reporter.median(anchor);
  std::printf("%s: ours %.4g %s, %s %.4g %s, ratio %.3g\n", what, mine, unit, anchorName, theirs, unit, mine / theirs);
}

// The main of a benchmark program that needs no set-up of its own; report
// is called with the reporter once every benchmark has run.
#define ZK_BENCHMARK_MAIN_THEN(report)                                \
  int main(int argc, char** argv) {                                   \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    MedianReporter reporter;                                          \
    benchmark::RunSpecifiedBenchmarks(&reporter);                     \
    report(reporter);                                                 \
    benchmark::Shutdown();                                            \
    return reporter.exitStatus();                                     \
  }

#define ZK_BENCHMARK_MAIN() ZK_BENCHMARK_MAIN_THEN([](const MedianReporter&) {})
