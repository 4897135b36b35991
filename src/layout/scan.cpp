#include "layout/scan.h"

#include "base/backend.h"
#include "base/breath.h"
#include "base/color.h"
#include "base/pane.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/clicks.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "notebook/notebook.h"

namespace {
constexpr int32_t kSecond = 60;
constexpr int32_t kPollTicks = 2;
// After a hit the click scan goes on this far below the hit object.
constexpr oCoord kRowAfterHit = 10;

// Waits up to a second; true when the user pressed a key or the mouse.
bool waitASecond() {
  const int32_t end = oGetTicks() + kSecond;
  while (oGetTicks() < end) {
    if (oUserAnxious()) return true;
    oGetBackend().delay(kPollTicks);
  }
  return oUserAnxious();
}

// One blink of an item: selected a second, then unselected a second unless
// the user pressed meanwhile; true when the user pressed.
bool blink(Obj** item) {
  HiliteSel(0);
  Select(item, kSelWhole);
  HiliteSel(1);
  if (waitASecond()) return true;
  HiliteSel(0);
  Unselect(item);
  HiliteSel(1);
  return waitASecond();
}

void blinkChildren(Obj** obj, int32_t first) {
  for (int32_t i = first; i < (*obj)->count; ++i) {
    Obj** child = Slot(obj, i);
    if (child && !(*child)->hidden && blink(child)) return;
  }
}

void redLineAcross(const oZone& zone, oCoord y) {
  if (!ActiveView) return;
  ActiveView->startDeluxeLine(dOne, &oRed, oSolid, 0);
  ActiveView->moveTo(zone.left, y);
  ActiveView->lineTo(zone.right, y);
  ActiveView->endLine();
}

// Each row of the main theory is tried as clicks from its left; the first
// hit blinks and the scan goes on below it.
void scanByClicking() {
  const oZone zone = (*MainTheory)->where;
  for (oCoord y = zone.top; y < zone.bottom; ++y) {
    redLineAcross(zone, y);
    for (oCoord x = zone.left; x < zone.right; ++x) {
      oPoint p = {x, y};
      Sel hit = {nullptr, 0};
      if (!ClickSel(MainTheory, &p, &p, &hit) || !hit.obj) continue;
      if (!blink(hit.obj)) {
        SettWhere(hit.obj);
        y = tWhere.bottom + kRowAfterHit;
      }
      break;
    }
  }
  if (ActiveNotebook) DeDrawNotebook(ActiveNotebook);
}
}  // namespace

bool IsScanCommand(int32_t code) {
  switch (code) {
    case 0x6320: case 0x6321: case kCmdScanObject: case 0x6331: case kCmdScanProps: case kCmdScanByClicking:
      return true;
    default: return false;
  }
}

void ScanSelection(Sel* sel, int32_t cmd) {
  Obj** obj = sel->obj;
  if (obj) {
    Select(obj, kSelWhole);
    Unselect(obj);
    HiliteSel(1);
  }
  switch (cmd) {
    case kCmdScanObject:
      if (obj) blinkChildren(obj, IsProp(obj) ? FirstSubObj(obj) : 0);
      break;
    case kCmdScanProps: blinkChildren(MainTheory, FirstProp(MainTheory)); break;
    case kCmdScanByClicking: scanByClicking(); break;
    default: break;
  }
}
