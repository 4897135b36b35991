#include "support/runtime.h"

#include "base/error.h"
#include "base/memory.h"
#include "base/reals.h"
#include "layout/updateprefs.h"
#include "platform/events.h"
#include "platform/sysmem.h"
#include "platform/ticks.h"
#include "shell/breath.h"

int RecordingDialogHost::showMessage(int16_t dialogId, const char* text, const char* extra) {
  messages.push_back({dialogId, text ? text : "", extra ? extra : ""});
  return 1;
}

void StartTestRuntime() {
  static bool started = false;
  if (started) return;
  started = true;
  mInitMemory();
  mInitMath();
}

void ModelTest::SetUp() {
  StartTestRuntime();
  SetUpdatePrefs(&prefs);
  oSetDialogHost(&dialogs);
  oClearInterruption();
  mResetBreathClock();
}

void ModelTest::TearDown() {
  EXPECT_EQ(ErrorCount, 0) << "an error frame was left open";
  mResetErrorCount();
  oClearInterruption();
  oScriptInterruption(0);
  oClearFakeTicks();
  oClearFakeFreeMemory();
  oSetDialogHost(nullptr);
  SetUpdatePrefs(nullptr);
}
