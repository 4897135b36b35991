// The program's side of the event queue while it is busy: the user's
// request to interrupt long work, and the system beep.
#pragma once

#include <cstdint>

// Lets pending window-system events through once. Headless, it plays the
// scripted events.
void oPlatformPumpEvents();

// Headless script: the user asks to interrupt during the n-th look at the
// event queue from now (n >= 1); 0 cancels the script.
void oScriptInterruption(int n);

// The interruption request (Ctrl+period, or Escape during long work). The
// window back end sets it from a key press; tests set it directly. The
// next breath answers it.
void oRequestInterruption();
void oClearInterruption();
// Inline: busy polling asks each time it reads the clock.
extern bool oInterruptionRequested;
inline bool oInterruptionPending() { return oInterruptionRequested; }

// The system beep; the headless back end only counts beeps.
void oPlatformBeep();
int64_t oBeepCount();

// What the headless back end was last told to show: the cursor's resource
// id (below 0 the arrow), whether typing hid it, whether the program asks
// for the user's attention.
int16_t oHeadlessCursor();
bool oHeadlessCursorObscured();
bool oHeadlessAttention();
void oSetHeadlessCursor(int16_t id);
void oSetHeadlessCursorObscured(bool obscured);
void oSetHeadlessAttention(bool on);
