#include "base/breath.h"

#include "base/backend.h"
#include "base/error.h"

uint16_t busysince = 5;
uint8_t mOptionModifier = 0;

namespace {
int32_t nextchecktime = 0;

// Looks at the queue when the interval has passed; false when it was not due.
bool lookAtQueue() {
  const int32_t now = oGetTicks();
  if (now <= nextchecktime) return false;
  nextchecktime = now + kBreathInterval;
  oGetBackend().pumpEvents();
  ++busysince;
  return true;
}

void raisePendingInterruption() {
  if (!oGetBackend().interruptionPending()) return;
  oGetBackend().clearInterruption();
  oError(kErrInterrupted);
}
}  // namespace

int32_t oGetTicks() { return static_cast<int32_t>(oGetBackend().ticks()); }

void oTakeABreath() {
  raisePendingInterruption();
  if (lookAtQueue()) raisePendingInterruption();
}

void oTakeABreathQuietly() { lookAtQueue(); }

void mResetBusy() { busysince = 0; }

void mResetBreathClock() { nextchecktime = 0; }
