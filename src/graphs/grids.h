// Grid plots 'R': a family of lines, each a curve over a first range with
// the variable of a second range held at one of the values the axis tick
// loop chooses; every line keeps its own curve cache, and lines every tenth
// step (or at whole powers of ten) are drawn stronger.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/range.h"
#include "graphs/curvecache.h"

constexpr int16_t kErrTooManyGridLines = 13309;

struct gch {
  int32_t count;
  cch** line[1];  // count slots, null where no line was made yet
};

struct GridPlot {
  gch** cache;
  Obj** vector;     // the point of a line as a function of both variables
  Obj** range1;     // along each line
  Obj** range2;     // across the lines
  Obj** increment;  // the step between lines; 0 lets the axis rule choose
  popm colorpopup;  // menu 212
  oColor color;
  LineStart lines[6];
};

inline GridPlot* GridPlotOf(Obj** plot) { return reinterpret_cast<GridPlot*>(&(*plot)->data); }

Obj** NewGrid(Obj** vector, Obj** range1, Obj** range2, Obj** increment);
void PlotGrid(Obj** plot);
// The line slot of the loop's index, made when missing; the colour and
// style of that line.
void PrepGLine(Obj** plot, gch** cache, AxisRangeLoop* loop);
// Disposes the line caches from slot n on, up to the first empty one.
void TrimBackGrid(gch** cache, int32_t n);
void InvalGCache(Obj** plot);
void ResolveGrid(Obj** plot, int direction);
// Room for line index; 13309 above 500.
void AllocGridCache(gch** cache, int32_t index);
// Clears, in the byte-copied cache of a copied grid plot, the references to
// its line caches, so that the copy shares none of them.
void duGridCache(Obj** copy);
// Releases the line caches of a grid plot, then the cache.
void diGridCache(Obj** grid);
// The colour and style of the line PrepGLine prepared last.
extern oColor color2d;
extern int style2d;
