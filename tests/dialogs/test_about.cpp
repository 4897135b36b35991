// The about box is dialog 1047, centred on the screen, and Return closes it;
// its acknowledgements button opens dialog 829 after it.
#include "dialogs/about.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/crashreport.h"
#include "base/cursors.h"
#include "base/dialoghost.h"
#include "platform/eventqueue.h"
#include "platform/windowrecord.h"
#include "shell/dialogs.h"
#include "shell/modalhost.h"
#include "shell/startup.h"
#include "support/events.h"
#include "support/fixture_resources.h"
#include "support/watchingbackend.h"

namespace {
// oDoAboutDialog returns once the dialog has closed, so each test sets watching.onIdle first and
// does its reading and queuing from there, while mTheDialog is still set.
class AboutBox : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    oSetBackend(&watching);
    previousHost = &oGetDialogHost();
    oSetDialogHost(&host);
  }
  void TearDown() override {
    // The dialog host and the back end in force are members of this fixture, so both are replaced
    // before the fixture is destroyed; otherwise the globals would point at dead objects.
    oSetDialogHost(previousHost);
    oInstallHeadlessBackend();
    EventTest::TearDown();
  }
  WatchingBackend watching;
  oRuntimeDialogHost host;
  oDialogHost* previousHost = nullptr;
};

TEST_F(AboutBox, ShowsDialog1047CentredAndReturnClosesIt) {
  mInitErrors();
  int16_t shown = 0;
  std::string version;
  oZone frame = {};
  watching.onIdle = [&]() {
    // The hook can run many times; once shown is nonzero it does nothing, so a single Return is
    // queued.
    if (!mTheDialog || shown) return;
    shown = mTheDialog->id;
    version = oGetDText(3);
    frame = mTheDialog->window->frame;
    // The character is in the low byte and the key code in the next: 13 | 0x24 << 8 is 0x240D.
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

// The about box closed by each way in turn: the dialogs seen one after
// the other and the status.
TEST_F(AboutBox, TheAcknowledgementsButtonOpensTheAcknowledgementsAfterIt) {
  const struct {
    const char* how;
    bool press;  // a click on the item, else the key
    int16_t item;
    uint32_t key;
    std::vector<int16_t> seen;
    int32_t status;
  } cases[] = {
      {"OK clicked", true, 6, 0, {1047}, 1},
      {"the acknowledgements button clicked", true, 5, 0, {1047, 829}, 2},
      {"the key a, its title's first letter", false, 0, 'a' | 0x00 << 8, {1047, 829}, 2},
      {"Return", false, 0, 13 | 0x24 << 8, {1047}, 1},
  };
  for (const auto& c : cases) {
    std::vector<int16_t> seen;
    watching.onIdle = [&]() {
      // Acts once for each dialog in turn: with 1047 last in seen, further idle calls return until
      // 829 is up, which is then recorded and closed with Return.
      if (!mTheDialog || (!seen.empty() && seen.back() == mTheDialog->id)) return;
      seen.push_back(mTheDialog->id);
      const oZone& frame = mTheDialog->window->frame;
      if (mTheDialog->id == 829) {
        oQueueEvent(Event(kKeyDown, 13 | 0x24 << 8));
      } else if (c.press) {
        const oZone& b = mDialogItemOf(c.item).bounds;
        // Item bounds are relative to the window, so the frame's corner is added to the middle of
        // the item to get a screen point.
        const oPoint at = {frame.left + (b.left + b.right) / 2, frame.top + (b.top + b.bottom) / 2};
        oQueueEvent(Event(kMouseDown, 0, kButtonUp, mTheDialog->window, kInContent, at));
      } else {
        oQueueEvent(Event(kKeyDown, c.key));
      }
    };
    // The status is that of the about box: 2 for the acknowledgements button, even though Return
    // has closed 829 since.
    EXPECT_EQ(oDoAboutDialog(), c.status) << c.how;
    EXPECT_EQ(seen, c.seen) << c.how;
    EXPECT_EQ(mTheDialog, nullptr) << c.how;
  }
}
}  // namespace
