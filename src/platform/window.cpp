// The windows of the program on platform window records
// (platform/windowrecord.h): a program window's internalwin is its record,
// its internalport the record's backing store; a record's overlay holds
// the window's drawing past its edges for a while.
#include <algorithm>
#include <string>

#include "base/window.h"
#include "platform/eventqueue.h"
#include "platform/headless.h"
#include "platform/surface.h"
#include "platform/surface_cairo.h"
#include "platform/windowrecord.h"

namespace {
// Null once the window is closed or when no record could be made. closeWindow tests for that,
// while the title and repaint methods use the record directly and need an open window.
oPlatformWindow* recordOf(const oWindow* w) { return static_cast<oPlatformWindow*>(w->internalwin); }
}  // namespace

void oHeadlessBackend::openWindow(oWindow* window, const char* title, const oZone& where) {
  oPlatformWindow* record = newPlatformWindow(title, where, window);
  window->internalwin = record;
  // Only a second pointer to the record's store; the store is not a separate surface of the
  // window.
  window->internalport = record ? record->store : nullptr;
}

void oHeadlessBackend::closeWindow(oWindow* window) {
  if (oPlatformWindow* record = recordOf(window)) disposePlatformWindow(record);
  // With both pointers cleared, closing again finds no record and disposes of nothing.
  window->internalwin = nullptr;
  window->internalport = nullptr;
}

void oHeadlessBackend::focusWindow(oWindow*) {}

void oHeadlessBackend::setWindowTitle(oWindow* window, const char* title) {
  recordOf(window)->title = title ? title : "";
}

std::string oHeadlessBackend::windowTitle(const oWindow* window) { return recordOf(window)->title; }

void oHeadlessBackend::invalidateWindow(oWindow* window, const oZone& zone) { oAddToUpdate(recordOf(window), zone); }

bool oHeadlessBackend::windowNeedsRepaint(const oWindow* window, const oZone& zone) {
  oZone overlap;
  return oSectZone(&zone, &recordOf(window)->update, &overlap);
}

// Empties the whole update zone, not only a part that was drawn.
void oHeadlessBackend::windowRepainted(oWindow* window) { recordOf(window)->update = {}; }

oPlatformWindow* oHeadlessBackend::newPlatformWindow(const char* title, const oZone& where, oWindow* owner) {
  return oNewWindowRecord(title, where, owner);
}

void oHeadlessBackend::disposePlatformWindow(oPlatformWindow* window) { oDisposeWindowRecord(window); }

void oHeadlessBackend::showPlatformWindow(oPlatformWindow* window) { window->visible = true; }

void oHeadlessBackend::bringToFront(oPlatformWindow* window) { oMoveRecordToFront(window); }

void oHeadlessBackend::placeBehind(oPlatformWindow* window, oPlatformWindow* behind) {
  oMoveRecordBehind(window, behind);
}

std::vector<oPlatformWindow*> oHeadlessBackend::stackedWindows() {
  std::vector<oPlatformWindow*> shown;
  for (oPlatformWindow* w : oPlatformWindows())
    if (w->visible) shown.push_back(w);
  return shown;
}

oSurface* oHeadlessBackend::windowStore(oPlatformWindow* window) { return window->store; }

oWindow* oHeadlessBackend::windowOwner(oPlatformWindow* window) { return window ? window->owner : nullptr; }

oPlatformWindow* oHeadlessBackend::platformWindowOf(const oWindow* window) { return recordOf(window); }

// Goes through the records from the front, gathering the frames of visible windows until one has
// the surface as its store or overlay. With visible windows A, B, C and B's store, inFront holds
// only A's frame. When nothing matches, the list is emptied and frame is left as it was.
bool oHeadlessBackend::storeFrames(const oSurface* store, oZone* frame, std::vector<oZone>* inFront) {
  inFront->clear();
  for (const oPlatformWindow* w : oPlatformWindows()) {
    if (!w->visible) continue;
    if (w->store == store || (w->overlay && w->overlay == store)) {
      *frame = w->frame;
      return true;
    }
    inFront->push_back(w->frame);
  }
  inFront->clear();
  return false;
}

oSurface* oHeadlessBackend::openOverlay(oPlatformWindow* window, const oZone& zone) {
  // A window has at most one overlay, and if the new one cannot be made it is left with none.
  closeOverlay(window);
  // Also finishes pending drawing on the store, whose image is the source of the copy below.
  const oSurfacePixels px = oGetSurfacePixels(window->store);
  const oZone content = {0, 0, px.width, px.height, 0, 0};
  oZone covered;
  oUnionZone(&covered, &content, &zone);
  oSurface* overlay = oNewSurface(covered.right - covered.left, covered.bottom - covered.top);
  if (!overlay) return nullptr;
  // For a store 200 by 100 and a zone from left -10, top 20 to right 50, bottom 130, the overlay
  // is 210 by 130 with origin (-10, 0), and the store is painted 10 pixels to the right.
  overlay->origin = {covered.left, covered.top};
  cairo_set_source_surface(overlay->cr, window->store->image, -covered.left, -covered.top);
  cairo_paint(overlay->cr);
  // The copy goes straight through Cairo, so the flag is cleared by hand; left set, it would claim
  // that painting white here changes nothing.
  overlay->blank = false;
  // Replaces the store's image as the source, so the context no longer holds a reference to it.
  cairo_set_source_rgb(overlay->cr, 1, 1, 1);
  window->overlay = overlay;
  return overlay;
}

// What was drawn on the overlay is dropped; nothing is copied back to the store.
void oHeadlessBackend::closeOverlay(oPlatformWindow* window) {
  oDisposeSurface(window->overlay);
  window->overlay = nullptr;
}

oPoint oHeadlessBackend::fitStoreToWindow(oPlatformWindow* window) {
  const oPoint wanted = {window->frame.right - window->frame.left, window->frame.bottom - window->frame.top};
  // An empty frame still gets a store of one pixel. Resizing can fail and leave the old size, so
  // the answer is read back from the store and not taken from the wanted size.
  oResizeSurface(window->store, std::max(1, wanted.x), std::max(1, wanted.y));
  const oSurfacePixels px = oGetSurfacePixels(window->store);
  return {px.width, px.height};
}

oZone oHeadlessBackend::windowFrame(const oPlatformWindow* window) { return window->frame; }

// Both events are queued even when the frame is the same as before. The store keeps its size here;
// fitStoreToWindow adapts it.
void oHeadlessBackend::placeWindow(oPlatformWindow* window, const oZone& frame) {
  window->maximized = false;
  window->frame = frame;
  oQueueEvent(oStampedEvent(kWindowMoved, 0, window));
  oQueueEvent(oStampedEvent(kWindowResized, 0, window));
}

bool oHeadlessBackend::windowMaximized(const oPlatformWindow* window) { return window->maximized; }
