// The widget's feedback and drag tracking. Feedback is drawn through the
// back end's feedback modes straight into the backing store; the tracking
// loop polls the mouse and handles no other event while it runs.
#include <cstring>
#include <vector>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/cursors.h"
#include "base/nativeport.h"
#include "base/pane.h"
#include "base/region.h"

namespace {
// Ticks that followDrag waits between two polls of the mouse; a longer pause makes the drag
// callback run less often.
constexpr int32_t kPollTicks = 3;

bool noContextMenu() { return false; }
// Can be called without a null test, because the setter puts noContextMenu in place of a null
// hook.
oContextMenuOpenedHook contextMenuOpened = noContextMenu;

bool isWhite(const oColor& c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

oSurface* storeOf(const oWidget* w) { return static_cast<oSurface*>(w->internalport); }

// The screen position of the top left of the widget's backing store.
oPoint storeOrigin(const oWidget* w) {
  oZone frame = {};
  std::vector<oZone> inFront;
  oGetBackend().storeFrames(storeOf(w), &frame, &inFront);
  return {frame.left, frame.top};
}
}  // namespace

// The widget becomes the current port, with its background and the
// highlight colour mSetBack chooses for it (mHiliteColor), which the
// feedback exchanges.
void oSetContextMenuOpenedHook(oContextMenuOpenedHook hook) { contextMenuOpened = hook ? hook : noContextMenu; }

// Callers run this before they read mHiliteColor, because mSetBack chooses that colour. They keep
// the mode in a local first, since C++ leaves open the order in which one call's arguments are
// evaluated.
oMode oWidget::feedbackMode() {
  mSetThePort(this);
  mSetBack(&background);
  return isWhite(background) ? kInvertMode : kExchangeMode;
}

void oWidget::invertZone(const oZone* zp, unsigned char**) {
  const oMode mode = feedbackMode();
  oGetBackend().fillZone(*this, *zp, mHiliteColor, mode);
}

// Uses feedbackMode only for its port and colour set-up and drops the answer, so the exchange
// applies on a white background too.
void oWidget::highlightZone(const oZone* zp, unsigned char**) {
  feedbackMode();
  oGetBackend().fillZone(*this, *zp, mHiliteColor, kExchangeMode);
}

// Zones are inverted one by one, so a pixel lying in two of them is inverted twice and shows its
// old colour again.
void oWidget::invertRegion(const oEraseArea* rgn) {
  for (const oZone& z : rgn->zones) invertZone(&z, nullptr);
}

void oWidget::outlineZone(const oZone* zp, oCoord thickness) {
  const oMode mode = feedbackMode();
  oGetBackend().strokeFrame(*this, {thickness, mHiliteColor, oSolid, mode}, *zp);
}

void oWidget::outlineRegion(const oEraseArea* rgn, oCoord thickness) {
  for (const oZone& z : rgn->zones) outlineZone(&z, thickness);
}

void oWidget::drawGhostString(const char* str, int fontix, oCoord x, oCoord y) {
  const oMode mode = feedbackMode();
  oGetBackend().ghostText(*this, str, fontix, x, y, mHiliteColor, mode);
}

void oWidget::startGhostLine(oCoord thickness) {
  const oMode mode = feedbackMode();
  startDeluxeLine(thickness, &mHiliteColor, oSolid, mode);
}

void oWidget::invertPolygon(int npoints, oPoint* vertices, int) {
  mSetThePort(this);
  oGetBackend().fillPolygon(*this, vertices, npoints, oBlack, kInvertMode);
}

// Moves the pixels of the visible part of the zone by (dx, dy) inside that part. With rows 0 to
// 100 and dy = 10, rows 10 to 100 receive the old rows 0 to 90, while rows 0 to 10 keep their old
// pixels for the caller to redraw. A shift as large as the zone leaves no overlap and moves
// nothing.
void oWidget::scrollZone(const oZone* zp, oCoord dx, oCoord dy) {
  mSetThePort(this);
  oBackend& backend = oGetBackend();
  const oSurfacePixels px = backend.surfacePixels(storeOf(this));
  oZone from = {};
  if (!oSectZone(zp, &clipzone, &from)) return;
  oOffsetZone(&from, offset.x, offset.y);
  const oZone bounds = {0, 0, px.width, px.height, 0, 0};
  if (!oSectZone(&from, &bounds, &from)) return;
  oZone to = from;
  oOffsetZone(&to, dx, dy);
  if (!oSectZone(&to, &from, &to)) return;
  const size_t bytes = static_cast<size_t>(to.right - to.left) * 4;
  const auto moveRow = [&](int32_t y) {
    // The source row stays inside the clipped zone, because the target was cut to the overlap of
    // the zone and its shifted copy. With dy = 0 source and target share a row and may overlap,
    // which memmove allows and memcpy does not.
    std::memmove(px.data + static_cast<ptrdiff_t>(y) * px.stride + to.left * 4,
                 px.data + static_cast<ptrdiff_t>(y - dy) * px.stride + (to.left - dx) * 4, bytes);
  };
  // Rows are moved in the order that reads each before it is overwritten.
  if (dy > 0)
    for (int32_t y = to.bottom - 1; y >= to.top; --y) moveRow(y);
  else
    for (int32_t y = to.top; y < to.bottom; ++y) moveRow(y);
  backend.surfacePixelsChanged(storeOf(this));
}

// Answers 1 only when the rectangle at (x, y) of size *vto lies inside the port and on the screen
// with no window in front touching it. For (10, 20) and size (100, 50) it spans 10 to 110 across
// and 20 to 70 down.
uint8_t oWidget::saveIsOK(oCoord x, oCoord y, oPoint* vto) {
  if (!mWeAreInFront) return 0;
  oZone wanted = {x, y, x + vto->x, y + vto->y, 0, 0};
  if (!oZoneInZone(&portzone, &wanted)) return 0;
  oZone frame = {};
  std::vector<oZone> inFront;
  if (!oGetBackend().storeFrames(storeOf(this), &frame, &inFront)) return 0;
  oOffsetZone(&wanted, offset.x + frame.left, offset.y + frame.top);
  const oZone screen = oGetBackend().screenZone();
  if (!oZoneInZone(&screen, &wanted)) return 0;
  for (const oZone& over : inFront) {
    oZone shared = {};
    if (oSectZone(&over, &wanted, &shared)) return 0;
  }
  return 1;
}

void oWidget::track(oTrackProc dragproc, oTrackProc releaseproc, oTrackProc, unsigned char) {
  followDrag(dragproc, releaseproc, [](oPoint*) {});
}

// Calls dragproc on each poll while the button is down, then releaseproc once, even if the button
// was already up at the start. An error thrown by a callback skips releaseproc. The store's origin
// is read once, so positions count on the window staying where it is.
void oWidget::followDrag(oTrackProc dragproc, oTrackProc releaseproc, const std::function<void(oPoint*)>& afterWait,
                         bool untilContextMenu) {
  oBackend& backend = oGetBackend();
  mSetThePort(this);
  const oPoint origin = storeOrigin(this);
  const auto local = [&](oPoint global) {
    return oPoint{global.x - origin.x - offset.x, global.y - origin.y - offset.y};
  };
  auto* pane = dynamic_cast<oPane*>(this);
  {
    // A callback's error ends the drag: the busy cursor is allowed again.
    struct ClockCursorInhibited {
      ClockCursorInhibited() { mInhibitClockCursor = 1; }
      ~ClockCursorInhibited() { mInhibitClockCursor = 0; }
    } inhibited;
    while (backend.buttonDown()) {
      if (untilContextMenu && contextMenuOpened()) break;
      // Mask 0 selects no event kind, so queued events stay queued; the call serves to refresh the
      // mouse position and modifiers.
      backend.eventAvail(0, mTheEvent);
      mQualifyModifiers();
      oPoint p = local(mTheEvent->where);
      dragproc(&p);
      if (pane) {
        const oPoint inWindow = {mTheEvent->where.x - origin.x, mTheEvent->where.y - origin.y};
        mSetVellCursor(pane->parent, &inWindow);
      }
      backend.delay(kPollTicks);
      afterWait(&p);
    }
  }
  // The queued release tells where the button went up, though the mouse may have moved since. It
  // is taken off the queue so that it is not handled again as a separate event. After a context
  // menu ended the loop there may be none, and the present position serves.
  oEventRecord up = {};
  const bool waiting = backend.eventAvail(kMouseUpMask, &up);
  if (waiting) backend.waitNextEvent(kMouseUpMask, 0, nullptr, &up);
  oPoint p = local(waiting ? up.where : backend.mousePosition());
  releaseproc(&p);
}
