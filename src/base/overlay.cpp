/*
 * Points a pane at a platform overlay and widens its zones, then puts both back. The constructor
 * saves the pane's state before changing it; end restores it, and the destructor calls end.
 * Without a platform window or an overlay pane_ stays null and end does nothing.
 */
#include "base/overlay.h"

#include "base/backend.h"
#include "base/pane.h"

namespace {
oPlatformWindow* windowOf(const oPane* pane) { return static_cast<oPlatformWindow*>(pane->internalwin); }

// The platform draws for the pane on its internalport from now on, when
// the pane is the current port.
void portChanged(oPane* pane) {
  if (oCurrentPort() == pane) oPlatformPort = pane->internalport;
}
}  // namespace

oPaneOverlay::oPaneOverlay(oPane* pane, const oZone& zone) {
  if (!windowOf(pane)) return;
  oZone inWindow = zone;
  oOffsetZone(&inWindow, pane->offset.x, pane->offset.y);
  oSurface* overlay = oGetBackend().openOverlay(windowOf(pane), inWindow);
  if (!overlay) return;
  pane_ = pane;
  store_ = pane->internalport;
  portzone_ = pane->portzone;
  clipzone_ = pane->clipzone;
  size_ = pane->size;
  pane->internalport = overlay;
  oUnionZone(&pane->portzone, &portzone_, &zone);
  pane->size = {pane->portzone.right - pane->portzone.left, pane->portzone.bottom - pane->portzone.top};
  pane->clipzone = pane->portzone;
  portChanged(pane);
}

oPaneOverlay::~oPaneOverlay() { end(); }

void oPaneOverlay::end() {
  if (!pane_) return;
  oPane* pane = pane_;
  // Cleared first, so a second call returns at once.
  pane_ = nullptr;
  pane->internalport = store_;
  pane->portzone = portzone_;
  pane->clipzone = clipzone_;
  pane->size = size_;
  portChanged(pane);
  // Closed last, after the pane has its own surface back.
  oGetBackend().closeOverlay(windowOf(pane));
}
