// A window manager that frames the windows and keeps their stacking and
// activation as a desktop does (openbox), run for a test, and what it
// tells of the windows: the active one, the stacking, their states.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The window manager running while this lives, in the test's environment
// (its fresh home); it is ended with the test, however the test ends.
class FramingWindowManager {
 public:
  FramingWindowManager();
  ~FramingWindowManager();
  FramingWindowManager(const FramingWindowManager&) = delete;
  FramingWindowManager& operator=(const FramingWindowManager&) = delete;
  // Whether it runs and has announced itself on the root window.
  bool running() const { return ready; }

 private:
  pid_t pid = -1;
  bool ready = false;
};

// Whether a framing window manager is installed.
bool FramingWindowManagerInstalled();

// The window the window manager calls active (_NET_ACTIVE_WINDOW); 0 for
// none.
Window ActiveWindow(Display* display);
// The windows it manages from the bottom of the stacking to the top
// (_NET_CLIENT_LIST_STACKING).
std::vector<Window> StackedWindows(Display* display);
// Whether the first window lies above the second in that stacking; false
// when either is not in it.
bool StackedAbove(Display* display, Window upper, Window lower);
// The names of the window's states (_NET_WM_STATE), "_NET_WM_STATE_ABOVE"
// and the like.
std::vector<std::string> WindowStates(Display* display, Window window);
// The window it is transient for (WM_TRANSIENT_FOR); 0 for none.
Window TransientFor(Display* display, Window window);
