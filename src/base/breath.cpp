#include "base/breath.h"

#include <algorithm>
#include <cstdlib>

#include "base/backend.h"
#include "base/error.h"
#include "base/window.h"

uint16_t busysince = 5;
uint8_t mInhibitClockCursor = 0;
uint8_t mUserAnxious = 0;
uint8_t mWeAreInFront = 0;
uint8_t mWorthyOfNote = 0;
oWindow* mFrontmostWindow = nullptr;
oTermination mTermination = oTermination::none;

uint8_t mShiftModifier = 0, mOptionModifier = 0, mCommandModifier = 0, mControlModifier = 0;
uint16_t goodmodifiers = 0;
int32_t mLastMouseV = 0, mLastMouseH = 0;
uint32_t mLastMouseTime = 0;
uint16_t mLastMouseModifiers = 0xFFFF;
int32_t mDoubleClickTime = 20;

namespace {
oEventRecord theEvent;
int32_t nextchecktime = 0;

void noSnoop(int32_t, int32_t) {}
oMouseSnoopHook snoopMouse = noSnoop;

void raiseWhenInterrupted(oBackend& backend) {
  if (mTermination == oTermination::requested) oError(kErrInterrupted);
  if (!backend.interruptionPending()) return;
  backend.clearInterruption();
  oError(kErrInterrupted);
}

bool commandPeriodPending() {
  oEventRecord key;
  return oGetBackend().eventAvail(kKeyDownMask, &key) && (key.message & 0xFF) == '.' &&
         (key.modifiers & kCommandKey);
}

// The clock is read once every callsPerRead calls: inner loops breathe at
// every step, some millions of times a tick, and a read costs more than
// the rest of a call. The count doubles, up to kMostCallsPerRead, while
// reads find the tick unchanged; it halves when a read finds the next
// tick, and starts again from 1 when more time passed, so that reads stay
// about a tick apart or closer however fast the calls come. The calls in
// between only count down mBreathCallsLeft.
constexpr int32_t kMostCallsPerRead = 256;
int32_t callsPerRead = 1;
int32_t lastReadTick = 0;
bool clockRead = false;  // since the breath clock was reset

// Tick counts wrap: their differences and sums are taken modulo 2^32.
int32_t ticksBetween(int32_t from, int32_t to) {
  return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}
int32_t ticksAfter(int32_t from, int32_t ticks) {
  return static_cast<int32_t>(static_cast<uint32_t>(from) + static_cast<uint32_t>(ticks));
}

// The tick count, read at the end of a countdown, which starts again.
int32_t readClock(oBackend& backend) {
  const int32_t now = static_cast<int32_t>(backend.ticks());
  if (clockRead) {
    const int32_t passed = ticksBetween(lastReadTick, now);
    if (passed == 0) callsPerRead = std::min(callsPerRead * 2, kMostCallsPerRead);
    if (passed == 1) callsPerRead = std::max(callsPerRead / 2, 1);
    if (passed < 0 || passed > 1) callsPerRead = 1;
  }
  clockRead = true;
  lastReadTick = now;
  mBreathCallsLeft = callsPerRead;
  return now;
}

// Whether the queue is due for a look; when it is, the next look is due
// kBreathInterval ticks later.
bool breathDue(oBackend& backend) {
  const int32_t now = readClock(backend);
  if (now <= nextchecktime) return false;
  nextchecktime = ticksAfter(now, kBreathInterval);
  return true;
}

void countBreath() {
  if (busysince > 5) mWorthyOfNote = !mWeAreInFront;
  ++busysince;
}

// An interruption left pending is seen by the next call.
void keepPendingInterruptionInSight(oBackend& backend) {
  if (mTermination == oTermination::requested || backend.interruptionPending()) mBreathSoon();
}
}  // namespace

int32_t mBreathCallsLeft = 1;

oEventRecord* mTheEvent = &theEvent;

int32_t oGetTicks() { return static_cast<int32_t>(oGetBackend().ticks()); }

void oDelay(int ms) { oGetBackend().delay(static_cast<int32_t>(static_cast<unsigned>(ms) / 17)); }

void oRequestTermination() {
  if (mTermination == oTermination::none) mTermination = oTermination::requested;
  mBreathSoon();
}

void mBreathSoon() { mBreathCallsLeft = 0; }

void oSetMouseSnoopHook(oMouseSnoopHook hook) { snoopMouse = hook ? hook : noSnoop; }
void oSnoopMouseHook(int32_t h, int32_t v) { snoopMouse(h, v); }

void mBreathAfterCountdown() {
  oBackend& backend = oGetBackend();
  raiseWhenInterrupted(backend);
  if (!breathDue(backend)) return;
  if (mWeAreInFront) {
    if (commandPeriodPending()) oError(kErrInterrupted);
    if (!mInhibitClockCursor && busysince > 1)
      oGetBackend().setCursor(static_cast<int16_t>(kFirstBusyCursor + busysince % kBusyCursorFrames));
  }
  mBusyEvent();
  raiseWhenInterrupted(oGetBackend());
  countBreath();
}

void oTakeABreathQuietly() {
  if (--mBreathCallsLeft > 0) return;
  oBackend& backend = oGetBackend();
  if (breathDue(backend)) {
    mBusyEvent();
    countBreath();
  }
  keepPendingInterruptionInSight(backend);
}

void mBusyEvent() {
  oBackend& backend = oGetBackend();
  const bool got = backend.waitNextEvent(kMouseDownMask | kOSEventMask, 1, nullptr, mTheEvent);
  snoopMouse(mTheEvent->where.x, mTheEvent->where.y);
  if (!got) return;
  if (mTheEvent->what == kMouseDown) {
    if (mTheEvent->part != kInDrag) backend.postEvent(*mTheEvent);
    return;
  }
  if (mTheEvent->what != kOSEvent || (mTheEvent->message >> 24) != 1) return;
  if (mTheEvent->message & kResumeFlag) {
    mWeAreInFront = 1;
  } else {
    mFrontmostWindow = oActiveWindow;
    mWeAreInFront = 0;
  }
}

bool oUserAnxious() {
  if (mUserAnxious) return true;
  if (mWeAreInFront) {
    oEventRecord ev;
    if (oGetBackend().eventAvail(kMouseDownMask | kKeyDownMask, &ev) || !(ev.modifiers & kButtonUp)) {
      mUserAnxious = 1;
      return true;
    }
    return false;
  }
  oTakeABreath();
  return false;
}

void mResetBusy() { busysince = 0; }

void mResetBreathClock() {
  nextchecktime = 0;
  callsPerRead = 1;
  mBreathCallsLeft = 1;
  clockRead = false;
}

void mQualifyModifiers() {
  const oEventRecord& ev = *mTheEvent;
  if (ev.what != kOSEvent || ev.message == kMouseMovedMessage) goodmodifiers = ev.modifiers;
  mShiftModifier = (goodmodifiers & kShiftKey) != 0;
  mOptionModifier = (goodmodifiers & kOptionKey) != 0;
  mCommandModifier = (goodmodifiers & kCommandKey) != 0;
  mControlModifier = (goodmodifiers & kControlKey) != 0;
}

void mQualifyClick(const oEventRecord* ev) {
  oDoubleClick = std::abs(mLastMouseV - ev->where.y) <= 6 && std::abs(mLastMouseH - ev->where.x) <= 6 &&
                 static_cast<int32_t>(ev->when - mLastMouseTime) <= mDoubleClickTime;
  mQualifyModifiers();
  mLastMouseV = ev->where.y;
  mLastMouseH = ev->where.x;
  mLastMouseTime = ev->when;
  mLastMouseModifiers = ev->modifiers;
}
