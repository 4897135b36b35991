#include "expr/outline.h"

#include "base/assert.h"
#include "expr/hooks.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"

namespace {
uint8_t levelAt(Obj** theory, int32_t slot) { return (*Slot(theory, slot))->level; }

// The expression nodes from obj up to its prop are shown unfolded.
void unfoldExpressions(Obj** obj) {
  for (Obj** n = obj; n && !IsProp(n); n = (*n)->parent) (*n)->collapsed = 0;
}

// Expands the collapsed heads of the rows that enclose the row of prop in
// its theory; returns the outermost collapse-locked one, or null.
Obj** unfoldEnclosingRows(Obj** prop) {
  Obj** row = StartOfRowProp(prop);
  Obj** theory = (*row)->parent;
  uint8_t reached = (*row)->level;
  Obj** locked = nullptr;
  for (int32_t i = (*row)->parentindex - 1; i >= FirstProp(theory) && reached > 0; --i) {
    Obj** head = Slot(theory, i);
    if ((*head)->level >= reached) continue;
    reached = (*head)->level;
    if (!(*head)->collapsed) continue;
    if ((*head)->locked) {
      locked = head;
    } else {
      (*head)->collapsed = 0;
    }
  }
  return locked;
}
}  // namespace

int32_t PropAndInlaws(Obj** theory, int32_t headindex) {
  int32_t i = headindex + 1;
  while (i < (*theory)->count && levelAt(theory, i) == kContinuesRow) ++i;
  return i;
}

int32_t PropAndKids(Obj** theory, int32_t headindex) {
  const uint8_t level = levelAt(theory, headindex);
  int32_t i = PropAndInlaws(theory, headindex);
  if (level == kContinuesRow) return i;
  while (i < (*theory)->count) {
    const uint8_t l = levelAt(theory, i);
    if (l != kContinuesRow && l <= level) break;
    ++i;
  }
  return i;
}

int32_t NextPropRow(Obj** theory, int32_t index) {
  if (index >= (*theory)->count) return (*theory)->count;
  return (*Slot(theory, index))->collapsed ? PropAndKids(theory, index) : PropAndInlaws(theory, index);
}

Obj** StartOfRowProp(Obj** obj) {
  Obj** prop = GetObjProp(obj);
  Obj** theory = (*prop)->parent;
  int32_t i = (*prop)->parentindex;
  while (i > FirstProp(theory) && levelAt(theory, i) == kContinuesRow) --i;
  oASSERT(levelAt(theory, i) != kContinuesRow);
  return Slot(theory, i);
}

// A case theory is itself a prop of the theory around it, so the rows are
// unfolded outward up to the main theory.
Obj** ExposeThis(Obj** obj) {
  unfoldExpressions(obj);
  Obj** hider = nullptr;
  for (Obj** prop = GetObjProp(obj); prop && (*prop)->parent && IsTheory((*prop)->parent);
       prop = (*prop)->parent) {
    if (Obj** locked = unfoldEnclosingRows(prop)) hider = locked;
  }
  DocumentHooks().reLayOut(obj);
  if (TheSelection && TheSelection[0].obj)
    DocumentHooks().scrollToShow(TheSelection[0].obj, TheSelection[0].whole, nullptr);
  return hider ? hider : obj;
}

Obj** ExposeAndSelectThis(Obj** obj) {
  Obj** shown = ExposeThis(obj);
  if (TheSelection) Select(shown, kSelWhole);
  return shown;
}
