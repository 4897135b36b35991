// oTakeABreath when the queue is not due for a look: the cost every inner
// loop of long work pays (goal: at most 20 ns a call).
#include <benchmark/benchmark.h>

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
BENCHMARK(NotDue)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN()
