#include "layout/desize.h"

#include <algorithm>

#include "base/assert.h"
#include "base/pane.h"
#include "base/zone.h"
#include "dialogs/palette.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "graphs/pxcache.h"
#include "layout/engine.h"
#include "layout/parens.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/views.h"

namespace {
// How many levels above a change are compared one by one; a deeper change
// re-lays out the whole notebook.
constexpr int kChainLimit = 30;
// How many expression levels above a change DeSizeNDraw may climb before
// taking the parent.
constexpr int kRedrawClimb = 2;

struct OldZone {
  Obj** node;
  oZone where;
};

bool isEmptyZone(const oZone& z) { return z.right <= z.left || z.bottom <= z.top; }

void clearSizedUpward(Obj** obj) {
  for (Obj** n = obj; n; n = (*n)->parent) (*n)->sized = 0;
}

void forgetLayout(Obj** obj) {
  (*obj)->sized = 0;
  (*obj)->drawn = 0;
  if ((*obj)->type == 'V') VarDefOf(obj)->presized = 0;
  if ((*obj)->type == 'Q') DeSizeComment(obj);
}

void forgetSizeAndDrawing(Obj** obj) {
  (*obj)->sized = 0;
  (*obj)->drawn = 0;
}

void keepNode(Obj**) {}

void undrawChildren(Obj** obj, int32_t from) {
  for (int32_t i = std::max(from, FirstSubObj(obj)); i < (*obj)->count; ++i)
    if (Obj** child = Slot(obj, i)) (*child)->drawn = 0;
}

// Each view of the active notebook repaints the zone (null: all of it).
void invalidateViews(const oZone* zone) {
  if (!ActiveNotebook) return;
  for (int32_t i = 0; i < ActiveNotebook->nviews; ++i) ActiveNotebook->views[i]->invalidate(zone);
}

void invalidateActiveView(const oZone& zone) {
  if (ActiveView) ActiveView->invalidate(&zone);
}

// The pictures of every prop below a container, graphs and case theories
// included.
void dropPictures(Obj** container) {
  for (int32_t i = FirstSubObj(container); i < (*container)->count; ++i) {
    Obj** child = Slot(container, i);
    if (!child || !IsProp(child)) continue;
    DePxCache(child);
    if (IsTheory(child)) dropPictures(child);
  }
}

bool isTableEditSlot(Obj** obj) {
  Obj** parent = (*obj)->parent;
  return parent && (*parent)->type == 'N' && (*obj)->parentindex == 1;
}

// Clears sized up to the root and records the nodes with their old zones,
// at most kChainLimit of them; answers how many were recorded.
int recordChain(Obj** start, OldZone* chain) {
  int n = 0;
  for (Obj** node = start; node; node = (*node)->parent) {
    (*node)->sized = 0;
    if (n < kChainLimit) chain[n++] = {node, (*node)->where};
  }
  return n;
}

// The main theory measured again at its place in the views.
void reLayOutMainTheory() {
  const oCoord left = (*MainTheory)->where.left, top = (*MainTheory)->where.top;
  SetUpdatePrefs(&ActiveNotebook->prefs);
  SetSizePort(ActiveView);
  SizeTree(MainTheory, 0);
  OffsetObj(MainTheory, left, top);
}

// A change strictly inside one row of the main theory that leaves the
// row's size as it was moves no other row: the row alone is measured again
// and stays at its place. False when the whole theory must be laid out.
bool reLayOutRowInPlace(const OldZone* chain, int n) {
  if (n < 3 || chain[n - 1].node != MainTheory) return false;
  Obj** row = chain[n - 2].node;
  if ((*row)->hidden) return false;
  const oZone& was = chain[n - 2].where;
  SetUpdatePrefs(&ActiveNotebook->prefs);
  SetSizePort(ActiveView);
  SizeTree(row, 0);
  const oZone& now = (*row)->where;
  if (now.right - now.left != was.right - was.left || now.bottom - now.top != was.bottom - was.top ||
      now.math != was.math)
    return false;
  OffsetObj(row, was.left, was.top);
  (*MainTheory)->sized = 1;
  return true;
}

// From the prop row down to the change, the areas whose geometry moved.
void repaintWhatMoved(const OldZone* chain, int n) {
  for (int j = n - 2; j >= 0; --j) {
    Obj** node = chain[j].node;
    Obj** parent = (*node)->parent;
    const int32_t index = (*node)->parentindex;
    const oZone& was = chain[j].where;
    const oZone& now = (*node)->where;
    const bool wider = was.right != now.right, taller = was.bottom != now.bottom;
    if (DrawsLeftToRight(parent)) {
      if (taller) {
        DeDrawObj(parent);
        return;
      }
      if (wider) DeDrawToRight(parent, index);
    } else if (IsProp(node)) {
      if (wider) DeDrawTheory(parent, index, 1);
      if (taller) DeDrawTheory(parent, index, 0);
    } else if (wider || taller) {
      DeDrawObj(parent);
    }
  }
}

// The node DeSizeNDraw redraws: up to two expression levels above the
// change, then the parent unless that is a theory.
Obj** redrawnNode(Obj** obj) {
  Obj** p = obj;
  for (int i = 0; i < kRedrawClimb; ++i) {
    Obj** parent = (*p)->parent;
    if (!parent || IsTheory(parent) || IsProp(parent)) break;
    p = parent;
  }
  if ((*p)->parent && !IsTheory((*p)->parent)) p = (*p)->parent;
  return p;
}

bool zoneInside(const oZone& inner, const oZone& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
}  // namespace

void DeSizeObj(Obj** start) {
  oASSERT(start);
  DeDrawObj(start);
  if (isTableEditSlot(start)) return;
  OldZone chain[kChainLimit];
  const int n = recordChain(start, chain);
  if (!ActiveView || !ActiveNotebook) return;
  if (n == kChainLimit) {
    DeSizeNotebook(ActiveNotebook);
    return;
  }
  if (!reLayOutRowInPlace(chain, n)) {
    reLayOutMainTheory();
    FitPanoramas(ActiveNotebook);
  }
  repaintWhatMoved(chain, n);
}

void LiteDeSize(Obj** obj) {
  clearSizedUpward(obj);
  if (Obj** prop = GetObjProp(obj)) DePxCache(prop);
}

void DeSizeNDraw(Obj** obj) {
  if (!ActiveView) return DeSizeObj(obj);
  SetDrawPort(ActiveView);
  Obj** p = redrawnNode(obj);
  SettWhere(p);
  const oZone was = tWhere;
  DeSizeObj(obj);
  SettWhere(p);
  const oZone now = tWhere;
  DrawPort->eraseZone(&was);
  if (isEmptyZone(now)) return;
  if (!zoneInside(now, was)) DrawPort->eraseZone(&now);
  VisDrawArea = now;
  tParenStyle = (*p)->parenstyle;
  const oCoord dx = now.left - (*p)->where.left, dy = now.top - (*p)->where.top;
  OffsetObj(p, dx, dy);
  DrawTree(p);
  OffsetObj(p, -dx, -dy);
}

void DeDrawObj(Obj** obj) {
  oASSERT(obj);
  (*obj)->drawn = 0;
  if (obj == MainTheory) {
    invalidateViews(nullptr);
  } else {
    SettWhere(obj);
    const oZone zone = tWhere;
    if (!isEmptyZone(zone)) invalidateViews(&zone);
  }
  for (Obj** n = obj; n; n = (*n)->parent) {
    if ((*n)->type == 'V') {
      DeSizeNotebook(ActiveNotebook);
      LayoutNamesInPalette();
    }
    if (IsCached(n)) DePxCache(n);
  }
}

void DeDrawToRight(Obj** obj, int32_t index) {
  (*obj)->drawn = 0;
  SettWhere(obj);
  oZone zone = tWhere;
  zone.left += (*Slot(obj, index))->where.left;
  invalidateActiveView(zone);
  undrawChildren(obj, index);
}

void DeDrawTheory(Obj** theory, int32_t index, uint8_t toright) {
  (*theory)->drawn = 0;
  if (ActiveView) {
    const oZone& port = ActiveView->portzone;
    SettWhere(theory);
    const oZone p = tWhere;
    const oZone& child = (*Slot(theory, index))->where;
    oZone zone = {};
    zone.top = p.top + child.top;
    if (toright) {
      zone.left = p.left + child.left;
      zone.right = std::max(port.right, p.right + child.left);
      const int32_t next = NextPropRow(theory, index);
      zone.bottom = next < (*theory)->count ? p.top + (*Slot(theory, next))->where.top : p.bottom;
    } else {
      zone.left = port.left;
      zone.right = port.right;
      zone.bottom = std::max(port.bottom, zone.top);
    }
    invalidateActiveView(zone);
  }
  undrawChildren(theory, index);
}

void DeSizeNotebook(Notebook* notebook) {
  if (!notebook) return;
  DePixNotebook(notebook);
  TravObj(notebook->theory, forgetLayout, keepNode);
}

void DeSizeNotebookKeepCaches(Notebook* notebook) {
  if (notebook) TravObj(notebook->theory, forgetLayout, keepNode);
}

void DeDrawNotebook(Notebook* notebook) {
  for (int32_t i = 0; i < notebook->nviews; ++i) notebook->views[i]->invalidate(nullptr);
}

void DePixNotebook(Notebook* notebook) {
  DeDrawNotebook(notebook);
  dropPictures(notebook->theory);
}

void DeSizeDown(Obj** obj) { TravObj(obj, forgetSizeAndDrawing, keepNode); }
