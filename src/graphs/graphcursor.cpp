/*
 * Finds the graph a command should act on, and picks the cursor and help number for a point over a
 * graph. The search widens from a graph around the selection, to one in the same container, to the
 * first one found under MainTheory. CursorGraph divides the graph into frame, side columns and the
 * rows below, and hands back the zone that its answer was chosen for, working from the shared
 * zones vbounds and tWhere.
 */
#include "graphs/graphcursor.h"

#include "base/zone.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/buttons.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "layout/engine.h"

namespace {
constexpr int kArrowCursor = 0;
constexpr int kPlotAreaCursor = 6;
constexpr int kKnifeCursor = 7;
constexpr int kStickyKnifeCursor = 8;
constexpr int32_t kButtonHelps[4] = {442, 443, 444, 445};
constexpr int32_t kIconHelp = 419, kResizeHelp = 446, kOrientationHelp = 447, kKnifeHelp = 448;
constexpr int32_t kDetailsHelp = 449, kAnimationHelp = 450, kPlotsHelp = 451;

bool isContainer(Obj** node) { return (*node)->type == 'M' || (*node)->type == 'T' || IsGraph(node); }

void answer(int* cursor, int value, oZone* zone, const oZone& z) {
  *cursor = value;
  *zone = z;
}

// Below or right of the frame: the rows.
void cursorOutsideFrame(Obj** graph, const oPoint& pt, int32_t* help, oZone* zone) {
  *zone = tWhere;
  // Beside the frame there is nothing to explain, so help keeps the value the caller gave it.
  if (pt.y < vbounds.bottom) {
    zone->left = vbounds.right;
    zone->bottom = vbounds.bottom;
    return;
  }
  zone->top = vbounds.bottom;
  const GraphCommon* g = GraphRecord(graph);
  if (g->animated) {
    // The zones of the popup and the plots are relative to the graph, hence the added tWhere.top.
    // The rows are cut off from the top down: with the frame's bottom at 200, this row's end at
    // 220 and the first plot at 260, a point at 240 gets the details help for 220 to 260.
    const oCoord rowEnd = tWhere.top + g->speedpopup.zone.bottom;
    if (pt.y < rowEnd) {
      *help = kAnimationHelp;
      zone->bottom = rowEnd;
      return;
    }
    zone->top = rowEnd;
  }
  if (!g->showdetails) return;
  if ((*graph)->count > FirstProp(graph)) {
    Obj** first = Slot(graph, FirstProp(graph));
    const oCoord y = tWhere.top + (*first)->where.top;
    if (pt.y >= y) {
      *help = kPlotsHelp;
      zone->top = y;
      return;
    }
    zone->bottom = y;
  }
  *help = kDetailsHelp;
}

bool inRightColumn(const oPoint& pt, int* cursor, int32_t* help, oZone* zone) {
  const oZone box = {vbounds.right - dIconSize, vbounds.bottom - dIconSize, vbounds.right, vbounds.bottom, 0, 0};
  if (oPtInZone(&box, &pt)) {
    *help = kResizeHelp;
    answer(cursor, kArrowCursor, zone, box);
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    oZone button;
    SetAGBRect(&button, i);
    if (oPtInZone(&button, &pt)) {
      *help = kButtonHelps[i];
      answer(cursor, kArrowCursor, zone, button);
      return true;
    }
  }
  *zone = {vbounds.right - dIconSize, vbounds.top, vbounds.right, vbounds.bottom - dIconSize, 0, 0};
  // False leaves the choice between knife and plot area cursor to CursorGraph, while the zone
  // stays limited to this column.
  return false;
}

bool inLeftColumn(Obj** graph, const oPoint& pt, int* cursor, int32_t* help, oZone* zone) {
  // Only a 3D graph has the orientation handle; in a 2D graph the column runs down to the frame's
  // bottom.
  const bool threeD = (*graph)->type == 'Z';
  const oZone bottom = {vbounds.left, vbounds.bottom - dIconSize, vbounds.left + dIconSize, vbounds.bottom, 0, 0};
  if (threeD && oPtInZone(&bottom, &pt)) {
    *help = kOrientationHelp;
    answer(cursor, kArrowCursor, zone, bottom);
    return true;
  }
  const oZone top = {vbounds.left, vbounds.top, vbounds.left + dIconSize, vbounds.top + dIconSize, 0, 0};
  if (oPtInZone(&top, &pt)) {
    *help = kIconHelp;
    answer(cursor, kArrowCursor, zone, top);
    return true;
  }
  *zone = {vbounds.left, top.bottom, top.right, threeD ? bottom.top : vbounds.bottom, 0, 0};
  return false;
}
}  // namespace

Obj** GetImmediateGraph(Obj** node) {
  // Starts at the node itself, so a graph is its own immediate graph.
  for (; node; node = (*node)->parent) {
    if (IsGraph(node)) return node;
  }
  return nullptr;
}

Obj** GetNearGraph(Obj** node) {
  if (!node) return nullptr;
  Obj** theory = node;
  int32_t k = FirstSubObj(node);
  if (!isContainer(node)) {
    Obj** child = node;
    // Keeps child one level below theory, so that at the end child is the container's direct entry
    // and its parentindex the place to search from.
    for (theory = (*node)->parent; theory && !isContainer(theory); theory = (*theory)->parent) child = (*child)->parent;
    if (!theory) return nullptr;
    k = (*child)->parentindex;
  }
  // Entries from the node's own onwards come first, then those before it from the top. With graphs
  // at 1, 3 and 8 a node at 5 gets 8; without the one at 8 it gets 1, not 3.
  for (int32_t i = k; i < (*theory)->count; ++i) {
    if (Obj** p = Slot(theory, i); p && IsGraph(p)) return p;
  }
  for (int32_t i = FirstProp(theory); i < k; ++i) {
    if (Obj** p = Slot(theory, i); p && IsGraph(p)) return p;
  }
  return nullptr;
}

Obj** GetSelectedGraph() {
  if (!TheSelection || !TheSelection[0].obj) return nullptr;
  for (int32_t i = 0; TheSelection[i].obj; ++i) {
    if (Obj** g = GetImmediateGraph(TheSelection[i].obj)) return g;
  }
  // A second pass, so that a graph around any selected object wins over one merely near an earlier
  // object. An entry with a null obj ends the list.
  for (int32_t i = 0; TheSelection[i].obj; ++i) {
    if (Obj** g = GetNearGraph(TheSelection[i].obj)) return g;
  }
  return nullptr;
}

Obj** GetAnyGraph(Obj** theory) {
  if (!theory) return nullptr;
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** p = Slot(theory, i);
    if (!p) continue;
    if (IsGraph(p)) return p;
    // Depth first in document order: a graph inside an earlier case theory is found before a later
    // graph at this level.
    if ((*p)->type == 'T') {
      if (Obj** g = GetAnyGraph(p)) return g;
    }
  }
  return nullptr;
}

Obj** GetNearestGraph() {
  if (Obj** g = GetSelectedGraph()) return g;
  return GetAnyGraph(MainTheory);
}

void CursorGraph(Obj** graph, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  SetBounds(graph);
  *goodfor = vbounds;
  if (!oPtInZone(&vbounds, pt)) {
    *newcurs = kArrowCursor;
    return cursorOutsideFrame(graph, *pt, newhelp, goodfor);
  }
  // The right column is tested first and so wins where a frame narrower than two icons makes the
  // columns overlap.
  if (pt->x >= vbounds.right - dIconSize) {
    if (inRightColumn(*pt, newcurs, newhelp, goodfor)) return;
  } else if (pt->x < vbounds.left + dIconSize) {
    if (inLeftColumn(graph, *pt, newcurs, newhelp, goodfor)) return;
  } else {
    *goodfor = {vbounds.left + dIconSize, vbounds.top, vbounds.right - dIconSize, vbounds.bottom, 0, 0};
  }
  const GraphCommon* g = GraphRecord(graph);
  // Tested before knifemode because both flags can be set together, and the sticky cursor must
  // then show.
  if (g->superknifemode) {
    *newcurs = kStickyKnifeCursor;
    *newhelp = kKnifeHelp;
  } else if (g->knifemode) {
    *newcurs = kKnifeCursor;
    *newhelp = kKnifeHelp;
  } else {
    *newcurs = kPlotAreaCursor;
  }
}
