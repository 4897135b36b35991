// The event queue and the windows its events name.
#include <gtest/gtest.h>

#include "base/backend.h"
#include "base/events.h"
#include "platform/eventqueue.h"
#include "support/events.h"

namespace {
using EventQueue = EventTest;

// A window closed while its activation and a key wait in the queue takes
// them with it; the events of other windows stay, in their order.
TEST_F(EventQueue, AWindowThatGoesTakesItsWaitingEventsWithIt) {
  oBackend& backend = oGetBackend();
  oPlatformWindow* going = backend.newPlatformWindow("going", {10, 10, 110, 110, 0, 0}, nullptr);
  oPlatformWindow* staying = backend.newPlatformWindow("staying", {200, 10, 300, 110, 0, 0}, nullptr);
  oQueueEvent(oStampedEvent(kActivateEvent, 0, going));
  oQueueEvent(oStampedEvent(kKeyDown, 'a', staying));
  oQueueEvent(oStampedEvent(kKeyDown, 'b', going));
  oQueueEvent(oStampedEvent(kUpdateEvent, 0, staying));
  backend.disposePlatformWindow(going);
  oEventRecord event;
  ASSERT_TRUE(oFindQueuedEvent(kEveryEvent, true, &event));
  EXPECT_EQ(event.what, kKeyDown);
  EXPECT_EQ(event.message, 'a');
  EXPECT_EQ(event.window, staying);
  ASSERT_TRUE(oFindQueuedEvent(kEveryEvent, true, &event));
  EXPECT_EQ(event.what, kUpdateEvent);
  EXPECT_FALSE(oFindQueuedEvent(kEveryEvent, true, &event));
  backend.disposePlatformWindow(staying);
}
// A modal dialog's wait (every event but updates) leaves a window's move
// queued: nothing waits for that wait, while the main loop's takes it.
TEST_F(EventQueue, AMoveLeftForAfterADialogIsNoEventForItsWait) {
  oEventRecord event;
  oNextEvent(kEveryEvent & ~(1u << kUpdateEvent), nullptr, &event);
  oQueueEvent(oStampedEvent(kWindowMoved, 0, nullptr));
  EXPECT_FALSE(oQueuedEventForTheWait());
  EXPECT_FALSE(oQueueIsEmpty());
  ASSERT_TRUE(oNextEvent(kEveryEvent, nullptr, &event));
  EXPECT_EQ(event.what, kWindowMoved);
  oQueueEvent(oStampedEvent(kWindowMoved, 0, nullptr));
  EXPECT_TRUE(oQueuedEventForTheWait());
  oFlushQueuedEvents(kEveryEvent);
}
}  // namespace
