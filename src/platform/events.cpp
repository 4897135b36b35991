#include "platform/events.h"

namespace {
bool interruptionPending = false;
int64_t beeps = 0;
}  // namespace

void oPlatformPumpEvents() {}

void oRequestInterruption() { interruptionPending = true; }
bool oInterruptionPending() { return interruptionPending; }
void oClearInterruption() { interruptionPending = false; }

void oPlatformBeep() { ++beeps; }
int64_t oBeepCount() { return beeps; }
