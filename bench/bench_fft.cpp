// The radix-2 transform of 2^10 to 2^20 complex values, ours (Fourier1)
// beside GSL's (gsl_fft_complex_radix2_forward) on the same data, and the
// transform of a table of 2^20 values into a new table (FourierOfTable).
#include <benchmark/benchmark.h>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_fft_complex.h>

#include <cmath>
#include <vector>

#include "medianreporter.h"
#include "benchruntime.h"
#include "expr/obj.h"
#include "numeric/fourier.h"
#include "numeric/tablebuild.h"

namespace {
// nn complex values from index 1, as Fourier1 takes them.
std::vector<double> signal(int32_t nn) {
  std::vector<double> data(2 * static_cast<size_t>(nn) + 2);
  for (int32_t k = 0; k < nn; ++k) {
    data[2 * k + 1] = std::sin(0.01 * k) + 0.5 * std::cos(0.37 * k);
    data[2 * k + 2] = 0.25 * std::sin(1.3 * k);
  }
  return data;
}

// The transform of nn values from a fresh copy of the signal each time.
template <class Transform>
void transformEach(benchmark::State& state, Transform transform) {
  const int32_t nn = static_cast<int32_t>(state.range(0));
  const std::vector<double> input = signal(nn);
  std::vector<double> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = input;
    state.ResumeTiming();
    transform(work.data(), nn);
    benchmark::DoNotOptimize(work.data());
  }
}

void BM_Fourier1(benchmark::State& state) {
  transformEach(state, [](double* data, int32_t nn) { Fourier1(data, nn, 1); });
}

void BM_GslRadix2(benchmark::State& state) {
  transformEach(state, [](double* data, int32_t nn) { gsl_fft_complex_radix2_forward(data + 1, 1, nn); });
}

void BM_FourierOfTable(benchmark::State& state) {
  constexpr int32_t n = 1 << 20;
  std::vector<double> values(n);
  for (int32_t k = 0; k < n; ++k) values[k] = std::sin(0.01 * k);
  Obj** table = NewR1Table(0, 0.001, n, values.data());
  for (auto _ : state) {
    Obj** result = FourierOfTable(table, false);
    benchmark::DoNotOptimize(result);
    DispObj(result);
  }
  DispObj(table);
}
}  // namespace

BENCHMARK(BM_Fourier1)->RangeMultiplier(2)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GslRadix2)->RangeMultiplier(2)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourierOfTable)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!StartBenchRuntime()) return 1;
  gsl_set_error_handler_off();
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.exitStatus();
}
