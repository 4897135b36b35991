/*
 * Holds the selected ranges of a pane in an array that ends at an entry with a null box.
 * eSelectInContext either appends a range or drops one it nests with, and grows the array on
 * demand. An edit moves the list aside with eSaveSel, so that new ranges gather in an emptied
 * eTheSelection, and frees the copy with eDisposeSel. While boxes are rebuilt, eReplaceSel points
 * the entries of both lists at the new box.
 */
#include "boxes/selection.h"

#include <algorithm>
#include <cstring>

#include "base/assert.h"
#include "base/memory.h"
#include "boxes/expr.h"
#include "boxes/hilite.h"

ExprContext* TheExprContext = nullptr;
esel* eTheSelection = nullptr;
oWidget* TheExprWidget = nullptr;
esel* StartSavedSel = nullptr;
esel* EndSavedSel = nullptr;

namespace {
int32_t entriesOf(const esel* sels) {
  int32_t n = 0;
  while (sels[n].expr) ++n;
  return n;
}

esel* newSelArray(int32_t entries) {
  return static_cast<esel*>(oAllocMem(static_cast<int32_t>(entries * sizeof(esel))));
}

// A saved entry of a box that goes away keeps its place with a null box;
// a current one is removed, so that the entries after it stay selected.
void reformSaved(eExpr* olde, eExpr* newe) {
  // The loop runs to EndSavedSel and not to a null box, because an entry cleared earlier may sit
  // in the middle.
  for (esel* s = StartSavedSel; s != EndSavedSel; ++s) {
    if (s->expr == olde) ReformSelection(s, newe);
  }
}

void reformCurrent(eExpr* olde, eExpr* newe) {
  for (esel* s = eTheSelection; s->expr;) {
    if (s->expr != olde) {
      ++s;
    } else if (newe) {
      ReformSelection(s++, newe);
    } else {
      // The count takes in the terminator, and s stays put because the next entry has just moved
      // under it.
      std::memmove(s, s + 1, (entriesOf(s + 1) + 1) * sizeof(esel));
    }
  }
}
}  // namespace

void ResetContext(ExprContext* context, eExpr* header) {
  context->expr = header;
  context->sels[0].expr = nullptr;
  context->backColor.red = context->backColor.green = context->backColor.blue = 255;
  context->backTransparent = 1;
  context->nextstyle = TheZeroTypeStyle;
  context->nextcolorbyte = -1;
}

bool eAreNested(eExpr* upperexpr, eExpr* lowerexpr) {
  for (eExpr* e = lowerexpr; e; e = e->parent) {
    if (e == upperexpr) return true;
  }
  return false;
}

void eUnselect(ExprContext* context, eExpr* expr) {
  esel* sels = context->sels;
  for (int32_t i = 0; sels[i].expr; ++i) {
    if (sels[i].expr != expr) continue;
    std::memmove(sels + i, sels + i + 1, (entriesOf(sels + i + 1) + 1) * sizeof(esel));
    return;
  }
}

esel* eSelectInContext(ExprContext* context, const esel* newsel) {
  static esel ousted;
  if (!newsel->expr) return nullptr;
  for (esel* sel = context->sels; sel->expr; ++sel) {
    if (eAreNested(newsel->expr, sel->expr) || eAreNested(sel->expr, newsel->expr)) {
      ousted = *sel;
      eUnselect(context, sel->expr);
      return &ousted;
    }
  }
  const int32_t n = entriesOf(context->sels);
  // Both the new entry and the terminator must fit: with 4 allocated, a third entry fills indices
  // 2 and 3, and a fourth doubles the array to 8.
  if (n >= context->selsallocated - 1) {
    esel* grown = newSelArray(2 * context->selsallocated);
    std::memcpy(grown, context->sels, context->selsallocated * sizeof(esel));
    oDisposeMem(context->sels);
    context->selsallocated *= 2;
    context->sels = grown;
    // eTheSelection is a second pointer to the same array and would be left on the freed one.
    if (context == TheExprContext) eTheSelection = grown;
  }
  context->sels[n] = *newsel;
  context->sels[n + 1].expr = nullptr;
  return nullptr;
}

esel* eSelect(eExpr* expr, int32_t left, int32_t right, int32_t top, int32_t bottom) {
  const esel sel = {expr, left, right, top, bottom};
  return eSelectInContext(TheExprContext, &sel);
}

esel* eSelectSel(const esel* sel) { return sel ? eSelectInContext(TheExprContext, sel) : nullptr; }

esel* eSaveSel() {
  StartSavedSel = newSelArray(TheExprContext->selsallocated);
  const int32_t n = entriesOf(eTheSelection);
  std::memcpy(StartSavedSel, eTheSelection, (n + 1) * sizeof(esel));
  EndSavedSel = StartSavedSel + n;
  eTheSelection[0].expr = nullptr;
  return StartSavedSel;
}

void eDisposeSel(esel* oldsel) {
  oASSERT(oldsel == StartSavedSel);
  oDisposeMem(StartSavedSel);
  StartSavedSel = EndSavedSel = nullptr;
}

// A row's getWholeSel writes no top or bottom, so the working copy starts from sel and those two
// stay as they are. A range 2..5 moved to a row of three becomes 2..3.
void ReformSelection(esel* sel, eExpr* newe) {
  sel->expr = newe;
  if (!newe) return;
  esel whole = *sel;
  newe->getWholeSel(&whole);
  sel->left = std::min(sel->left, whole.right);
  sel->right = std::min(sel->right, whole.right);
  sel->top = std::min(sel->top, whole.bottom);
  sel->bottom = std::min(sel->bottom, whole.bottom);
}

void eReplaceSel(eExpr* olde, eExpr* newe) {
  if (StartSavedSel) reformSaved(olde, newe);
  if (eTheSelection) reformCurrent(olde, newe);
}

void DoSelectAll() {
  if (!TheExprContext) return;
  eHiliteToggle();
  // Emptied first, since the whole row nests with any range in the tree and would only remove it.
  eTheSelection[0].expr = nullptr;
  esel whole = {};
  TheExprContext->expr->get(0)->getWholeSel(&whole);
  eSelectSel(&whole);
  eHiliteToggle();
}
