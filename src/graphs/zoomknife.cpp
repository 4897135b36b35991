/*
 * Lets the user set a graph's limits by dragging, over a rectangle in a 2D graph or over cells of
 * a surface in a 3D one. ZoomDrag and KnifeDrag fill the state below and start tracking; the drag
 * callbacks update the marking on screen, and the release callbacks remove it and turn the marked
 * area into new limits. The state is shared by all of them, so it serves one drag at a time. Marks
 * are removed by drawing them a second time, so each drawing needs its exact counterpart.
 */
#include "graphs/zoomknife.h"

#include <algorithm>

#include "base/errordialog.h"
#include "base/pane.h"
#include "base/reals.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "graphs/contours.h"
#include "graphs/graphclicks.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/rangecommands.h"
#include "graphs/redraw.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/notebook.h"
#include "numeric/calc.h"

// Counts 3D presses in a row that hit no surface; a hit sets it back to 0.
uint32_t ercount = 0;

namespace {
// Stands for no hit and is the starting value of the searches for the smallest depth.
constexpr int32_t kNoDepth = 2000000000;

// In a 2D drag dragzone holds pixels. In a 3D drag both zones hold cells: columns in left and
// right, rows in top and bottom, with right and bottom exclusive.
oZone dragzone = {}, lastzone = {};
sch** cache = nullptr;
int32_t increment = 1;
oPoint startpanel = {}, lastpanel = {};
int32_t bestZ = kNoDepth;
Obj** bestPlot = nullptr;

void outline(const oZone& z) { ActiveView->outlineZone(&z, dOne); }

void knife2drag(oPoint* point) {
  if (point->x == lasthere.x && point->y == lasthere.y) return;
  // The first call takes the old outline away, the second draws the new one; dragzone must not
  // change between a drawing and its removal.
  outline(dragzone);
  dragzone = {std::min(downpoint.x, point->x), std::min(downpoint.y, point->y), std::max(downpoint.x, point->x),
              std::max(downpoint.y, point->y), 0, 0};
  outline(dragzone);
  lasthere = *point;
}

void knife2release(oPoint*) {
  outline(dragzone);
  // Neither side longer than 4 * dOne counts as a click, and the limits stay.
  if (!(dragzone.left + 4 * dOne < dragzone.right || dragzone.top + 4 * dOne < dragzone.bottom)) return;
  Obj** graph = clickgraph;
  SettWhere(graph);
  SetLimits(graph);
  Obj** h = Slot(graph, kGraphFirstSlot);
  Obj** v = Slot(graph, kGraphFirstSlot + 1);
  // Adds the distance from the graph's edge to a copy of the old limit: a low limit of 0, 50
  // pixels and 0.02 per pixel give 1. Vertical pixels grow downwards, so both vertical limits are
  // measured from the upper one.
  Obj** hlo = nPlus(DupObj(Slot(h, 0)), NewReal((dragzone.left - gbounds.left) * hperpixel));
  Obj** hhi = nPlus(DupObj(Slot(h, 0)), NewReal((dragzone.right - gbounds.left) * hperpixel));
  Obj** vlo = nPlus(DupObj(Slot(v, 1)), NewReal((gbounds.top - dragzone.bottom) * vperpixel));
  Obj** vhi = nPlus(DupObj(Slot(v, 1)), NewReal((gbounds.top - dragzone.top) * vperpixel));
  SetTheory(graph);
  // The error is held as a code so that ResetTheory runs in either case; oCheck then reports it.
  const int16_t code = oPROTECT(ResetLimits2(graph, hlo, hhi, vlo, vhi));
  ResetTheory();
  oCheck(code);
  DeQualifyGraph(graph, true);
}

// The sign of a cross product tells on which side of a line the point lies. FindCell only compares
// such signs, so the direction in which a cell's corners run does not matter.
bool ptleft(const oPoint& p1, const oPoint& p2, const oPoint& p3) {
  return int64_t{p1.x - p2.x} * (p1.y - p3.y) - int64_t{p1.y - p2.y} * (p1.x - p3.x) < 0;
}

bool NearP3DToPix(sch** sheet, int32_t r, int32_t c, oPoint* pixel, int32_t step) {
  if (P3DToPix(SheetPoint(sheet, r, c), pixel, 0)) return true;
  // In a coarse search a corner without a pixel is replaced by the first of its neighbours that
  // has one, so that a small gap does not hide a large cell. At step 1 the corner itself must
  // project.
  if (step == 1) return false;
  for (int32_t dr = -1; dr <= 1; ++dr)
    for (int32_t dc = -1; dc <= 1; ++dc) {
      const int32_t rr = r + dr, cc = c + dc;
      if (rr < 0 || cc < 0 || rr >= (*sheet)->nrows || cc >= (*sheet)->ncols) continue;
      if (P3DToPix(SheetPoint(sheet, rr, cc), pixel, 0)) return true;
    }
  return false;
}

bool cellCorners(int32_t r, int32_t c, int32_t step, oPoint p[4]) {
  return P3DToPix(SheetPoint(cache, r, c), &p[0], 0) && P3DToPix(SheetPoint(cache, r, c + step), &p[1], 1) &&
         P3DToPix(SheetPoint(cache, r + step, c + step), &p[2], 2) && P3DToPix(SheetPoint(cache, r + step, c), &p[3], 3);
}

void hilitepane(int32_t r, int32_t c) {
  oPoint p[4];
  if (cellCorners(r, c, 1, p)) ActiveView->invertPolygon(4, p, 0);
}

// Takes the bounds in either order and leaves out the larger; equal bounds mark nothing.
void hiliteBlock(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  for (int32_t r = std::min(top, bottom); r < std::max(top, bottom); ++r)
    for (int32_t c = std::min(left, right); c < std::max(left, right); ++c) hilitepane(r, c);
}

void hiliterect(const oZone& block) {
  if (block.left != -1) hiliteBlock(block.left, block.right, block.top, block.bottom);
}

void hiliteslice(const oZone& next, oZone* old) {
  if (next.left == -1) return;
  // Inverts only what differs: the side strips over the old rows, then the top and bottom strips
  // over the new columns, so corners are not missed. From columns 4-6, rows 2-4 to columns 4-8,
  // rows 2-5, it inverts columns 6 and 7 in rows 2 and 3, then row 4 across columns 4 to 7.
  hiliteBlock(old->left, next.left, old->top, old->bottom);
  hiliteBlock(old->right, next.right, old->top, old->bottom);
  hiliteBlock(next.left, next.right, old->top, next.top);
  hiliteBlock(next.left, next.right, old->bottom, next.bottom);
  *old = next;
}

sch** sheetOf(Obj** plot) {
  return (*plot)->type == 'O' ? ContourPlotOf(plot)->cache : SurfacePlotOf(plot)->cache;
}

void KnifeSurfaceSearch(const oPoint& point, Obj** plot) {
  cache = sheetOf(plot);
  if (!cache) return;
  increment = KnifeIncrement((*cache)->nrows, (*cache)->ncols);
  int32_t row, column, depth;
  FindCell(cache, point, &row, &column, &depth, increment);
  // The row is tested first because FindCell leaves depth unset without a hit. At equal depth the
  // plot found earlier stays.
  if (row < 0 || depth >= bestZ) return;
  lastpanel = {column, row};
  bestPlot = plot;
  bestZ = depth;
}

void KnifeDragSearch(const oPoint& point, Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (!prop) continue;
    if ((*prop)->type == 'D' || (*prop)->type == 'O') KnifeSurfaceSearch(point, prop);
    else if ((*prop)->type == 'T') KnifeDragSearch(point, prop);
  }
}

void kndrag(oPoint* point) {
  int32_t row, column, depth;
  FindCell(cache, *point, &row, &column, &depth, increment);
  // Off the surface, or still in the same cell, the last block stays marked.
  if (row < 0 || (column == lastpanel.x && row == lastpanel.y)) return;
  // The increment makes the block include both end cells: start column 8, current column 4 and
  // increment 2 give columns 4 to 10.
  dragzone = {std::min(column, startpanel.x), std::min(row, startpanel.y), std::max(column, startpanel.x) + increment,
              std::max(row, startpanel.y) + increment, 0, 0};
  hiliteslice(dragzone, &lastzone);
  lastpanel = {column, row};
}

void SetToExtremes(const oZone& block) {
  int32_t lo[3] = {32767, 32767, 32767}, hi[3] = {-32767, -32767, -32767};
  // Cells end before right and bottom, but their corner points lie on them, so these are included
  // here as far as the sheet reaches.
  const int32_t bottom = std::min(block.bottom, (*cache)->nrows - 1), right = std::min(block.right, (*cache)->ncols - 1);
  for (int32_t r = block.top; r <= bottom; ++r)
    for (int32_t c = block.left; c <= right; ++c) {
      const Point3D* p = SheetPoint(cache, r, c);
      const SFixed v[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) {
        // A missing coordinate is skipped, since its marker would otherwise pass for an extreme.
        if (v[k] == kNoSFixed) continue;
        lo[k] = std::min<int32_t>(lo[k], v[k]);
        hi[k] = std::max<int32_t>(hi[k], v[k]);
      }
    }
  CalcMinMax(&xmin, &xmax, xcenter, xratio, lo[0], hi[0]);
  CalcMinMax(&ymin, &ymax, ycenter, yratio, lo[1], hi[1]);
  CalcMinMax(&zmin, &zmax, zcenter, zratio, lo[2], hi[2]);
}

// Keeps the old limit's expression and adds the difference: a limit a whose value is 2, moved to
// 5, becomes a + 3.
Obj** symbolicDiff(Obj** old, double value) { return nPlus(DupObj(old), NewReal(value - CalcToReal(old))); }

void knrelease(oPoint*) {
  // The marking is removed while the clip it was drawn under still holds; otherwise parts outside
  // that clip would be inverted.
  hiliterect(lastzone);
  ActiveView->clipToZone(nullptr);
  // A block of a single step in both directions is a mere click and changes nothing.
  if (lastzone.left == -1 ||
      !(lastzone.left + increment < lastzone.right || lastzone.top + increment < lastzone.bottom))
    return;
  SetToExtremes(lastzone);
  Obj** graph = clickgraph;
  while (graph && (*graph)->type != 'Z') graph = (*graph)->parent;
  SetTheory(graph);
  const int16_t code = oPROTECT({
    Obj** x = Slot(graph, kG3DFirstSlot);
    Obj** y = Slot(graph, kG3DFirstSlot + 1);
    Obj** z = Slot(graph, kG3DFirstSlot + 2);
    ResetLimits3(graph, symbolicDiff(Slot(x, 0), xmin), symbolicDiff(Slot(x, 1), xmax), symbolicDiff(Slot(y, 0), ymin),
                 symbolicDiff(Slot(y, 1), ymax), symbolicDiff(Slot(z, 0), zmin), symbolicDiff(Slot(z, 1), zmax));
  });
  ResetTheory();
  oCheck(code);
  DeQualifyGraph(graph, true);
}

void DoDrag(Obj** plot) {
  // The search leaves cache and increment at the last plot it examined, so both are set again for
  // the chosen one.
  cache = sheetOf(plot);
  ActiveView->clipToZone(&vbounds);
  increment = KnifeIncrement((*cache)->nrows, (*cache)->ncols);
  lastzone = {lastpanel.x, lastpanel.y, lastpanel.x + increment, lastpanel.y + increment, 0, 0};
  hiliterect(lastzone);
  ActiveView->track(kndrag, knrelease, nullptr, 0);
  ActiveView->clipToZone(nullptr);
}
}  // namespace

// Keeps square sheets near 16 steps a side: 17 by 17 points give 1, 33 by 33 give 2, 129 by 129
// give 8.
int32_t KnifeIncrement(int32_t nrows, int32_t ncols) { return std::max(1, (nrows + ncols) / 32); }

void FindCell(sch** sheet, const oPoint& point, int32_t* row, int32_t* column, int32_t* depth, int32_t step) {
  int32_t nearest = kNoDepth;
  *row = *column = -1;
  const int32_t nrows = (*sheet)->nrows, ncols = (*sheet)->ncols;
  for (int32_t r = 0; r < nrows - step; r += step)
    for (int32_t c = 0; c < ncols - step; c += step) {
      oPoint p1, p2, p3, p4;
      if (!NearP3DToPix(sheet, r, c, &p1, step) || !NearP3DToPix(sheet, r, c + step, &p2, step) ||
          !NearP3DToPix(sheet, r + step, c + step, &p3, step) || !NearP3DToPix(sheet, r + step, c, &p4, step))
        continue;
      // The cell is split along the diagonal from p1 to p3. The point is inside a triangle when it
      // lies on the same side of all three edges, taken in order round it.
      const bool s13 = ptleft(point, p1, p3), s32 = ptleft(point, p3, p2), s21 = ptleft(point, p2, p1);
      const bool s34 = ptleft(point, p3, p4), s41 = ptleft(point, p4, p1);
      const bool in = (s13 == s32 && s32 == s21) || (s13 == s34 && s34 == s41);
      if (!in) continue;
      const int32_t d = (GetPDZ(SheetPoint(sheet, r, c)) + GetPDZ(SheetPoint(sheet, r + step, c + step))) / 2;
      // Where the surface overlaps itself on screen, the cell with the smaller depth, nearer to
      // the viewer, wins.
      if (d >= nearest) continue;
      nearest = d;
      *row = r;
      *column = c;
      *depth = d;
    }
}

// Turns fixed coordinates back into graph values: with center 2 and ratio 0.5, -4096 and 4096
// become 0 and 4. A flat extent is widened to reach 0, so 3 gives 0 to 3, and 0 itself gives -1 to
// 1.
void CalcMinMax(double* min, double* max, double center, double ratio, int32_t low, int32_t high) {
  *max = high / (ratio * 4096) + center;
  *min = low / (ratio * 4096) + center;
  if (*min != *max) return;
  if (*min > 0) *min = 0;
  if (*max < 0) *max = 0;
  if (*min == *max) {
    *min = -1;
    *max = 1;
  }
}

void ZoomDrag(oPoint* point, Obj** graph) {
  dragzone = {};
  // An impossible position, so that the first movement is not taken for standing still.
  lasthere = {-1, -1};
  downpoint = *point;
  clickgraph = graph;
  ActiveView->track(knife2drag, knife2release, nullptr, 0);
}

void KnifeDrag(oPoint* point, Obj** graph) {
  clickgraph = graph;
  SetLimits(graph);
  // Must be reset before the search, or the depth of an earlier drag would rule out cells of this
  // one.
  bestZ = kNoDepth;
  KnifeDragSearch(*point, graph);
  startpanel = lastpanel;
  if (bestZ == kNoDepth) {
    // Beeps on the 8th, 16th and 24th miss in a row and so on; the dialog comes once, on the 31st.
    if (ercount % 8 == 7) oBeep();
    if (ercount == 30) oErrorDialog(kErrNoSurfaceCell);
    ++ercount;
    return;
  }
  ercount = 0;
  DoDrag(bestPlot);
}
