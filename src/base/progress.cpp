/*
 * Holds a status dialog back until a step arrives at least 60 ticks after construction; time is
 * looked at only inside step, so work without steps shows nothing.
 */
#include "base/progress.h"

#include "base/breath.h"
#include "base/dialoghost.h"

namespace {
constexpr int32_t kTicksBeforeShown = 60;  // a second
}  // namespace

oLongWorkProgress::oLongWorkProgress(int16_t dialogId, int32_t total)
    : dialogId_(dialogId), total_(total), started_(oGetTicks()) {}

oLongWorkProgress::~oLongWorkProgress() {
  // Work that ended before the dialog appeared has nothing to hide.
  if (shown_) oGetDialogHost().hideStatus();
}

void oLongWorkProgress::step(int32_t done) {
  if (!shown_ && oGetTicks() - started_ < kTicksBeforeShown) return;
  if (!shown_) oGetDialogHost().showStatus(dialogId_, nullptr);
  shown_ = true;
  oGetDialogHost().showStatusProgress(done, total_);
}
