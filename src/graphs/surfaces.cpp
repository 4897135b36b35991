/*
 * Samples a point expression over the grid of two range variables, keeps the samples in a sheet
 * and paints the cells between them. PlotSurface steps the outer range strip by strip, plotStrip
 * the inner range pane by pane, and plotPane completes one sheet point and paints the cell that
 * ends there. They share a PaneState, whose two variables must stand at the grid point when its
 * position is calculated. The other functions create, clear and resize sheets and keep the popups
 * in step with the colouring mode.
 */
#include "graphs/surfaces.h"

#include <cstring>

#include "base/breath.h"
#include "base/objmem.h"
#include "base/port.h"
#include "expr/range.h"
#include "graphs/colormaps.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "layout/ports.h"
#include "numeric/calc.h"

namespace {
constexpr int32_t kFillMenu = 187, kMeshMenu = 188, kColoringMenu = 190;
constexpr int32_t kMapMenu = 191, kSpaceMenu = 192, kColorMenu = 212;
constexpr int32_t kWhiteItem = 1, kBlackItem = 4;
// A fraction of one step added to each grid position. With min -1 and inc 0.1, index 10 gives
// 0.00001 instead of 0, so sin(x)/x is not evaluated exactly at its gap.
constexpr double kNudge = 0.0001;
constexpr uint8_t kEqualSteps = 2;

ObjHandle handleOf(sch** c) { return reinterpret_cast<ObjHandle>(c); }

int32_t sheetBytes(int32_t nrows, int32_t ncols) {
  return static_cast<int32_t>(offsetof(sch, points) + (int64_t{nrows} * ncols + 1) * sizeof(Point3D));
}

// The popup is set first, because the colour is unpacked from the value it then holds; this keeps
// the two in agreement.
void colorPopupOn(popm* popup, oColor* color, int32_t item) {
  oInitPopup(popup, kColorMenu, MenuItemCode(kColorMenu, item));
  oUnpackColor(color, popup->value, occBGR);
}

// The drawing state of one PlotSurface.
struct PaneState {
  Obj** plot;
  sch** cache;
  Obj** vector;
  ShadeScale scale;
  RangeLoop rl1, rl2;
  int drawoutline;
  int fill;
};

// Gives both variables the values at offset (in steps) from their current
// ones, or back their current values.
void putBoth(PaneState& s, double offset) {
  if (s.rl1.var) SetTempValue(s.rl1.var, s.rl1.current + s.rl1.inc * offset);
  if (s.rl2.var) SetTempValue(s.rl2.var, s.rl2.current + s.rl2.inc * offset);
}

void plotPane(PaneState& s, int32_t strip, int32_t pane) {
  sch** c = s.cache;
  Point3D* p = SheetPoint(c, strip, pane);
  if (!p->data.pdata.colorOK) {
    // Half a step back in both variables is the centre of the cell behind this point: with steps
    // of 0.1, point (0.4, 0.7) takes its colour from (0.35, 0.65). The variables must be put back
    // before the position is calculated.
    putBoth(s, -0.5);
    CalcColor(s.plot, s.scale.shade, SheetPoint(c, strip, pane), s.scale.scaled, s.scale.mini, s.scale.maxi);
    putBoth(s, 0);
  }
  CalcToP3D(s.vector, SheetPoint(c, strip, pane));
  // Points of strip 0 or pane 0 have no cell behind them and only fill the sheet, so 17 by 17
  // points give 16 by 16 panes.
  if (strip < 1 || pane < 1) return;
  gDrawPane(SheetPoint(c, strip, pane), SheetPoint(c, strip, pane - 1), SheetPoint(c, strip - 1, pane - 1),
            SheetPoint(c, strip - 1, pane), s.drawoutline, s.fill);
}

void plotStrip(PaneState& s, int32_t strip) {
  const int32_t npanes = (*s.cache)->ncols;
  // The inner range is set up anew for each strip, after the outer variable has received its value
  // for that row.
  InitRange(SurfacePlotOf(s.plot)->range2, &s.rl2, npanes - 1, kEqualSteps);
  RangeLoopEnder end2{&s.rl2};
  for (int32_t j = 0; j < npanes && KeepOnPlotting(); ++j) {
    PutRange(&s.rl2, s.rl2.min + s.rl2.inc * (j + kNudge));
    plotPane(s, strip, j);
  }
}

// Keeps the position but drops the colour: the cell centre lies half a step from the point, and
// that step changes with the resolution.
Point3D copiedPoint(const Point3D& old) {
  Point3D p = old;
  p.data.pdata.colorOK = 0;
  return p;
}
}  // namespace

void HidePopup(popm* popup) { popup->zone = {0, 0, 0, 0, 0, 0}; }

bool PopupHidden(const popm* popup) {
  const oZone& z = popup->zone;
  return !z.left && !z.top && !z.right && !z.bottom && !z.base && !z.math;
}

void InvalSheetPoint(Point3D* p) {
  std::memset(&p->data, 0, sizeof p->data);
  p->x = p->y = p->z = kNoSFixed;
}

sch** NewSheetCache(int32_t nrows, int32_t ncols) {
  auto** c = reinterpret_cast<sch**>(AllocObjHandle(sheetBytes(nrows, ncols)));
  (*c)->nrows = nrows;
  (*c)->ncols = ncols;
  (*c)->startval = (*c)->incval = 0;
  // The bound is inclusive so that the spare point after the last row starts out invalid too.
  for (int32_t i = 0; i <= nrows * ncols; ++i) InvalSheetPoint(&(*c)->points[i]);
  return c;
}

void DisposeSheetCache(sch** cache) { _DisposeObjHandle(handleOf(cache)); }

void InvalSCache(sch** cache) {
  const int32_t n = (*cache)->nrows * (*cache)->ncols;
  for (int32_t i = 0; i < n; ++i) {
    InvalSheetPoint(&(*cache)->points[i]);
    oTakeABreath();
  }
}

void GiveSheetCache(Obj** plot, int32_t resolution) {
  // One point more than the number of cells: resolution 4 gives 17 points and 16 cells a side.
  const int32_t side = (1 << resolution) + 1;
  try {
    *reinterpret_cast<sch***>(&(*plot)->data) = NewSheetCache(side, side);
  } catch (...) {
    DispObj(plot);
    throw;
  }
}

Obj** NewSurfacePlot(Obj** vec, Obj** r1, Obj** r2, Obj** sh, int32_t resolution) {
  Obj** plot = NewPlotNode('D', sizeof(SurfacePlot), {vec, r1, r2, sh});
  // If the sheet cannot be made, the plot is already disposed when the exception arrives, so
  // nothing is left to release here.
  GiveSheetCache(plot, resolution);
  SurfacePlot* s = SurfacePlotOf(plot);
  oInitPopup(&s->transpopup, kFillMenu, MenuItemCode(kFillMenu, 5));
  oInitPopup(&s->meshpopup, kMeshMenu, MenuItemCode(kMeshMenu, 2));
  oInitPopup(&s->interppopup, kColoringMenu, MenuItemCode(kColoringMenu, 1));
  colorPopupOn(&s->lowpopup, &s->lowcolor, kWhiteItem);
  colorPopupOn(&s->highpopup, &s->highcolor, kBlackItem);
  HidePopup(&s->highpopup);
  return plot;
}

// Sets only the low and high popups and their colours; interppopup is not written here. A hidden
// popup's colour field keeps its last value, and any other mode changes nothing.
void SetSurfaceColoring(Obj** plot, int32_t mode) {
  SurfacePlot* s = SurfacePlotOf(plot);
  switch (mode) {
    case 1:
      colorPopupOn(&s->lowpopup, &s->lowcolor, kWhiteItem);
      HidePopup(&s->highpopup);
      break;
    case 2:
      colorPopupOn(&s->lowpopup, &s->lowcolor, kBlackItem);
      colorPopupOn(&s->highpopup, &s->highcolor, kWhiteItem);
      break;
    case 3:
      oInitPopup(&s->lowpopup, kMapMenu, MenuItemCode(kMapMenu, 3));
      HidePopup(&s->highpopup);
      break;
    case 5:
      HidePopup(&s->lowpopup);
      HidePopup(&s->highpopup);
      break;
    case 6:
      oInitPopup(&s->lowpopup, kSpaceMenu, MenuItemCode(kSpaceMenu, 1));
      HidePopup(&s->highpopup);
      break;
    default: break;
  }
}

void ResolveSurfacePlot(Obj** plot, int direction) {
  sch** old = SurfacePlotOf(plot)->cache;
  const int32_t R = (*old)->nrows, C = (*old)->ncols;
  const bool coarser = direction < 0;
  // Halves or doubles the number of cells, not of points: 17 points become 9 or 33.
  const int32_t rows = coarser ? R / 2 + 1 : 2 * R - 1, cols = coarser ? C / 2 + 1 : 2 * C - 1;
  sch** fresh = NewSheetCache(rows, cols);
  try {
    (*fresh)->startval = (*old)->startval;
    (*fresh)->incval = (*old)->incval;
    // Halving matches the old grid only when both sides are odd. With 10 rows the new sheet has 6,
    // and its last would read old row 10, which is past the end; such a sheet starts wholly
    // invalid instead.
    const bool copies = !coarser || (R % 2 == 1 && C % 2 == 1);
    for (int32_t i = 0; i < rows && copies; ++i) {
      for (int32_t j = 0; j < cols; ++j) {
        if (coarser) *SheetPoint(fresh, i, j) = copiedPoint(*SheetPoint(old, 2 * i, 2 * j));
        else if (i % 2 == 0 && j % 2 == 0) *SheetPoint(fresh, i, j) = copiedPoint(*SheetPoint(old, i / 2, j / 2));
      }
      oTakeABreath();
    }
  } catch (...) {
    DisposeSheetCache(fresh);
    throw;
  }
  // The new sheet replaces the old one only once it is filled; a failure before this disposes the
  // new one and leaves the plot as it was.
  SurfacePlotOf(plot)->cache = fresh;
  DisposeSheetCache(old);
}

ShadeScale GetShadeScale(Obj** shade) {
  ShadeScale s = {shade, false, 0, 0};
  // A colouring without an equals sign is used whole and unscaled. For f = (0:10) the shade
  // becomes f, with mini 0 and maxi 10; with anything but a range on the right, f is used
  // unscaled.
  if (!shade || (*shade)->type != '=') return s;
  s.shade = Slot(shade, 0);
  Obj** right = SkipParens(Slot(shade, 1));
  if (right && (*right)->type == ':') {
    s.mini = CalcToReal(Slot(right, 0));
    s.maxi = CalcToReal(Slot(right, 1));
    s.scaled = true;
  }
  return s;
}

void PlotSurface(Obj** plot) {
  PaneState s;
  s.plot = plot;
  s.cache = SurfacePlotOf(plot)->cache;
  s.vector = SurfacePlotOf(plot)->vector;
  // Turns the menu value 1 or 2 into 0 or 1 for the mesh flag.
  s.drawoutline = SurfacePlotOf(plot)->meshpopup.value - 1;
  s.fill = SurfacePlotOf(plot)->transpopup.value;
  s.scale = GetShadeScale(SurfacePlotOf(plot)->shade);
  const int32_t nstrips = (*s.cache)->nrows;
  InitRange(SurfacePlotOf(plot)->range1, &s.rl1, nstrips - 1, kEqualSteps);
  RangeLoopEnder end1{&s.rl1};
  for (int32_t i = 0; i < nstrips && KeepOnPlotting(); ++i) {
    PutRange(&s.rl1, s.rl1.min + s.rl1.inc * (i + kNudge));
    plotStrip(s, i);
  }
}

void gDrawPane(Point3D* a, Point3D* b, Point3D* c, Point3D* d, int mesh, int txparency) {
  oPoint pix[4];
  // One corner that cannot be projected drops the whole pane.
  if (!P3DToPix(a, &pix[0], 0) || !P3DToPix(b, &pix[1], 1) || !P3DToPix(c, &pix[2], 3) || !P3DToPix(d, &pix[3], 2))
    return;
  oColor fill = {a->data.pdata.red, a->data.pdata.green, a->data.pdata.blue, 255};
  oMode mode = 0;
  // Values above 3 change the colour by illumination and paint in mode 0; 1 and 2 keep the colour
  // and select a paint mode; 3 does neither.
  if (txparency > 3) IlluminateColor(&fill, txparency);
  else if (txparency == 1) mode = 2;
  else if (txparency == 2) mode = 3;
  DrawPort->setColors(&oBlack, &oWhite);
  DrawPort->paintPolygon(4, pix, a->data.pdata.transparent ? nullptr : &fill, mode, mesh ? dQuarter : 0, 4);
}
