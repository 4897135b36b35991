/*
 * Starts openbox on the display for the lifetime of one object and reads back, from window
 * properties, which window it holds active, how it stacks windows and what states it gives them.
 * The property queries go through one reader that yields an empty list on failure, so a missing
 * property shows as no window, no states or not stacked. Answers are snapshots, and a caller
 * expecting a change has to poll.
 */
#include "gui/framingwm.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "gui/xscreen.h"
#include "support/programs.h"

namespace {
const char kWindowManager[] = "/usr/bin/openbox";

// The 32-bit items of a property of the window, as unsigned longs.
std::vector<unsigned long> propertyItems(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  const Atom property = XInternAtom(display, name, False);
  // Asking for another type than the stored one still succeeds, but with no items; at most 4096
  // items are read.
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    // Xlib hands format 32 data over as an array of long, even where long is 64 bits wide.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

Window root(Display* display) { return DefaultRootWindow(display); }

// Whether the window manager named on the root window is up: the window
// it names there names itself the same way (a window left by one that
// ended is gone).
bool announced() {
  const std::string check = RunCommand("xprop -root -notype _NET_SUPPORTING_WM_CHECK");
  const auto hash = check.find('#');
  if (hash == std::string::npos) return false;
  // Skips "# " and stops at a comma or line end: "window id # 0x40000a" gives "0x40000a".
  const std::string id = check.substr(hash + 2, check.find_first_of(",\n", hash + 2) - hash - 2);
  return RunCommand("xprop -notype -id " + id + " _NET_WM_NAME 2>/dev/null").find("Openbox") != std::string::npos;
}
}  // namespace

bool FramingWindowManagerInstalled() { return access(kWindowManager, X_OK) == 0; }

FramingWindowManager::FramingWindowManager() {
  pid = SpawnTiedProcess(kWindowManager, {}, {});
  // A failed start skips the wait, leaving ready false.
  ready = pid > 0 && WaitUntil(announced);
}

FramingWindowManager::~FramingWindowManager() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  WaitForExit(pid, kProgramWaitSeconds);
}

Window ActiveWindow(Display* display) {
  const auto items = propertyItems(display, root(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return items.empty() ? 0 : items.front();
}

std::vector<Window> StackedWindows(Display* display) {
  const auto items = propertyItems(display, root(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  return {items.begin(), items.end()};
}

bool StackedAbove(Display* display, Window upper, Window lower) {
  const std::vector<Window> stacked = StackedWindows(display);
  const auto up = std::find(stacked.begin(), stacked.end(), upper);
  const auto low = std::find(stacked.begin(), stacked.end(), lower);
  // The stacking list runs from bottom to top, so the later position is the higher window; a
  // window not listed makes this false.
  return up != stacked.end() && low != stacked.end() && up > low;
}

std::vector<std::string> WindowStates(Display* display, Window window) {
  std::vector<std::string> names;
  for (unsigned long atom : propertyItems(display, window, "_NET_WM_STATE", XA_ATOM)) {
    char* name = XGetAtomName(display, atom);
    if (name) names.emplace_back(name);
    XFree(name);
  }
  return names;
}

Window TransientFor(Display* display, Window window) {
  Window parent = 0;
  return XGetTransientForHint(display, window, &parent) ? parent : 0;
}
