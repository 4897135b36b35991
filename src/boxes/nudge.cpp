/*
 * Shifts boxes off their laid-out places by adding to their tweak or zeroing it. Key steps, clears
 * and drags all end in SetTweak, which leaves its arguments in shared variables because the
 * traversal's callback receives only a box. A drag draws outlines while it lasts: twdrag counts
 * steps from the press into twdist, and twrelease turns them into nudges. The outlines are placed
 * from twdist, so they must be erased before it changes.
 */
#include "boxes/nudge.h"

#include <algorithm>

#include "base/breath.h"
#include "base/nativeport.h"
#include "base/port.h"
#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/selection.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "layout/boxhooks.h"

namespace {
constexpr int32_t kMostTweak = 32;
constexpr int kGhosts = 5;

oPoint tweakamt = {};
bool pleaseremove = false;
bool dosuper = false;
oPoint first = {};
oPoint twdist = {};

void settweakproc(eExpr* expr) {
  PreModify(expr);
  if (pleaseremove) {
    expr->tweak = {0, 0};
  } else {
    expr->tweak.x = std::clamp(expr->tweak.x + tweakamt.x, -kMostTweak, kMostTweak);
    expr->tweak.y = std::clamp(expr->tweak.y + tweakamt.y, -kMostTweak, kMostTweak);
  }
  PostModify(expr);
}

// At least 1, because callers divide by it.
int32_t fontSizeOf(const esel* sel) { return std::max(1, sel->expr->fontsize); }

// Applies f to each current selection in turn, from a saved copy, as the
// structural changes of a nudge may replace the boxes selected.
template <class F>
void forEachSelection(F f) {
  esel* saved = eSaveSel();
  for (esel* s = saved; s != EndSavedSel; ++s) {
    if (s->expr) f(s);
  }
  eDisposeSel(saved);
}

void twdrag(oPoint* here) {
  // Counted from the press and not from the last event, so the division's remainders do not add up
  // over a long drag.
  const oPoint steps = {(here->x - first.x) / oScreenSixteenPoints, (here->y - first.y) / oScreenSixteenPoints};
  if (steps.x == twdist.x && steps.y == twdist.y) return;
  AllTweakGhosts(nullptr);
  const oPoint delta = {steps.x - twdist.x, steps.y - twdist.y};
  twdist = steps;
  AllTweakGhosts(&delta);
}

// A drag of no step changes nothing.
void twrelease(oPoint*) {
  AllTweakGhosts(nullptr);
  if (twdist.x == 0 && twdist.y == 0) return;
  PrePreModify(0);
  forEachSelection([](esel* s) {
    const int32_t f = fontSizeOf(s);
    // Multiplying before dividing rounds once for the whole drag instead of once per step.
    const oPoint tw = {twdist.x * oScreenSixteenPoints * 4 / f, twdist.y * oScreenSixteenPoints * 4 / f};
    SetTweak(s, &tw, false, false, true);
  });
  // Words split by the traversal join again where their nudges agree.
  UnifyWords();
  PostPostModify();
}

void utwdrag(oPoint*) { AllTweakGhosts(nullptr); }

void utwrelease(oPoint*) {
  AllTweakGhosts(nullptr);
  PrePreModify(0);
  // The keys are read at the release, so Option may be pressed after the drag has begun.
  const bool super = mCommandModifier && mShiftModifier && mOptionModifier;
  forEachSelection([super](esel* s) { SetTweak(s, nullptr, true, super, true); });
  UnifyWords();
  PostPostModify();
}
}  // namespace

void DoTweak(esel* sel, int xdir, int ydir) {
  const int32_t h = fontSizeOf(sel);
  const oCoord sixteen = TheExprWidget ? TheExprWidget->sixteenPoints : oScreenSixteenPoints;
  // A point is sixteen / 16, in 64ths of the font size 4 * sixteen / h; h / 2 rounds it. With
  // sixteen 16 and h 12 this is 70 / 12 = 5. The minimum keeps a step in a huge font from
  // vanishing.
  const int32_t amount = std::max(1, (4 * sixteen + h / 2) / h);
  const oPoint tw = {xdir * amount, ydir * amount};
  SetTweak(sel, &tw, false, false, true);
}

void DoUntweak(esel* sel, bool super) { SetTweak(sel, nullptr, true, super, true); }

void SetTweak(esel* sel, const oPoint* tw, bool rm, bool super, bool select) {
  // tw may be null when clearing.
  if (!rm) tweakamt = *tw;
  pleaseremove = rm;
  dosuper = super;
  esel s = *sel;
  s.expr->traverseSel(&s, true, dosuper && pleaseremove, settweakproc, nullptr, nullptr);
  if (select) eSelectSel(&InsertedSel);
  PostModify(InsertedSel.expr);
}

void DoDragTweak(oPoint* d) {
  if (!TheExprContext || !TheExprWidget) return;
  // Must precede the first drawing, or the outlines would start at the last drag's offset.
  twdist = {0, 0};
  AllTweakGhosts(nullptr);
  if (mShiftModifier) {
    TheExprWidget->track(utwdrag, utwrelease, nullptr, 0);
  } else {
    first = *d;
    TheExprWidget->track(twdrag, twrelease, nullptr, 0);
  }
}

void AllTweakGhosts(const oPoint* scrolltoo) {
  if (!TheExprWidget) return;
  SizePort = TheExprWidget;
  for (esel* s = eTheSelection; s->expr; ++s) {
    if (scrolltoo) TheExprWidget->scrollZone(&eWhere, scrolltoo->x, scrolltoo->y);
    esel sel = *s;
    eSetWhere(sel.expr);
    sel.expr->getHiliteArea(&sel);
    OneTweakGhost(&eWhere);
  }
}

void OneTweakGhost(const oZone* zone) {
  oZone z = *zone;
  for (int k = 0; k < kGhosts; ++k) {
    // Offsets add up: with twdist.x 2 the outlines lie 6, 12, 18, 24 and 30 to the side, each 5
    // larger all round.
    oOffsetZone(&z, 3 * twdist.x, 3 * twdist.y);
    oInsetZone(&z, -5, -5);
    TheExprWidget->outlineZone(&z, TheExprWidget->onePoint);
  }
}
