// Scatter plots 'S': a marker at the values of a vector for every
// combination of values of one or more range variables, sized by an
// expression in points. The iteration over several ranges at once is shared
// with the vector fields.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/port.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "graphs/curvecache.h"

// Raised when an inner range's count of values changes while iterating.
constexpr int16_t kErrRangeCountChanged = 13178;

struct ScatPlot {
  cch** cache;   // the points; each point's elevation holds its marker size
  Obj** values;  // (x, y) or (x, y, z)
  Obj** range;   // v = a:b, a product or matrix of them, or an empty slot
  Obj** sizes;   // the marker size in points
  popm markpopup;   // menu 206
  popm colorpopup;  // menu 212
  oColor color;
  LineStart lines[6];
};

inline ScatPlot* ScatPlotOf(Obj** plot) { return reinterpret_cast<ScatPlot*>(&(*plot)->data); }

// A new scatter plot, taking the expressions: blue triangles, a cache of
// 3 * 2^resolution points.
Obj** NewScatPlot(Obj** values, Obj** range, Obj** sizes, int32_t resolution);
void PrepScatPlot(Obj** plot);
void PlotScatPlot(Obj** plot);
void DrawAllMarkers(Obj** plot);
void DrawMarker(Obj** plot, int32_t i);
void DrawLineMarker(oPoint pixel, int shape, int32_t size);
void DrawSolidMarker(oPoint pixel, int shape, int32_t size, const oColor* color);

// The iteration over several ranges: set up over a range (or none) with the
// preparation of one point, aligned to a step, which sizes the plot's cache
// (its first field) to one point per combination, then run. The set-up
// lives until the iteration ends, or is ended on every way out.
using PrepOneProc = void (*)(cch** cache, int32_t index);
void PrepMultiRange(Obj** range, PrepOneProc prepOne);
int32_t GetMultiRangeDimensions();
double GetMultiRangeSpan();
void SetMultiRangeIncrement(Obj** plot, double increment, char kind);
void IterateMultiRange();
// Ends the loops of the set-up and releases it; never raises.
void EndMultiRange();
