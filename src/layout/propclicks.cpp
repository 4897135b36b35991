#include "layout/propclicks.h"

#include <algorithm>

#include "base/window.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "layout/clicks.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/outline.h"
#include "notebook/views.h"
#include "rewrite/manipulationhooks.h"

namespace {
// The mark of a conclusion that could not be derived when its notebook was
// saved.
constexpr int16_t kErrNotDerivedWhenSaved = 13281;

void ignoreDrag(oPoint*) {}

bool inIconColumn(const oPoint* downpt, const oPoint* uppt) {
  const oCoord iconRight = tWhere.left + dIconSize;
  return downpt->x < iconRight && uppt->x < iconRight;
}

// Folds or unfolds the outline children of a prop: it is laid out again
// from its first child on, and the rest of the double click is swallowed.
void flipFolding(Obj** prop) {
  FlipRow(prop);
  ScrollToSel(prop, kSelWhole);
  if (ActiveView) ActiveView->track(ignoreDrag, ignoreDrag, nullptr, 0);
}

bool foldsOnDoubleClick(Obj** prop) {
  Obj** parent = (*prop)->parent;
  if (!oDoubleClick || !parent || (*prop)->level == kContinuesRow || (*prop)->locked) return false;
  const int32_t index = (*prop)->parentindex;
  return PropAndKids(parent, index) > PropAndInlaws(parent, index);
}

bool waitsForDerivation(Obj** prop) {
  const Conclusion* c = ConclusionOf(prop);
  return (*prop)->type == 'C' && (c->unfounded || c->errorcode == kErrNotDerivedWhenSaved);
}

void clampInto(oPoint* p, oCoord lo, oCoord hi) { p->x = std::clamp(p->x, lo, std::max(lo, hi)); }
}  // namespace

void cAllProps(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, bool wholepropok) {
  SetWholeSel(sel, nullptr, kSelWhole);
  if (!wholepropok && !((*obj)->parent && inIconColumn(downpt, uppt))) return;
  if (foldsOnDoubleClick(obj)) flipFolding(obj);
  else SetWholeSel(sel, obj, kSelWhole);
}

void cEquation(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) {
  const bool rightOfIcon = downpt->x > tWhere.left + dIconSize + dTwo;
  if (rightOfIcon && waitsForDerivation(prop)) {
    ConclusionOf(prop)->unfounded = 1;
    ManipHooks().queueReManipulate(prop);
    return;
  }
  Obj** equation = Slot(prop, 0);
  if (ClickIsIn(equation, downpt, uppt, sel)) return;
  if (rightOfIcon) {
    const oCoord lo = tWhere.left + (*equation)->where.left + dTwo;
    const oCoord hi = tWhere.left + (*equation)->where.right - dOne;
    clampInto(downpt, lo, hi);
    clampInto(uppt, lo, hi);
    if (ClickIsIn(equation, downpt, uppt, sel)) return;
  }
  cAllProps(prop, downpt, uppt, sel, false);
}

void cTheory(Obj** theory, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (ClickChildren(theory, FirstSubObj(theory), downpt, uppt, sel)) return;
  cAllProps(theory, downpt, uppt, sel, false);
}

void cPageBreak(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) { cAllProps(prop, downpt, uppt, sel, false); }

void cComment(Obj** comment, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (downpt->x < tWhere.left + dIconSize) {
    cAllProps(comment, downpt, uppt, sel, true);
    return;
  }
  ZeroSel(sel);
  ClickComment(comment, downpt);
}

// The popups of these props are not tracked yet: a press on none of the
// expression slots selects the prop.
void cSlottedProp(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (ClickChildren(prop, FirstSubObj(prop), downpt, uppt, sel)) return;
  cAllProps(prop, downpt, uppt, sel, true);
}

// A graph's buttons and plot area do not take presses yet.
void cGraph(Obj** graph, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (downpt->x < tWhere.left + dIconSize && downpt->y < tWhere.top + dIconSize)
    cAllProps(graph, downpt, uppt, sel, true);
}
