#include <gtest/gtest.h>

#include "gui/xscreen.h"

#include "support/programs.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <sys/wait.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {
// The tests read the screen and send input from threads of their own while
// the toolkit runs in the main one: Xlib has to know before its first call.
[[maybe_unused]] const bool xlibThreads = XInitThreads() != 0;
}  // namespace

XPixels ReadXPixels(Display* display, Window window, int x, int y, int width, int height) {
  XPixels pixels;
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgb.resize(static_cast<size_t>(width) * height);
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
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) reinterpret_cast<uint32_t*>(data + y * stride)[x] = pixels.at(x, y);
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

void SendDeleteWindow(Display* display, Window window) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  const int s = pclose(pipe);
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

uint32_t XPixels::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ADD_FAILURE() << "the point (" << x << ", " << y << ") lies outside the " << width << " by " << height
                  << " shot";
    return kOutsideTheShot;
  }
  return rgb[static_cast<size_t>(y) * width + x];
}

std::string TitlePattern(const std::string& title) {
  std::string pattern;
  for (const char c : title) {
    if (c == '*' || c == '(' || c == ')' || c == '.') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

Window WindowNamed(const std::string& name) {
  const std::string id = RunCommand("timeout 20 xdotool search --sync --onlyvisible --name '^" + name + "$' | head -1");
  return id.empty() ? 0 : std::stoul(id);
}

bool WindowGone(const std::string& name) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (RunCommand("xdotool search --onlyvisible --name '^" + name + "$'").empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int ExitStatus(pid_t pid) { return WaitForExit(pid, 30); }
