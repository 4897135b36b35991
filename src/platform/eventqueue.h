// The program's own event queue, shared by both back ends: the window
// system's handlers (or a test's script) append records, the program takes
// them out. Also the mouse as the back end last saw it.
#pragma once

#include <cstdint>

#include "base/events.h"

struct oEraseArea;

// An event record of the kind, message and window, stamped with the tick
// count, the mouse position and the modifier keys of now.
oEventRecord oStampedEvent(uint16_t what, uint32_t message, oPlatformWindow* window);
// Appends an event.
void oQueueEvent(const oEventRecord& event);
// Puts an event back at the head of the queue.
void oQueueEventAtFront(const oEventRecord& event);
// The first event of the mask, taken out (take) or left in the queue.
bool oFindQueuedEvent(uint16_t mask, bool take, oEventRecord* event);
void oFlushQueuedEvents(uint16_t mask);
// The first queued event of the kind for the window, taken out: for kinds
// no mask but that of every event names.
bool oTakeQueuedEventOf(uint16_t what, const oPlatformWindow* window, oEventRecord* event);
// Drops the queued events of a window that goes away.
void oForgetQueuedEventsOf(const oPlatformWindow* window);
bool oQueueIsEmpty();
// Whether an event the program's last wait takes is queued: a modal
// dialog's wait leaves the window system's moves of other windows for
// afterwards.
bool oQueuedEventForTheWait();

// Whether the program waits for input with nothing left to do: its main
// loop (or a dialog's, or a menu or chooser running in the toolkit's own
// loop) says so after a pass that found no work; taking an event out of
// the queue ends it. A display test waits for this (platform/gtksettled.h).
void oNoteProgramIdle(bool idle);
bool oProgramIdle();
// Whether the program's last wait for an event took update events: a
// modal dialog that holds repainting back leaves the windows behind it to
// be painted afterwards.
bool oProgramTakesUpdates();
// A wait of the program's other than for the next event takes the events
// of the mask (a drag's wait between its polls takes only the release);
// answers the mask waited with before.
uint16_t oNoteMaskWaitedWith(uint16_t mask);

// The mouse: position in screen coordinates and whether the button is
// down; moving it is noticed by the next wait.
struct oMouseState {
  oPoint where = {};
  bool down = false;
  bool moved = false;
};
oMouseState& oMouse();
void oMoveMouse(oPoint where);

// The modifier keys the window system last reported.
uint16_t& oCurrentModifiers();
// Those keys with the button-up bit as the mouse is now.
uint16_t oModifiersNow();

// One look for an event of the mask: a queued one, else an update event
// of a program window waiting for repainting, else a mouse-moved event
// when the mouse moved outside mouseRegion. False when there is none.
bool oNextEvent(uint16_t mask, const oEraseArea* mouseRegion, oEventRecord* event);
