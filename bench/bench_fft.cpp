// The radix-2 transform of 2^10 to 2^20 complex values, ours (Fourier1)
// beside GSL's (gsl_fft_complex_radix2_forward) on the same data, numpy's
// fft of the same 2^20 values (Debian's python3-numpy, timed inside
// Python), and the transform of a table of 2^20 values into a new table
// (FourierOfTable). Goals at 2^20: within 1.5 times numpy, never slower
// than GSL.
#include <benchmark/benchmark.h>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_fft_complex.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "benchruntime.h"
#include "medianreporter.h"
#include "pythonpeer.h"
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

constexpr int32_t kLongest = 1 << 20;

// numpy's fft of the same signal of kLongest values: the median of five in
// microseconds, as case 0.
std::map<int, double> numpyTimes() {
  return PythonTimes(
      "import time, numpy\n"
      "k = numpy.arange(" + std::to_string(kLongest) + ")\n"
      "z = numpy.sin(0.01 * k) + 0.5 * numpy.cos(0.37 * k) + 0.25j * numpy.sin(1.3 * k)\n"
      "times = []\n"
      "for _ in range(5):\n"
      "    t0 = time.perf_counter(); numpy.fft.fft(z); times.append(time.perf_counter() - t0)\n"
      "print(0, sorted(times)[2] * 1e6, flush=True)\n");
}

// Reports numpy's median of five as the iteration's time.
void BM_NumpyFFT(benchmark::State& state) {
  static const std::map<int, double> times = numpyTimes();
  ReportPythonTime(state, times, 0, "numpy");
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

#define FFT_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
FFT_BENCHMARK(BM_Fourier1)->RangeMultiplier(2)->Range(1 << 10, 1 << 20);
FFT_BENCHMARK(BM_GslRadix2)->RangeMultiplier(2)->Range(1 << 10, 1 << 20);
FFT_BENCHMARK(BM_NumpyFFT)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FourierOfTable)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!StartBenchRuntime()) return 1;
  gsl_set_error_handler_off();
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string longest = std::to_string(kLongest);
  const double ours = reporter.median("BM_Fourier1/" + longest), gsl = reporter.median("BM_GslRadix2/" + longest);
  const double numpy = reporter.median("BM_NumpyFFT");
  std::printf("2^20 values: ours %.1f ms, GSL %.1f ms (ratio %.2f, goal at most 1), numpy %.1f ms (ratio %.2f, goal "
              "at most 1.5)\n",
              ours, gsl, ours / gsl, numpy, ours / numpy);
  benchmark::Shutdown();
  return reporter.exitStatus();
}
