/*
 * Puts a notebook in a window and shows what gets repainted, both by logged zones and by the bytes
 * of the backing store. SetUp makes the view current for drawing and settings; show then adds
 * props, compiles, lays out, paints and empties the logs. A test can copy the store with pixels,
 * act, copy it again and hand both copies to changedBox.
 */
#include "screen_fixture.h"

#include <algorithm>

#include "base/backend.h"
#include "base/window.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/theorylayout.h"
#include "layout/updateprefs.h"
#include "platform/surface.h"
#include "support/trees.h"

Edges EdgesOf(const oZone& z) { return {z.left, z.top, z.right, z.bottom}; }

std::ostream& operator<<(std::ostream& out, const Edges& e) {
  return out << "{" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << "}";
}

void LoggingView::invalidate(const oZone* zp) {
  // The request is only logged and not passed on to oPane, whereas eraseZone logs and still
  // erases.
  invalidated.push_back(zp ? std::optional<Edges>(EdgesOf(*zp)) : std::nullopt);
}

void LoggingView::eraseZone(const oZone* z) {
  erased.push_back(EdgesOf(*z));
  oPane::eraseZone(z);
}

void LoggingView::clearLogs() {
  invalidated.clear();
  erased.clear();
}

void NotebookOnScreen::SetUp() {
  NotebookCompilingTest::SetUp();
  oFreeWindows();
  oInitWindows();
  view = new LoggingView;
  view->initNormalPane("notebook", &kViewZone, 0);
  oGetBackend().showPlatformWindow(oGetBackend().platformWindowOf(static_cast<oWindow*>(view->parent)));
  document->marry(view);
  ActiveView = view;
  SetUpdatePrefs(&document->prefs);
  SetDrawPort(view);
}

void NotebookOnScreen::TearDown() {
  ResetBlink();
  ResetHiliteFlag();
  document->nviews = 0;
  ActiveView = nullptr;
  SetDrawPort(nullptr);
  NotebookCompilingTest::TearDown();
  oFreeWindows();
  oInitWindows();
}

void NotebookOnScreen::show(const std::string& props) {
  AddProps(theory(), props);
  ASSERT_EQ(compile(), 0);
  layOut();
  paintAll();
  view->clearLogs();
}

void NotebookOnScreen::layOut() {
  // Old sizes are dropped before SizeTree, which then measures again with the notebook's settings
  // and the view as size port.
  DeSizeNotebookKeepCaches(document);
  SetUpdatePrefs(&document->prefs);
  SetSizePort(view);
  SizeTree(theory(), 0);
  OffsetObj(theory(), dEight, dEight);
}

void NotebookOnScreen::paintAll() {
  oZone all = view->portzone;
  document->paint(&all, view);
}

Edges NotebookOnScreen::zoneOf(Obj** node) {
  SettWhere(node);
  return EdgesOf(tWhere);
}

std::vector<uint8_t> NotebookOnScreen::pixels() const {
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(view->internalport));
  return {px.data, px.data + static_cast<size_t>(px.stride) * px.height};
}

Edges NotebookOnScreen::changedBox(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) const {
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(view->internalport));
  // Starts inside out, so the first differing pixel sets all four edges: pixel (7, 3) alone gives
  // {7, 3, 8, 4}.
  Edges box = {INT32_MAX, INT32_MAX, 0, 0};
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      const size_t at = static_cast<size_t>(y) * px.stride + 4 * x;
      if (std::equal(before.begin() + at, before.begin() + at + 4, after.begin() + at)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  // A differing pixel makes right at least 1, so 0 can only mean that no pixel differs.
  return box.right ? box : Edges{0, 0, 0, 0};
}
