// Tests of the event queue and what is done with its events start in
// front, with an empty queue, a fake clock at tick 1000, the mouse up at
// the screen's origin and a fresh desktop pane.
#pragma once

#include "base/breath.h"
#include "base/cursors.h"
#include "base/events.h"
#include "platform/eventqueue.h"
#include "platform/ticks.h"
#include "support/desktop.h"

class EventTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    oSetFakeTicks(1000);
    oFlushQueuedEvents(kEveryEvent);
    oMouse() = {};
    oCurrentModifiers() = 0;
    mWeAreInFront = 1;
    mUserAnxious = 0;
    mWorthyOfNote = 0;
    mInhibitClockCursor = 0;
    mFrontmostWindow = nullptr;
    mResetBusy();
    mResetBreathClock();
    mInitCursorRegion();
  }
  void TearDown() override {
    oFlushQueuedEvents(kEveryEvent);
    DesktopTest::TearDown();
  }

  // An event as the window system queues it.
  static oEventRecord Event(uint16_t what, uint32_t message = 0, uint16_t modifiers = kButtonUp,
                            oPlatformWindow* window = nullptr, int16_t part = kInDesk, oPoint where = {},
                            uint32_t when = 1000) {
    oEventRecord e;
    e.what = what;
    e.message = message;
    e.modifiers = modifiers;
    e.window = window;
    e.part = part;
    e.where = where;
    e.when = when;
    return e;
  }
};
