/*
 * Draws a field of arrows, one for each sample of a multi-range. PrepFieldP runs first: through
 * prepOneArrow it evaluates the base, tip and components of each arrow, gathers the components'
 * binary exponents, and only then picks one scale for the whole field and packs the components
 * into bytes in the plot's curve cache. DrawAllArrows afterwards works from that cache and the
 * popups without evaluating the expressions again. The file-level pointers, component arrays and
 * exponent table are shared by these steps, so only one field can be in preparation at a time.
 */
#include "graphs/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/breath.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/selection.h"
#include "graphs/axes.h"
#include "graphs/commands.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/scatterplots.h"
#include "layout/ports.h"
#include "numeric/calc.h"

namespace {
constexpr int32_t kArmsMenu = 207, kHeadMenu = 208, kDensityMenu = 209, kSizeMenu = 210, kColorMenu = 212;
constexpr int kTableSize = 5;
// Bits tested in the arms popup's value; they combine, so 6 asks for unit length and two arms
// together.
constexpr int kUnitBit = 4, kTwoArmsBit = 2;

// The exponent statistics: up to five distinct base-2 exponents, largest
// first, with their counts.
int32_t topExps[kTableSize];
int32_t freqExps[kTableSize];
int nExps = 0;
// Index of the entry spendExp is drawing from; entries before it are used up.
int candidateExp = 0;

// The field being prepared.
Obj** ourLocation = nullptr;
Obj** ourArrow = nullptr;
Obj** ourTip = nullptr;
// Unscaled components by point index, held until the scale is known.
std::vector<double> xxx, yyy, zzz;

// Takes one sample's exponent off the table, largest first, and uses up its count, so AutoscaleOf
// gives its proper result once per collection. When all counts are gone the smallest kept exponent
// is repeated. A single step forward is enough because each entry starts with a count of at least
// 1.
int32_t spendExp() {
  if (nExps == 0) return 0;
  if (candidateExp < nExps && freqExps[candidateExp] <= 0) ++candidateExp;
  if (candidateExp >= nExps) return topExps[nExps - 1];
  --freqExps[candidateExp];
  return topExps[candidateExp];
}

// Called for point i of the range loop; ourTip, ourLocation and the three arrays must be set up
// before it runs. In 2D z stays 0, which packs to 128, and is kept out of the autoscale.
void prepOneArrow(cch** cache, int32_t i) {
  Point3D tip = {};
  CalcToP3D(ourTip, &tip);
  CalcToP3D(ourLocation, GetPD(cache, i));
  FieldData& f = GetPD(cache, i)->data.fdata;
  f.xx = tip.x;
  f.yy = tip.y;
  f.zz = tip.z;
  double x = 0, y = 0, z = 0;
  if (threeD) CalcTo3Vector(ourArrow, &x, &y, &z);
  else CalcTo2Vector(ourArrow, &x, &y);
  xxx[static_cast<size_t>(i)] = x;
  yyy[static_cast<size_t>(i)] = y;
  zzz[static_cast<size_t>(i)] = z;
  collectAutoscale(x);
  collectAutoscale(y);
  if (threeD) collectAutoscale(z);
  oTakeABreath();
}

bool isNumber(Obj** obj) { return obj && ((*obj)->type == 'i' || (*obj)->type == 'r'); }

// A selected equation whose right side is a vector of numbers asks for a
// true vector.
bool selectionIsTrueVector() {
  if (!TheSelection || !TheSelection[0].obj) return false;
  Obj** eq = TheSelection[0].obj;
  if ((*eq)->type != '=' && !IsLeaf(eq) && (*eq)->count > FirstSubObj(eq)) eq = Slot(eq, FirstSubObj(eq));
  if (!eq || (*eq)->type != '=') return false;
  Obj** right = SkipParens(Slot(eq, 1));
  const int32_t n = threeD ? 3 : 2;
  if (!right || (*right)->type != 'm' || (*right)->count < n) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!isNumber(Slot(right, i))) return false;
  return true;
}

struct ScreenVector {
  int64_t x, y;
};

// Approximates the length of a vector without a square root, from absolute components: 11/16
// stands in for 1/√2 and 37/64 for 1/√3. In 2D, 100 and 100 give 137 against a true 141. The 3D
// result is halved, so unit arrows there start out twice as long.
int64_t lengthOf(int32_t a, int32_t b, int32_t c) {
  int64_t len = std::max<int64_t>({a, b, 11 * (a + b) / 16});
  if (!threeD) return len;
  len = std::max<int64_t>({len, c, 11 * (a + c) / 16, 11 * (c + b) / 16, 37 * (a + b + c) / 64});
  return len / 2;
}

// Turns byte-sized components into a pixel offset. Each step of size doubles the length: in 2D,
// 127 at size 2 comes to about sixteen points. The 2D y is negated because pixels count downward;
// in 3D the view matrix is applied and xydenom divides, held to at least 1 against a zero divisor.
ScreenVector screenVector(int32_t dx, int32_t dy, int32_t dz, int size) {
  const int64_t sixteen = DrawPort->sixteenPoints;
  const auto scaled = [&](int64_t s) { return half((sixteen * s) >> (8 - size)); };
  if (!threeD) return {scaled(dx), -scaled(dy)};
  const auto d = [](int32_t v) { return static_cast<SFixed>(v); };
  const int64_t sx = MultSFixed(d(dx), sfmxx) + MultSFixed(d(dy), sfmxy) + MultSFixed(d(dz), sfmxz);
  const int64_t sy = MultSFixed(d(dx), sfmyx) + MultSFixed(d(dy), sfmyy) + MultSFixed(d(dz), sfmyz);
  const int64_t denom = std::max<int32_t>(1, xydenom);
  return {half((sixteen * sx * 49152 / denom) >> (8 - size)), half((sixteen * sy * 49152 / denom) >> (8 - size))};
}

// Strokes an open head in one path: from -h plus q turned a quarter, to the end, then to -h minus
// the turned q. With h = (20, 0) and q = (10, 0) it runs from (-20, 10) to the tip and on to (-20,
// -10).
void barbs(oPoint end, ScreenVector h, ScreenVector q) {
  DrawPort->moveTo(end.x, end.y);
  DrawPort->move(static_cast<oCoord>(-h.x - q.y), static_cast<oCoord>(q.x - h.y));
  DrawPort->line(static_cast<oCoord>(h.x + q.y), static_cast<oCoord>(h.y - q.x));
  DrawPort->line(static_cast<oCoord>(q.y - h.x), static_cast<oCoord>(-h.y - q.x));
}

ScreenVector halved(ScreenVector v) { return {half(v.x), half(v.y)}; }

void trueVectorHead(oPoint p, oPoint q) {
  const int64_t w = std::max<int64_t>(1, vbounds.right - vbounds.left), v = std::max<int64_t>(1, vbounds.bottom - vbounds.top);
  const ScreenVector s = {q.x - p.x, q.y - p.y};
  // The head takes at most a third of the shaft, and less on long arrows: a shaft 300 wide in
  // bounds 400 wide gives dd = 6 and a head 50 long, an eighth of the width.
  const int64_t dd = std::max<int64_t>({3, std::llabs(8 * s.x / w), std::llabs(8 * s.y / v)});
  ScreenVector h = {s.x / dd, s.y / dd};
  ScreenVector qq = halved(h);
  if (std::llabs(qq.x) > w / 8 || std::llabs(qq.y) > v / 8) {
    h = halved(h);
    qq = halved(h);
  }
  barbs(q, h, qq);
}
}  // namespace

// Finite values map to 1...255 with 128 as zero, leaving 0 free to mark a component that is not
// finite. For v = 3 and scale 4 the byte is 95 + 128 = 223, which ByteToPix turns back into 95.
uint8_t FloatToByte(double v, double scale) {
  if (!std::isfinite(v)) return 0;
  const double r = std::clamp(v / scale, -1.0, 1.0);
  return static_cast<uint8_t>(static_cast<int>(std::trunc(127 * r)) + 128);
}

bool ByteToPix(uint8_t b, int32_t* component) {
  if (b == 0) return false;
  *component = b - 128;
  return true;
}

// Rounds to nearest with ties going up: 3 gives 2, -3 gives -1.
int64_t half(int64_t a) { return a >= 0 ? (a + 1) / 2 : a / 2; }

// Each density step halves the spacing: span 10 in two dimensions at density 3 gives 1.25.
double FieldGridStep(double span, int32_t dimensions, int32_t density) {
  return span * dimensions * 0.5 / std::ldexp(1.0, density);
}

void ResetAutoscale() {
  nExps = 0;
  candidateExp = 0;
}

void collectAutoscale(double v) {
  // The negated comparison also turns away NaN, along with zeros and tiny values that would drag
  // the scale down.
  if (!(std::fabs(v) >= 1e-100) || !std::isfinite(v)) return;
  int e = 0;
  std::frexp(std::fabs(v), &e);
  int k = 0;
  while (k < nExps && topExps[k] > e) ++k;
  if (k < nExps && topExps[k] == e) {
    ++freqExps[k];
    return;
  }
  if (k >= kTableSize) return;
  // Entries from k on move down one place; in a full table the smallest exponent falls off the
  // end.
  const int last = std::min(nExps, kTableSize - 1);
  for (int j = last; j > k; --j) {
    topExps[j] = topExps[j - 1];
    freqExps[j] = freqExps[j - 1];
  }
  topExps[k] = e;
  freqExps[k] = 1;
  nExps = std::min(nExps + 1, kTableSize);
}

// Drops the k largest exponents as outliers and averages the next k. With k = 3 and exponents 5
// once, 3 four times and 2 once, it drops 5, 3, 3, averages 3, 3, 2 and returns 2^(8/3), about
// 6.35. Under 16 points nothing is dropped, and the power of two above the largest component is
// used, so none is clipped.
double AutoscaleOf(int32_t count) {
  candidateExp = 0;
  const int32_t k = std::min(3, count / 16);
  if (k == 0) return nExps ? std::ldexp(1.0, topExps[0]) : 1;
  for (int32_t i = 0; i < k; ++i) spendExp();
  int64_t sum = 0;
  for (int32_t i = 0; i < k; ++i) sum += spendExp();
  return std::exp2(static_cast<double>(sum) / k);
}

Obj** NewFieldP(Obj** location, Obj** arrow, Obj** range, int32_t resolution) {
  const bool trueVector = selectionIsTrueVector();
  // A true vector is a single arrow from the origin, so the location and range passed in are
  // disposed and replaced.
  if (trueVector) {
    DispObj(location);
    DispObj(range);
    location = threeD ? nList(nZero(), nZero(), nZero()) : nList(nZero(), nZero());
    range = NewUnk();
  }
  Obj** plot = NewPlotNode('F', sizeof(FieldP), {location, arrow, range});
  GiveCurveCache(plot, 3 << resolution);
  FieldP* f = FieldPOf(plot);
  oInitPopupValue(&f->armspopup, kArmsMenu, 1);
  oInitPopupValue(&f->headpopup, kHeadMenu, 1);
  oInitPopupValue(&f->densitypopup, kDensityMenu, 3);
  oInitPopupValue(&f->sizepopup, kSizeMenu, trueVector ? kTrueVectorSize : 2);
  oInitPopupValue(&f->colorpopup, kColorMenu, curvePlotLineColors[nFieldPlots % 10]);
  oUnpackColor(&f->color, f->colorpopup.value, occBGR);
  return plot;
}

void PrepFieldP(Obj** plot) {
  ourLocation = FieldPOf(plot)->location;
  ourArrow = FieldPOf(plot)->arrow;
  PrepMultiRange(FieldPOf(plot)->range, prepOneArrow);
  const int32_t dims = GetMultiRangeDimensions();
  const double step = dims ? FieldGridStep(GetMultiRangeSpan(), dims, FieldPOf(plot)->densitypopup.value) : 0;
  SetMultiRangeIncrement(plot, step, 'f');
  // Read only after the increment is set; the arrays take this size, and prepOneArrow indexes them
  // unchecked.
  const int32_t count = (*FieldPOf(plot)->cache)->count;
  OwnedTree tip{nullptr};
  try {
    tip.tree = nPlus(DupObj(ourArrow), DupObj(ourLocation));
    ourTip = tip.tree;
    xxx.assign(static_cast<size_t>(count), 0);
    yyy.assign(static_cast<size_t>(count), 0);
    zzz.assign(static_cast<size_t>(count), 0);
    ResetAutoscale();
    IterateMultiRange();
  } catch (...) {
    EndMultiRange();
    xxx.clear();
    yyy.clear();
    zzz.clear();
    throw;
  }
  const double scale = AutoscaleOf(count);
  cch** cache = FieldPOf(plot)->cache;
  // A second pass, since the scale depends on all the samples.
  for (int32_t i = 0; i < count; ++i) {
    FieldData& f = GetPD(cache, i)->data.fdata;
    f.dx = FloatToByte(xxx[static_cast<size_t>(i)], scale);
    f.dy = FloatToByte(yyy[static_cast<size_t>(i)], scale);
    f.dz = FloatToByte(zzz[static_cast<size_t>(i)], scale);
  }
  xxx.clear();
  yyy.clear();
  zzz.clear();
}

void PlotFieldP(Obj** plot) {
  if (!KeepOnPlotting()) return;
  PrepFieldP(plot);
  DrawAllArrows(plot);
}

void DrawAllArrows(Obj** plot) {
  for (int32_t i = 0; i < (*FieldPOf(plot)->cache)->count && KeepOnPlotting(); ++i) DrawArrow(plot, i);
}

void DrawArrow(Obj** plot, int32_t index) {
  const FieldP* f = FieldPOf(plot);
  const Point3D* base = GetPD(f->cache, index);
  oPoint p, q;
  if (!P3DToPix(base, &p, 0)) return;
  const bool trueVector = f->sizepopup.value == kTrueVectorSize;
  const FieldData d = base->data.fdata;
  if (trueVector) {
    Point3D tip = {}, origin = {};
    tip.x = d.xx;
    tip.y = d.yy;
    tip.z = d.zz;
    tip.data.pdata.locOK = 1;
    if (d.xx == kNoSFixed || d.yy == kNoSFixed || d.zz == kNoSFixed || !P3DToPix(&tip, &q, 0)) return;
    ValuesToP3D(0, 0, 0, &origin);
    oPoint o;
    if (!P3DToPix(&origin, &o, 0)) return;
  }
  int32_t dx, dy, dz = 0;
  // A component that was not finite leaves the arrow out; z counts only in 3D.
  if (!ByteToPix(d.dx, &dx) || !ByteToPix(d.dy, &dy) || (threeD && !ByteToPix(d.dz, &dz))) return;
  const int arms = f->armspopup.value;
  if (arms & kUnitBit) {
    const int64_t len = lengthOf(std::abs(dx), std::abs(dy), std::abs(dz));
    // A zero length keeps the components as they are and avoids dividing by zero.
    if (len != 0) {
      dx = static_cast<int32_t>(dx * 64 / len);
      dy = static_cast<int32_t>(dy * 64 / len);
      dz = static_cast<int32_t>(dz * 64 / len);
    }
  }
  const int density = f->densitypopup.value;
  // A denser grid shortens the arrows at the same rate as its spacing: density 4 draws size 2 as
  // size 1, half as long.
  const int size = trueVector ? 5 : f->sizepopup.value - density + 3;
  const oCoord width = trueVector ? dTwo : density > 3 ? dHalf : dOne;
  const ScreenVector v = screenVector(dx, dy, dz, size);
  const oColor ink = PlotInk(f->color);
  DrawPort->startDeluxeLine(width, &ink, oSolid, 1);
  oPoint end;
  // Two arms centre the shaft on the sample point, from p - v to p + v.
  if (arms & kTwoArmsBit) {
    DrawPort->moveTo(static_cast<oCoord>(p.x - v.x), static_cast<oCoord>(p.y - v.y));
    DrawPort->line(static_cast<oCoord>(2 * v.x), static_cast<oCoord>(2 * v.y));
    end = {static_cast<oCoord>(p.x + v.x), static_cast<oCoord>(p.y + v.y)};
  } else if (trueVector) {
    DrawPort->moveTo(p.x, p.y);
    DrawPort->lineTo(q.x, q.y);
    end = q;
  } else {
    DrawPort->moveTo(p.x, p.y);
    DrawPort->line(static_cast<oCoord>(v.x), static_cast<oCoord>(v.y));
    end = {static_cast<oCoord>(p.x + v.x), static_cast<oCoord>(p.y + v.y)};
  }
  if (f->headpopup.value != 0) {
    if (trueVector) trueVectorHead(p, q);
    else barbs(end, halved(v), halved(halved(v)));
  }
  DrawPort->endLine();
}
