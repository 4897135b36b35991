#include "platform/ticks.h"

#include <chrono>
#include <optional>

namespace {
std::optional<int64_t> fakeTicks;
int64_t fakeAdvance = 0;

int64_t monotonicTicks() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point start = clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - start);
  return elapsed.count() * 60 / 1000000;
}
}  // namespace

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
