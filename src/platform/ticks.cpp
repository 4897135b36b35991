#include "platform/ticks.h"

#include <chrono>
#include <optional>

namespace {
std::optional<int64_t> fakeTicks;

int64_t monotonicTicks() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point start = clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - start);
  return elapsed.count() * 60 / 1000000;
}
}  // namespace

int64_t oPlatformTicks() { return fakeTicks ? *fakeTicks : monotonicTicks(); }
void oSetFakeTicks(int64_t ticks) { fakeTicks = ticks; }
void oClearFakeTicks() { fakeTicks.reset(); }
