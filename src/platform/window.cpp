// The headless back end's windows: a window is a record with its title, a
// backing store the size of the window and the zone that waits for
// repainting.
#include <algorithm>
#include <string>

#include "base/window.h"
#include "platform/headless.h"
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

void oHeadlessBackend::openWindow(oWindow* window, const char* title, const oZone& where) {
  auto* record = new HeadlessWindow{title ? title : "", nullptr, {}};
  record->store = oNewSurface(std::max(1, where.right - where.left), std::max(1, where.bottom - where.top));
  window->internalwin = record;
  window->internalport = record->store;
}

void oHeadlessBackend::closeWindow(oWindow* window) {
  if (HeadlessWindow* record = recordOf(window)) {
    oDisposeSurface(record->store);
    delete record;
  }
}

void oHeadlessBackend::focusWindow(oWindow*) {}

void oHeadlessBackend::setWindowTitle(oWindow* window, const char* title) {
  recordOf(window)->title = title ? title : "";
}

std::string oHeadlessBackend::windowTitle(const oWindow* window) { return recordOf(window)->title; }

void oHeadlessBackend::invalidateWindow(oWindow* window, const oZone& zone) {
  oZone& update = recordOf(window)->update;
  if (isEmpty(update)) update = zone;
  else oUnionZone(&update, &update, &zone);
}

bool oHeadlessBackend::windowNeedsRepaint(const oWindow* window, const oZone& zone) {
  oZone overlap;
  return oSectZone(&zone, &recordOf(window)->update, &overlap);
}

void oHeadlessBackend::windowRepainted(oWindow* window) { recordOf(window)->update = {}; }
