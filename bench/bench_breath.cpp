// oTakeABreath when the queue is not due for a look: the cost every inner
// loop of long work pays (goal: at most 20 ns a call). The anchor is one
// read of the monotonic clock, what looking at the time on every call
// would cost instead.
#include <benchmark/benchmark.h>

#include <time.h>

#include "medianreporter.h"

#include "base/breath.h"
#include "platform/headless.h"
#include "platform/ticks.h"

namespace {
void NotDue(benchmark::State& state) {
  oInstallHeadlessBackend();
  oSetFakeTicks(1000);
  mResetBreathClock();
  oTakeABreath();
  for (auto _ : state) oTakeABreath();
  oClearFakeTicks();
}

void ClockRead(benchmark::State& state) {
  timespec now{};
  for (auto _ : state) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    benchmark::DoNotOptimize(now);
  }
}

void printBesideTheClock(const MedianReporter& reporter) {
  PrintBeside(reporter, "a breath not due", "NotDue", "a clock read", "ClockRead", "ns");
}

BENCHMARK(NotDue)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ClockRead)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN_THEN(printBesideTheClock)
