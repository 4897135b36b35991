/*
 * Opens the display, puts up and takes down the splash window, and runs the event loop until oQuit
 * clears KeepRunning. The windows live in globals that the dispose functions set back to null.
 * mSplashDialogID must be set before mShowSplash, and mDisposeSplash must follow it, since program
 * windows stay held back until then. Errors raised while handling events end up in mRunMainLoop,
 * which reports them and carries on.
 */
#include "shell/startup.h"

#include <algorithm>

#include "base/backend.h"
#include "base/breath.h"
#include "base/cursors.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/window.h"
#include "platform/dialogwidget.h"
#include "platform/resources.h"
#include "shell/events.h"

uint8_t KeepRunning = 1;
int32_t mSplashDialogID = -999;
oPlatformWindow* mSplashDialog = nullptr;
uint32_t mSplashDialogStartTime = 0;
oPlatformWindow* mMenuBarWindow = nullptr;
uint8_t mColorQuickdraw = 0;
uint8_t mWNEThere = 0;
char oDecimalChar = '.';

namespace {
constexpr int16_t kErrNoDisplay = 13089;
// The least distance of a centred dialog from the screen's top left.
constexpr int32_t kDialogInset = 9;
}  // namespace

void oQuit() { KeepRunning = 0; }

void mInitMacEnvironment() {
  if (!oGetBackend().openDisplay()) oError(kErrNoDisplay);
  mColorQuickdraw = 1;
  mWNEThere = 1;
  oDecimalChar = '.';
}

oZone mCenterDialog(int32_t dialogId, const oPoint* dialogpos) {
  const oDialogResource* dialog = oGetDialog(static_cast<int16_t>(dialogId));
  // A missing resource counts as zero size, so the caller still gets a position.
  const int32_t width = dialog ? dialog->bounds.right - dialog->bounds.left : 0;
  const int32_t height = dialog ? dialog->bounds.bottom - dialog->bounds.top : 0;
  oPoint at = dialogpos ? *dialogpos : oPoint{0, 0};
  if (at.x == 0 && at.y == 0) {
    const oZone screen = mGetScreenRect();
    // On a 1000 by 700 screen at (0, 0), a 400 by 400 dialog lands at (300, 100); one 1000 wide
    // would start at 9, not 0.
    at = {std::max((screen.left + screen.right - width) / 2, screen.left + kDialogInset),
          std::max(screen.top + (screen.bottom - screen.top - height) / 3, screen.top + kDialogInset)};
  }
  return {at.x, at.y, at.x + width, at.y + height, 0, 0};
}

void mShowSplash() {
  const oZone where = mCenterDialog(mSplashDialogID);
  const oDialogResource* dialog = oGetDialog(static_cast<int16_t>(mSplashDialogID));
  mSplashDialog = oGetBackend().newPlatformWindow(dialog ? dialog->title.c_str() : "", where, nullptr);
  if (!mSplashDialog) oError(kErrOutOfMemory);
  oDrawDialogLayout(static_cast<int16_t>(mSplashDialogID), oGetBackend().windowStore(mSplashDialog));
  oGetBackend().showPlatformWindow(mSplashDialog);
  oGetBackend().bringToFront(mSplashDialog);
  // Windows opened while the splash is up come on the screen when it goes.
  oGetBackend().holdProgramWindows(true);
  mSplashDialogStartTime = static_cast<uint32_t>(oGetTicks());
}

void mDisposeSplash() {
  oGetBackend().holdProgramWindows(false);
  oGetBackend().disposePlatformWindow(mSplashDialog);
  mSplashDialog = nullptr;
}

void mDisposeMenuBar() {
  oGetBackend().disposePlatformWindow(mMenuBarWindow);
  mMenuBarWindow = nullptr;
}

void mRunMainLoop() {
  while (KeepRunning) {
    const int16_t code = oPROTECT({
      mAdjustCursor();
      while (KeepRunning) ProgramEvent();
    });
    // Code 0 means the inner loop ended because KeepRunning was cleared, not through an error.
    if (!code) break;
    if (code == kErrInterrupted) oGetBackend().beep();
    else oErrorDialog(code);
    // The error is dropped once reported, before the next pass opens a new frame.
    oDropError();
  }
}
