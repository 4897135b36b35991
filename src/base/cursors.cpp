/*
 * Picks the cursor from what lies under the mouse and records the region where that choice stays
 * good. mAdjustCursor walks the palettes and the active window in desktop order and hands the
 * first one under the mouse to mSetVellCursor, or else calls SetDefaultCursor. Both replace the
 * shared mCursorSameRect, but mSetVellCursor does nothing while the cursor is hidden.
 */
#include "base/cursors.h"

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/window.h"

const int16_t cursortab[9] = {-1, 1, 801, 802, 3, 803, 800, 804, 805};

oEraseArea* mCursorSameRect = nullptr;
uint8_t mCursorObscured = 0;
oPoint ObscureCursorLoc = {};

namespace {
constexpr int32_t kFarAway = 6000;
constexpr uint8_t kPaletteKind = 8;

const oZone everywhere = {-kFarAway, -kFarAway, kFarAway, kFarAway, 0, 0};

void setCursorRegion(const oZone& zone) {
  oDisposeRegion(mCursorSameRect);
  mCursorSameRect = oNewEraseArea(&zone);
}

bool isPalette(const oWindow* w) { return (w->flags & kPaletteKind) != 0; }

// The windows whose panes choose the cursor: the palettes and the active one.
template <class F>
void forCursorWindows(F f) {
  if (!oDesktop) return;
  for (oPane* p = oDesktop->child; p; p = p->next) {
    auto* w = static_cast<oWindow*>(p);
    if (isPalette(w) || w == oActiveWindow) {
      if (f(w)) return;
    }
  }
}

oPoint localMouse(const oWindow* w) {
  const oPoint m = oGetBackend().mousePosition();
  return {m.x - w->subzone.left, m.y - w->subzone.top};
}
}  // namespace

void mInitCursorRegion() {
  const oZone start = {0, 0, 10, 10, 0, 0};
  setCursorRegion(start);
}

void mInitRotatingCursor() { oGetBackend().setCursor(kFirstBusyCursor + kBusyCursorFrames - 1); }

void mAdjustCursor() {
  mResetBusy();
  if (!mWeAreInFront) {
    setCursorRegion(everywhere);
    return;
  }
  bool chosen = false;
  forCursorWindows([&chosen](oWindow* w) {
    const oPoint p = localMouse(w);
    if (!oPtInZone(&w->portzone, &p)) return false;
    mSetVellCursor(w, &p);
    // Set even when mSetVellCursor returned early for a hidden cursor, so the arrow does not
    // reappear over the window.
    chosen = true;
    return true;
  });
  if (!chosen) SetDefaultCursor();
}

void SetDefaultCursor() {
  oGetBackend().setCursor(-1);
  setCursorRegion(everywhere);
  forCursorWindows([](oWindow* w) {
    // Taking the window's rectangle out of the full region makes entering that window count as
    // leaving the region.
    oXorEraseArea(mCursorSameRect, &w->subzone);
    return false;
  });
}

void mSetVellCursor(oPane* pane, const oPoint* pt) {
  if (mIsObscured()) return;
  // Starts inside out: if the pane leaves it so, the test below returns and the old region stays
  // in force.
  oZone zone = {5000, 5000, -5000, -5000, 0, 0};
  const oPoint p = *pt;
  mQualifyModifiers();
  int kind = 0;
  int32_t helpid = 0;
  pane->cursor(&p, &kind, &helpid, &zone);
  oASSERT(kind >= 0 && kind <= 8);
  oGetBackend().setCursor(cursortab[kind]);
  if (zone.right < zone.left || zone.bottom < zone.top) return;
  // Undoes the pane's offset, then adds its location: left 30, offset.x 10 and a location at 100
  // give 30 - 10 + 100 = 120.
  oOffsetZone(&zone, -pane->offset.x, -pane->offset.y);
  oZone window;
  pane->getLocation(&window);
  oOffsetZone(&zone, window.left, window.top);
  setCursorRegion(zone);
}

void mObscureCursor() {
  if (!oActiveWindow) return;
  oGetBackend().obscureCursor();
  mCursorObscured = 1;
  ObscureCursorLoc = localMouse(oActiveWindow);
}

bool mIsObscured() {
  if (!mCursorObscured) return false;
  if (oActiveWindow) {
    const oPoint p = localMouse(oActiveWindow);
    if (p.x == ObscureCursorLoc.x && p.y == ObscureCursorLoc.y) return true;
  }
  // Asking is what ends the hiding: a different position, or no active window, clears the flag
  // until the next mObscureCursor.
  mCursorObscured = 0;
  return false;
}
