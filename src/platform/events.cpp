/*
 * Keeps the interruption request and what the headless back end was told to show in plain
 * variables, and plays a scripted interruption by counting pumps.
 */
#include "platform/events.h"

#include "base/breath.h"

bool oInterruptionRequested = false;

namespace {
int pumpsUntilInterruption = 0;
int64_t beeps = 0;
int16_t cursor = -1;
bool cursorObscured = false;
bool attention = false;
}  // namespace

void oPlatformPumpEvents() {
  // After oScriptInterruption(3) two pumps only count down and the third makes the request; the
  // count then rests at 0, so it fires once.
  if (pumpsUntilInterruption > 0 && --pumpsUntilInterruption == 0) oRequestInterruption();
}

void oScriptInterruption(int n) { pumpsUntilInterruption = n; }

void oRequestInterruption() {
  oInterruptionRequested = true;
  mBreathSoon();
}
void oClearInterruption() { oInterruptionRequested = false; }

void oPlatformBeep() { ++beeps; }
int64_t oBeepCount() { return beeps; }

int16_t oHeadlessCursor() { return cursor; }
bool oHeadlessCursorObscured() { return cursorObscured; }
bool oHeadlessAttention() { return attention; }
void oSetHeadlessCursor(int16_t id) {
  cursor = id;
  cursorObscured = false;
}
void oSetHeadlessCursorObscured(bool obscured) { cursorObscured = obscured; }
void oSetHeadlessAttention(bool on) { attention = on; }
