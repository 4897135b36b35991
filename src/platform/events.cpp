#include "platform/events.h"

namespace {
bool interruptionPending = false;
int pumpsUntilInterruption = 0;
int64_t beeps = 0;
}  // namespace

void oPlatformPumpEvents() {
  if (pumpsUntilInterruption > 0 && --pumpsUntilInterruption == 0) interruptionPending = true;
}

void oScriptInterruption(int n) { pumpsUntilInterruption = n; }

void oRequestInterruption() { interruptionPending = true; }
bool oInterruptionPending() { return interruptionPending; }
void oClearInterruption() { interruptionPending = false; }

void oPlatformBeep() { ++beeps; }
int64_t oBeepCount() { return beeps; }
