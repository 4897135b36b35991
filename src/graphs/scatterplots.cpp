/*
 * Computes and draws a marker for every combination of values of a list of ranges. The iteration
 * keeps its state in file-wide variables, so one can be set up at a time, and its calls have a
 * fixed order: PrepMultiRange collects the ranges, SetMultiRangeIncrement counts the combinations
 * and sizes the cache, and IterateMultiRange prepares the points and releases the state.
 * PrepScatPlot runs this with prepOneMarker, which stores a position and a pixel size for
 * DrawMarker to read.
 */
#include "graphs/scatterplots.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/breath.h"
#include "expr/errors.h"
#include "expr/range.h"
#include "graphs/axes.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/projection.h"
#include "layout/ports.h"
#include "numeric/calc.h"

namespace {
constexpr int32_t kMarkMenu = 206, kColorMenu = 212;
constexpr int kFilledBit = 16;
constexpr int kFilledCircle = 17, kFilledSquare = 21;

// The multi-range state of the one iteration set up.
PrepOneProc ourPrepOne = nullptr;
std::vector<RangeLoop> ourRanges;
std::vector<Obj**> ourRangeExprs;
std::vector<int32_t> ourRangeCounts;
int32_t ourCount = 0;
double ourIncrement = 1;
int32_t ourIndex = 0;
cch** ourCache = nullptr;
Obj** ourLocus = nullptr;
Obj** ourSizes = nullptr;

bool isEmptySlot(Obj** range) { return !range || (*range)->type == '?'; }

void endLoops() {
  for (RangeLoop& r : ourRanges) r.end();
}

// Range d set up from its equation and aligned to the step.
void alignedRange(size_t d) {
  // The bounds move inward to multiples of the step: with a step of 0.5, 0.3 to 2.2 becomes 0.5 to
  // 2.0. This is done anew at each entry, since the bounds may depend on an outer variable.
  RangeLoop& r = ourRanges[d];
  r.init(ourRangeExprs[d], 1, 1, true);
  r.min = std::ceil(r.min / ourIncrement) * ourIncrement;
  r.max = std::floor(r.max / ourIncrement) * ourIncrement;
  r.setIncrement(ourIncrement, 1);
  r.first();
}

// One level of recursion per range, the last range running fastest. Past the last range a point is
// prepared; with no range at all that is the single point 0.
void iterOnePlane(size_t d) {
  if (d >= ourRanges.size()) {
    ourPrepOne(ourCache, ourIndex);
    ++ourIndex;
    return;
  }
  alignedRange(d);
  RangeLoopEnder ender{&ourRanges[d]};
  // The cache holds the product of the counts taken beforehand, so a range that now has more
  // values would run past its end.
  if (ourRanges[d].count() != ourRangeCounts[d]) ErrorNObj(kErrRangeCountChanged, ourRangeExprs[d]);
  for (; !ourRanges[d].beyond() && KeepOnPlotting(); ourRanges[d].increment()) iterOnePlane(d + 1);
}

void prepOneMarker(cch** cache, int32_t i) {
  CalcToP3D(ourLocus, GetPD(cache, i));
  double s = CalcToReal(ourSizes);
  // An undefined size becomes 0, which DrawMarker skips. Other sizes go from points to pixels: if
  // sixteenPoints is 32, a size of 5 gives 10.
  if (std::isnan(s)) s = 0;
  s = std::fabs(s) * DrawPort->sixteenPoints / 16;
  GetPD(cache, i)->data.elevation = static_cast<uint16_t>(std::min(s, 32767.0));
  oTakeABreath();
}

void linePath(std::initializer_list<oPoint> points) {
  bool first = true;
  for (const oPoint& p : points) {
    if (first) DrawPort->moveTo(p.x, p.y);
    else DrawPort->lineTo(p.x, p.y);
    first = false;
  }
}

void drawOctagon(oCoord x, oCoord y, oCoord h) {
  // For h = 10, a is 6 and b is 4: the straight sides are 8 long and the slanted ones 6 by 6,
  // about 8.5, so the octagon looks regular.
  const oCoord a = 3 * h / 5, b = h - a;
  linePath({{x + b, y - h}, {x - b, y - h}, {x - h, y - b}, {x - h, y + b}, {x - b, y + h}, {x + b, y + h},
            {x + h, y + b}, {x + h, y - b}, {x + b, y - h}});
}
}  // namespace

Obj** NewScatPlot(Obj** values, Obj** range, Obj** sizes, int32_t resolution) {
  Obj** plot = NewPlotNode('S', sizeof(ScatPlot), {values, range, sizes});
  GiveCurveCache(plot, 3 << resolution);
  ScatPlot* s = ScatPlotOf(plot);
  oInitPopup(&s->markpopup, kMarkMenu, MenuItemCode(kMarkMenu, 4));
  oInitPopup(&s->colorpopup, kColorMenu, MenuItemCode(kColorMenu, 12));
  oUnpackColor(&s->color, s->colorpopup.value, occBGR);
  return plot;
}

void PrepMultiRange(Obj** range, PrepOneProc prepOne) {
  EndMultiRange();
  ourPrepOne = prepOne;
  range = SkipParens(range);
  if (!isEmptySlot(range)) {
    const bool several = (*range)->type == '*' || (*range)->type == 'm';
    const int32_t n = several ? (*range)->count : 1;
    for (int32_t i = 0; i < n; ++i) ourRangeExprs.push_back(several ? SkipParens(Slot(range, i)) : range);
  }
  // The vector gets its full size before any loop is set up, so growth cannot move a running loop.
  ourRanges.resize(ourRangeExprs.size());
  ourRangeCounts.assign(ourRangeExprs.size(), 0);
  try {
    for (size_t i = 0; i < ourRanges.size(); ++i) ourRanges[i].init(ourRangeExprs[i], 1, 1, true);
  } catch (...) {
    EndMultiRange();
    throw;
  }
}

int32_t GetMultiRangeDimensions() { return static_cast<int32_t>(ourRanges.size()); }

// The mean length of the ranges, for use before a step is chosen: 0 to 4 and 0 to 10 give 7.
double GetMultiRangeSpan() {
  if (ourRanges.empty()) return 1;
  double sum = 0;
  for (const RangeLoop& r : ourRanges) sum += std::fabs(r.max - r.min);
  return sum / static_cast<double>(ourRanges.size());
}

// The points the ranges give, and a cache that holds them; more points
// than a cache holds are out of memory, the old cache kept.
void SetMultiRangeIncrement(Obj** plot, double increment, char) {
  ourIncrement = increment;
  int64_t count = 1;
  cch*** slot = reinterpret_cast<cch***>(&(*plot)->data);
  try {
    for (size_t d = 0; d < ourRanges.size(); ++d) {
      alignedRange(d);
      ourRangeCounts[d] = ourRanges[d].count();
      count *= ourRangeCounts[d];
      // Clamping after each factor keeps the next product within 64 bits.
      count = std::clamp<int64_t>(count, -1, INT32_MAX);
      ourRanges[d].end();
    }
    ourCount = static_cast<int32_t>(std::max<int64_t>(count, 0));
    if ((**slot)->count < ourCount) {
      cch** fresh = NewCurveCache(ourCount);
      DisposeCurveCache(*slot);
      *slot = fresh;
    }
  } catch (...) {
    EndMultiRange();
    throw;
  }
  ourCache = *slot;
  (*ourCache)->count = ourCount;
  // Points that a stopped iteration does not reach would otherwise keep the position of an earlier
  // one.
  for (int32_t i = 0; i < ourCount; ++i) GetPD(ourCache, i)->data.pdata.locOK = 0;
}

void IterateMultiRange() {
  try {
    if ((*ourCache)->count >= 1) {
      ourIndex = 0;
      iterOnePlane(0);
    }
  } catch (...) {
    EndMultiRange();
    throw;
  }
  EndMultiRange();
}

// With nothing set up this does nothing, so a caller may end an iteration that has already ended
// itself.
void EndMultiRange() {
  endLoops();
  ourRanges.clear();
  ourRangeExprs.clear();
  ourRangeCounts.clear();
}

void PrepScatPlot(Obj** plot) {
  ourLocus = ScatPlotOf(plot)->values;
  ourSizes = ScatPlotOf(plot)->sizes;
  PrepMultiRange(ScatPlotOf(plot)->range, prepOneMarker);
  SetMultiRangeIncrement(plot, 1, 's');
  IterateMultiRange();
}

void PlotScatPlot(Obj** plot) {
  if (!KeepOnPlotting()) return;
  PrepScatPlot(plot);
  DrawAllMarkers(plot);
}

void DrawAllMarkers(Obj** plot) {
  for (int32_t i = 0; i < (*ScatPlotOf(plot)->cache)->count && KeepOnPlotting(); ++i) DrawMarker(plot, i);
}

void DrawMarker(Obj** plot, int32_t i) {
  const int shape = ScatPlotOf(plot)->markpopup.value;
  const Point3D* p = GetPD(ScatPlotOf(plot)->cache, i);
  const int32_t size = p->data.elevation;
  oPoint pixel;
  if (size == 0 || !P3DToPix(p, &pixel, 0)) return;
  const oColor color = PlotInk(ScatPlotOf(plot)->color);
  if (size == 1) {
    DrawPort->startDeluxeLine(dQuarter, &color, oSolid, 1);
    DrawPort->dotAt(pixel.x, pixel.y);
    DrawPort->endLine();
  } else if (shape & kFilledBit) {
    DrawSolidMarker(pixel, shape, size, &color);
  } else {
    // The line is an eighth of the size but at least 1: 24 pixels give 3.
    DrawPort->startDeluxeLine(std::max<oCoord>(1, size / 8), &color, oSolid, 1);
    DrawLineMarker(pixel, shape, size);
    DrawPort->endLine();
  }
}

void DrawLineMarker(oPoint pixel, int shape, int32_t size) {
  // Dropping the lowest bit makes the two halves equal: 13 becomes 12, with h = 6.
  const oCoord x = pixel.x, y = pixel.y, s = size & ~1, h = s / 2;
  switch (shape) {
    case 1: return drawOctagon(x, y, h);
    case 2:
      linePath({{x + h, y}, {x - h, y}});
      return linePath({{x, y + h}, {x, y - h}});
    case 3:
      linePath({{x + h, y + h}, {x - h, y - h}});
      return linePath({{x + h, y - h}, {x - h, y + h}});
    // The path starts at the centre, so the triangle, like the square and the diamond below, gets
    // a stem from there to its top.
    case 4: return linePath({{x, y}, {x, y - h}, {x - h, y + h}, {x + h, y + h}, {x, y - h}});
    case 5: return linePath({{x, y}, {x, y - h}, {x - h, y - h}, {x - h, y + h}, {x + h, y + h}, {x + h, y - h}, {x, y - h}});
    case 6: {
      // The diamond reaches three quarters of the size from the centre: 9 for s = 12, where the
      // other shapes reach 6.
      const oCoord d = s / 4 + s / 2;
      return linePath({{x, y}, {x, y - d}, {x - d, y}, {x, y + d}, {x + d, y}, {x, y - d}});
    }
    default: return;
  }
}

void DrawSolidMarker(oPoint pixel, int shape, int32_t size, const oColor* color) {
  const oCoord s = size & ~1, h = s / 2;
  oZone zone = {pixel.x - h, pixel.y - h, pixel.x + h, pixel.y + h, 0, 0};
  if (shape == kFilledSquare) return DrawPort->paintZone(&zone, color);
  if (shape != kFilledCircle) return;
  const oColor background = DrawPort->background;
  DrawPort->setColors(color, &background);
  DrawPort->paintCircle(&zone);
  if (threeD && s > 3) {
    const oColor light = {static_cast<uint8_t>((color->red + 255) / 2), static_cast<uint8_t>((color->green + 255) / 2),
                          static_cast<uint8_t>((color->blue + 255) / 2), 255};
    // Only the left and top edges move in, by 3 for h = 10, so the lighter circle is smaller and
    // sits towards the lower right.
    zone.left += (h + 2) / 4;
    zone.top += (h + 2) / 4;
    DrawPort->setColors(&light, &background);
    DrawPort->paintCircle(&zone);
  }
  DrawPort->setColors(&oBlack, &background);
}
