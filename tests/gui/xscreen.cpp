/*
 * Reads pixels from an X display, finds windows by walking the tree down from the root, and talks
 * to programs through window properties and client messages. Searches by name go through lookFor,
 * which opens a connection of its own for each search; the other X calls use the connection they
 * are given. Searches and property reads run under a PassingOver, because a window can be
 * destroyed between being listed and being asked. Settling is a handshake of two numbers kept on a
 * toplevel: AwaitSettled writes one and polls the other until it has caught up.
 */
#include <gtest/gtest.h>

#include "gui/xscreen.h"

#include "support/programs.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <sys/wait.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {
// The tests read the screen and send input from threads of their own while
// the toolkit runs in the main one: Xlib has to know before its first call.
[[maybe_unused]] const bool xlibThreads = XInitThreads() != 0;
}  // namespace

// The window has to be viewable and the rectangle within it and the screen, or the server answers
// BadMatch; no error handler is put in place here.
XPixels ReadXPixels(Display* display, Window window, int x, int y, int width, int height) {
  XPixels pixels;
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  // The size stays 0 by 0, so a later at() of whatever point fails the test instead of reading an
  // empty vector.
  if (!image) return pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgb.resize(static_cast<size_t>(width) * height);
  // The mask drops what a deeper visual keeps above the colour: 0xFF112233 becomes 0x00112233. It
  // also keeps a real pixel from ever equalling kOutsideTheShot.
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      pixels.rgb[static_cast<size_t>(row) * width + col] = XGetPixel(image, col, row) & 0xFFFFFF;
  XDestroyImage(image);
  return pixels;
}

XPixels ScreenShot(Display* display) {
  const int screen = DefaultScreen(display);
  return ReadXPixels(display, RootWindow(display, screen), 0, 0, DisplayWidth(display, screen),
                     DisplayHeight(display, screen));
}

void SavePng(const XPixels& pixels, const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
  auto* data = cairo_image_surface_get_data(s);
  // The stride is in bytes and may be more than four times the width, so a row is found on the
  // byte pointer before the cast to pixels.
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) reinterpret_cast<uint32_t*>(data + y * stride)[x] = pixels.at(x, y);
  // Cairo has to be told that the pixels were changed behind its back before it reads them again.
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

// A second shot of the same name replaces the first.
XPixels KeptShot(Display* display, const std::string& name) {
  XPixels pixels = ScreenShot(display);
  SavePng(pixels, testing::TempDir() + "zelkovar-" + name + ".png");
  return pixels;
}

void SendDeleteWindow(Display* display, Window window) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(display, window, False, NoEventMask, &e);
  // No reply is waited for, so without the flush the event could stay in this side's buffer.
  XFlush(display);
}

uint32_t XPixels::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    // The failure is recorded without ending the test, so a value still has to be returned.
    ADD_FAILURE() << "the point (" << x << ", " << y << ") lies outside the " << width << " by " << height
                  << " shot";
    return kOutsideTheShot;
  }
  // In a shot 10 wide, the point (3, 2) is entry 2 * 10 + 3 = 23.
  return rgb[static_cast<size_t>(y) * width + x];
}

namespace {
// A window's name: the UTF-8 one GTK sets, else the plain one (GTK sets
// none of the latter for a name the locale cannot spell, such as one with
// "…" in the C locale).
std::string nameOf(Display* display, Window window) {
  const Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  std::string name;
  // A window without the property also gives Success, but with no bytes, hence both tests. The
  // length counts 32-bit units: 1024 of them are 4096 bytes of name.
  if (XGetWindowProperty(display, window, utf8Name, 0, 1024, False, utf8, &type, &format, &count, &after, &bytes) ==
          Success &&
      bytes) {
    name.assign(reinterpret_cast<char*>(bytes), count);
    XFree(bytes);
    return name;
  }
  char* plain = nullptr;
  if (XFetchName(display, window, &plain) && plain) {
    name = plain;
    XFree(plain);
  }
  return name;
}

// The first window shown under the window, itself included, of the name;
// 0 when none.
Window shownWindowNamed(Display* display, Window window, const std::string& name) {
  XWindowAttributes a;
  // A window is viewable only when all its ancestors are mapped, so nothing shown is lost by
  // leaving out the whole subtree here.
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return 0;
  if (nameOf(display, window) == name) return window;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    // Children come in stacking order from the bottom, so of two siblings with the name the lower
    // one is found.
    for (unsigned int i = 0; i < count && !found; ++i) found = shownWindowNamed(display, children[i], name);
    if (children) XFree(children);
  }
  return found;
}

// Windows may go while they are looked at: such errors are passed over.
int passOver(Display*, XErrorEvent*) { return 0; }

// Passes over the errors of windows that go while they are looked at,
// from its making to its end.
struct PassingOver {
  // The handler belongs to the whole process: errors on other connections are passed over too
  // while this lives.
  explicit PassingOver(Display* d) : display(d), previous(XSetErrorHandler(passOver)) {}
  ~PassingOver() {
    // Errors arrive late. The sync brings in those of requests already sent while passOver still
    // stands; otherwise they would reach the previous handler.
    XSync(display, False);
    XSetErrorHandler(previous);
  }
  Display* display;
  XErrorHandler previous;
};

// Looks until the window of the name is shown (wanted) or not, up to
// kProgramWaitSeconds or until giveUp holds; the window last found.
Window lookFor(const std::string& name, bool wanted, const std::function<bool()>& giveUp = {}) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  Window found = 0;
  {
    // Held in a block of its own because its destructor syncs the display, which has to happen
    // before XCloseDisplay.
    const PassingOver passing(display);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramWaitSeconds);
    found = shownWindowNamed(display, DefaultRootWindow(display), name);
    // The first look comes before the clock and giveUp are asked, so a window already in the
    // wanted state is reported at once.
    while ((found != 0) != wanted && std::chrono::steady_clock::now() < until && !(giveUp && giveUp())) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      found = shownWindowNamed(display, DefaultRootWindow(display), name);
    }
  }
  XCloseDisplay(display);
  return found;
}

// Reads a 32-bit property of the window; false when the window has none
// of the name or is gone.
bool readCardinal(Display* display, Window window, const char* property, long* value) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &after, &bytes) != Success)
    return false;
  const bool read = bytes && format == 32 && count == 1;
  // Xlib hands over 32-bit items as C longs, which are eight bytes on 64-bit Linux, so the value
  // is read as a long. When there is nothing to read, *value is left as it was.
  if (read) *value = *reinterpret_cast<long*>(bytes);
  if (bytes) XFree(bytes);
  return read;
}

// The number up to which the program has answered; a window without it cannot be asked.
constexpr const char* kSettled = "_ZELKOVAR_SETTLED";
constexpr const char* kSettleAsked = "_ZELKOVAR_SETTLE_ASKED";

void addSettlingWindows(Display* display, Window window, bool ofThisProcess, std::vector<Window>* found) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return;
  long settled = 0, pid = 0;
  // One comparison serves both halves: for process 40, a window of process 41 compares false and
  // is taken when ofThisProcess is false.
  if (readCardinal(display, window, kSettled, &settled) && readCardinal(display, window, "_NET_WM_PID", &pid) &&
      (pid == getpid()) == ofThisProcess)
    found->push_back(window);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) addSettlingWindows(display, children[i], ofThisProcess, found);
  if (children) XFree(children);
}

}  // namespace

std::vector<Window> SettlingWindows(Display* display, bool ofThisProcess) {
  const PassingOver passing(display);
  std::vector<Window> found;
  addSettlingWindows(display, DefaultRootWindow(display), ofThisProcess, &found);
  return found;
}

bool AwaitSettled(Display* display, Window window, const std::function<void()>& meanwhile) {
  const PassingOver passing(display);
  long asked = 0;
  if (!readCardinal(display, window, kSettled, &asked)) return false;
  // One more than the last answer: after 4 this asks for 5, and an answer of 5 or higher will do.
  ++asked;
  XChangeProperty(display, window, XInternAtom(display, kSettleAsked, False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&asked), 1);
  XFlush(display);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramWaitSeconds);
  while (std::chrono::steady_clock::now() < until) {
    // When given, meanwhile takes the place of the sleep; the time limit is looked at only between
    // its runs.
    if (meanwhile) meanwhile();
    else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    long answer = 0;
    if (!readCardinal(display, window, kSettled, &answer)) return false;
    if (answer >= asked) return true;
  }
  return false;
}

bool WaitUntil(const std::function<bool()>& holds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramWaitSeconds);
  while (!holds()) {
    // The clock is read only after a look that failed, so the condition is tried at least once and
    // a slow one is not cut short.
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

Window WindowNamed(const std::string& name) { return lookFor(name, true); }

bool WindowGone(const std::string& name) { return lookFor(name, false) == 0; }

Window WindowNamedWhileRunning(const std::string& name, pid_t pid) {
  return lookFor(name, true, [pid] {
    siginfo_t info = {};
    // WNOWAIT leaves the ended process to be collected later, by ExitStatus for instance. With
    // WNOHANG a running child leaves si_pid at 0; a failing call, as for a process that is no
    // longer a child, counts as ended.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
  });
}

int ExitStatus(pid_t pid) { return WaitForExit(pid, kProgramWaitSeconds); }
