// Time in ticks (1/60 s) from a monotonic clock, with a fake clock for tests.
#pragma once

#include <cstdint>

// Ticks since the clock started (the first call, or the fake's own value).
int64_t oPlatformTicks();
// The real monotonic clock in nanoseconds, precise to a few milliseconds,
// whatever fake the ticks follow.
int64_t oMonotonicNanoseconds();

// Tests replace the clock: while a fake is set, oPlatformTicks returns it,
// moving it on by advancePerRead after every read.
void oSetFakeTicks(int64_t ticks, int64_t advancePerRead = 0);
void oClearFakeTicks();
// Moves the fake clock on (nothing when the clock is real).
void oAdvanceFakeTicks(int64_t ticks);
bool oTicksAreFake();
