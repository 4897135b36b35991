/*
 * Mouse selection from press to release. ExprClick stores the press in downpt, shows the first
 * selection and hands drag, release and ghost to the widget's tracking. draggingsel is the
 * selection whose feedback is on screen: drag inverts the difference to the new one before storing
 * it, and release passes it to eSelectSel. Before a box is located, eWhere must hold the absolute
 * corner of its parent.
 */
#include "boxes/click.h"

#include <algorithm>

#include "base/assert.h"
#include "base/breath.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/hilite.h"
#include "boxes/nudge.h"
#include "boxes/selection.h"
#include "boxes/char.h"
#include "eqedit/command.h"

esel draggingsel = {};

namespace {
oPoint downpt = {};

bool locate(eExpr* expr, oPoint* downpt, oPoint* uppt, esel* sel, bool context) {
  const oZone saved = eWhere;
  // right and bottom must be taken before left and top move, as all count from the parent's
  // corner: corner 100 with where.left 5 and where.right 30 gives 105 to 130.
  eWhere.right = eWhere.left + expr->where.right;
  eWhere.left += expr->where.left;
  eWhere.bottom = eWhere.top + expr->where.bottom;
  eWhere.top += expr->where.top;
  const bool inside = oPtInZone(&eWhere, downpt) && oPtInZone(&eWhere, uppt);
  if (inside) {
    if (context) {
      expr->rclick(downpt, uppt, sel);
    } else {
      expr->click(downpt, uppt, sel);
    }
  }
  // Put back so that the caller can try the next box from the same corner.
  eWhere = saved;
  return inside;
}

bool isCaret(const esel& s) { return s.left == s.right || s.top == s.bottom; }

void invert(esel sel) { eInvertSel(&sel, isCaret(sel), true); }

bool sameSel(const esel& a, const esel& b) {
  return a.expr == b.expr && a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

// Inverts the strip between an edge's old and new place: columns when
// horizontal, else rows.
void invertStrip(int32_t before, int32_t after, bool horizontal) {
  // Inverting twice restores the picture, so only the changed strip is touched: moving an edge
  // from 3 to 5 inverts 3 to 5, and moving it back inverts the same strip again.
  if (before == after) return;
  esel strip = draggingsel;
  int32_t& from = horizontal ? strip.left : strip.top;
  int32_t& to = horizontal ? strip.right : strip.bottom;
  from = std::min(before, after);
  to = std::max(before, after);
  invert(strip);
}

void drag(oPoint* p) {
  eExpr* root = TheExprContext ? TheExprContext->expr : nullptr;
  oSOFTASSERT(root);
  if (!root) return;
  // Only the corner is set, since locate derives right and bottom from it.
  eWhere.left = eOrigin.x;
  eWhere.top = eOrigin.y;
  esel newsel = {};
  if (eLocateClick(root, &downpt, p, &newsel)) {
    if (sameSel(newsel, draggingsel)) return;
    const bool sameBox = newsel.expr && newsel.expr == draggingsel.expr;
    // Strips work only while both selections have some width, or height in the next case;
    // otherwise the old feedback is inverted away as a whole and the new one drawn.
    if (sameBox && newsel.top == draggingsel.top && newsel.bottom == draggingsel.bottom &&
        newsel.left < newsel.right && draggingsel.left < draggingsel.right) {
      invertStrip(draggingsel.right, newsel.right, true);
      invertStrip(draggingsel.left, newsel.left, true);
    } else if (sameBox && newsel.left == draggingsel.left && newsel.right == draggingsel.right &&
               newsel.top < newsel.bottom && draggingsel.top < draggingsel.bottom) {
      invertStrip(draggingsel.bottom, newsel.bottom, false);
      invertStrip(draggingsel.top, newsel.top, false);
    } else {
      if (draggingsel.expr) invert(draggingsel);
      if (newsel.expr) invert(newsel);
    }
    // Stored last, because the inversions above still need the old edges.
    draggingsel = newsel;
    return;
  }
  const oZone z = {eOrigin.x + root->where.left, eOrigin.y + root->where.top, eOrigin.x + root->where.right,
                   eOrigin.y + root->where.bottom, 0, 0};
  oPoint clamped = *p;
  // Below the root the point goes to its bottom right corner and above it to the top left,
  // whatever x is; beside it only x changes. The -1 keeps the point within the half-open zone, so
  // right 200 gives 199.
  if (p->y >= z.bottom) {
    clamped = {z.right - 1, z.bottom - 1};
  } else if (p->y <= z.top) {
    clamped = {z.left, z.top};
  } else if (p->x >= z.right) {
    clamped.x = z.right - 1;
  } else if (p->x <= z.left) {
    clamped.x = z.left;
  }
  // Tried again only if clamping moved the point, which is what ends the recursion.
  if (clamped.x != p->x || clamped.y != p->y) drag(&clamped);
}

void release(oPoint*) {
  if (!draggingsel.expr) return;
  esel* ousted = eSelectSel(&draggingsel);
  SquelchNextVariation();
  // A non-null result is a selection that was removed, so the feedback of the drag is inverted and
  // that of the removed one as well.
  if (ousted) {
    eInvertSel(&draggingsel, true, true);
    eInvertSel(ousted, BlinkThere, true);
    if (oDoubleClick) {
      eSelectSel(&draggingsel);
      eInvertSel(&draggingsel, true, true);
      SetExprPaneFont(nullptr, 0);
    }
  } else {
    eInvertSel(&draggingsel, !BlinkThere, false);
    SetExprPaneFont(nullptr, 0);
  }
}

void ghost(oPoint*) {
  if (draggingsel.expr) eInvertSel(&draggingsel, true, true);
}
}  // namespace

bool eLocateClick(eExpr* expr, oPoint* downpt, oPoint* uppt, esel* sel) {
  return locate(expr, downpt, uppt, sel, false);
}

bool eLocateRClick(eExpr* expr, oPoint* downpt, oPoint* uppt, esel* sel) {
  return locate(expr, downpt, uppt, sel, true);
}

void ExprClick(oPoint* d) {
  downpt = *d;
  if (mCommandModifier) {
    DoDragTweak(d);
    return;
  }
  if (!TheExprContext || !TheExprWidget) return;
  if (!mShiftModifier) {
    // The highlight is toggled while the old selections are still listed; a null expr in the first
    // entry then empties the list.
    eHiliteToggle();
    eTheSelection[0].expr = nullptr;
  }
  eWhere.left = eOrigin.x;
  eWhere.top = eOrigin.y;
  draggingsel = {};
  if (!eLocateClick(TheExprContext->expr, &downpt, &downpt, &draggingsel)) return;
  if (!draggingsel.expr) return;
  // The first feedback has to be on screen before tracking starts, because drag only inverts
  // differences from it.
  invert(draggingsel);
  TheExprWidget->track(drag, release, ghost, 0);
}
