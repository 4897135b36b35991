/*
 * Follows a press on a rectangle of a pane. The pane's tracking callbacks receive only a point, so
 * the zone, the procedure and its argument wait in one static record until the release.
 */
#include "notebook/rectbutton.h"

#include "base/pane.h"

namespace {
// The button being followed: one press at a time.
struct RectButton {
  oZone zone;
  oPane* pane;
  void (*proc)(unsigned char*, oPane*);
  unsigned char* arg;
  bool inverted;
} button;

void showPressed(bool pressed) {
  // invertZone toggles, so a second call in the same state would undo the first.
  if (pressed == button.inverted) return;
  button.pane->invertZone(&button.zone, nullptr);
  button.inverted = pressed;
}

void dragRectButton(oPoint* pt) { showPressed(oPtInZone(&button.zone, pt)); }

void releaseRectButton(oPoint* pt) {
  showPressed(oPtInZone(&button.zone, pt));
  if (!button.inverted) return;
  // The zone is put back before proc runs.
  showPressed(false);
  button.proc(button.arg, button.pane);
}
}  // namespace

void TrackRectButton(const oZone* prect, oPane* pane, void (*proc)(unsigned char* arg, oPane* pane),
                     unsigned char* arg) {
  button = {*prect, pane, proc, arg, false};
  showPressed(true);
  pane->track(dragRectButton, releaseRectButton, nullptr, 0);
}
