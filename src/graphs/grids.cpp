/*
 * Draws a grid plot as a family of curves, one for each index of the loop over the second range,
 * and keeps a curve cache per index in a resizable block. PlotGrid steps the loop; for each index
 * PrepGLine readies the slot and leaves the look of the line in color2d and style2d, which
 * PlotCurve is given before the next line overwrites them. Slots past the last line drawn are then
 * trimmed. A null slot means no line yet, and the code that walks the slots relies on that.
 */
#include "graphs/grids.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/objmem.h"
#include "base/port.h"
#include "expr/theory.h"
#include "expr/construct.h"
#include "graphs/axes.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "layout/ports.h"
#include "notebook/notebook.h"
#include "numeric/calc.h"
#include "output/printstate.h"

oColor color2d = {};
int style2d = 1;

namespace {
constexpr int32_t kNewGridSlots = 20;
constexpr int32_t kLinePoints = 30;
constexpr int32_t kMaxLineIndex = 500;

// Measured from the offset of line, so the one slot declared in gch is not counted twice: with
// 8-byte pointers, 20 slots take 8 + 160 = 168 bytes.
int32_t gridBytes(int32_t count) { return static_cast<int32_t>(offsetof(gch, line) + count * sizeof(cch**)); }

ObjHandle handleOf(gch** g) { return reinterpret_cast<ObjHandle>(g); }

gch** newGridCache(int32_t count) {
  auto** g = reinterpret_cast<gch**>(AllocObjHandle(gridBytes(count)));
  (*g)->count = count;
  for (int32_t i = 0; i < count; ++i) (*g)->line[i] = nullptr;
  return g;
}

void growGridCache(gch** g, int32_t count) {
  const int32_t old = (*g)->count;
  if (count <= old) return;
  // The resize may move the block, so the slots are reached through the handle again, and the new
  // ones are nulled before count admits them.
  _ResizeObjHandle(handleOf(g), gridBytes(count), 0);
  for (int32_t i = old; i < count; ++i) (*g)->line[i] = nullptr;
  (*g)->count = count;
}

bool isMilestone(const AxisRangeLoop& loop) {
  const RangeLoop& rl = loop.rangeloop;
  double m;
  if (loop.recipe == -2 || loop.recipe == -1) {
    m = loop.recipe == -2 ? rl.current / rl.inc : std::log10(rl.current) / rl.inc;
    // The distance in steps to the nearest multiple of ten: with inc 0.5, the value 5 is step 10
    // and gives 0, while 3 is step 6 and gives 4.
    m = 10 * std::floor(m / 10 + 0.5) - m;
  } else {
    const double l = std::log10(rl.current);
    m = l - std::floor(l + 0.5);
  }
  return std::fabs(m) <= 0.001;
}

struct GridLoopEnder {
  AxisRangeLoop* loop;
  ~GridLoopEnder() { EndRange(&loop->rangeloop); }
};
}  // namespace

Obj** NewGrid(Obj** vector, Obj** range1, Obj** range2, Obj** increment) {
  Obj** plot = NewPlotNode('R', sizeof(GridPlot), {vector, range1, range2, increment});
  try {
    GridPlotOf(plot)->cache = newGridCache(kNewGridSlots);
  } catch (...) {
    DispObj(plot);
    throw;
  }
  GridPlot* g = GridPlotOf(plot);
  UseAxisColor(&g->color, &g->colorpopup);
  return plot;
}

void PlotGrid(Obj** plot) {
  AxisRangeLoop loop;
  const double step = CalcToReal(GridPlotOf(plot)->increment);
  SetAxisRange(GridPlotOf(plot)->range2, &loop, step);
  int32_t lines = 0;
  {
    GridLoopEnder ender{&loop};
    for (int32_t i = 0; i <= loop.rangeloop.topIndex; ++i) {
      PutAxisRange(&loop, i);
      PrepGLine(plot, GridPlotOf(plot)->cache, &loop);
      const oColor c = color2d;
      PlotCurve(&(*GridPlotOf(plot)->cache)->line[i], GridPlotOf(plot)->vector, GridPlotOf(plot)->range1, false, &c,
                style2d);
      // Counted before the check, so a line broken off keeps its cache: a stop at index 3 leaves
      // lines at 4, and slots from 4 on are trimmed.
      lines = i + 1;
      if (!KeepOnPlotting()) break;
    }
  }
  TrimBackGrid(GridPlotOf(plot)->cache, lines);
}

void PrepGLine(Obj** plot, gch** g, AxisRangeLoop* loop) {
  const RangeLoop& rl = loop->rangeloop;
  if (rl.topIndex > kMaxLineIndex) oError(kErrTooManyGridLines);
  // Makes room for the whole loop at once: a topIndex of 30 grows the block to 32 slots.
  if (rl.index >= (*g)->count) growGridCache(g, rl.topIndex + 2);
  if (!(*g)->line[rl.index]) {
    cch** line = NewCurveCache(kLinePoints);
    (*g)->line[rl.index] = line;
  }
  const bool milestone = isMilestone(*loop);
  if (oDoingPrinting || oScreenDepth > 1) {
    color2d = GridPlotOf(plot)->color;
    style2d = 1;
    if (!milestone) {
      if (dHalf == dQuarter) {
        // Each component goes halfway to 255: 0 becomes 128 and 255 stays 255.
        color2d.red = color2d.red / 2 + 128;
        color2d.green = color2d.green / 2 + 128;
        color2d.blue = color2d.blue / 2 + 128;
      } else {
        style2d = 7;
      }
    }
  } else {
    color2d = oBlack;
    style2d = milestone ? 6 : 5;
  }
}

void TrimBackGrid(gch** g, int32_t n) {
  if (n < 0) return;
  // Stopping at the first null suits slots filled in order from 0, as PlotGrid fills them.
  for (int32_t i = n; i < (*g)->count && (*g)->line[i]; ++i) {
    DisposeCurveCache((*g)->line[i]);
    (*g)->line[i] = nullptr;
  }
}

void InvalGCache(Obj** plot) {
  gch** g = GridPlotOf(plot)->cache;
  if (!g) return;
  for (int32_t i = 0; i < (*g)->count; ++i) {
    if (cch** line = (*g)->line[i]) {
      ResizeCurveCache(line, kLinePoints);
      InvalLCache(line);
    }
  }
}

void ResolveGrid(Obj** plot, int direction) {
  gch** g = GridPlotOf(plot)->cache;
  for (int32_t i = 0; i < (*g)->count; ++i) {
    if (cch** line = (*g)->line[i]) {
      cch** resolved = ResolveCurve(line, direction, plot);
      (*g)->line[i] = resolved;
    }
  }
}

void AllocGridCache(gch** g, int32_t index) {
  if ((*g)->count > index) return;
  if (index > kMaxLineIndex) oError(kErrTooManyGridLines);
  growGridCache(g, (*g)->count + index);
}

void duGridCache(Obj** copy) {
  gch** g = GridPlotOf(copy)->cache;
  if (!g) return;
  // Otherwise both plots would dispose the same line caches; PrepGLine makes the copy its own
  // lines when it is drawn.
  for (int32_t i = 0; i < (*g)->count; ++i) (*g)->line[i] = nullptr;
}

void diGridCache(Obj** grid) {
  gch** g = GridPlotOf(grid)->cache;
  if (!g) return;
  for (int32_t i = 0; i < (*g)->count; ++i) {
    if ((*g)->line[i]) DisposeCurveCache((*g)->line[i]);
  }
  _DisposeObjHandle(handleOf(g));
  GridPlotOf(grid)->cache = nullptr;
}
