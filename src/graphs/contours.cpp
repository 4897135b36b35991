/*
 * Draws the level lines of an elevation over a sheet of points, and their numbers. PrepContour
 * evaluates the sheet, chooses the levels and stores in each point a code whose high byte numbers
 * the level at or below it. ContourPanel compares the codes at a cell's corners, joins crossings
 * of equal level and claims label places; ContourLabel prints the numbers there. labelTables
 * carries places and level values between these steps, so PrepContour must run before the panels,
 * and the labels come last.
 */
#include "graphs/contours.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "base/breath.h"
#include "base/port.h"
#include "expr/errors.h"
#include "expr/range.h"
#include "graphs/axes.h"
#include "graphs/commands.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "layout/ports.h"
#include "numeric/calc.h"

namespace {
constexpr int32_t kSpacingMenu = 201, kColorMenu = 212, kStyleMenu = 200, kResMenu = 203, kLabelsMenu = 202;
constexpr int kLabelLevels = 100;
constexpr int kMaxCrossings = 99;
constexpr uint8_t kEqualStepsAsWritten = 12;

// The label places of one contour plot and the levels their values come
// from, as its last preparation left them.
struct LabelTable {
  uint8_t labelvals[kLabelLevels];  // 255 while the level has no label
  oPoint labelpoints[kLabelLevels];
  double start = 0, inc = 0;
  int digits = 0;
  LabelTable() { std::fill(std::begin(labelvals), std::end(labelvals), uint8_t{255}); }
};

// PrepContour and ContourPanel hold references to an entry; a std::map keeps them valid while
// entries of other plots are added, but not once ForgetContourLabels runs.
std::map<Obj**, LabelTable> labelTables;

LabelTable& freshTable(Obj** plot) { return labelTables[plot] = LabelTable(); }

uint16_t& codeOf(Point3D* p) { return p->data.elevation; }

struct Crossing {
  oPoint at;
  int level;
};

// The crossings of the edge from a (pixel pa) to b (pixel pb), at most 99
// kept; later ones go to the spare entry.
void fillEndpoints(uint16_t a, uint16_t b, oPoint pa, oPoint pb, Crossing* list, int* n) {
  // Corners on the same level have no crossing between them; leaving here also keeps total from
  // being 0 in the divisions below.
  if (a == kNoElevation || b == kNoElevation || (a >> 8) == (b >> 8)) return;
  const int d = (b >> 8) - (a >> 8);
  // The first multiple of 256 met on the way from a. From 0x1080 to 0x1240 the levels are 0x1100
  // and 0x1200, at 128/448 and 384/448 of the edge; the opposite direction meets the same ones in
  // reverse.
  int level = d > 0 ? (a + 256) & 0xFF00 : a & 0xFF00;
  const int64_t total = int64_t{b} - a;
  for (int k = 0; k < std::abs(d); ++k, level += d > 0 ? 256 : -256) {
    const int64_t w = level - a;
    Crossing& c = list[*n < kMaxCrossings ? *n : kMaxCrossings];
    c.at.x = static_cast<oCoord>((int64_t{pb.x} * w + int64_t{pa.x} * (total - w)) / total);
    c.at.y = static_cast<oCoord>((int64_t{pb.y} * w + int64_t{pa.y} * (total - w)) / total);
    c.level = level >> 8;
    if (*n < kMaxCrossings) ++*n;
  }
}

void rotateFront(Crossing* list, int from, int to) {
  const Crossing first = list[from];
  for (int k = from; k < to; ++k) list[k] = list[k + 1];
  list[to] = first;
}

void drawSegment(const oPoint& a, const oPoint& b, const oColor* color, int style) {
  gStartCurve(color, style);
  DrawPort->moveTo(a.x, a.y);
  DrawPort->lineTo(b.x, b.y);
  DrawPort->endLine();
}

// A missing corner takes its neighbour's place, the first case only.
void bridgeMissing(Point3D*& a, Point3D*& b, Point3D*& c, Point3D*& d) {
  if (codeOf(a) == kNoElevation) a = b;
  else if (codeOf(b) == kNoElevation) b = a;
  else if (codeOf(c) == kNoElevation) c = d;
  else if (codeOf(d) == kNoElevation) d = c;
}

// Every position and elevation of the sheet; the finite extremes.
void calcAllElevations(Obj** plot, Obj** elexpr, std::vector<double>& e, double* mini, double* maxi) {
  sch** cache = ContourPlotOf(plot)->cache;
  const int32_t nrows = (*cache)->nrows, ncols = (*cache)->ncols;
  *maxi = -1.79769e308;
  *mini = 1.79769e308;
  RangeLoop rl1, rl2;
  InitRange(ContourPlotOf(plot)->range1, &rl1, nrows - 1, kEqualStepsAsWritten);
  RangeLoopEnder end1{&rl1};
  for (int32_t i = 0; i < nrows && KeepOnPlotting(); ++i) {
    PutRange(&rl1, rl1.min + rl1.inc * i);
    // Started anew for each row, so that bounds depending on the first variable follow it.
    InitRange(ContourPlotOf(plot)->range2, &rl2, ncols - 1, kEqualStepsAsWritten);
    RangeLoopEnder end2{&rl2};
    for (int32_t j = 0; j < ncols; ++j) {
      PutRange(&rl2, rl2.min + rl2.inc * j);
      oTakeABreath();
      CalcToP3D(ContourPlotOf(plot)->vector, SheetPoint(ContourPlotOf(plot)->cache, i, j));
      const double v = CalcToReal(elexpr);
      e[i * ncols + j] = v;
      if (std::isfinite(v)) {
        *maxi = std::max(*maxi, v);
        *mini = std::min(*mini, v);
      }
      oTakeABreath();
    }
  }
}
}  // namespace

Obj** NewContourPlot(Obj** vec, Obj** r1, Obj** r2, Obj** elev, int32_t resolution) {
  Obj** plot = NewPlotNode('O', sizeof(ContourPlot), {vec, r1, r2, elev});
  GiveSheetCache(plot, resolution);
  ContourPlot* c = ContourPlotOf(plot);
  oInitPopup(&c->spacepopup, kSpacingMenu, MenuItemCode(kSpacingMenu, 4));
  // Steps of 3 modulo 7 run through menu items 6, 9, 12, 8, 11, 7 and 10 before a colour repeats.
  oInitPopup(&c->colorpopup, kColorMenu, MenuItemCode(kColorMenu, 6 + (3 * nContourPlots) % 7));
  oUnpackColor(&c->color, c->colorpopup.value, occBGR);
  oInitPopup(&c->stylepopup, kStyleMenu, MenuItemCode(kStyleMenu, 1));
  oInitPopup(&c->respopup, kResMenu, MenuItemCode(kResMenu, 1));
  oInitPopup(&c->labelspopup, kLabelsMenu, MenuItemCode(kLabelsMenu, 1));
  return plot;
}

ContourLevels Reckoning(double mini, double maxi, int spacing) {
  double inc = 0;
  if (spacing >= 2) {
    // Spacing 4 divides the range by 8. FindInc turns the quotient into the step in use, and the
    // ends move outwards to multiples of it: with a step of 5, 3 to 47 becomes 0 to 50.
    inc = (maxi - mini) / (1 << (spacing - 1));
    if (inc > 0) {
      inc = FindInc(inc);
      mini = std::floor(mini / inc) * inc;
      maxi = std::ceil(maxi / inc) * inc;
    }
  } else {
    // Spacing 1 draws the zero line alone: extremes -2 and 5 give levels -5.5, 0 and 5.5, the
    // factor 1.1 keeping the outer two beyond the values.
    const double m = 1.1 * std::max(std::fabs(mini), std::fabs(maxi));
    mini = -m;
    inc = m;
    maxi = m;
  }
  return {mini, inc, maxi};
}

uint16_t EncodeElevation(double e, double start, double inc, double mini, double maxi) {
  // A flat sheet leaves inc at 0; its points then share the start's code, so no edge is crossed.
  if (!(inc > 0) || !std::isfinite(inc)) return e == start ? kStartLevelCode : kNoElevation;
  if (!std::isfinite(e) || e < mini - 16 * inc || e > maxi + 16 * inc) return kNoElevation;
  // One step is 256 code units: a value 2.5 steps above mini adds 640, two levels and a half.
  return static_cast<uint16_t>(static_cast<int32_t>((e - mini) * (256 / inc)) + kStartLevelCode);
}

void PrepContour(Obj** plot) {
  LabelTable& table = freshTable(plot);
  Obj** elexpr = ContourPlotOf(plot)->elevation;
  Obj** lo = nullptr;
  Obj** hi = nullptr;
  if (elexpr && (*elexpr)->type == '=') {
    Obj** right = SkipParens(Slot(elexpr, 1));
    if (right && (*right)->type == ':') {
      lo = Slot(right, 0);
      hi = Slot(right, 1);
    }
    elexpr = Slot(elexpr, 0);
  }
  sch** cache = ContourPlotOf(plot)->cache;
  const int32_t n = (*cache)->nrows * (*cache)->ncols;
  // Points not reached when plotting is broken off stay NaN and get kNoElevation.
  std::vector<double> e(static_cast<size_t>(n), std::nan(""));
  double mini, maxi;
  calcAllElevations(plot, elexpr, e, &mini, &maxi);
  const int spacing = ContourPlotOf(plot)->spacepopup.value;
  // A range written with the expression replaces the measured extremes, except for the zero line,
  // whose levels must stay centred on 0.
  if (lo && spacing != 1) {
    mini = CalcToReal(lo);
    maxi = CalcToReal(hi);
    if (mini > maxi) std::swap(mini, maxi);
  }
  const ContourLevels levels = Reckoning(mini, maxi, spacing);
  cache = ContourPlotOf(plot)->cache;
  (*cache)->startval = levels.start;
  (*cache)->incval = levels.inc;
  for (int32_t i = 0; i < n; ++i) {
    codeOf(&(*ContourPlotOf(plot)->cache)->points[i]) =
        EncodeElevation(e[static_cast<size_t>(i)], levels.start, levels.inc, levels.start, levels.top);
    oTakeABreath();
  }
  table.start = levels.start;
  table.inc = levels.inc;
  table.digits = NDigits(levels.inc, levels.start, 10 * levels.inc) + 3;
}

uint16_t ContourPanel(Obj** plot, Point3D* a, Point3D* b, Point3D* c, Point3D* d, bool labelok, const oColor* color,
                      int linestyle) {
  uint16_t result = kNoLabel;
  bridgeMissing(a, b, c, d);
  oPoint pa, pb, pc, pd;
  if (!P3DToPix(a, &pa, 0) || !P3DToPix(b, &pb, 1) || !P3DToPix(c, &pc, 2) || !P3DToPix(d, &pd, 3)) return result;
  Crossing list[kMaxCrossings + 1];
  int n = 0;
  // The edges are taken in order around the cell, so the crossings form a ring, and lines that do
  // not cut each other join the first with the last, then the next pair inwards.
  fillEndpoints(codeOf(a), codeOf(b), pa, pb, list, &n);
  fillEndpoints(codeOf(b), codeOf(c), pb, pc, list, &n);
  fillEndpoints(codeOf(c), codeOf(d), pc, pd, list, &n);
  fillEndpoints(codeOf(d), codeOf(a), pd, pa, list, &n);
  LabelTable& table = labelTables[plot];
  for (int i = 0; i < n / 2; ++i) {
    const int last = n - i - 1;
    int rotations = 0;
    // Levels 16 16 17 17 do not match at the ends; one rotation gives 16 17 17 16, which pairs
    // both levels. Where missing corners leave edges out a partner may not exist, so the search is
    // given up after more than n / 2 rotations.
    while (list[last].level != list[i].level) {
      rotateFront(list, i, last);
      oTakeABreath();
      if (++rotations > n / 2) {
        oTakeABreath();
        return result;
      }
    }
    drawSegment(list[i].at, list[last].at, color, linestyle);
    const int level = list[i].level;
    // A level is labelled in the first allowed panel that can take it, and a panel claims at most
    // one label.
    if (labelok && level < kLabelLevels && table.labelvals[level] == 255) {
      labelok = false;
      table.labelvals[level] = 0;
      table.labelpoints[level] = list[i].at;
      result = static_cast<uint16_t>(level);
    }
    oTakeABreath();
  }
  oTakeABreath();
  return result;
}

void ContourLabel(Obj** plot, uint16_t id, const oColor* color) {
  auto found = labelTables.find(plot);
  if (id == kNoLabel || id >= kLabelLevels || found == labelTables.end()) return;
  const LabelTable& t = found->second;
  if (t.labelvals[id] == 255) return;
  // Level 16 is the start: with start 0 and step 5, id 18 prints 10.
  double v = t.start + (id - 16) * t.inc;
  // Rounding can leave a tiny rest where 0 is meant: -0.3 + 3 * 0.1 is about 5.6e-17.
  if (std::fabs(v) * 100 < t.inc) v = 0;
  DrawPort->setColors(color, &oWhite);
  DrawValue(v, t.labelpoints[id].x, t.labelpoints[id].y, 0, 0, t.digits);
}

void PlotContour(Obj** plot) {
  PrepContour(plot);
  sch** cache = ContourPlotOf(plot)->cache;
  const int32_t nrows = (*cache)->nrows, ncols = (*cache)->ncols;
  // Spreads the label places: 33 rows give mask 3, so every fourth panel in each direction may
  // carry a label, while 9 rows or fewer allow every panel.
  const int32_t mask = (nrows - 2) >> 3;
  const oColor color = PlotInk(ContourPlotOf(plot)->color);
  const int style = ContourPlotOf(plot)->stylepopup.value;
  for (int32_t r = 0; r < nrows - 1; ++r) {
    for (int32_t c = 0; c < ncols - 1 && KeepOnPlotting(); ++c) {
      const bool labelok = ((r + 1) & mask) == 0 && ((c + 1) & mask) == 0;
      cache = ContourPlotOf(plot)->cache;
      ContourPanel(plot, SheetPoint(cache, r, c), SheetPoint(cache, r, c + 1), SheetPoint(cache, r + 1, c + 1),
                   SheetPoint(cache, r + 1, c), labelok, &color, style);
    }
  }
  if (ContourPlotOf(plot)->spacepopup.value == 1 || ContourPlotOf(plot)->labelspopup.value != 1) return;
  // The labels wait until the lines are drawn, so that no later line of this plot runs through a
  // number.
  for (uint16_t i = 0; i < kLabelLevels; ++i) ContourLabel(plot, i, &color);
}

void ForgetContourLabels() { labelTables.clear(); }
