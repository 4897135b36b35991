// Curve plots 'L': a vector of two (2D) or three (3D) components stepped
// over a range equation t = a:b, its points computed once into the plot's
// curve cache, refined where the drawn curve bends, and stroked in one of
// the line styles every plot kind shares.
#pragma once

#include <cstdint>
#include <functional>

#include "base/color.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/range.h"
#include "graphs/curvecache.h"

enum : int16_t {
  kErrIndependentRangeVariable = 13303,
  kErrIndependentVector = 13304,
};

// The record of an 'L' prop; its first three fields are its slots: the
// cache's word, then the vector and the range as its children.
struct CurvePlot {
  cch** cache;
  Obj** vector;
  Obj** range;  // t = a:b, or the product of two range equations
  popm stylepopup;  // the line style, menu 200
  popm colorpopup;  // menu 212
  oColor color;
  LineStart lines[6];
};

inline CurvePlot* CurvePlotOf(Obj** plot) { return reinterpret_cast<CurvePlot*>(&(*plot)->data); }

// The loop over the range of the curve being prepared or drawn.
extern RangeLoop rangeloop;

// The drawing pipeline's poll: whether plotting goes on. Always true.
bool KeepOnPlotting();

// A new curve plot of the vector over the range, which it takes, with a
// cache of 3 * 2^resolution points, style 1, black.
Obj** NewCurvePlot(Obj** vector, Obj** range, int32_t resolution);
// Draws a curve plot in a 2D graph: one curve, a family over a second
// range, or dots (style 9).
void PlotCurvePlot(Obj** plot);
// Whether a curve's range is the product of two range equations: a family
// of curves over the first, one for each of 6 res values of the second.
bool IsRangeProduct(Obj** range);
// Calls member(i, vector, range) for each member of the family of a curve
// plot whose range is a product (t = a:b)(u = c:d), at the graph's
// resolution res: the plot's vector evaluated at u = c + i (d - c) / (6 res)
// for i = 0 ... 6 res - 1 (u = d itself is not a member), over t = a:b. The
// member's vector lives for the call.
void ForEachFamilyMember(Obj** plot, int32_t res, const std::function<void(int32_t, Obj**, Obj**)>& member);
// Adapts the plot's cache to the graph's resolution going down (direction
// below 0) or up.
void ResolveCurvePlot(Obj** plot, int direction);
cch** ResolveCurve(cch** cache, int direction, Obj** plot);
// Prepares the cache in *slot for the vector over the range: its kind and
// size, every point computed, refined; *slot always holds the cache in use.
void PrepCurve(cch*** slot, Obj** vector, Obj** range, bool usebounds);
// PrepCurve, then strokes the points in the colour and line style.
void PlotCurve(cch*** slot, Obj** vector, Obj** range, bool usebounds, const oColor* color, int style);
// Starts a stroke on DrawPort in a line style 1 to 9.
void gStartCurve(const oColor* color, int style);
// The ends of the range last stepped.
void StealMinMax(double* min, double* max);
// Computes a point of the curve being prepared unless it is computed.
void PrecalcPoint(CurvePoint* p);
