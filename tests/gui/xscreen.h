// What the display tests do to the X server: read its pixels, save them
// as PNG for a person to look at, ask a window to close the way a window
// manager does, and run xdotool.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// RunCommand, with the other ways of running programs.
#include "support/programs.h"

// The pixels of a rectangle of a window (the root window for a screen
// shot), 0x00RRGGBB, row by row.
struct XPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  // The pixel at the point; a point outside the shot fails the test and
  // gives kOutsideTheShot, which no pixel is.
  uint32_t at(int x, int y) const;
};
constexpr uint32_t kOutsideTheShot = 0xFF000000;
XPixels ReadXPixels(Display* display, Window window, int x, int y, int width, int height);
// The whole screen.
XPixels ScreenShot(Display* display);
void SavePng(const XPixels& pixels, const std::string& path);
// A shot of the whole screen, kept as zelkovar-<name>.png in the test's
// temporary folder for a person to look at.
XPixels KeptShot(Display* display, const std::string& name);

// Sends WM_DELETE_WINDOW, as a window manager does when the user closes
// the window.
void SendDeleteWindow(Display* display, Window window);


// How long a display test waits at most for the program to have done what
// it was asked: generous, so that a machine whose every core is busy, or
// one of two cores, only takes longer.
constexpr int kProgramWaitSeconds = 120;

// The first visible window whose name is exactly the name, waiting until
// it appears; 0 when none does within kProgramWaitSeconds.
Window WindowNamed(const std::string& name);
// The same while the process runs: 0 as soon as it has ended.
Window WindowNamedWhileRunning(const std::string& name, pid_t pid);
// Whether no visible window has the name, waiting up to
// kProgramWaitSeconds.
bool WindowGone(const std::string& name);
// The shown toplevels of the programs on the display that answer whether
// they have settled: of this process, or of the others (programs the test
// started).
std::vector<Window> SettlingWindows(Display* display, bool ofThisProcess);
// Asks the program of the window whether it has taken in and drawn all
// that was sent to it, and waits up to kProgramWaitSeconds for its answer, running
// meanwhile between looks when given (the program's own passes, when it
// runs in this process). False when no answer came or the window went.
bool AwaitSettled(Display* display, Window window, const std::function<void()>& meanwhile = {});

// Looks whether the condition holds, again and again a little apart, until
// it does or kProgramWaitSeconds have gone by: for what another program
// (the program under test, xclip) does at its own pace. Whether it holds.
bool WaitUntil(const std::function<bool()>& holds);

// Waits up to kProgramWaitSeconds for the process to end: its exit status, or -1
// when it does not end in time (it is then killed).
int ExitStatus(pid_t pid);
