/*
 * Keeps the records of all platform windows in one function-local list, built on first use, whose
 * order is the front-to-back order. Both move functions take a record out and insert it again.
 * Repaint zones gather in each record until oWindowToUpdate finds it; nothing here empties them.
 */
#include "platform/windowrecord.h"

#include <algorithm>

#include "platform/eventqueue.h"
#include "platform/surface.h"

namespace {
std::vector<oPlatformWindow*>& windows() {
  static std::vector<oPlatformWindow*> list;
  return list;
}

bool isEmpty(const oZone& z) { return z.right <= z.left || z.bottom <= z.top; }
}  // namespace

const std::vector<oPlatformWindow*>& oPlatformWindows() { return windows(); }

oPlatformWindow* oNewWindowRecord(const char* title, const oZone& where, oWindow* owner) {
  // Clamped to 1 by 1: a zone from left 10 to right 10 still gets a store one pixel wide, while
  // frame keeps the zone as given.
  oSurface* store = oNewSurface(std::max(1, where.right - where.left), std::max(1, where.bottom - where.top));
  if (!store) return nullptr;
  auto* window = new oPlatformWindow;
  window->title = title ? title : "";
  window->frame = where;
  window->store = store;
  window->owner = owner;
  windows().push_back(window);
  return window;
}

void oDisposeWindowRecord(oPlatformWindow* window) {
  if (!window) return;
  // Events still waiting for it would name a window that is gone.
  oForgetQueuedEventsOf(window);
  std::erase(windows(), window);
  oDisposeSurface(window->overlay);
  oDisposeSurface(window->store);
  delete window;
}

void oMoveRecordToFront(oPlatformWindow* window) {
  std::erase(windows(), window);
  windows().insert(windows().begin(), window);
}

void oMoveRecordBehind(oPlatformWindow* window, oPlatformWindow* behind) {
  std::erase(windows(), window);
  // Looked up after the erase, which shifts the entries. A behind that is not in the list puts the
  // window last.
  const auto at = std::find(windows().begin(), windows().end(), behind);
  windows().insert(at == windows().end() ? at : at + 1, window);
}

void oAddToUpdate(oPlatformWindow* window, const oZone& zone) {
  if (isEmpty(zone)) return;
  // An empty zone is replaced, so its leftover coordinates take no part in the union.
  if (isEmpty(window->update)) window->update = zone;
  else oUnionZone(&window->update, &window->update, &zone);
}

oPlatformWindow* oWindowToUpdate() {
  for (oPlatformWindow* w : windows())
    if (w->owner && !isEmpty(w->update)) return w;
  return nullptr;
}
