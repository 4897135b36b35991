#include "dialogs/about.h"

#include "base/crashreport.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/nativeport.h"
#include "shell/dialogs.h"

namespace {
constexpr int16_t kAboutDialog = 1047;
constexpr int16_t kAboutOk = 1;
constexpr int16_t kAboutVersion = 3;
}  // namespace

void oDoAboutDialog() {
  static oPoint dialogpos = {0, 0};
  mOpenDialog(kAboutDialog, kAboutOk, -1, -1, -1, -1, -1, -1, -1, -1, nullptr, &dialogpos);
  const int16_t code = oPROTECT({
    oSetDText(kAboutVersion, productVersion.c_str());
    mPrepareDialog();
    while (oDialogStatus < 0) {
      int16_t item = 0;
      mRunDialog(&item, &dialogpos);
      if (item == kAboutOk) oDialogStatus = 1;
    }
    mResetThePort();
  });
  mCloseDialog();
  oCheck(code);
}
