// The headless back end's waits: the close it sends once the queue has run
// dry reaches only a wait for every event, and a real wait sleeps.
#include <gtest/gtest.h>
#include <time.h>

#include "base/backend.h"
#include "base/events.h"
#include "platform/headless.h"
#include "platform/ticks.h"
#include "support/events.h"

namespace {
class HeadlessWait : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    window = oGetBackend().newPlatformWindow("menu bar", {0, 0, 100, 20, 0, 0}, nullptr);
  }
  void TearDown() override {
    oHeadlessCloseWhenIdle(nullptr);
    oGetBackend().disposePlatformWindow(window);
    EventTest::TearDown();
  }
  oPlatformWindow* window = nullptr;
};

TEST_F(HeadlessWait, BusyPollingLeavesTheIdleCloseForTheMainLoop) {
  oHeadlessCloseWhenIdle(window);
  oEventRecord event;
  EXPECT_FALSE(oGetBackend().waitNextEvent(kMouseDownMask | kOSEventMask, 1, nullptr, &event))
      << "a breath's look finds nothing";
  ASSERT_TRUE(oGetBackend().waitNextEvent(kEveryEvent, 10, nullptr, &event));
  EXPECT_EQ(event.what, kWindowCloseRequest);
  EXPECT_EQ(event.window, window);
  EXPECT_FALSE(oGetBackend().waitNextEvent(kEveryEvent, 10, nullptr, &event)) << "the close is sent once";
}

TEST_F(HeadlessWait, TheIdleCloseWaitsForTheQueueToRunDry) {
  oHeadlessCloseWhenIdle(window);
  oQueueEvent(Event(kKeyDown, 'a'));
  oEventRecord event;
  ASSERT_TRUE(oGetBackend().waitNextEvent(kEveryEvent, 10, nullptr, &event));
  EXPECT_EQ(event.what, kKeyDown);
  ASSERT_TRUE(oGetBackend().waitNextEvent(kEveryEvent, 10, nullptr, &event));
  EXPECT_EQ(event.what, kWindowCloseRequest);
}

int64_t threadProcessorNanoseconds() {
  timespec used;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return int64_t{used.tv_sec} * 1000000000 + used.tv_nsec;
}

// Twelve waits of 10 ticks on the real clock with nothing to come: the
// thread sleeps through them, using under 2 % of their time.
TEST_F(HeadlessWait, AWaitWithNothingToComeSleeps) {
  oClearFakeTicks();
  const int64_t ticks = oPlatformTicks();
  const int64_t used = threadProcessorNanoseconds();
  oEventRecord event;
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(oGetBackend().waitNextEvent(kEveryEvent, 10, nullptr, &event));
  const int64_t slept = oPlatformTicks() - ticks;
  EXPECT_GE(slept, 115) << "the waits last their ticks";
  EXPECT_LT(threadProcessorNanoseconds() - used, slept * 1000000000 / 60 / 50);
}
}  // namespace
