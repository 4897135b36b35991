/*
 * Inverts or highlights each selection in place. eHiliteThem() sets the port and guide settings
 * that the measuring relies on, then walks eTheSelection up to the entry whose expr is null.
 * eInvertSel() narrows the shared eWhere to the selected area and paints it as a caret or a range.
 */
#include "boxes/hilite.h"

#include "base/nativeport.h"
#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/selection.h"

uint8_t BlinkThere = 0;
oPoint eUpperLeftExclusion = {};
oPoint eLowerRightExclusion = {};

namespace {
void highlightBand(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const oZone band = {left, top, right, bottom, 0, 0};
  TheExprWidget->highlightZone(&band, nullptr);
}
}  // namespace

void eInvertSel(esel* sel, bool thins, bool thicks) {
  eSetWhere(sel->expr);
  if (eWhere.top > eWhere.bottom || eWhere.left > eWhere.right) return;
  // Cleared first because a getHiliteArea() such as the matrix's leaves them alone, and old
  // cut-outs would then shape this highlight.
  eUpperLeftExclusion = eLowerRightExclusion = {0, 0};
  sel->expr->getHiliteArea(sel);
  TheExprWidget->clipToZone(nullptr);
  oZone& z = eWhere;
  if (z.left == z.right) {
    if (!thins) return;
    ++z.right;
    TheExprWidget->invertZone(&z, nullptr);
  } else if (z.top == z.bottom) {
    if (!thins) return;
    ++z.bottom;
    TheExprWidget->invertZone(&z, nullptr);
  } else if (thicks) {
    const oPoint ul = eUpperLeftExclusion;
    const oPoint lr = eLowerRightExclusion;
    if (ul.y == 0 && lr.y == 0) {
      TheExprWidget->highlightZone(&z, nullptr);
      return;
    }
    // A zone 100 wide with cut-outs (30, 20) and (40, 20) gives bands from 30 to 100, 0 to 100 and
    // 0 to 60.
    highlightBand(z.left + ul.x, z.top, z.right, z.top + ul.y);
    highlightBand(z.left, z.top + ul.y, z.right, z.bottom - lr.y);
    highlightBand(z.left, z.bottom - lr.y, z.right - lr.x, z.bottom);
  }
}

void eHiliteThem(bool thins, bool thicks) {
  if (!TheExprContext || !TheExprWidget) return;
  SizePort = TheExprWidget;
  SetGuideVars(TheExprContext->guideMode, TheExprContext->magnifyMode, TheExprContext->rulerMode,
               TheExprContext->pdfPreviewMode);
  for (esel* sel = eTheSelection; sel->expr; ++sel) eInvertSel(sel, thins, thicks);
}

void eHiliteToggle() { eHiliteThem(BlinkThere, true); }

void eHiliteBlink() {
  eHiliteThem(true, false);
  BlinkThere = !BlinkThere;
}
