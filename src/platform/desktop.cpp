#include "platform/desktop.h"

#include "base/fonttable.h"
#include "base/port.h"
#include "base/window.h"
#include "platform/fonts.h"

namespace {
constexpr int32_t kCaretTicks = 32;
}  // namespace

oZone oMainScreenZone() { return {0, 0, kHeadlessScreenWidth, kHeadlessScreenHeight, 0, 0}; }

void mInitGraphics() {
  oScreenResolution = 72;
  oScreenSixteenPoints = _DPI216PT(oScreenResolution);
  oScreenOnePoint = oOnePointOf(oScreenSixteenPoints);
  oScreenDepth = 32;
  oScreenGrays = 0;
  mInitFonts();
  oInitWindows();
}

void mExitGraphics() {
  oFreeWindows();
  oFreeFontTable();
}

int32_t oCaretTicks() { return kCaretTicks; }
