// Busy polling during long work: at most every few ticks the event queue is
// looked at, and the user's request to interrupt raises 13091.
#pragma once

#include <cstdint>

constexpr int32_t kBreathInterval = 5;  // ticks between two looks at the queue

// The tick count (1/60 s).
int32_t oGetTicks();

// Lets pending events through at most once every few ticks; raises 13091
// when the user asked to interrupt (also when that was noticed by an
// earlier oTakeABreathQuietly).
void oTakeABreath();

// The same look at the queue for work that must not be abandoned half
// done (disposal): an interruption stays pending for the next oTakeABreath.
void oTakeABreathQuietly();

// Breaths taken since the last event was fetched.
extern uint16_t busysince;
void mResetBusy();
// Forgets when the queue was last looked at (tests, and a new piece of work).
void mResetBreathClock();

// The Option key as the last event that carried the modifier keys had it;
// commands read it (the determinant eliminates instead of expanding).
extern uint8_t mOptionModifier;
