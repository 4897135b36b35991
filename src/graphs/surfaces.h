// Surface plots 'D': a point expression sampled over the grid of two range
// variables into a sheet cache, each grid cell (a pane) filled in the
// colour its colouring mode gives at the cell's centre. A 2D graph draws the
// panes strip by strip; a 3D graph sorts them into its scene. Contour plots
// keep their samples in the same kind of sheet.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "graphs/projection.h"

// The sheet cache: nrows by ncols points, row after row, in one block with
// room for one point more.
struct sch {
  int32_t nrows;
  int32_t ncols;
  double startval;  // a contour plot's lowest level
  double incval;    // a contour plot's level spacing
  Point3D points[1];
};
using SheetCache = sch;

struct SurfacePlot {
  sch** cache;
  Obj** vector;  // (x, y) or (x, y, z) in the two range variables
  Obj** range1;  // the rows, called strips
  Obj** range2;  // the columns, called panes
  Obj** shade;   // the colouring; f = lo:hi gives it a scale
  popm transpopup;   // how a pane is filled, menu 187
  popm meshpopup;    // 1 no mesh, 2 mesh; menu 188
  popm interppopup;  // colouring mode 1, 2, 3, 5 or 6; menu 190
  popm lowpopup;     // by the mode: a colour, a colour map or a colour space
  popm highpopup;    // the gradient's high colour in mode 2, else hidden
  oColor lowcolor;
  oColor highcolor;
  LineStart mainlines[6];
  LineStart extralines[4];
};

inline SurfacePlot* SurfacePlotOf(Obj** plot) { return reinterpret_cast<SurfacePlot*>(&(*plot)->data); }
inline Point3D* SheetPoint(sch** cache, int32_t row, int32_t col) {
  return &(*cache)->points[row * (*cache)->ncols + col];
}

constexpr int32_t kSheetMaxSide = 1029;

// A popup with its zone cleared is hidden.
void HidePopup(popm* popup);
bool PopupHidden(const popm* popup);

sch** NewSheetCache(int32_t nrows, int32_t ncols);
void DisposeSheetCache(sch** cache);
// Every point invalid again; lets events through after each.
void InvalSCache(sch** cache);
// Slot 0 of a new surface or contour plot gets a sheet of 2^resolution + 1
// points a side; the plot is disposed when it cannot.
void GiveSheetCache(Obj** plot, int32_t resolution);
// An invalid point: no position, no colour.
void InvalSheetPoint(Point3D* p);
// A new surface plot, taking the expressions: lit by scheme 5, with mesh,
// one white colour, a sheet of 2^resolution + 1 points a side.
Obj** NewSurfacePlot(Obj** vec, Obj** r1, Obj** r2, Obj** sh, int32_t resolution);
// Sets the popups of the colouring mode up as a new choice of it does.
void SetSurfaceColoring(Obj** plot, int32_t mode);
// A coarser sheet (direction below 0) or a finer one, keeping the positions
// both share; every colour is computed again.
void ResolveSurfacePlot(Obj** plot, int direction);
void PlotSurface(Obj** plot);
// One pane with corners a, b, c, d in that order, in a's colour, by the
// fill value (1 to 6) of a transpopup, framed in black when mesh is set.
void gDrawPane(Point3D* a, Point3D* b, Point3D* c, Point3D* d, int mesh, int txparency);
// The colouring expression of a surface plot and its explicit scale.
struct ShadeScale {
  Obj** shade;
  bool scaled;
  double mini, maxi;
};
ShadeScale GetShadeScale(Obj** shade);
