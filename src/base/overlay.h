// A pane's drawing beyond its window's edges, for a popup that reaches past
// them: while the overlay is on, whatever the pane draws, in its window or
// in the zone outside it, lands on the platform's overlay, shown above the
// window and whatever lies beyond it. When it goes the window shows its own
// backing store again, as it was before. Without an overlay of the platform
// the pane draws on its window as ever, clipped to it.
#pragma once

#include "base/zone.h"

class oPane;

class oPaneOverlay {
 public:
  // The pane draws on an overlay over its window and the zone (the pane's
  // coordinates) from now on.
  oPaneOverlay(oPane* pane, const oZone& zone);
  ~oPaneOverlay();
  oPaneOverlay(const oPaneOverlay&) = delete;
  oPaneOverlay& operator=(const oPaneOverlay&) = delete;
  // The overlay goes and the pane draws on its window again; again does
  // nothing.
  void end();

 private:
  oPane* pane_ = nullptr;  // null once ended, or when no overlay was made
  void* store_ = nullptr;
  oZone portzone_ = {};
  oZone clipzone_ = {};
  oPoint size_ = {};
};
