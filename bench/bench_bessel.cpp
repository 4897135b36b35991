// Bessel J0 at 100,000 points, the program's approximation against the
// standard library's std::cyl_bessel_j(0, x); prints the medians of both and
// their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "numeric/bessel.h"

namespace {
constexpr int kPoints = 100000;

// Evenly spread over (0, 24], both sides of the break point 8.
const std::vector<double>& points() {
  static const std::vector<double> xs = [] {
    std::vector<double> v(kPoints);
    for (int i = 0; i < kPoints; ++i) v[i] = 24.0 * (i + 1) / kPoints;
    return v;
  }();
  return xs;
}

template <typename F>
void evaluateAll(benchmark::State& state, F f) {
  const std::vector<double>& xs = points();
  for (auto _ : state) {
    double sum = 0.0;
    for (double x : xs) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_BesselJ0(benchmark::State& state) { evaluateAll(state, BesselJ0); }
void BM_StdCylBesselJ0(benchmark::State& state) {
  evaluateAll(state, [](double x) { return std::cyl_bessel_j(0.0, x); });
}

// Console output in plain text, keeping the medians for the ratio.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};
}  // namespace

BENCHMARK(BM_BesselJ0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StdCylBesselJ0)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto ours = reporter.medians.find("BM_BesselJ0");
  const auto standard = reporter.medians.find("BM_StdCylBesselJ0");
  if (ours == reporter.medians.end() || standard == reporter.medians.end()) return 0;
  std::printf("median BesselJ0 %.3f ms, std::cyl_bessel_j %.3f ms, ratio %.3f\n", ours->second,
              standard->second, ours->second / standard->second);
  return 0;
}
