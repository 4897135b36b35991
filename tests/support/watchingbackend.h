// The headless back end telling a test of its waits: every wait, and each
// wait for events that found none, where a test can play the user's next
// move once the program waits for it.
#pragma once

#include <functional>

#include "platform/headless.h"

class WatchingBackend : public oHeadlessBackend {
 public:
  std::function<void()> onDelay;  // every wait
  std::function<void()> onIdle;   // a wait for events that found none
  void delay(int32_t ticks) override {
    if (onDelay) onDelay();
    oHeadlessBackend::delay(ticks);
  }
  bool waitNextEvent(uint16_t mask, int32_t sleepTicks, const oEraseArea* region, oEventRecord* event) override {
    if (oHeadlessBackend::waitNextEvent(mask, 0, region, event)) return true;
    if (onIdle) onIdle();
    return oHeadlessBackend::waitNextEvent(mask, sleepTicks, region, event);
  }
};
