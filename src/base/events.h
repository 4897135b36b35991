// The event record of the program's one event queue, which the back end
// fills (base/backend.h) and the shell dispatches. Coordinates are global
// (screen) ones; times are ticks.
#pragma once

#include <cstdint>

#include "base/zone.h"

// A window of the platform: a program window, a dialog, the splash or the
// menu bar (the back end's record; opaque above the platform layer).
struct oPlatformWindow;

// Event kinds.
enum : uint16_t {
  kNullEvent = 0,
  kMouseDown = 1,
  kMouseUp = 2,
  kKeyDown = 3,
  kKeyUp = 4,
  kAutoKey = 5,
  kUpdateEvent = 6,
  kDiskEvent = 7,
  kActivateEvent = 8,
  kOSEvent = 15,
  kHighLevelEvent = 23,
  // What the window manager did to a window, or asks of it.
  kWindowMoved = 24,
  kWindowResized = 25,
  kWindowCloseRequest = 26,
  kWindowMaximizeToggled = 27,
  // The mouse wheel turned (or a touchpad was swiped) over a window.
  kScrollWheel = 28,
};

// A scroll event's turn counts this much a notch of the wheel.
constexpr int32_t kWheelNotch = 120;

// Event masks: bit k stands for kind k.
constexpr uint16_t kEveryEvent = 0xFFFF;
constexpr uint16_t kMouseDownMask = 1u << kMouseDown;
constexpr uint16_t kMouseUpMask = 1u << kMouseUp;
constexpr uint16_t kKeyDownMask = 1u << kKeyDown;
constexpr uint16_t kOSEventMask = 0x8000;
// Kinds above 15 have no bit of their own: only the mask of every event
// lets them through.
inline bool oEventInMask(uint16_t what, uint16_t mask) {
  return what < 16 ? ((mask >> what) & 1) != 0 : mask == kEveryEvent;
}

// Modifier bits.
enum : uint16_t {
  kActiveFlag = 1u << 0,  // an activate event activates
  kButtonUp = 1u << 7,
  kCommandKey = 1u << 8,
  kShiftKey = 1u << 9,
  kCapsLockKey = 1u << 10,
  kOptionKey = 1u << 11,
  kControlKey = 1u << 12,
};

// In a key event's message: the byte is one of the two of a character of
// a two-byte script (Shift-JIS), the first one when no first one waits.
constexpr uint32_t kScriptByteFlag = 1u << 16;

// The message of operating-system events: the high byte says which.
constexpr uint32_t kSuspendResumeMessage = 0x01000000;
constexpr uint32_t kResumeFlag = 1;
constexpr uint32_t kMouseMovedMessage = 0xFA000000;
// The message of the high-level event by which the system asks the program
// to quit (the desktop's quit, an interrupt from the terminal).
constexpr uint32_t kQuitRequestMessage = 0x71756974;

// Window parts a press can hit.
enum : int16_t {
  kInDesk = 0,
  kInMenuBar = 1,
  kInSysWindow = 2,
  kInContent = 3,
  kInDrag = 4,
  kInGrow = 5,
  kInGoAway = 6,
  kInZoomIn = 7,
  kInZoomOut = 8,
};

struct oEventRecord {
  uint16_t what = kNullEvent;
  uint32_t message = 0;  // key: character in bits 0-7, key code in 8-15
  uint32_t when = 0;
  oPoint where = {};     // global mouse position
  uint16_t modifiers = 0;
  oPlatformWindow* window = nullptr;  // the window the event concerns
  int16_t part = kInDesk;             // for presses: the part hit
  oPoint turn = {};                   // for the wheel: its turn, right and down positive
};
