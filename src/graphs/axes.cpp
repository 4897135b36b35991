/*
 * Draws a graph's axis: its line, its ticks with their numbers, and its name. PlotAxis plots the
 * line as a curve, lets SetAxisRange choose a tick recipe, then steps the axis variable with
 * PutAxisRange and labels each value. The label routines take no position; LocateLabel derives it
 * from the file-level axrl, cache, oldstart and oldend, so PlotAxis or BargeAxisIn must set these
 * first. FormatValue and DrawValue turn a number into spaced text with a raised exponent.
 */
#include "graphs/axes.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

#include "base/assert.h"
#include "base/breath.h"
#include "base/pixmap.h"
#include "base/reals.h"
#include "expr/theory.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/predef.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/projection.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "numeric/calc.h"
#include "notebook/notebook.h"
#include "output/printstate.h"
#include "shell/startup.h"

namespace {
constexpr int32_t kSideMenu = 193;
constexpr int32_t kColorMenu = 212;
constexpr int32_t kOtherColorItem = 20;
// Passed as an index to PutAxisRange to ask for the place of the axis name. Tick indexes start at
// 0, so it cannot collide with one.
constexpr int32_t kNamePosition = -999;

constexpr float kLadder0[] = {1, 2, 5, 10};
constexpr float kLadder1[] = {1, 1.5f, 2, 3, 4, 5, 6, 8, 10};
constexpr float kLadder2[] = {1, 1.2f, 1.4f, 1.6f, 1.8f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 6, 7, 8, 9, 10};
constexpr const float* kLadders[3] = {kLadder0, kLadder1, kLadder2};
// One less than each ladder's length, because the closing 10 is the 1 of the next decade.
constexpr int32_t kCycles[3] = {3, 8, 16};

// The axis being drawn.
AxisRangeLoop axrl;
cch** cache = nullptr;
double oldstart = 0, oldend = 1;

// A logarithmic range has a ';' node left of the '=', with the variable in its slot 1.
bool isLogRange(Obj** range) { return (*Slot(range, 0))->type == ';'; }

// Ends the loop, and with it the variable's temporary value, on every way
// out of the ticks.
struct AxisLoopEnder {
  AxisRangeLoop* loop;
  ~AxisLoopEnder() { EndRange(&loop->rangeloop); }
};

// Where the loop's current value lies on the axis line, and the direction
// labels go from it; false when it lies beyond the line's points.
bool LocateLabel(oPoint* centre, oPoint* inc) {
  const double current = axrl.rangeloop.current;
  // Scales the value to the 0 to 65535 of the cached points: 2.5 on an axis from 0 to 10 becomes
  // 16384. The negated test below also turns away a NaN.
  const double s = std::floor((current - oldstart) / (oldend - oldstart) * 65535 + 0.5);
  if (!(s >= 0 && s <= 65535)) return false;
  const int32_t n = (*cache)->count;
  int32_t i = 0;
  while (i < n && (*cache)->point[i].value <= s) ++i;
  // The value needs a cached point on both sides. The search passes over equal values, so one that
  // falls on the last point gets no label.
  if (i == 0 || i >= n) return false;
  oPoint p1, p2;
  if (!P3DToPix(&(*cache)->point[i - 1].point, &p1, 0) || !P3DToPix(&(*cache)->point[i].point, &p2, 0)) return false;
  // The offset is the line's direction turned by a right angle, its longer component scaled to 4:
  // a step of (30, 10) gives (-1, 4). The minimum length of 1 avoids dividing by zero when both
  // points share a pixel.
  const int32_t dx = p2.x - p1.x, dy = p2.y - p1.y;
  const int32_t length = std::max({std::abs(dx), std::abs(dy), 1});
  *inc = {-dy * 4 / length, dx * 4 / length};
  const double v1 = (*cache)->point[i - 1].value, v2 = (*cache)->point[i].value;
  int64_t d1, d2;
  if (axrl.recipe == -2) {
    d1 = static_cast<int64_t>(s - v1);
    d2 = static_cast<int64_t>(v2 - s);
  } else {
    // On logarithmic axes the weights are distances between logarithms: 100 between points at 10
    // and 1000 lands halfway. On a descending axis both come out negative, so both signs are
    // flipped.
    const double lo = oldstart + v1 * (oldend - oldstart) / 65535;
    const double hi = oldstart + v2 * (oldend - oldstart) / 65535;
    d1 = static_cast<int64_t>(10000 * std::log10(current / lo));
    d2 = static_cast<int64_t>(10000 * std::log10(hi / current));
    if (d1 < 0) d1 = -d1, d2 = -d2;
  }
  const int64_t d = std::max<int64_t>(d1 + d2, 1);
  centre->x = static_cast<oCoord>((p1.x * d2 + p2.x * d1 + d / 2) / d);
  centre->y = static_cast<oCoord>((p1.y * d2 + p2.y * d1 + d / 2) / d);
  return true;
}

// Moves the zone without resizing it. A justification of -1 puts the left or top edge at the given
// place, 0 centres the zone and 1 puts the right or bottom edge there; a width of 20 at h = 100
// starts at 100, 90 or 80.
void LocateALabel(oZone* zone, oCoord h, oCoord v, int hjust, int vjust) {
  const oCoord w = zone->right - zone->left, ht = zone->bottom - zone->top;
  zone->left = h - (hjust + 1) * w / 2;
  zone->top = v - (vjust + 1) * ht / 2;
  zone->right = zone->left + w;
  zone->bottom = zone->top + ht;
}

void setInk(Obj** plot) {
  const oColor ink = PlotInk(AxisPlotOf(plot)->color);
  DrawPort->setColors(&ink, nullptr);
}

void sideOf(Obj** plot, oPoint* inc) {
  if (AxisPlotOf(plot)->sidepopup.value == 2) *inc = {-inc->x, -inc->y};
}

}  // namespace

// Sets the state LocateLabel reads, so LabelPoint and LabelAxis can be used without PlotAxis. The
// loop is copied, but the cache is kept as a pointer and must stay valid while labels are drawn.
void BargeAxisIn(cch** axisCache, const AxisRangeLoop* loop, double start, double end) {
  cache = axisCache;
  axrl = *loop;
  oldstart = start;
  oldend = end;
}

void LabelPoint(double value, double whole, Obj** plot, int digits) {
  setInk(plot);
  oPoint centre, inc;
  if (!LocateLabel(&centre, &inc)) return;
  sideOf(plot, &inc);
  const oCoord one = DrawPort->onePoint;
  DrawPort->startLine(dQuarter);
  DrawPort->moveTo(centre.x + inc.x, centre.y + inc.y);
  DrawPort->line(-2 * one * inc.x, -2 * one * inc.y);
  DrawPort->endLine();
  // Clears rounding residue near zero on linear axes, such as 1e-17 on an axis of length 2.
  // Callers pass a whole of 0 for logarithmic axes, where tiny values are genuine.
  if (whole != 0 && std::fabs(value) / whole < 1e-5) value = 0;
  // The offset components lie between -4 and 4, so dividing by -3 gives a justification of -1, 0
  // or 1 that makes the text extend away from the line.
  DrawValue(value, centre.x + 2 * one * inc.x, centre.y + 2 * one * inc.y, -inc.x / 3, -inc.y / 3, digits);
}

void LabelAxis(Obj** label, Obj** plot) {
  setInk(plot);
  oPoint centre, inc;
  if (!LocateLabel(&centre, &inc)) return;
  sideOf(plot, &inc);
  // Works on a copy because sizing and moving the label write to the tree's nodes.
  OwnedTree name{DupObj(label)};
  SizeTree(name.tree, 0);
  oZone zone = (*name.tree)->where;
  LocateALabel(&zone, centre.x + 2 * inc.x, centre.y + 2 * inc.y, -inc.x / 3, -inc.y / 3);
  (*name.tree)->where = zone;
  DrawPort->eraseZone(&zone);
  DrawTree(name.tree);
}

namespace {

double valueOf(Obj** expr) { return CalcToReal(expr); }

void ladderTicks(AxisRangeLoop* loop, double start, double end, double a, double inc) {
  // The step a is in decades: the wider it is, the sparser the ladder.
  const int r = a > 0.3162 ? 0 : a > 0.1414 ? 1 : 2;
  loop->recipe = r;
  loop->table = kLadders[r];
  loop->cycle = kCycles[r];
  const bool backwards = inc < 0;
  loop->decade = static_cast<int32_t>(std::floor(start));
  // Finds the ladder entry just inside the axis: the first not below m when ascending, the last
  // not above it when descending. For m = 3.16 on the first ladder these are 5 and 2.
  const auto indexFor = [&](double m) {
    if (!backwards) {
      int32_t i = 0;
      while (i < loop->cycle && loop->table[i] < m) ++i;
      return i;
    }
    int32_t i = loop->cycle;
    while (i > 0 && loop->table[i] > m) --i;
    return i;
  };
  loop->phase = indexFor(std::pow(10.0, start - loop->decade));
  const int32_t tens = static_cast<int32_t>(std::floor(end - loop->decade));
  const int32_t i = indexFor(std::pow(10.0, end - loop->decade - tens));
  // For exponents 0.5 to 2.3 on the first ladder, decade is 0, phase 2, tens 2 and i 1, so top is
  // 4: the ticks 5, 10, 20, 50 and 100. Descending, the count comes out negative and is turned
  // round; 2.3 to 0.5 also gives 4.
  int32_t top = loop->cycle * tens + i - loop->phase - 1;
  if (backwards) top = -top - 2;
  RangeLoop& rl = loop->rangeloop;
  rl.topIndex = top;
  rl.inc = inc;
  rl.min = start;
  rl.max = end;
  rl.index = 0;
}
}  // namespace

void SetColorPopup(const oColor* color, popm* popup) {
  const int32_t value = color->red << 16 | color->green << 8 | color->blue;
  const int32_t code = oLookupPopupValue(kColorMenu, value);
  if (code) return oInitPopup(popup, kColorMenu, code);
  // A colour not in the menu selects the other-colour item; its packed value must be stored after
  // the init so that it is the one kept.
  oInitPopup(popup, kColorMenu, MenuItemCode(kColorMenu, kOtherColorItem));
  popup->value = value;
}

void UseAxisColor(oColor* color, popm* popup) {
  *color = ThePrefs ? ThePrefs->axisColor : oBlack;
  color->alpha = 255;
  SetColorPopup(color, popup);
}

oColor PlotInk(const oColor& color) { return oDoingPrinting || oScreenDepth > 1 ? color : oBlack; }

Obj** NewAxis(Obj** vector, Obj** range, Obj** label, int32_t resolution) {
  Obj** plot = NewPlotNode('X', sizeof(AxisPlot), {vector, range, label});
  GiveCurveCache(plot, 3 << resolution);
  AxisPlot* a = AxisPlotOf(plot);
  oInitPopup(&a->sidepopup, kSideMenu, MenuItemCode(kSideMenu, 1));
  UseAxisColor(&a->color, &a->colorpopup);
  return plot;
}

void ResolveAxis(Obj** plot, int direction) {
  AxisPlotOf(plot)->cache = ResolveCurve(AxisPlotOf(plot)->cache, direction, plot);
}

void PlotAxis(Obj** plot) {
  Obj** range = AxisPlotOf(plot)->range;
  Obj** line = range;
  OwnedTree logLine{nullptr};
  if ((*range)->type == '=' && isLogRange(range)) {
    Obj** ends = Slot(range, 1);
    if ((*ends)->type != ':') ErrorNObj(kErrBadRange, range);
    Obj** var = Slot(Slot(range, 0), 1);
    // The range holds exponents, but the curve is plotted over the variable itself, so 0:3 becomes
    // 1:1000. The owned tree must outlive PlotCurve, which reads it through line.
    logLine.tree = nEqual(DupObj(var), nRange(nPower(NewInt(10), DupObj(Slot(ends, 0))),
                                              nPower(NewInt(10), DupObj(Slot(ends, 1)))));
    line = logLine.tree;
  }
  const oColor ink = PlotInk(AxisPlotOf(plot)->color);
  PlotCurve(&AxisPlotOf(plot)->cache, AxisPlotOf(plot)->vector, line, false, &ink, 1);
  // Read again after plotting, since PlotCurve receives the field's address and may change it.
  cache = AxisPlotOf(plot)->cache;
  StealMinMax(&oldstart, &oldend);
  axrl = AxisRangeLoop{};
  SetAxisRange(range, &axrl, 0);
  AxisLoopEnder ender{&axrl};
  RangeLoop& rl = axrl.rangeloop;
  const int digits = NDigits(rl.inc, rl.min, rl.max) + 2;
  // Stays 0 for logarithmic recipes, which switches off LabelPoint's rounding to zero.
  const double whole = axrl.recipe == -2 ? std::fabs(rl.max - rl.min) : 0;
  for (int32_t i = 0; i >= 0 && i <= rl.topIndex && KeepOnPlotting(); ++i) {
    PutAxisRange(&axrl, i);
    LabelPoint(valueOf(AxisPlotOf(plot)->label), whole, plot, digits);
  }
  // The name comes last because LabelAxis erases its zone before drawing and would otherwise be
  // overdrawn by ticks. It is still placed when KeepOnPlotting ends the loop early.
  PutAxisRange(&axrl, kNamePosition);
  LabelAxis(AxisPlotOf(plot)->label, plot);
}

// Sets the loop's recipe: -2 steps the value evenly on a linear axis, -3 does so on a logarithmic
// one, -1 steps whole exponents, and 0 to 2 choose a ladder. An increment of 0 asks for an
// automatic step; otherwise its sign is ignored and the direction follows the ends.
void SetAxisRange(Obj** range, AxisRangeLoop* loop, double increment) {
  if ((*range)->type != '=') ErrorNObj(kErrBadRange, range);
  Obj** var = Slot(range, 0);
  const bool logarithmic = !IsKnowable(var);
  if (logarithmic) {
    if ((*var)->type != ';' || PredefID(Slot(var, 0)) != kPredefLog10 || !IsKnowable(Slot(var, 1)))
      ErrorNObj(kErrBadRange, range);
    var = Slot(var, 1);
  }
  Obj** ends = Slot(range, 1);
  if ((*ends)->type != ':') ErrorNObj(kErrBadRange, range);
  const double start = valueOf(Slot(ends, 0)), end = valueOf(Slot(ends, 1));
  double inc = increment != 0 ? std::fabs(increment) : FindInc((end - start) / 3);
  if (end < start) inc = -inc;
  RangeLoop& rl = loop->rangeloop;
  if (!logarithmic) {
    // Automatic ticks keep clear of the ends, while a given increment includes them: a step of 2
    // over 0 to 10 gives 2 to 8 in the first case and 0 to 10 in the second.
    const double e = increment != 0 ? -0.001 : 0.001;
    const double first = std::ceil(start / inc + e) * inc, last = std::floor(end / inc - e) * inc;
    const int16_t code = oPROTECT(SetRange(var, &rl, first, last, inc, 1));
    if (code) ErrorNObj(code, range);
    loop->recipe = -2;
    return;
  }
  const double a = std::fabs(inc);
  if (a < 0.1) {
    // With a step under a tenth of a decade the axis is nearly linear, so ticks are evenly spaced
    // in value. The step is sized at the middle of the range: a = 0.05 around exponent 2 passes
    // about 12.2 to FindInc.
    double step = FindInc((std::pow(10.0, a) - 1) * std::pow(10.0, (start + end) / 2));
    if (end < start) step = -step;
    SetRange(var, &rl, std::ceil(std::pow(10.0, start) / step + 0.01) * step,
             std::floor(std::pow(10.0, end) / step - 0.01) * step, step, 1);
    loop->recipe = -3;
  } else if (a >= 1) {
    SetRange(var, &rl, std::ceil(start / inc + 0.01) * inc, std::floor(end / inc - 0.01) * inc, inc, 3);
    loop->recipe = -1;
  } else {
    // This branch bypasses SetRange, so the variable that put writes to must be set here.
    rl.var = var;
    ladderTicks(loop, start, end, a, inc);
    return;
  }
  // Reached by recipes -3 and -1; the linear and ladder branches have already returned with their
  // own counts.
  if (rl.inc < 0) ++rl.topIndex;
}

void PutAxisRange(AxisRangeLoop* loop, int32_t index) {
  RangeLoop& rl = loop->rangeloop;
  rl.index = index;
  const bool name = index == kNamePosition;
  double v;
  switch (loop->recipe) {
    case -2:
    // The name goes halfway between the first two ticks: with min 2 and inc 2, at 3.
    case -3: v = name ? rl.min + rl.inc / 2 : rl.min + index * rl.inc; break;
    case -1: v = std::pow(10.0, name ? rl.min + rl.inc / 2 : rl.min + index * rl.inc); break;
    default: {
      const int32_t c = loop->cycle;
      if (name) {
        const int32_t p = loop->phase;
        // When phase is the closing 10, the following entry is the second one a decade higher: 10
        // and 20 on the first ladder put the name at 15.
        const double next = p + 1 < c + 1 ? loop->table[p + 1] : 10 * loop->table[1];
        v = (loop->table[p] + next) / 2 * std::pow(10.0, loop->decade);
      } else if (rl.inc > 0) {
        const int32_t k = index + loop->phase;
        v = loop->table[k % c] * std::pow(10.0, k / c + loop->decade);
      } else {
        // Descending indexes can exceed the phase, and C++ division truncates toward zero, so 100
        // cycles are added to keep k positive and taken off again in the exponent.
        const int32_t k = 100 * c + loop->phase - index;
        v = loop->table[k % c] * std::pow(10.0, k / c + loop->decade - 100);
      }
    }
  }
  rl.put(v);
}

void thousandsSpace(char* text) {
  const size_t n = std::strlen(text);
  oASSERT(std::strpbrk(text, "0123456789"));
  char* dot = std::strchr(text, '.');
  if (dot) *dot = oDecimalChar;
  const size_t point = dot ? static_cast<size_t>(dot - text) : n;
  size_t intEnd = point;
  if (!dot) {
    const char* e = std::strchr(text, 'e');
    intEnd = e ? static_cast<size_t>(e - text) : n;
  }
  size_t intStart = intEnd;
  while (intStart > 0 && std::isdigit(static_cast<unsigned char>(text[intStart - 1]))) --intStart;
  size_t fracEnd = point + 1;
  if (dot) {
    while (fracEnd < n && std::isdigit(static_cast<unsigned char>(text[fracEnd]))) ++fracEnd;
  }
  std::string out(text, intStart);
  for (size_t i = intStart; i < intEnd; ++i) {
    if (i > intStart && (intEnd - i) % 3 == 0) out += ' ';
    out += text[i];
  }
  if (dot) {
    out += text[point];
    for (size_t i = point + 1; i < fracEnd; ++i) {
      if (i > point + 1 && (i - point - 1) % 3 == 0) out += ' ';
      out += text[i];
    }
    out += text + fracEnd;
  } else {
    out += text + intEnd;
  }
  std::strncpy(text, out.c_str(), 127);
  text[127] = 0;
}

namespace {
// The value as "%.*g" writes it in the C locale, which the program keeps
// (it sets none of its own): std::to_chars writes the same without reading
// a format or the locale; printf writes what is longer than the text.
void writeGeneral(double value, int digits, char text[128]) {
  // A negative precision goes to printf, which treats it as omitted and uses six digits.
  if (digits >= 0) {
    const auto [end, error] = std::to_chars(text, text + 127, value, std::chars_format::general, digits);
    if (error == std::errc{}) {
      *end = 0;
      return;
    }
  }
  std::snprintf(text, 128, "%-1.*g", digits, value);
}
}  // namespace

void FormatValue(double value, int digits, char text[128], char raised[16]) {
  raised[0] = 0;
  if (std::isinf(value)) return (void)std::strcpy(text, "\xB0");
  if (std::isnan(value)) return (void)std::strcpy(text, "?");
  if (value > -2.3e-308 && value < 2.3e-308) return (void)std::strcpy(text, "0");
  writeGeneral(value, digits, text);
  // Must run before the exponent is split off, because it looks for the 'e' to find where the
  // integer digits end.
  thousandsSpace(text);
  if (char* e = std::strchr(text, 'e')) {
    // 1.5e+20 becomes 1.5x10 with +20 raised. The replacement fits, since an exponent takes at
    // least four characters, as in e+20.
    std::snprintf(raised, 16, "%s", e + 1);
    std::strcpy(e, "x10");
  }
}

void DrawValue(double value, oCoord h, oCoord v, int hjust, int vjust, int digits) {
  char text[128], raised[16];
  FormatValue(value, digits, text, raised);
  const int font = dTinyFont;
  const oCoord first = DrawPort->stringWidth(text, font);
  const oCoord width = first + (raised[0] ? DrawPort->stringWidth(raised, font) : 0) + 2;
  // A raised exponent needs three more units of height, matching the baseline it is drawn on,
  // three above that of the main text.
  const oCoord height = 3 * dTinySize / 4 + 2 + (raised[0] ? 3 : 0);
  oZone box = {0, 0, width, height, 0, 0};
  LocateALabel(&box, h, v, hjust, vjust);
  DrawPort->eraseZone(&box);
  DrawPort->drawString(text, font, box.left + 1, box.bottom - 1);
  if (raised[0]) DrawPort->drawString(raised, font, box.left + 1 + first, box.bottom - 4);
}
