// The platform bodies of windows, headless: a window is a record with its
// title, its place on the screen, a backing store the size of the window
// and the zone that waits for repainting.
#include "base/window.h"

#include <algorithm>
#include <string>

#include "platform/surface.h"

namespace {
struct HeadlessWindow {
  std::string title;
  oSurface* store = nullptr;
  oZone update = {};  // in the window's coordinates; empty when none
};

HeadlessWindow* recordOf(const oWindow* w) { return static_cast<HeadlessWindow*>(w->internalwin); }

bool isEmpty(const oZone& z) { return z.right <= z.left || z.bottom <= z.top; }
}  // namespace

void oWindow::initWindow(const char* title, const oZone* winloc, int32_t wflags) {
  auto* record = new HeadlessWindow{title ? title : "", nullptr, {}};
  record->store = oNewSurface(std::max(1, winloc->right - winloc->left), std::max(1, winloc->bottom - winloc->top));
  initialized = 0;
  flags = static_cast<uint8_t>(wflags);
  const oPoint origin = {0, 0};
  initPane(oDesktop, winloc, &origin);
  // The window's own port is its backing store, whose origin is its top left.
  offset = {0, 0};
  internalwin = record;
  internalport = record->store;
}

void oWindow::birth() {
  initialized = 1;
  invalidate(&portzone);
}

void oWindow::focus() {}

void oWindow::getLocation(oZone* where) const { *where = subzone; }

void oWindow::setTitle(const char* title) { recordOf(this)->title = title ? title : ""; }

void oWindow::getTitle(std::string* title) { *title = recordOf(this)->title; }

void oWindow::invalidate(const oZone* zp) {
  const oZone zone = zp ? *zp : portzone;
  if (isEmpty(zone)) return;
  oZone& update = recordOf(this)->update;
  if (isEmpty(update)) update = zone;
  else oUnionZone(&update, &update, &zone);
}

uint8_t oWindow::needsRepaint(const oZone* zp) {
  const oZone zone = zp ? *zp : portzone;
  oZone overlap;
  return oSectZone(&zone, &recordOf(this)->update, &overlap);
}

void oWindow::repaint() {
  oPane::repaint();
  recordOf(this)->update = {};
}

oWindow::~oWindow() {
  if (oActiveWindow == this) oActiveWindow = nullptr;
  if (HeadlessWindow* record = recordOf(this)) {
    oDisposeSurface(record->store);
    delete record;
  }
}
