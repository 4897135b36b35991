// The console report of a benchmark program, keeping the median of every
// benchmark run with repetitions, in the benchmark's own time unit. A
// median is found by the benchmark's function name, followed by a slash
// and its arguments when it has any ("BM_Power/8"), and also by the
// function name, a blank and its label when it has one.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  explicit MedianReporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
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

  std::map<std::string, double> medians;
};
