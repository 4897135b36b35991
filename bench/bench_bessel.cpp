// Bessel J0 at 100,000 points on (0, 24] as the evaluator gives it
// (BesselJValue), by the program's own rational approximation (BesselJ0)
// and by GSL (gsl_sf_bessel_J0); then the largest errors against the
// reference values of tests/numeric/bessel_reference.h, ours over all of
// them and GSL's over those its functions take (orders and arguments not
// negative). Prints the medians and the errors.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_airy.h>
#include <gsl/gsl_sf_bessel.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bessel_reference.h"
#include "numeric/bessel.h"
#include "numeric/besselvalue.h"

namespace {
constexpr int kPoints = 100000;

// Evenly spread over (0, 24], both sides of the old break point 8.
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

void BM_BesselJValue(benchmark::State& state) {
  evaluateAll(state, [](double x) { return BesselJValue(0, x); });
}
void BM_BesselJ0(benchmark::State& state) { evaluateAll(state, BesselJ0); }
void BM_GslBesselJ0(benchmark::State& state) { evaluateAll(state, gsl_sf_bessel_J0); }

double ours(const BesselReference& r) {
  switch (r.function) {
    case 'J': return BesselJValue(r.order, r.x);
    case 'Y': return BesselYValue(r.order, r.x);
    case 'I': return BesselIValue(r.order, r.x);
    case 'K': return BesselKValue(r.order, r.x);
    case 'A': return AiryAiValue(r.x);
    default: return AiryBiValue(r.x);
  }
}

// GSL's value where its functions take the order and the argument.
std::optional<double> gsl(const BesselReference& r) {
  gsl_sf_result v;
  int status;
  if (r.order < 0 || r.x < 0 || (r.x == 0 && (r.function == 'Y' || r.function == 'K'))) return std::nullopt;
  switch (r.function) {
    case 'J': status = gsl_sf_bessel_Jnu_e(r.order, r.x, &v); break;
    case 'Y': status = gsl_sf_bessel_Ynu_e(r.order, r.x, &v); break;
    case 'I': status = gsl_sf_bessel_Inu_e(r.order, r.x, &v); break;
    case 'K': status = gsl_sf_bessel_Knu_e(r.order, r.x, &v); break;
    case 'A': status = gsl_sf_airy_Ai_e(r.x, GSL_PREC_DOUBLE, &v); break;
    default: status = gsl_sf_airy_Bi_e(r.x, GSL_PREC_DOUBLE, &v); break;
  }
  if (status != GSL_SUCCESS && status != GSL_EUNDRFLW) v.val = NAN;
  return v.val;
}

// The largest relative error away from zeros and absolute error near them.
struct Errors {
  int values = 0;
  int failed = 0;  // no value where there is one
  double relative = 0;
  double absolute = 0;
  void add(double value, const BesselReference& r) {
    ++values;
    if (std::isnan(value)) {
      ++failed;
      return;
    }
    const double e = std::fabs(value - r.value);
    if (r.near_zero)
      absolute = std::fmax(absolute, e);
    else
      relative = std::fmax(relative, e / std::fabs(r.value));
  }
  void print(const char* who) const {
    std::printf("%-26s %5d values: largest relative error %.1e, absolute near zeros %.1e, %d failed\n", who,
                values, relative, absolute, failed);
  }
};

void printErrors() {
  Errors mine, peer, ownJ0;
  for (const BesselReference& r : kBesselReferences) {
    mine.add(ours(r), r);
    if (const std::optional<double> v = gsl(r)) peer.add(*v, r);
    if (r.function == 'J' && r.order == 0) ownJ0.add(BesselJ0(r.x), r);
  }
  mine.print("ours");
  peer.print("GSL");
  ownJ0.print("BesselJ0 (J0 values only)");
}

}  // namespace

BENCHMARK(BM_BesselJValue)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BesselJ0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_GslBesselJ0)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
  gsl_set_error_handler_off();
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const char* name : {"BM_BesselJValue", "BM_BesselJ0", "BM_GslBesselJ0"}) {
    const auto median = reporter.medians.find(name);
    if (median != reporter.medians.end()) std::printf("median %-16s %.3f ms\n", name + 3, median->second);
  }
  printErrors();
  return reporter.exitStatus();
}
