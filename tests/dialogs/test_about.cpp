// The about box is dialog 1047, centred on the screen, and Return closes it.
#include "dialogs/about.h"

#include <gtest/gtest.h>

#include <string>

#include "base/crashreport.h"
#include "base/cursors.h"
#include "base/dialoghost.h"
#include "platform/eventqueue.h"
#include "platform/windowrecord.h"
#include "shell/dialogs.h"
#include "shell/startup.h"
#include "support/events.h"
#include "support/fixture_resources.h"
#include "support/watchingbackend.h"

namespace {
class AboutBox : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    oSetBackend(&watching);
  }
  void TearDown() override {
    oInstallHeadlessBackend();
    EventTest::TearDown();
  }
  WatchingBackend watching;
};

TEST_F(AboutBox, ShowsDialog1047CentredAndReturnClosesIt) {
  mInitErrors();
  int16_t shown = 0;
  std::string version;
  oZone frame = {};
  watching.onIdle = [&]() {
    if (!mTheDialog || shown) return;
    shown = mTheDialog->id;
    version = oGetDText(3);
    frame = mTheDialog->window->frame;
    oQueueEvent(Event(kKeyDown, 13 | 0x24 << 8));
  };
  oDoAboutDialog();
  EXPECT_EQ(shown, 1047);
  EXPECT_EQ(version, productVersion) << "it shows the program's version";
  EXPECT_NE(version, "");
  const oZone centred = mCenterDialog(1047);
  EXPECT_EQ(frame.left, centred.left);
  EXPECT_EQ(frame.top, centred.top);
  EXPECT_EQ(frame.right - frame.left, 380);
  EXPECT_EQ(mTheDialog, nullptr) << "Return closed it";
  EXPECT_EQ(oDialogStatus, 1);
}
}  // namespace
