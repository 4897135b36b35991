#include "dialogs/about.h"

#include <initializer_list>

#include "base/crashreport.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/nativeport.h"
#include "shell/dialogs.h"

namespace {
constexpr int16_t kAboutDialog = 1047, kAckDialog = 829;
constexpr int16_t kAboutVersion = 3, kAboutAcknowledgements = 5, kAboutOk = 6;
constexpr int16_t kAckOk = 1;
constexpr int32_t kStatusOk = 1, kStatusAcknowledgements = 2;

struct Closing {
  int16_t item;
  int32_t status;
};

// Runs a dialog of texts and buttons until one of its closing buttons is
// hit, after fill has set its texts; returns the button's status.
int32_t runBox(int16_t id, int16_t okItem, std::initializer_list<Closing> closing, void (*fill)(), oPoint* dialogpos) {
  mOpenDialog(id, okItem, -1, -1, -1, -1, -1, -1, -1, -1, nullptr, dialogpos);
  const int16_t code = oPROTECT({
    if (fill) fill();
    mPrepareDialog();
    while (oDialogStatus < 0) {
      int16_t item = 0;
      mRunDialog(&item, dialogpos);
      for (const Closing& c : closing)
        if (item == c.item) oDialogStatus = c.status;
    }
    mResetThePort();
  });
  mCloseDialog();
  oCheck(code);
  return oDialogStatus;
}

void showVersion() { oSetDText(kAboutVersion, productVersion.c_str()); }
}  // namespace

int32_t DoAboutDialog() {
  static oPoint dialogpos = {0, 0};
  return runBox(kAboutDialog, kAboutOk,
                {{kAboutAcknowledgements, kStatusAcknowledgements}, {kAboutOk, kStatusOk}}, showVersion, &dialogpos);
}

int32_t DoAckDialog() {
  static oPoint dialogpos = {0, 0};
  return runBox(kAckDialog, kAckOk, {{kAckOk, kStatusOk}}, nullptr, &dialogpos);
}

int32_t oDoAboutDialog() {
  const int32_t status = DoAboutDialog();
  if (status == kStatusAcknowledgements) DoAckDialog();
  return status;
}
