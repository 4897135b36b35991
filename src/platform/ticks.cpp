#include "platform/ticks.h"

#include <time.h>

#include <optional>

namespace {
std::optional<int64_t> fakeTicks;
int64_t fakeAdvance = 0;

int64_t monotonicTicks() {
  static const int64_t start = oMonotonicNanoseconds();
  return (oMonotonicNanoseconds() - start) * 60 / 1000000000;
}
}  // namespace

// The coarse monotonic clock is precise to a few milliseconds, well within
// a tick, and cheap enough to be read at every busy-polling point.
int64_t oMonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

int64_t oPlatformTicks() {
  if (!fakeTicks) return monotonicTicks();
  const int64_t now = *fakeTicks;
  *fakeTicks += fakeAdvance;
  return now;
}

void oSetFakeTicks(int64_t ticks, int64_t advancePerRead) {
  fakeTicks = ticks;
  fakeAdvance = advancePerRead;
}
void oClearFakeTicks() { fakeTicks.reset(); }

void oAdvanceFakeTicks(int64_t ticks) {
  if (fakeTicks) *fakeTicks += ticks;
}

bool oTicksAreFake() { return fakeTicks.has_value(); }
