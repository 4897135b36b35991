/*
 * Draws a 3D graph from back to front, so that nearer parts cover farther ones. SortNDrawGraph has
 * every plot broken into elements, such as cells, segments, markers and labels, each holding its
 * plot, a serial number and a depth; it sorts them with the largest depth first and draws them in
 * that order. The serial tells which part of the plot is meant, so drawElement must unpack it just
 * as the fill routines packed it. A pass that fills the array is given up and repeated with twice
 * the room.
 */
#include "graphs/scene.h"

#include <algorithm>
#include <cmath>

#include "base/breath.h"
#include "base/error.h"
#include "base/pane.h"
#include "expr/errors.h"
#include "expr/range.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/colormaps.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/redraw.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/ports.h"
#include "notebook/notebook.h"
#include "numeric/calc.h"
#include "output/printstate.h"

Scene gScene;
const oColor ltblue = {180, 180, 255, 255};

namespace {
// Raised by Fill1Element and dropped in fillPass, where it asks for a larger array; it is a
// signal, not an error to report.
constexpr int16_t kOverflow = 999;
constexpr int32_t kCurveSteps = 65535;
constexpr int32_t kAxisElementsBeyondPoints = 7;
constexpr int32_t kLineWithoutCache = 4;
// Marks above the 16 bits that number the segments of an axis: drawElement takes a serial from
// 0x10000 on as a label, and tick 3 is 0x10003.
constexpr int32_t kTickLabel = 0x10000, kAxisLabel = 0x20000;
constexpr int32_t kNamePosition = -999;
constexpr double kNudge = 0.0001;
constexpr uint8_t kEqualSteps = 2;

Notebook* graphNotebook = nullptr;

// The cast holds only while the cache is the first field of the plot's data; sheetCells relies on
// the same.
int32_t cachePoints(Obj** plot) {
  cch** c = *reinterpret_cast<cch***>(&(*plot)->data);
  return c ? (*c)->count : 0;
}

int32_t sheetCells(Obj** plot) {
  sch** c = *reinterpret_cast<sch***>(&(*plot)->data);
  return c ? (*c)->nrows * (*c)->ncols : 0;
}

int32_t depth(const Point3D* p) { return GetPDZ(p); }

void drawCalcBargraph() {
  if (gScene.drawbar) drawEitherBargraph(false, gScene.index, gScene.total);
}

void initSortBargraph() {
  gScene.nsorted = 0;
  const double t = gScene.total;
  // An estimate of the steps the sort will count: 1000 elements give about 11052. It only scales
  // the bar.
  gScene.totalsort = t > 1 ? static_cast<int64_t>(t * std::log(t) * 1.6) : 0;
}

void incSortBargraph() {
  if (!gScene.drawbar) return;
  if (++gScene.nsorted % 256 == 0) drawEitherBargraph(true, gScene.nsorted, gScene.totalsort);
}

void putNudged(RangeLoop& rl, double steps) { PutRange(&rl, rl.min + rl.inc * steps); }

void fillSurface(Obj** plot) {
  oTakeABreath();
  const ShadeScale scale = GetShadeScale(SurfacePlotOf(plot)->shade);
  Obj** vector = SurfacePlotOf(plot)->vector;
  const int32_t nrows = (*SurfacePlotOf(plot)->cache)->nrows, ncols = (*SurfacePlotOf(plot)->cache)->ncols;
  RangeLoop rl1, rl2;
  {
    InitRange(SurfacePlotOf(plot)->range1, &rl1, nrows - 1, kEqualSteps);
    RangeLoopEnder end1{&rl1};
    for (int32_t i = 0; i < nrows - 1 && KeepOnPlotting(); ++i) {
      InitRange(SurfacePlotOf(plot)->range2, &rl2, ncols - 1, kEqualSteps);
      RangeLoopEnder end2{&rl2};
      // Each cell computes its first and its opposite corner, and a colour at its middle, unless
      // the flags say they are there. The other two corners come from neighbouring cells, which is
      // soon enough since drawing starts after all filling.
      for (int32_t j = 0; j < ncols - 1 && KeepOnPlotting(); ++j) {
        sch** c = SurfacePlotOf(plot)->cache;
        if (!SheetPoint(c, i, j)->data.pdata.locOK) {
          putNudged(rl1, i + kNudge);
          putNudged(rl2, j + kNudge);
          CalcToP3D(vector, SheetPoint(c, i, j));
        }
        if (!SheetPoint(c, i, j)->data.pdata.colorOK) {
          putNudged(rl1, i + 0.5 + kNudge);
          putNudged(rl2, j + 0.5 + kNudge);
          CalcColor(plot, scale.shade, SheetPoint(c, i, j), scale.scaled, scale.mini, scale.maxi);
        }
        if (!SheetPoint(c, i + 1, j + 1)->data.pdata.locOK) {
          putNudged(rl1, i + 1 + kNudge);
          putNudged(rl2, j + 1 + kNudge);
          CalcToP3D(vector, SheetPoint(c, i + 1, j + 1));
        }
        // The depth is the mean of two opposite corners. The 1 added here, and taken off in
        // fillContour, settles near ties: with depths 100 and 104 a surface cell gets 103, a curve
        // segment 102 and a contour cell 101, so the lines are drawn after the surface they lie
        // on.
        Fill1Element(plot, i << 16 | j, (depth(SheetPoint(c, i, j)) + depth(SheetPoint(c, i + 1, j + 1))) / 2 + 1);
      }
    }
  }
  // The two corners no cell reaches, at the exact ends of the ranges.
  const struct {
    int32_t row, col;
    bool highFirst;
  } corners[] = {{nrows - 1, 0, true}, {0, ncols - 1, false}};
  for (const auto& k : corners) {
    if (SheetPoint(SurfacePlotOf(plot)->cache, k.row, k.col)->data.pdata.locOK) continue;
    InitRange(SurfacePlotOf(plot)->range1, &rl1, nrows - 1, kEqualSteps);
    RangeLoopEnder end1{&rl1};
    InitRange(SurfacePlotOf(plot)->range2, &rl2, ncols - 1, kEqualSteps);
    RangeLoopEnder end2{&rl2};
    PutRange(&rl1, k.highFirst ? rl1.max : rl1.min);
    PutRange(&rl2, k.highFirst ? rl2.min : rl2.max);
    CalcToP3D(vector, SheetPoint(SurfacePlotOf(plot)->cache, k.row, k.col));
  }
  oTakeABreath();
}

void fillContour(Obj** plot) {
  PrepContour(plot);
  const int32_t nrows = (*ContourPlotOf(plot)->cache)->nrows, ncols = (*ContourPlotOf(plot)->cache)->ncols;
  for (int32_t r = 0; r < nrows - 1 && KeepOnPlotting(); ++r) {
    for (int32_t c = 0; c < ncols - 1 && KeepOnPlotting(); ++c) {
      sch** s = ContourPlotOf(plot)->cache;
      Fill1Element(plot, r << 16 | c, (depth(SheetPoint(s, r, c)) + depth(SheetPoint(s, r + 1, c + 1))) / 2 - 1);
      oTakeABreath();
    }
  }
}

void fillCachePoints(Obj** plot) {
  for (int32_t i = 0; i < cachePoints(plot) && KeepOnPlotting(); ++i)
    Fill1Element(plot, i, depth(GetPD(*reinterpret_cast<cch***>(&(*plot)->data), i)));
}

// The segments of a prepared curve cache.
void fillSegments(Obj** plot, cch** cache, Obj** vector, Obj** range, int32_t orval) {
  RangeLoop rl;
  InitRange(range, &rl, kCurveSteps, kEqualSteps);
  RangeLoopEnder ender{&rl};
  for (int32_t i = 0; i < (*cache)->count && KeepOnPlotting(); ++i) {
    PutRange(&rl, rl.min + rl.inc * (*cache)->point[i].value);
    CalcToP3D(vector, GetPD(cache, i));
    // n points give n - 1 segments. The depth of point i + 1 is read before this loop recomputes
    // it, so the cache must come prepared.
    if (i + 1 < (*cache)->count) Fill1Element(plot, i | orval, (depth(GetPD(cache, i)) + depth(GetPD(cache, i + 1))) / 2);
  }
}

void fillCurve(Obj** plot, cch*** slot, Obj** vector, Obj** range, int32_t orval, bool usebounds) {
  // PrepCurve gets the address of the slot and may put another cache there, so the slot is read
  // again afterwards.
  PrepCurve(slot, vector, range, usebounds);
  fillSegments(plot, *slot, vector, range, orval);
}

SceneFamily* findFamily(Obj** plot) {
  for (SceneFamily& f : gScene.families)
    if (f.plot == plot) return &f;
  return nullptr;
}

// Each member of a family of curves has its own cache for the call, since
// its segments are drawn only once the scene is sorted; a refill after an
// overflow takes the members already computed as they are.
void fillFamily(Obj** plot) {
  if (!findFamily(plot)) gScene.families.push_back({plot, {}});
  std::vector<cch**>& members = findFamily(plot)->members;
  const int32_t res = GetGraphResolution(plot);
  ForEachFamilyMember(plot, res, [&](int32_t i, Obj** vector, Obj** along) {
    if (static_cast<size_t>(i) < members.size()) return fillSegments(plot, members[i], vector, along, i << 16);
    // The cache is listed before it is filled, so forgetFamilies disposes of it whatever fails. An
    // overflow in Fill1Element comes after PrepCurve is done, so a member met again in the refill
    // is complete.
    members.push_back(NewCurveCache(3 << res));
    fillCurve(plot, &members.back(), vector, along, i << 16, true);
  });
}

void forgetFamilies() {
  for (SceneFamily& f : gScene.families)
    for (cch** member : f.members) DisposeCurveCache(member);
  gScene.families.clear();
}

struct AxisEnder {
  AxisRangeLoop* loop;
  ~AxisEnder() { EndRange(&loop->rangeloop); }
};

void fillGrids(Obj** plot) {
  AxisRangeLoop arl;
  SetAxisRange(GridPlotOf(plot)->range2, &arl, CalcToReal(GridPlotOf(plot)->increment));
  int32_t lines = 0;
  {
    AxisEnder ender{&arl};
    for (int32_t k = 0; k <= arl.rangeloop.topIndex && KeepOnPlotting(); ++k) {
      PutAxisRange(&arl, k);
      PrepGLine(plot, GridPlotOf(plot)->cache, &arl);
      cch** line = (*GridPlotOf(plot)->cache)->line[k];
      fillCurve(plot, &line, GridPlotOf(plot)->vector, GridPlotOf(plot)->range1, k << 16, false);
      (*GridPlotOf(plot)->cache)->line[k] = line;
      lines = k + 1;
    }
  }
  // Counts the lines reached, fewer than topIndex + 1 when plotting is stopped.
  TrimBackGrid(GridPlotOf(plot)->cache, lines);
}

void fillAxisLabels(Obj** plot) {
  AxisRangeLoop arl;
  SetAxisRange(AxisPlotOf(plot)->range, &arl, 0);
  AxisEnder ender{&arl};
  int32_t z = 0;
  for (int32_t k = 0; k <= arl.rangeloop.topIndex && KeepOnPlotting(); ++k) {
    PutAxisRange(&arl, k);
    VectorToZ(AxisPlotOf(plot)->vector, &z);
    Fill1Element(plot, kTickLabel | k, z);
  }
  PutAxisRange(&arl, kNamePosition);
  VectorToZ(AxisPlotOf(plot)->vector, &z);
  Fill1Element(plot, kAxisLabel, z);
}

void fillPlot(Obj** plot) {
  switch ((*plot)->type) {
    case 'D': return fillSurface(plot);
    case 'F':
      PrepFieldP(plot);
      return fillCachePoints(plot);
    case 'L':
      if (IsRangeProduct(CurvePlotOf(plot)->range)) return fillFamily(plot);
      return fillCurve(plot, &CurvePlotOf(plot)->cache, CurvePlotOf(plot)->vector, CurvePlotOf(plot)->range, 0, true);
    case 'O': return fillContour(plot);
    case 'R': return fillGrids(plot);
    case 'S':
      PrepScatPlot(plot);
      return fillCachePoints(plot);
    case 'T': return FillElements(plot);
    case 'X':
      fillCurve(plot, &AxisPlotOf(plot)->cache, AxisPlotOf(plot)->vector, AxisPlotOf(plot)->range, 0, false);
      return fillAxisLabels(plot);
    case 'Y':
      PrepTagPlot(plot);
      return fillCachePoints(plot);
    default: return;
  }
}

// The partition of the sort: the middle element the pivot, equal keys sent
// alternately forward and back by the parity of the ends.
int32_t partition(int32_t start, int32_t end) {
  // end is one past the last element. The last element fills the pivot's place, which leaves a
  // hole at the end, and one element is kept in hand: larger depths go to the front, the others to
  // the back, until both ends meet where the pivot belongs. Depths 5, 9, 7 have the pivot 9; 5 and
  // then 7 go to the back, giving 9, 7, 5.
  std::vector<Element>& E = gScene.elements;
  int32_t s = start, e = end - 1;
  const int32_t m = (start + end) / 2;
  const Element mid = E[m];
  E[m] = E[e];
  Element suspect = E[s];
  while (s != e) {
    int32_t key = suspect.z;
    // Each step moves one end by one, so s ^ e is odd on every second step. Without this a run of
    // equal depths would all go one way and leave one part empty.
    if (key == mid.z && ((s ^ e) & 1)) ++key;
    if (key > mid.z) {
      E[s] = suspect;
      suspect = E[++s];
    } else {
      E[e] = suspect;
      suspect = E[--e];
    }
    incSortBargraph();
  }
  E[s] = mid;
  return s;
}

void drawAxisLabel(Obj** plot, int32_t serial) {
  // FillElements has put the earlier theory back by now, so the plot's own is set again;
  // DrawElements resets it when it ends.
  SetTheory(GetObjTheory(plot));
  RangeLoop ends;
  InitRange(AxisPlotOf(plot)->range, &ends, 0, 0);
  // The range's own ends are read, and the range ended, before the axis loop is set up on it;
  // BargeAxisIn takes them beside the loop.
  const double ostart = ends.min, oend = ends.max;
  EndRange(&ends);
  AxisRangeLoop arl;
  SetAxisRange(AxisPlotOf(plot)->range, &arl, 0);
  AxisEnder ender{&arl};
  if (serial == kAxisLabel) {
    PutAxisRange(&arl, kNamePosition);
    BargeAxisIn(AxisPlotOf(plot)->cache, &arl, ostart, oend);
    return LabelAxis(AxisPlotOf(plot)->label, plot);
  }
  PutAxisRange(&arl, serial & 0xFFFF);
  BargeAxisIn(AxisPlotOf(plot)->cache, &arl, ostart, oend);
  const RangeLoop& rl = arl.rangeloop;
  const int digits = NDigits(rl.inc, rl.min, rl.max) + 2;
  LabelPoint(CalcToReal(AxisPlotOf(plot)->label), std::fabs(rl.max - rl.min), plot, digits);
}

void drawCell(Obj** plot, int32_t serial) {
  const int32_t r = serial >> 16, c = serial & 0xFFFF;
  sch** s = *reinterpret_cast<sch***>(&(*plot)->data);
  Point3D* a = SheetPoint(s, r, c);
  Point3D* b = SheetPoint(s, r, c + 1);
  Point3D* cc = SheetPoint(s, r + 1, c + 1);
  Point3D* d = SheetPoint(s, r + 1, c);
  if ((*plot)->type == 'D')
    return gDrawPane(a, b, cc, d, SurfacePlotOf(plot)->meshpopup.value - 1, SurfacePlotOf(plot)->transpopup.value);
  // Thins out the cells that may carry a label. A sheet of 33 rows gives 31 >> 3 = 3, so rows and
  // columns 3, 7, 11 and so on qualify; one of 9 rows gives 0, and every cell does.
  const int32_t mask = ((*s)->nrows - 2) >> 3;
  const bool labelok = ((r + 1) & mask) == 0 && ((c + 1) & mask) == 0;
  const ContourPlot* o = ContourPlotOf(plot);
  const oColor ink = PlotInk(o->color);
  const uint16_t label = ContourPanel(plot, a, b, cc, d, labelok, &ink, o->stylepopup.value);
  if (o->spacepopup.value != 1 && o->labelspopup.value == 1) ContourLabel(plot, label, &ink);
}

void drawElement(const Element& el) {
  Obj** plot = el.plot;
  switch ((*plot)->type) {
    case 'S': return DrawMarker(plot, el.serial);
    case 'F': return DrawArrow(plot, el.serial);
    case 'Y': return PlotTagElement(plot, el.serial);
    case 'L': {
      const oColor ink = PlotInk(CurvePlotOf(plot)->color);
      const int style = CurvePlotOf(plot)->stylepopup.value;
      // A family's serial has the member in its high half and the segment in its low half: 131077
      // is segment 5 of member 2.
      if (const SceneFamily* f = findFamily(plot))
        return DrawLineSeg(f->members[static_cast<size_t>(el.serial >> 16)], el.serial & 0xFFFF, &ink, style);
      return DrawLineSeg(CurvePlotOf(plot)->cache, el.serial, &ink, style);
    }
    case 'R': {
      const oColor ink = PlotInk(GridPlotOf(plot)->color);
      return DrawLineSeg((*GridPlotOf(plot)->cache)->line[el.serial >> 16], el.serial & 0xFFFF, &ink, 1);
    }
    case 'X': {
      if (el.serial >= kTickLabel) return drawAxisLabel(plot, el.serial);
      const oColor ink = PlotInk(AxisPlotOf(plot)->color);
      return DrawLineSeg(AxisPlotOf(plot)->cache, el.serial, &ink, 1);
    }
    case 'D':
    case 'O': return drawCell(plot, el.serial);
    default: return;
  }
}

// One filling pass into the capacity; false when it overflowed.
bool fillPass(Obj** graph) {
  gScene.elements.assign(static_cast<size_t>(gScene.total), Element{});
  gScene.index = 0;
  ++gScene.fills;
  // Only the overflow is turned into a result; any other code goes to oCheck.
  const int16_t code = oPROTECT(FillElements(graph));
  if (code == kOverflow) {
    oDropError();
    return false;
  }
  oCheck(code);
  return true;
}

struct SceneRelease {
  ~SceneRelease() {
    gScene.elements.clear();
    gScene.elements.shrink_to_fit();
    ForgetContourLabels();
    EndMultiRange();
    forgetFamilies();
  }
};
}  // namespace

void initBargraph(Obj** graph) {
  graphNotebook = GetObjNotebook(graph);
  gScene.drawbar = !GraphRecord(graph)->smoothDrag && !gInhibitBarGraph && graphNotebook && graphNotebook->nviews > 0;
  oZone& bar = gScene.barwhole;
  bar = vbounds;
  bar.top = (vbounds.top + 3 * vbounds.bottom) / 4;
  bar.bottom = bar.top + dFour;
  // For bounds from 0 to 800 the bar runs from 100 to 700 and breaks at 625: seven eighths show
  // the filling, the rest the sorting.
  bar.left = (7 * vbounds.left + vbounds.right) / 8;
  bar.right = (vbounds.left + 7 * vbounds.right) / 8;
  gScene.breakbetween = (bar.left + 7 * bar.right) / 8;
  if (!gScene.drawbar) return;
  drawEitherBargraph(false, 0, 1);
  drawEitherBargraph(true, 0, 1);
}

void drawEitherBargraph(bool second, int64_t proportion, int64_t total) {
  oZone part = gScene.barwhole;
  if (second) part.left = gScene.breakbetween;
  else part.right = gScene.breakbetween;
  // A graph without elements has a total of 0, which must not divide. The sort can also count past
  // its estimate, so the split below stops at the right edge.
  if (total <= 0) total = 1;
  const oCoord split = static_cast<oCoord>(std::min<int64_t>(part.left + (part.right - part.left) * proportion / total, part.right));
  oZone finished = part, unfinished = part;
  finished.right = split;
  unfinished.left = split;
  for (int32_t i = 0; graphNotebook && i < graphNotebook->nviews; ++i) {
    oPane* view = graphNotebook->views[i];
    view->paintZone(&finished, &oDkGray);
    view->paintZone(&unfinished, &ltblue);
  }
}

// Adds to gScene.index, which the caller must set to 0 first. The caches are counted as they stand
// before preparation, which can change their size, so the sum is only a first guess at the room
// needed.
void CountElements(Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** plot = Slot(theory, i);
    if (!plot) continue;
    switch ((*plot)->type) {
      case 'D':
      case 'O': gScene.index += sheetCells(plot); break;
      case 'S':
      case 'F':
      case 'Y': gScene.index += cachePoints(plot); break;
      case 'L': gScene.index += 2 * cachePoints(plot); break;
      case 'R': {
        gch** g = GridPlotOf(plot)->cache;
        for (int32_t k = 0; g && k < (*g)->count; ++k)
          gScene.index += (*g)->line[k] ? (*(*g)->line[k])->count : kLineWithoutCache;
        break;
      }
      case 'X': gScene.index += cachePoints(plot) + kAxisElementsBeyondPoints; break;
      case 'T': CountElements(plot); break;
      default: break;
    }
  }
}

void FillElements(Obj** theory) {
  // Groups of type 'T' come back here through fillPlot, so each level puts back the theory it
  // found, also when an overflow passes through.
  Obj** previous = TheTheory;
  SetTheory(theory);
  try {
    for (int32_t i = FirstProp(theory); i < (*theory)->count && KeepOnPlotting(); ++i)
      if (Obj** plot = Slot(theory, i)) fillPlot(plot);
  } catch (...) {
    SetTheory(previous);
    throw;
  }
  SetTheory(previous);
}

void Fill1Element(Obj** plot, int32_t serial, int32_t z) {
  gScene.elements[static_cast<size_t>(gScene.index)] = {plot, serial, z};
  // Raised as soon as the array is full, even by the last element, so the next call cannot write
  // past the end: 96 elements need a total of at least 97.
  if (++gScene.index >= gScene.total) oError(kOverflow);
  if (gScene.index % 128 == 0) drawCalcBargraph();
}

// Orders the elements from start up to but not including end by falling depth. Elements of equal
// depth may change places.
void SortElements(int32_t start, int32_t end) {
  std::vector<Element>& E = gScene.elements;
  while (end - start > 1) {
    if (end - start == 2) {
      if (E[start].z < E[start + 1].z) std::swap(E[start], E[start + 1]);
      incSortBargraph();
      return;
    }
    const int32_t s = partition(start, end);
    oTakeABreath();
    // The smaller part by recursion, the larger by the loop: the stack stays
    // shallow and the order is the same.
    if (s - start < end - s - 1) {
      SortElements(start, s);
      start = s + 1;
    } else {
      SortElements(s + 1, end);
      end = s;
    }
  }
}

void DrawLineSeg(cch** cache, int32_t segno, const oColor* color, int style) {
  oPoint a, b;
  if (!cache || segno + 1 >= (*cache)->count) return;
  if (!P3DToPix(GetPD(cache, segno), &a, 0) || !P3DToPix(GetPD(cache, segno + 1), &b, 0)) return;
  gStartCurve(color, style);
  DrawPort->moveTo(a.x, a.y);
  DrawPort->lineTo(b.x, b.y);
  DrawPort->endLine();
}

void DrawElements() {
  try {
    for (int32_t k = 0; k < gScene.index && KeepOnPlotting(); ++k) {
      oTakeABreath();
      drawElement(gScene.elements[static_cast<size_t>(k)]);
    }
  } catch (...) {
    ResetTheory();
    throw;
  }
  ResetTheory();
}

void SortNDrawGraph(Obj** graph) {
  // Declared first, so its clean-up runs on every way out, stops and errors included, and not
  // before DrawElements has used the elements and the family caches.
  SceneRelease release;
  initBargraph(graph);
  gScene.index = 0;
  gScene.fills = 0;
  CountElements(graph);
  // At least 1, since doubling 0 would go on forever. Starting from 1, five elements take passes
  // of 1, 2, 4 and 8.
  gScene.total = std::max(1, gScene.index);
  while (!fillPass(graph)) gScene.total *= 2;
  if (!KeepOnPlotting()) return;
  // The slots beyond index hold empty elements; they are left out of the sort, and the first part
  // of the bar comes out full.
  gScene.total = gScene.index;
  drawCalcBargraph();
  initSortBargraph();
  SortElements(0, gScene.total);
  if (!KeepOnPlotting()) return;
  // A stop during filling or sorting returns before this, so the zone is erased only when there is
  // a sorted scene to draw.
  DrawPort->eraseZone(&vbounds);
  DrawElements();
}
