// Room for the palette: the active window moves out of the way when the
// palette is shown, and grows back when it is hidden. The window moves
// through the window system, whose move and resize events then make the
// window follow its new frame (resizing its panes and repainting it).
#include <cstdint>

#include "base/backend.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "dialogs/palette.h"
#include "notebook/nbwindow.h"

namespace {
// The room kept between the palette and a window: top below the palette's
// bottom, bottom above its top; the sides are not used.
const oZone gap = {2, 23, 3, 14, 0, 0};
// How far a window may lie from where room was made and still count as
// moved for the palette when it is hidden: slack either way, and up to
// reach above a window cut to end above the palette.
constexpr int32_t slack = 50;
constexpr int32_t reach = 200;

bool overlapHorizontally(const oZone& a, const oZone& b) { return a.left < b.right && a.right > b.left; }

// The window's zone below the palette (pal) when it overlapped the
// palette's bottom, else above it when it overlapped its top. The window's
// own menu bar, bar pixels above its content, keeps clear of the palette
// too.
oZone roomMadeFor(const oZone& pal, oZone zone, int32_t bar) {
  if (!overlapHorizontally(pal, zone)) return zone;
  const int32_t below = pal.bottom + gap.top;
  const int32_t above = pal.top - gap.bottom;
  const int32_t top = zone.top - bar;
  if (top < below && zone.bottom > below) zone.top = below + bar;
  else if (zone.bottom > above && top < above) zone.bottom = above;
  return zone;
}

// The window's zone grown back over the palette's place when it lies
// about where roomMadeFor put it: its own menu bar begins where the
// palette's content began, as both windows' frames are the window
// system's.
oZone filledBehind(const oZone& pal, oZone zone, int32_t bar) {
  if (!overlapHorizontally(pal, zone)) return zone;
  const int32_t below = pal.bottom + gap.top;
  const int32_t above = pal.top - gap.bottom;
  const int32_t top = zone.top - bar;
  if (top < below + slack && zone.bottom > below - slack) zone.top = pal.top + bar;
  else if (zone.bottom > above - slack && top < above - reach) zone.bottom = pal.bottom;
  return zone;
}

// Moves the window to the content zone the rule gives it beside the
// palette (pal) and brings it forward, unless its top and bottom stay.
void moveBeside(oWindow* window, const oZone& pal, oZone (*rule)(const oZone&, oZone, int32_t)) {
  oBackend& backend = oGetBackend();
  oPlatformWindow* pw = backend.platformWindowOf(window);
  oZone was;
  window->getLocation(&was);
  const oZone zone = rule(pal, was, backend.barAbove(pw));
  if (zone.top == was.top && zone.bottom == was.bottom) return;
  mResetThePort();
  backend.placeWindow(pw, zone);
  mBringToFront(pw);
}

oWindow* windowOf(oPane* pane) {
  while (pane->parent != oDesktop) pane = pane->parent;
  return static_cast<oWindow*>(pane);
}
}  // namespace

// A zone without area is no palette's (the palette is hidden): nothing
// is fitted or moved for it.
void MakeRoomForPalette(oZone* pal) {
  if (pal->right <= pal->left || pal->bottom <= pal->top) return;
  const oZone wanted = *pal;
  mRectifyScreenRect(&wanted, pal, true);
  if (ActiveNBView) moveBeside(windowOf(ActiveNBView), *pal, roomMadeFor);
}

void KeepClearOfPalette(oZone* zone, int32_t bar) {
  if (ThePalettePane) *zone = roomMadeFor(ThePaletteZone, *zone, bar);
}

void FillInBehindPalette(const oZone* pal) {
  if (oActiveWindow) moveBeside(oActiveWindow, *pal, filledBehind);
}
