#include "graphs/curves.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "base/assert.h"
#include "base/breath.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/predef.h"
#include "expr/vardef.h"
#include "graphs/graphrecords.h"
#include "graphs/refine.h"
#include "graphs/scatterplots.h"
#include "layout/ports.h"
#include "numeric/calc.h"
#include "numeric/realprogram.h"
#include "output/printstate.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"

RangeLoop rangeloop;

namespace {
// The curve being prepared or drawn.
Obj** vector = nullptr;
Obj** range = nullptr;
cch** cache = nullptr;
cch*** cacheSlot = nullptr;
bool linear = false;
int32_t resolution = 32;
bool broke = true;
// The vector compiled for the range variable as the range loop starts
// (count 0 where it does not compile).
RealVectorProgram compiledVector;

constexpr int32_t kLoopSteps = 65535;
constexpr uint8_t kStepCount = 2;
constexpr int32_t kFamilyMembersPerResolution = 6;
constexpr int32_t kDotsPerResolution = 80;
constexpr int kDotStyle = 9;
constexpr int32_t kMarkerMenu = 206, kFilledSquareMarker = 21;

// The cache in use, kept in the caller's slot at once, so that the plot
// never holds a cache a refinement has disposed.
void useCache(cch** c) {
  cache = c;
  *cacheSlot = c;
}

Obj** rangeVariable() { return Slot(range, 0); }

// The loop over the range in 65535 steps, so that a point's value puts the
// variable at its place.
void startRangeLoop() {
  StartCalc(1);
  rangeloop.init(range, kLoopSteps, kStepCount, true);
  EndCalc();
  compiledVector.count = 0;
  if (rangeloop.var) CompileWrittenVector(&compiledVector, vector, threeD ? 3 : 2, rangeloop.var);
}

bool independentOfEverything(Obj** decl) { return decl && IndepOf(decl)->kind.item == MenuItemCode(kIndepKindMenu, 2); }

// Whether an element of a linear vector may vary with the range variable.
bool mayDepend(Obj** element, Obj** var, Obj** varDecl) {
  if (!IsKnowable(element) || PredefID(element)) return true;
  Obj** decl = GetVarKnowledge(element)->independence;
  if (!decl) return true;
  if (independentOfEverything(decl)) return false;
  return !(decl == varDecl && !IsSameThing(element, var));
}

// A linear curve whose range variable or every element cannot vary is an
// error rather than a point.
void CheckForIndependence() {
  Obj** var = rangeVariable();
  Obj** varDecl = GetVarKnowledge(var)->independence;
  if (independentOfEverything(varDecl)) ErrorNObj(kErrIndependentRangeVariable, var);
  Obj** looked = (*vector)->type == ';' ? Slot(vector, 1) : vector;
  if ((*looked)->type != 'm') return;
  for (int32_t i = 0; i < (*looked)->count; ++i) {
    if (mayDepend(Slot(looked, i), var, varDecl)) return;
  }
  ErrorNObj(kErrIndependentVector, vector);
}

// An integer raised to a predefined name, such as 10^pi: its range is not
// laid out logarithmically.
bool suspicious(Obj** end) {
  return (*end)->type == '^' && (*Slot(end, 0))->type == 'i' && PredefID(Slot(end, 1));
}

// Geometric values for a range of positive ends two decades or more apart.
void TryLogarithmicRedistribute() {
  Obj** ends = Slot(range, 1);
  if ((*ends)->type != ':') ErrorNObj(kErrBadRange, range);
  if (suspicious(Slot(ends, 0)) || suspicious(Slot(ends, 1))) return;
  const double start = CalcToReal(Slot(ends, 0));
  const double end = CalcToReal(Slot(ends, 1));
  if (!(start > 0 && end > 0 && end / start >= 100)) return;
  const int32_t n = (*cache)->count;
  const double factor = std::log(end / start) / (n - 1);
  const double scale = start * 65535 / (end - start);
  int32_t previous = -1;
  for (int32_t i = 0; i < n; ++i) {
    int32_t value = static_cast<int32_t>(std::floor((std::exp(i * factor) - 1) * scale + 0.5));
    if (value <= previous) value = previous + 1;
    previous = std::min(value, 65535);
    (*cache)->point[i].value = static_cast<uint16_t>(previous);
  }
}

// A cache kept from before (a notebook file may carry any) is used only
// with two points or more in order.
bool keptCacheIsSound() {
  const int32_t n = (*cache)->count;
  if (n < 2) return false;
  for (int32_t i = 1; i < n; ++i) {
    if ((*cache)->point[i].value < (*cache)->point[i - 1].value) return false;
  }
  return true;
}

void SetLinearity() {
  if ((*cache)->linear != -1 && keptCacheIsSound()) {
    linear = (*cache)->linear == 1;
    return;
  }
  linear = IsLinear(vector, rangeVariable());
  if (linear) {
    CheckForIndependence();
    ResizeCurveCache(cache, threeD ? resolution / 2 + 2 : 2);
  } else {
    ResizeCurveCache(cache, 4 * resolution);
  }
  InvalLCache(cache);
  (*cache)->linear = linear;
  if (!linear) TryLogarithmicRedistribute();
}

void PrecalcCurve() {
  oTakeABreath();
  startRangeLoop();
  RangeLoopEnder ender{&rangeloop};
  for (int32_t i = 0; i < (*cache)->count; ++i) PrecalcPoint(&(*cache)->point[i]);
  if (makeEPSFile) return;
  cch** better = BuildBetterCurve(cache, 90 / resolution);
  cch** old = cache;
  useCache(better);
  DisposeCurveCache(old);
}

// The segment not settled yet, from the pixel the run has reached: the
// next one that goes on along its line the same way lengthens it, so that
// a straight run of points is one stroke of the same pixels. The settled
// points of the pen's run go to the port together, except on PostScript,
// which is written as it comes (its writing polls for the user's
// interruption); an EPS file keeps every point of the curve.
struct PendingSegment {
  bool open = false;
  oPoint from = {}, to = {};
};
PendingSegment pending;
oPoint penPixel = {};
std::vector<oPoint> run;

void drawRun() {
  if (!run.empty()) DrawPort->polyLineTo(run.data(), static_cast<int32_t>(run.size()));
  run.clear();
}

void settlePending() {
  if (!pending.open) return;
  run.push_back(pending.to);
  penPixel = pending.to;
  pending.open = false;
  if (DrawPort->isPostScript) drawRun();
}

void strokeRun() {
  settlePending();
  drawRun();
}

bool goesOn(const PendingSegment& s, const oPoint& next) {
  const int64_t ax = s.to.x - s.from.x, ay = s.to.y - s.from.y, bx = next.x - s.to.x, by = next.y - s.to.y;
  return ax * by == ay * bx && ax * bx + ay * by > 0;
}

// A segment to the pixel it starts at strokes nothing (its square caps
// have no direction) and is left out.
void segmentTo(const oPoint& pixel) {
  if (!makeEPSFile) {
    const oPoint& at = pending.open ? pending.to : penPixel;
    if (pixel.x == at.x && pixel.y == at.y) return;
    if (pending.open && goesOn(pending, pixel)) {
      pending.to = pixel;
      return;
    }
  }
  settlePending();
  pending = {true, penPixel, pixel};
}

void DrawSegment(int32_t i, bool* gap) {
  CurvePoint* p = &(*cache)->point[i];
  PrecalcPoint(p);
  oPoint pixel;
  if (!P3DToPix(&p->point, &pixel, 0)) {
    broke = true;
    *gap = true;
  } else if (broke) {
    strokeRun();
    DrawPort->moveTo(pixel.x, pixel.y);
    penPixel = pixel;
    broke = false;
  } else {
    segmentTo(pixel);
  }
}

// Strokes every point; true when some point had no pixel.
bool DrawAllSegments() {
  broke = true;
  bool gap = false;
  startRangeLoop();
  RangeLoopEnder ender{&rangeloop};
  struct Stroked {
    ~Stroked() { strokeRun(); }
  } stroked;
  for (int32_t i = 0; i < (*cache)->count; ++i) DrawSegment(i, &gap);
  return gap;
}

// A linear curve with a point out of reach is not linear there: it is
// computed again at the full budget and stroked again.
void DrawLinearCurve() {
  if (!DrawAllSegments()) return;
  ResizeCurveCache(cache, 4 * resolution);
  InvalLCache(cache);
  (*cache)->linear = 0;
  linear = false;
  PrecalcCurve();
  DrawAllSegments();
}

struct LineEnder {
  ~LineEnder() { DrawPort->endLine(); }
};

// The vector with each component evaluated at u = value; a vector that is
// not written as a list of two or three is evaluated there as a whole.
Obj** memberVector(Obj** vec, Obj** u, Obj** value) {
  OwnedTree at{value};
  const auto evaluatedAt = [&](Obj** e) { return NewBin(')', DupObj(e), nEqual(DupObj(u), DupObj(value))); };
  const int32_t n = (*vec)->type == 'm' ? (*vec)->count : 0;
  if (n == 3) return nList(evaluatedAt(Slot(vec, 0)), evaluatedAt(Slot(vec, 1)), evaluatedAt(Slot(vec, 2)));
  if (n == 2) return nList(evaluatedAt(Slot(vec, 0)), evaluatedAt(Slot(vec, 1)));
  return evaluatedAt(vec);
}

void plotFamily(Obj** plot, int style, int32_t res) {
  ForEachFamilyMember(plot, res, [&](int32_t, Obj** member, Obj** along) {
    const oColor color = CurvePlotOf(plot)->color;
    PlotCurve(&CurvePlotOf(plot)->cache, member, along, true, &color, style);
    InvalLCache(CurvePlotOf(plot)->cache);
  });
}

// Dots at 80 res + 1 evenly spaced parameters, drawn as a scatter plot.
void plotDots(Obj** plot, int32_t res) {
  Obj** r = CurvePlotOf(plot)->range;
  Obj** eq = IsRangeProduct(r) ? Slot(r, 0) : r;
  Obj** t = Slot(eq, 0);
  Obj** a = Slot(Slot(eq, 1), 0);
  Obj** b = Slot(Slot(eq, 1), 1);
  const int32_t n = kDotsPerResolution * res;
  Obj** step = nTimes(nDiv(nMinus(DupObj(b), DupObj(a)), NewInt(n)), DupObj(t));
  Obj** values = NewBin(')', DupObj(CurvePlotOf(plot)->vector), nEqual(DupObj(t), nPlus(DupObj(a), step)));
  Obj** dotsRange = MakeAfter(values, [&] { return nEqual(DupObj(t), nRange(nZero(), NewInt(n))); });
  Obj** sizes = NewInt(2);
  Obj** dots = NewScatPlot(values, dotsRange, sizes, res);
  OwnedTree owned{dots};
  oInitPopupValue(&ScatPlotOf(dots)->markpopup, kMarkerMenu, kFilledSquareMarker);
  ScatPlotOf(dots)->color = CurvePlotOf(plot)->color;
  PlotScatPlot(dots);
}
}  // namespace

bool KeepOnPlotting() { return true; }

bool IsRangeProduct(Obj** r) {
  return (*r)->type == '*' && (*r)->count == 2 && (*Slot(r, 0))->type == '=' && (*Slot(r, 1))->type == '=';
}

void ForEachFamilyMember(Obj** plot, int32_t res, const std::function<void(int32_t, Obj**, Obj**)>& member) {
  Obj** r = CurvePlotOf(plot)->range;
  Obj** along = Slot(r, 0);
  Obj** across = Slot(r, 1);
  Obj** u = Slot(across, 0);
  Obj** ends = Slot(across, 1);
  const int32_t members = kFamilyMembersPerResolution * res;
  for (int32_t i = 0; i < members; ++i) {
    Obj** span = nMinus(DupObj(Slot(ends, 1)), DupObj(Slot(ends, 0)));
    Obj** value = nPlus(DupObj(Slot(ends, 0)), nTimes(NewInt(i), nDiv(span, NewInt(members))));
    OwnedTree memberTree{memberVector(CurvePlotOf(plot)->vector, u, value)};
    member(i, memberTree.tree, along);
  }
}

void PrecalcPoint(CurvePoint* p) {
  rangeloop.putNormalized(p->value);
  if (!RunToP3D(compiledVector, rangeloop.current, &p->point)) CalcToP3D(vector, &p->point);
}

Obj** NewCurvePlot(Obj** vec, Obj** rng, int32_t res) {
  Obj** plot = NewPlotNode('L', sizeof(CurvePlot), {vec, rng});
  GiveCurveCache(plot, 3 << res);
  CurvePlot* c = CurvePlotOf(plot);
  oInitPopup(&c->stylepopup, 200, MenuItemCode(200, 1));
  oInitPopup(&c->colorpopup, 212, MenuItemCode(212, 4));
  oUnpackColor(&c->color, c->colorpopup.value, occBGR);
  return plot;
}

void PrepCurve(cch*** slot, Obj** vec, Obj** rng, bool) {
  cacheSlot = slot;
  cache = *slot;
  oTakeABreath();
  resolution = 1 << GetGraphResolution(vec);
  vector = vec;
  compiledVector.count = 0;  // compiled again as its range loop starts
  range = rng;
  if ((*range)->type != '=' || !IsKnowable(Slot(range, 0))) ErrorNObj(kErrBadRange, range);
  SetLinearity();
  PrecalcCurve();
}

void PlotCurve(cch*** slot, Obj** vec, Obj** rng, bool usebounds, const oColor* color, int style) {
  PrepCurve(slot, vec, rng, usebounds);
  gStartCurve(color, style);
  LineEnder ender;
  if (linear) {
    DrawLinearCurve();
  } else {
    DrawAllSegments();
  }
}

void gStartCurve(const oColor* color, int style) {
  oCoord width = dHalf;
  oLineStyle dashes = oSolid;
  switch (style) {
    case 1: break;
    case 2: width = 2 * dHalf; break;
    case 3: dashes = oDotted; break;
    case 4: dashes = oDashed; break;
    case 5:
      if (dHalf > 1) {
        width = (dHalf + 1) / 2;
        dashes = oDotted;
      } else {
        dashes = oSparseDotted;
      }
      break;
    case 6:
      if (dHalf == dOne) {
        width = dOne;
        dashes = oDotted;
      }
      break;
    case 7: width = dQuarter; break;
    case 8: width = 4 * dHalf; break;
    case 9: width = 2 * dHalf; break;
    default: oASSERT(!"gStartCurve: a line style outside 1 to 9");
  }
  DrawPort->startDeluxeLine(width, color, dashes, 1);
}

void PlotCurvePlot(Obj** plot) {
  const int style = CurvePlotOf(plot)->stylepopup.value;
  const int32_t res = GetGraphResolution(plot);
  Obj** r = CurvePlotOf(plot)->range;
  if (style == kDotStyle) return plotDots(plot, res);
  if (IsRangeProduct(r)) return plotFamily(plot, style, res);
  const oColor color = CurvePlotOf(plot)->color;
  PlotCurve(&CurvePlotOf(plot)->cache, CurvePlotOf(plot)->vector, r, true, &color, style);
}

void ResolveCurvePlot(Obj** plot, int direction) {
  CurvePlotOf(plot)->cache = ResolveCurve(CurvePlotOf(plot)->cache, direction, plot);
}

cch** ResolveCurve(cch** c, int direction, Obj** plot) {
  if ((*c)->linear == 1) return c;
  resolution = 1 << GetGraphResolution(plot);
  if (direction >= 0) return c;
  cch** faster = BuildFasterCurve(c);
  DisposeCurveCache(c);
  return faster;
}

void StealMinMax(double* min, double* max) {
  *min = rangeloop.min;
  *max = rangeloop.max;
}
