// Tests of dialogs as the program shows them on the display: the dialog
// runtime as the dialog host, on the headless back end with a fake clock,
// where a test plays the user's moves once the program waits for them.
#pragma once

#include <cstdint>

#include "base/breath.h"
#include "base/cursors.h"
#include "base/dialoghost.h"
#include "base/events.h"
#include "platform/eventqueue.h"
#include "platform/ticks.h"
#include "platform/windowrecord.h"
#include "shell/dialogs.h"
#include "shell/modalhost.h"
#include "support/watchingbackend.h"

template <class Base>
class OnTheRuntime : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    oSetBackend(&watching);
    oSetFakeTicks(1000);
    mInitCursorRegion();
    oSetDialogHost(&host);
  }
  void TearDown() override {
    oSetDialogHost(&this->dialogs);
    oFlushQueuedEvents(kEveryEvent);
    oInstallHeadlessBackend();
    Base::TearDown();
  }
  // A click at the centre of an item of the running dialog, the mouse
  // moved there.
  static oEventRecord clickOn(int16_t item) {
    const oZone& b = mDialogItemOf(item).bounds;
    const oZone& frame = mTheDialog->window->frame;
    oEventRecord e;
    e.what = kMouseDown;
    e.modifiers = kButtonUp;
    e.window = mTheDialog->window;
    e.part = kInContent;
    e.where = {frame.left + (b.left + b.right) / 2, frame.top + (b.top + b.bottom) / 2};
    e.when = static_cast<uint32_t>(oGetTicks());
    oMouse().where = e.where;
    return e;
  }

  // A key pressed in the running dialog.
  static oEventRecord keyDown(uint32_t message) {
    oEventRecord e;
    e.what = kKeyDown;
    e.message = message;
    e.modifiers = kButtonUp;
    e.window = mTheDialog->window;
    e.when = static_cast<uint32_t>(oGetTicks());
    return e;
  }

  WatchingBackend watching;
  oRuntimeDialogHost host;
};
