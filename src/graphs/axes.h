// Axis plots 'X': an axis line drawn as a curve over its variable, with
// ticks at tidy values on linear and logarithmic scales, the numbers at
// the ticks and the axis's name. The tick loop also steps the lines of
// grid plots.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/port.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/range.h"
#include "graphs/curvecache.h"

struct AxisPlot {
  cch** cache;
  Obj** vector;  // the point of the line as a function of the axis variable
  Obj** range;   // var = a:b, or log10(var) = a:b
  Obj** label;   // printed at each tick, and typeset as the name
  popm sidepopup;   // 1: numbers a quarter turn clockwise from the axis, 2 the other side; menu 193
  popm colorpopup;  // menu 212
  oColor color;
  LineStart lines[6];
};

inline AxisPlot* AxisPlotOf(Obj** plot) { return reinterpret_cast<AxisPlot*>(&(*plot)->data); }

// The colour a plot's colour menu shows for a colour: the item with its
// value, else the item of other colours.
void SetColorPopup(const oColor* color, popm* popup);
// The notebook's colour of new axes, grids and tags, with the colour menu
// on it.
void UseAxisColor(oColor* color, popm* popup);
// The colour plots, ticks and labels are drawn in: their own when printing
// or on a colour screen.
oColor PlotInk(const oColor& color);

Obj** NewAxis(Obj** vector, Obj** range, Obj** label, int32_t resolution);
void ResolveAxis(Obj** plot, int direction);
void PlotAxis(Obj** plot);
// Sets the tick loop up over a range equation; increment 0 chooses one.
void SetAxisRange(Obj** range, AxisRangeLoop* loop, double increment);
// Puts the loop's variable at tick index (-999: where the name goes).
void PutAxisRange(AxisRangeLoop* loop, int32_t index);
// The axis whose labels LabelPoint and LabelAxis place: its cache, its tick
// loop at the label's value and the ends of its line's range.
void BargeAxisIn(cch** cache, const AxisRangeLoop* loop, double start, double end);
// The tick and number at the loop's value (whole is the span of a linear
// axis, to print values near 0 as 0), and the axis's name.
void LabelPoint(double value, double whole, Obj** plot, int digits);
void LabelAxis(Obj** label, Obj** plot);
// Formats the number and draws it in a box placed at (h, v) by the
// justifications (-1 right of or below the point, 0 centred, 1 left of or
// above it).
void DrawValue(double value, oCoord h, oCoord v, int hjust, int vjust, int digits);
// The number as DrawValue shows it: the text and its raised exponent.
void FormatValue(double value, int digits, char text[128], char raised[16]);
// Groups the digits of a number's text in threes with blanks, in place.
void thousandsSpace(char* text);
