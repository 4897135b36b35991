/*
 * Holds pending events in one deque and hands them out by mask or by window. A wait enters through
 * oNextEvent, which records its mask and then tries the queue, windows that need repainting and
 * the mouse in turn. The recorded mask afterwards decides what oQueuedEventForTheWait and
 * oProgramTakesUpdates answer. Taking an event also ends the idle state.
 */
#include "platform/eventqueue.h"

#include <algorithm>
#include <deque>

#include "base/breath.h"
#include "base/region.h"
#include "platform/windowrecord.h"

namespace {
std::deque<oEventRecord>& queue() {
  static std::deque<oEventRecord> events;
  return events;
}

bool regionHolds(const oEraseArea& region, oPoint p) {
  for (const oZone& z : region.zones)
    if (oPtInZone(&z, &p)) return true;
  return false;
}

bool programIdle = false;
uint16_t maskWaitedWith = kEveryEvent;
}  // namespace

void oNoteProgramIdle(bool idle) { programIdle = idle; }
bool oProgramIdle() { return programIdle; }
bool oProgramTakesUpdates() { return oEventInMask(kUpdateEvent, maskWaitedWith); }

uint16_t oNoteMaskWaitedWith(uint16_t mask) {
  const uint16_t before = maskWaitedWith;
  // The old mask goes back to the caller so that it can be restored after a nested wait.
  maskWaitedWith = mask;
  return before;
}

oEventRecord oStampedEvent(uint16_t what, uint32_t message, oPlatformWindow* window) {
  oEventRecord event;
  event.what = what;
  event.message = message;
  event.when = static_cast<uint32_t>(oGetTicks());
  event.where = oMouse().where;
  event.modifiers = oModifiersNow();
  event.window = window;
  return event;
}

void oQueueEvent(const oEventRecord& event) { queue().push_back(event); }
void oQueueEventAtFront(const oEventRecord& event) { queue().push_front(event); }

bool oFindQueuedEvent(uint16_t mask, bool take, oEventRecord* event) {
  for (auto it = queue().begin(); it != queue().end(); ++it) {
    if (!oEventInMask(it->what, mask)) continue;
    *event = *it;
    if (take) {
      queue().erase(it);
      programIdle = false;
    }
    return true;
  }
  return false;
}

bool oTakeQueuedEventOf(uint16_t what, const oPlatformWindow* window, oEventRecord* event) {
  const auto it = std::find_if(queue().begin(), queue().end(),
                               [what, window](const oEventRecord& e) { return e.what == what && e.window == window; });
  if (it == queue().end()) return false;
  *event = *it;
  queue().erase(it);
  programIdle = false;
  return true;
}

void oFlushQueuedEvents(uint16_t mask) {
  std::erase_if(queue(), [mask](const oEventRecord& e) { return oEventInMask(e.what, mask); });
}

void oForgetQueuedEventsOf(const oPlatformWindow* window) {
  // Events hold the bare window pointer, so one left behind would point at a window that no longer
  // exists.
  std::erase_if(queue(), [window](const oEventRecord& e) { return e.window == window; });
}

bool oQueueIsEmpty() { return queue().empty(); }

bool oQueuedEventForTheWait() {
  oEventRecord event;
  return oFindQueuedEvent(maskWaitedWith, false, &event);
}

oMouseState& oMouse() {
  static oMouseState mouse;
  return mouse;
}

void oMoveMouse(oPoint where) {
  if (where.x == oMouse().where.x && where.y == oMouse().where.y) return;
  oMouse().where = where;
  oMouse().moved = true;
}

uint16_t& oCurrentModifiers() {
  static uint16_t modifiers = 0;
  return modifiers;
}

// The button bit is worked out afresh each time: whatever the stored keys say, it is set exactly
// when the mouse button is up.
uint16_t oModifiersNow() { return (oCurrentModifiers() & ~kButtonUp) | (oMouse().down ? 0 : kButtonUp); }

namespace {
bool nextEvent(uint16_t mask, const oEraseArea* mouseRegion, oEventRecord* event) {
  if (oFindQueuedEvent(mask, true, event)) return true;
  if (oEventInMask(kUpdateEvent, mask)) {
    if (oPlatformWindow* w = oWindowToUpdate()) {
      *event = oStampedEvent(kUpdateEvent, 0, w);
      return true;
    }
  }
  // A move inside the region leaves the moved flag set, so a later wait with another region can
  // still report it. A null region turns these events off.
  if (mouseRegion && oMouse().moved && oEventInMask(kOSEvent, mask) && !regionHolds(*mouseRegion, oMouse().where)) {
    oMouse().moved = false;
    *event = oStampedEvent(kOSEvent, kMouseMovedMessage, nullptr);
    return true;
  }
  *event = oStampedEvent(kNullEvent, 0, nullptr);
  // The caller still gets a filled record here, a null event with the current time and mouse
  // position.
  return false;
}
}  // namespace

bool oNextEvent(uint16_t mask, const oEraseArea* mouseRegion, oEventRecord* event) {
  maskWaitedWith = mask;
  if (!nextEvent(mask, mouseRegion, event)) return false;
  // Update and mouse-moved events do not come out of the queue, so idleness has to end here as
  // well.
  programIdle = false;
  return true;
}
