// Busy polling during long work, and the state of the last event the
// program fetched: its modifier keys, double clicks and whether the user
// pressed something meanwhile. The program has one thread and no timers:
// long computations call oTakeABreath often; at most every few ticks it
// turns the busy cursor, follows the program into the background and back,
// and lets the user interrupt with Ctrl-period (error 13091).
#pragma once

#include <cstdint>

#include "base/events.h"

class oWindow;

constexpr int32_t kBreathInterval = 5;  // ticks between two looks at the queue
constexpr int16_t kFirstBusyCursor = 776;
constexpr int kBusyCursorFrames = 24;

// The tick count (1/60 s).
int32_t oGetTicks();
// Waits ms / 17 ticks.
void oDelay(int ms);

// Calls of oTakeABreath left until it reads the clock, and what it does
// then.
extern int32_t mBreathCallsLeft;
void mBreathAfterCountdown();

// At most once every few ticks: raises 13091 when Ctrl-period waits in
// the queue while the program is in front (the key stays queued), turns
// the busy cursor, and looks at the queue once (mBusyEvent). A request to
// interrupt noticed meanwhile (the headless back end's flag, or an earlier
// oTakeABreathQuietly) raises 13091 too. The clock is not read at every
// call, only as often as keeps its reads about a tick apart: the calls in
// between count down and return.
inline void oTakeABreath() {
  if (--mBreathCallsLeft > 0) return;
  mBreathAfterCountdown();
}
// n breaths in a row, as n calls of oTakeABreath take them: while the
// countdown stays above 0 they only count down, at once.
inline void oTakeBreaths(int32_t n) {
  if (mBreathCallsLeft > n) {
    mBreathCallsLeft -= n;
    return;
  }
  for (int32_t k = 0; k < n; ++k) oTakeABreath();
}
// The same look at the queue for work that must not be abandoned half
// done (disposal): an interruption stays pending for the next oTakeABreath.
void oTakeABreathQuietly();
// Whether the user has pressed the mouse or a key since the current event
// was fetched; stays true until the next event is fetched.
bool oUserAnxious();
// One look at the queue while busy: presses are put back to be handled
// after the work (a press on a title bar is lost), suspend and resume are
// followed, anything else is dropped.
void mBusyEvent();

// Breaths taken since the last event was fetched.
extern uint16_t busysince;
void mResetBusy();
// Makes the next oTakeABreath (or oTakeABreathQuietly) read the clock and
// look for an interruption: a request to interrupt calls it, so that the
// next breath answers it.
void mBreathSoon();
// Forgets when the queue was last looked at and how often the clock is
// read (tests, and a new piece of work): the next call reads it.
void mResetBreathClock();

// The event being handled: every event function of the shell reads and
// fills this one record.
extern oEventRecord* mTheEvent;

extern uint8_t mInhibitClockCursor;  // set while a window repaints
extern uint8_t mUserAnxious;         // a press is pending
extern uint8_t mWeAreInFront;        // the program is the front process
extern uint8_t mWorthyOfNote;        // long background work: ask for attention
// The window to activate again when the program comes back to the front.
extern oWindow* mFrontmostWindow;

// The modifier keys of the last event that carried them; commands read
// them (Option makes a manipulation work in place).
extern uint8_t mShiftModifier, mOptionModifier, mCommandModifier, mControlModifier;
extern uint16_t goodmodifiers;
// The last mouse press, and the longest interval of a double click.
extern int32_t mLastMouseV, mLastMouseH;
extern uint32_t mLastMouseTime;
extern uint16_t mLastMouseModifiers;
extern int32_t mDoubleClickTime;

// Sets the four modifier flags from mTheEvent; a suspend or resume event
// leaves them as they were.
void mQualifyModifiers();
// Sets oDoubleClick for a mouse press and records the press.
void mQualifyClick(const oEventRecord* ev);

// A termination signal (SIGTERM) ends the program at once through its
// emergency quit, without a question: changed notebooks are saved under
// their recovery names. From the request on, oTakeABreath raises 13091 so
// that long work stops, every dialog ends as cancelled at its next turn,
// and the next pass of the main loop quits; while it quits, nothing is
// interrupted.
enum class oTermination : uint8_t { none, requested, quitting };
extern oTermination mTermination;
// A signal handler's request (only the first one counts).
void oRequestTermination();

// The hook that stirs the random seeds with the mouse position, installed
// by the layout layer at start-up; the default does nothing. Null puts the
// default back.
using oMouseSnoopHook = void (*)(int32_t h, int32_t v);
void oSetMouseSnoopHook(oMouseSnoopHook hook);
void oSnoopMouseHook(int32_t h, int32_t v);
