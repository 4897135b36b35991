// Scroll panes, their scroll bars and the grow box. The bars and the box
// are drawn in the window's backing store and tracked by the program's own
// polling loop; scrolling moves the pixels in the store and draws only the
// strip it uncovers.
#include <algorithm>
#include <cstdlib>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/events.h"
#include "base/nativeport.h"
#include "base/window.h"

namespace {
constexpr oCoord kUnit = 16;
constexpr oCoord kBarWidth = 15;
constexpr int kUpArrow = 20, kDownArrow = 21, kPageUp = 22, kPageDown = 23, kThumb = 129;
constexpr oCoord kShortestThumb = 16;
constexpr oColor kTrackColor = {224, 224, 224, 255};
constexpr oColor kThumbColor = {160, 160, 160, 255};
constexpr oColor kDisabledArrow = {160, 160, 160, 255};
// A notch of the wheel scrolls three units.
constexpr int32_t kTurnPerUnit = kWheelNotch / 3;
// Program key codes of the keys that move the view, and the Command
// (Ctrl) and Control bits they may carry.
constexpr int kKeyHome = 0x101, kKeyEnd = 0x104, kKeyPageUp = 0x10B, kKeyPageDown = 0x10C;
constexpr int kKeyCommandBits = 0x200 | 0x400;

// The held part and its bar, for the polling loop's step procedure.
mScrollBar* heldBar = nullptr;
int partHit = 0;

oCoord along(const oPoint& p, bool vertical) { return vertical ? p.y : p.x; }

void noStep(oPoint*) {}
}  // namespace

void oScrollPane::drawPanorama(const oZone*) {}

void oScrollPane::drawOver(const oZone*) {}

void oScrollPane::drawZone(const oZone* pzone) {
  const oZone content = {0, 0, panorama.x, panorama.y, 0, 0};
  const auto blank = [this](const oZone& zone) {
    eraseZone(&zone);
    drawOver(&zone);
  };
  oZone inside = {};
  if (oSectZone(pzone, &content, &inside)) drawPanorama(&inside);
  if (inside.top > pzone->top) blank({pzone->left, pzone->top, pzone->right, inside.top, 0, 0});
  if (inside.bottom < pzone->bottom) blank({pzone->left, inside.bottom, pzone->right, pzone->bottom, 0, 0});
  if (inside.left > pzone->left) blank({pzone->left, inside.top, inside.left, inside.bottom, 0, 0});
  if (inside.right < pzone->right) blank({inside.right, inside.top, pzone->right, inside.bottom, 0, 0});
}

void oScrollPane::repaint() {
  oASSERT(panorama.x >= 0 && panorama.y >= 0);
  drawZone(&portzone);
}

void oScrollPane::invalidate(const oZone* zp) {
  oZone zone = subzone;
  if (zp) {
    zone = *zp;
    oOffsetZone(&zone, subzone.left - portzone.left, subzone.top - portzone.top);
  }
  parent->invalidate(&zone);
}

uint8_t oScrollPane::background() { return 0; }


void oScrollPane::initScrollPane(const char* name, const oZone* loc, int32_t winflags) {
  auto* window = new oWindow;
  parent = window;
  window->initWindow(name, loc, winflags);
  window->flags |= kScrollPaneWindow;
  window->mainpane = this;
  const oZone& w = window->portzone;
  const oPoint origin = {0, 0};
  const oZone view = {w.left, w.top, w.right - kBarWidth, w.bottom - kBarWidth, 0, 0};
  initPane(window, &view, &origin);
  const oZone vertical = {w.right - kBarWidth, w.top, w.right, w.bottom - kBarWidth, 0, 0};
  versb = mNewScrollBar(window, &vertical, true, this);
  const oZone horizontal = {w.left, w.bottom - kBarWidth, w.right - kBarWidth, w.bottom, 0, 0};
  horsb = mNewScrollBar(window, &horizontal, false, this);
  panorama = {-1, -1};
}

// The view keeps its place in proportion to the scroll range when no point
// is given.
void oScrollPane::setPanorama(oCoord width, oCoord height, const oPoint* pos, bool cent) {
  const auto keptPlace = [](const mScrollBar* bar, oCoord extent) -> oCoord {
    if (bar->range >= bar->maximum) return 0;
    const int64_t at = int64_t{bar->start} * extent / (bar->maximum - bar->range);
    return static_cast<oCoord>(std::min<int64_t>(at, extent - 1));
  };
  const oPoint place = pos ? *pos : oPoint{keptPlace(horsb, width), keptPlace(versb, height)};
  panorama = {width, height};
  centered = cent;
  setAxis(false, width, place.x, cent);
  setAxis(true, height, place.y, cent);
  if (auto* window = dynamic_cast<oWindow*>(parent)) mAdjustZoomState(window);
}

void oScrollPane::setAxis(bool vertical, oCoord extent, oCoord pos, bool cent) {
  const oCoord view = along(size, vertical);
  oCoord& nearEdge = vertical ? portzone.top : portzone.left;
  oCoord& farEdge = vertical ? portzone.bottom : portzone.right;
  const oCoord range = view / kUnit;
  oCoord maximum = static_cast<oCoord>((int64_t{extent} + kUnit - 1) / kUnit);
  oCoord start = 0, target = 0;
  if (view < extent) {
    start = static_cast<oCoord>(int64_t{maximum - range + 1} * pos / extent);
    target = kUnit * start;
  } else {
    target = cent ? -(view - extent) / 2 : 0;
    maximum = std::min(maximum, range);
  }
  if (cent) {
    nearEdge = target;
    resetOffset();
  } else {
    scroll((target - nearEdge) / kUnit, vertical, false);
  }
  farEdge = nearEdge + view;
  clipzone = portzone;
  (vertical ? versb : horsb)->setScroll(start, range, maximum);
}

bool ScrollingNotebook = false;

void oScrollPane::scroll(oCoord change, bool vertical, bool repaint) {
  if (change == 0) return;
  mSetThePort(this);
  repaintFrameGhost(false);
  // The pixels move against the view; panoramas stay within 32-bit pixels.
  const oCoord shift = -kUnit * change;
  oOffsetZone(&portzone, vertical ? 0 : -shift, vertical ? -shift : 0);
  clipzone = portzone;
  resetOffset();
  scrollZone(&portzone, vertical ? 0 : shift, vertical ? shift : 0);
  // The strip the pixels left, or the whole view when they all left it.
  oZone exposed = portzone;
  const oCoord view = along(size, vertical);
  const oCoord strip = std::min(std::abs(shift), view);
  oCoord& lo = vertical ? exposed.top : exposed.left;
  oCoord& hi = vertical ? exposed.bottom : exposed.right;
  if (shift < 0) lo = hi - strip;
  else hi = lo + strip;
  if (repaint) {
    ScrollingNotebook = true;
    drawZone(&exposed);
    ScrollingNotebook = false;
  } else {
    invalidate(&exposed);
  }
  repaintFrameGhost(true);
  mResetThePort();
}

namespace {
// The whole units of an accumulated turn; what is left stays for the next.
int64_t wholeUnits(oCoord* turn) {
  const oCoord units = *turn / kTurnPerUnit;
  *turn -= units * kTurnPerUnit;
  return units;
}
}  // namespace

void oScrollPane::turnWheel(oPoint turn) {
  wheelTurn.x += turn.x;
  wheelTurn.y += turn.y;
  horsb->scrollBy(wholeUnits(&wheelTurn.x));
  versb->scrollBy(wholeUnits(&wheelTurn.y));
}

bool oScrollPane::scrollKey(int key) {
  switch (key & ~kKeyCommandBits) {
    case kKeyPageUp: versb->scrollBy(-(versb->range - 1)); return true;
    case kKeyPageDown: versb->scrollBy(versb->range - 1); return true;
    case kKeyHome: versb->scrollBy(-int64_t{versb->start}); return true;
    case kKeyEnd: versb->scrollBy(versb->controlMaximum() - int64_t{versb->start}); return true;
    default: return false;
  }
}

// Outside the view the step grows with the square of the distance in
// units; the vertical direction wins when both apply. A context menu
// opened by the press ends the drag.
void oScrollPane::track(oTrackProc dragproc, oTrackProc releaseproc, oTrackProc ghostproc, unsigned char) {
  followDrag(dragproc, releaseproc, [this, ghostproc](oPoint* p) {
    if (!ghostproc) return;
    mScrollBar* bar = nullptr;
    oCoord amount = 0;
    const auto outside = [&](oCoord at, oCoord lo, oCoord hi, oCoord extent, oCoord view, mScrollBar* sb) {
      if (extent <= view) return;
      if (at < lo) amount = (at - lo) / kUnit - 1;
      else if (at > hi) amount = (at - hi) / kUnit + 1;
      else return;
      bar = sb;
    };
    outside(p->x, portzone.left, portzone.right, panorama.x, size.x, horsb);
    outside(p->y, portzone.top, portzone.bottom, panorama.y, size.y, versb);
    if (!bar) return;
    const int64_t wanted = int64_t{bar->start} + int64_t{amount} * std::abs(amount);
    const oCoord newStart = static_cast<oCoord>(std::clamp<int64_t>(wanted, 0, bar->controlMaximum()));
    if (newStart == bar->start) return;
    ghostproc(p);
    const oCoord change = newStart - bar->start;
    bar->setScroll(newStart, bar->range, bar->maximum);
    scroll(change, bar->vert, true);
    ghostproc(p);
  }, true);
}

mScrollBar* mNewScrollBar(oPane* parent, const oZone* loc, bool vertical, oScrollPane* targetpane) {
  auto* sb = new mScrollBar;
  const oPoint origin = {0, 0};
  sb->initPane(parent, loc, &origin);
  // A horizontal bar moves down with the window's bottom and keeps its
  // height; a vertical one moves right and keeps its width.
  if (vertical) sb->leftsticks = 1;
  else sb->topsticks = 1;
  sb->vert = vertical;
  sb->target = targetpane;
  return sb;
}

// A bar whose settings stay as they are keeps its pixels.
void mScrollBar::setScroll(oCoord istart, oCoord irange, oCoord imaximum) {
  const oCoord newStart = imaximum - irange < 1 ? 0 : istart;
  if (newStart == start && irange == range && imaximum == maximum) return;
  start = newStart;
  range = irange;
  maximum = imaximum;
  repaint();
}

void mScrollBar::thumbSpan(oCoord at, oCoord* from, oCoord* to) const {
  const oCoord length = along(size, vert);
  const oCoord track = std::max(0, length - 2 * kBarWidth);
  const oCoord whole = controlMaximum();
  const oCoord thumb = std::clamp(static_cast<oCoord>(int64_t{track} * range / std::max(1, maximum)),
                                  std::min(kShortestThumb, track), track);
  *from = kBarWidth + static_cast<oCoord>(int64_t{track - thumb} * at / std::max(1, whole));
  *to = *from + thumb;
}

int mScrollBar::part(const oPoint* p) const {
  if (controlMaximum() == 0 || !oPtInZone(&portzone, p)) return 0;
  const oCoord at = along(*p, vert), length = along(size, vert);
  if (at < kBarWidth) return kUpArrow;
  if (at >= length - kBarWidth) return kDownArrow;
  oCoord from = 0, to = 0;
  thumbSpan(start, &from, &to);
  if (at < from) return kPageUp;
  if (at >= to) return kPageDown;
  return kThumb;
}

void mScrollBar::step(int heldPart) {
  const oCoord amount = heldPart == kUpArrow || heldPart == kDownArrow ? 1 : range - 1;
  scrollBy(heldPart == kUpArrow || heldPart == kPageUp ? -amount : amount);
}

void mScrollBar::scrollBy(int64_t units) {
  const oCoord newStart = static_cast<oCoord>(std::clamp<int64_t>(int64_t{start} + units, 0, controlMaximum()));
  const oCoord change = newStart - start;
  if (change == 0) return;
  setScroll(newStart, range, maximum);
  mInhibitClockCursor = 1;
  target->scroll(change, vert, true);
  mInhibitClockCursor = 0;
}

namespace {
// The thumb being dragged: the mouse's place along the bar at the press
// and the start the bar had then.
oCoord thumbGrip = 0;
oCoord thumbStart = 0;

// The start the thumb shows after the mouse moved from the grip to p.
oCoord startAtMouse(const mScrollBar* bar, const oPoint* p) {
  oCoord from = 0, to = 0;
  bar->thumbSpan(thumbStart, &from, &to);
  const oCoord room = along(bar->size, bar->vert) - 2 * kBarWidth - (to - from);
  if (room <= 0) return thumbStart;
  const int64_t moved = int64_t{from} - kBarWidth + along(*p, bar->vert) - thumbGrip;
  const int64_t at = (moved * bar->controlMaximum() + room / 2) / room;
  return static_cast<oCoord>(std::clamp<int64_t>(at, 0, bar->controlMaximum()));
}

void dragThumb(oPoint* p) {
  heldBar->start = startAtMouse(heldBar, p);
  heldBar->repaint();
}

void releaseThumb(oPoint* p) {
  const oCoord newStart = startAtMouse(heldBar, p);
  heldBar->setScroll(newStart, heldBar->range, heldBar->maximum);
  heldBar->target->scroll(newStart - thumbStart, heldBar->vert, true);
}
}  // namespace

// The press itself makes the first step of an arrow or page part, each
// poll's wait the next.
void mScrollBar::click(const oPoint* p) {
  partHit = part(p);
  if (partHit == 0) return;
  heldBar = this;
  if (partHit == kThumb) {
    thumbGrip = along(*p, vert);
    thumbStart = start;
    track(dragThumb, releaseThumb, nullptr, 0);
    return;
  }
  step(partHit);
  followDrag(noStep, noStep, [this](oPoint*) { step(partHit); });
}

namespace {
// An arrow pointing to the far end (or the near one) of the bar, in the
// square of the zone.
void drawArrow(mScrollBar* bar, const oZone& square, bool towardsFar, const oColor& color) {
  const oCoord cx = (square.left + square.right) / 2, cy = (square.top + square.bottom) / 2;
  const oCoord d = towardsFar ? 3 : -3;
  oPoint tip[3];
  if (bar->vert) {
    tip[0] = {cx - 4, cy - d};
    tip[1] = {cx + 4, cy - d};
    tip[2] = {cx, cy + d};
  } else {
    tip[0] = {cx - d, cy - 4};
    tip[1] = {cx - d, cy + 4};
    tip[2] = {cx + d, cy};
  }
  bar->paintPolygon(3, tip, &color, 0, 0, 0);
}
}  // namespace

void mScrollBar::repaint() {
  clipToZone(nullptr);
  mSetThePort(this);
  const oZone& z = portzone;
  eraseZone(&z);
  frameZone(&z, 1, &oBlack, oSolid, 0);
  if (!shown) return;
  const bool enabled = controlMaximum() > 0;
  const oCoord length = along(size, vert);
  const auto span = [&](oCoord from, oCoord to) {
    return vert ? oZone{z.left, z.top + from, z.right, z.top + to, 0, 0}
                : oZone{z.left + from, z.top, z.left + to, z.bottom, 0, 0};
  };
  const oZone track = span(kBarWidth, length - kBarWidth);
  oZone inner = track;
  oInsetZone(&inner, 1, 1);
  if (enabled) paintZone(&inner, &kTrackColor);
  const oColor& arrow = enabled ? oBlack : kDisabledArrow;
  const oZone nearEnd = span(0, kBarWidth), farEnd = span(length - kBarWidth, length);
  frameZone(&nearEnd, 1, &oBlack, oSolid, 0);
  frameZone(&farEnd, 1, &oBlack, oSolid, 0);
  drawArrow(this, nearEnd, false, arrow);
  drawArrow(this, farEnd, true, arrow);
  if (!enabled) return;
  oCoord from = 0, to = 0;
  thumbSpan(start, &from, &to);
  oZone thumb = span(from, to);
  paintZone(&thumb, &kThumbColor);
  frameZone(&thumb, 1, &oBlack, oSolid, 0);
}

void mScrollBar::activateAux() {
  shown = true;
  repaint();
}

void mScrollBar::deactivateAux() {
  shown = false;
  repaint();
}

mGrowBox* mNewGrowBox(oPane* parent, const oZone* loc) {
  auto* box = new mGrowBox;
  const oPoint origin = {0, 0};
  box->initPane(parent, loc, &origin);
  // It moves with the window's bottom-right corner and keeps its size.
  box->leftsticks = 1;
  box->topsticks = 1;
  return box;
}

// Two overlapping squares, the smaller one above and left, as a window's
// resizing handle.
void mGrowBox::repaint() {
  clipToZone(nullptr);
  mSetThePort(this);
  const oZone& z = portzone;
  eraseZone(&z);
  frameZone(&z, 1, &oBlack, oSolid, 0);
  const oCoord w = z.right - z.left, h = z.bottom - z.top;
  const oZone large = {z.left + w / 3, z.top + h / 3, z.right - 2, z.bottom - 2, 0, 0};
  const oZone small = {z.left + 2, z.top + 2, z.left + 2 * w / 3, z.top + 2 * h / 3, 0, 0};
  frameZone(&large, 1, &oBlack, oSolid, 0);
  eraseZone(&small);
  frameZone(&small, 1, &oBlack, oSolid, 0);
}

void mGrowBox::activateAux() { invalidate(nullptr); }
void mGrowBox::deactivateAux() { invalidate(nullptr); }

void mGrowBox::click(const oPoint*) {
  oBackend& backend = oGetBackend();
  backend.beginResizeDrag(backend.platformWindowOf(static_cast<oWindow*>(parent)), mTheEvent->where);
}
