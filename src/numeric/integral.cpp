#include "numeric/integral.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "algebra/integrate.h"
#include "base/reals.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "numeric/arith.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "base/breath.h"

uint8_t integralrecursion = 1;

namespace {
// The integral being computed.
struct ciContext {
  double tolerance;    // absolute, for every piece of the current safe interval
  uint8_t Reciprocal;  // the variable is sampled at 1/t for the coordinate t
  uint8_t recursion;   // refinement depth within the current safe interval
  Obj** integrand;     // the body, trailing differential included
  Obj** var;
  Obj** node;          // the integral node, shown with an error
  double increment;    // the variable's step: what d times the variable evaluates to
  // While a safe interval is integrated again over the smoothing
  // coordinate s in [0, 1], which reaches the coordinate t from t0 to t1:
  // how many times the smoothing map is applied (0 while not smoothing).
  uint8_t Smoothed;
  double t0, t1;
  // The ends of the current run, and where a piece of it reached the depth
  // limit: kNowhere, kAtAnEnd (a piece next to an end) or kInside.
  double runStart, runEnd;
  uint8_t depthReached;
  // Of the pieces accepted so far in the current run: the sum of their
  // differences between the fine and the coarse value, and their value as
  // the integrand's magnitude gives it.
  double estimate;
  double magnitude;
};

// One interval of the sampled coordinate with its three nodes: v the
// midpoint, u and w at sqrt(3/20) of the length either side of it.
struct GaussLevel {
  double a, b;
  double u, v, w;
  cx fu, fv, fw;
};

ciContext* theci = nullptr;

constexpr double sqrt3o20 = 0.3872983346207417;
constexpr double Five18ths = 5.0 / 18.0;
constexpr double Eight18ths = 8.0 / 18.0;
constexpr double kLeastEpsilon = 1e-20;
// Where an interval whose value is NaN is cut once: off the centre, so
// that a singularity at the midpoint of a symmetric range is not sampled.
constexpr double kCutFromStart = 0.512345;
constexpr double kCutFromEnd = 0.487655;
// Each application of the smoothing map turns an end behaviour t^α into
// s^(2α+1): four of them flatten every α above -0.95 into a power the
// three-point rule converges on.
constexpr uint8_t kSmoothingLevels = 4;
// A smoothed run that misses the relative tolerance by little is run again
// with its pieces' tolerance tightened, at most this many times, each time
// by at least kLeastTightening and at most kMostTightening.
constexpr int kTightenings = 3;
constexpr double kLeastTightening = 0.5;
constexpr double kMostTightening = 0.01;
// No integral value: the message shown with the integral.
constexpr int16_t kErrIntegralUnsettled = 13231;
enum : uint8_t { kNowhere, kAtAnEnd, kInside };
// A piece at the depth limit this close to an end of its run, relative to
// the run's length, is refined for a singularity at that end: pieces that
// reach the limit are some 1e-11 of the run long, and those near an end
// lie within a few of their lengths of it.
constexpr double kNearAnEnd = 1e-6;

// Gives a variable a value for as long as it is in scope, then the value it
// had, whatever ends the scope.
template <class T>
struct Setting {
  Setting(T& place, T value) : place(place), saved(place) { place = value; }
  ~Setting() { place = saved; }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;
  T& place;
  T saved;
};

cx scaled(cx c, double divisor) { return {c.re / divisor, c.im / divisor}; }

// The relative tolerance for the nesting level of the integral.
double relativeTolerance() {
  if (!TheEngineSettings) return kLeastEpsilon;
  const double eps = integralrecursion == 1   ? TheEngineSettings->cIntEpsilon1
                     : integralrecursion == 2 ? TheEngineSettings->cIntEpsilon2
                                              : TheEngineSettings->cIntEpsilonN;
  return std::max(eps, kLeastEpsilon);
}

int32_t maxRecursion() { return TheEngineSettings ? TheEngineSettings->cIntMaxRecurse : EngineSettings{}.cIntMaxRecurse; }

// The variable's step; one without a step definition gets its default.
double stepOf(Obj** var) {
  const Setting<uint8_t> cheat(GetVarDiffCheat, 1);
  GetVarDiff(var);
  return PopReal();
}

// The coordinate t at the smoothing coordinate s: t0 + (t1 - t0)·φ(s) with
// φ(s) = 3s² - 2s³ applied Smoothed times, and in *slope its derivative
// dt/ds. The point is carried by its distances from both ends of [0, 1]
// and t taken from the nearer end, so that points close to either end keep
// their distance from it; *atEnd tells a point that the doubles place on
// an end itself.
double smoothedCoordinate(const ciContext* ci, double s, double* slope, bool* atEnd) {
  double fromStart = s;
  double fromEnd = 1 - s;
  double derivative = ci->t1 - ci->t0;
  for (uint8_t level = 0; level < ci->Smoothed; ++level) {
    derivative *= 6 * fromStart * fromEnd;
    if (fromStart <= fromEnd) {
      fromStart = fromStart * fromStart * (3 - 2 * fromStart);
      fromEnd = 1 - fromStart;
    } else {
      fromEnd = fromEnd * fromEnd * (3 - 2 * fromEnd);
      fromStart = 1 - fromEnd;
    }
  }
  *slope = derivative;
  const double t = fromStart <= fromEnd ? ci->t0 + (ci->t1 - ci->t0) * fromStart
                                        : ci->t1 - (ci->t1 - ci->t0) * fromEnd;
  *atEnd = t == ci->t0 || t == ci->t1;
  return t;
}

// The integrand alone at coordinate x: the body's value over the step,
// and over -x^2 when the variable is the reciprocal of x. On the smoothing
// coordinate x is first mapped to the coordinate and the value multiplied
// by the mapping's derivative; a point the mapping brings closer to an end
// than the doubles reach, so that it lands on the end itself, adds
// nothing: its share of the integral is below what doubles can resolve,
// and an integrand singular there would give an infinite sample.
cx CalcOnePoint(double x) {
  const ciContext* ci = theci;
  double slope = 1;
  if (ci->Smoothed) {
    bool atEnd = false;
    x = smoothedCoordinate(ci, x, &slope, &atEnd);
    if (atEnd || slope == 0) {
      oTakeABreath();
      return {0, 0};
    }
  }
  {
    const Setting<uint8_t> level(integralrecursion, integralrecursion + 1);
    const Setting<uint8_t> cheat(GetVarDiffCheat, 1);
    const TempValueGuard guard(ci->var);
    SetTempValue(ci->var, ci->Reciprocal ? 1 / x : x);
    CalcObj(ci->integrand);
  }
  cx f = scaled(PopComplex(), ci->increment / slope);
  if (ci->Reciprocal) f = scaled(f, -x * x);
  oTakeABreath();
  return f;
}

// The median of the finite non-zero magnitudes of the six parts (the lower
// middle one of an even count); 0 when there is none.
double typical(cx a, cx b, cx c) {
  double parts[6] = {a.re, a.im, b.re, b.im, c.re, c.im};
  for (double& p : parts) p = oIsWicked(p) ? 0 : std::fabs(p);
  std::sort(parts, parts + 6);
  const double* firstPositive = std::upper_bound(parts, parts + 6, 0.0);
  if (firstPositive == parts + 6) return 0;
  return parts[(firstPositive - parts + 5) / 2];
}

cx ValueOfIntegral(const GaussLevel* pg) {
  const double length = pg->b - pg->a;
  return {length * (Five18ths * (pg->fu.re + pg->fw.re) + Eight18ths * pg->fv.re),
          length * (Five18ths * (pg->fu.im + pg->fw.im) + Eight18ths * pg->fv.im)};
}

double magnitude(cx c) { return std::fabs(c.re) + std::fabs(c.im); }

// The three-point rule applied to the magnitude of the samples.
double MagnitudeOfIntegral(const GaussLevel* pg) {
  const double length = std::fabs(pg->b - pg->a);
  return length * (Five18ths * (magnitude(pg->fu) + magnitude(pg->fw)) + Eight18ths * magnitude(pg->fv));
}

void SetupUW(GaussLevel* pg) {
  const double delta = (pg->b - pg->a) * sqrt3o20;
  pg->u = pg->v - delta;
  pg->w = pg->v + delta;
  pg->fu = CalcOnePoint(pg->u);
  pg->fw = CalcOnePoint(pg->w);
}

// Three pieces whose midpoints are the parent's nodes, so each keeps the
// parent's sample there and takes two new ones.
void SubdivideX3(const GaussLevel* pg, GaussLevel* p1, GaussLevel* p2, GaussLevel* p3) {
  const double cut1 = 2 * pg->u - pg->a;
  const double cut2 = 2 * pg->w - pg->b;
  const GaussLevel parent = *pg;
  *p1 = {parent.a, cut1, 0, parent.u, 0, {}, parent.fu, {}};
  SetupUW(p1);
  *p2 = {cut1, cut2, 0, parent.v, 0, {}, parent.fv, {}};
  SetupUW(p2);
  *p3 = {cut2, parent.b, 0, parent.w, 0, {}, parent.fw, {}};
  SetupUW(p3);
}

cx sum3(cx a, cx b, cx c) { return cAdd(cAdd(a, b), c); }

bool hasNaN(cx c) { return std::isnan(c.re) || std::isnan(c.im); }

// The level refined until the one-step estimate and the three-piece
// estimate agree within the tolerance; at the depth limit the real part is
// NaN.
cx AdaptEvaluate(const GaussLevel* pg) {
  const cx coarse = ValueOfIntegral(pg);
  GaussLevel g1, g2, g3;
  SubdivideX3(pg, &g1, &g2, &g3);
  const cx fine = sum3(ValueOfIntegral(&g1), ValueOfIntegral(&g2), ValueOfIntegral(&g3));
  if (hasNaN(fine)) return fine;
  if (theci->recursion >= maxRecursion()) {
    const bool atAnEnd = std::fmin(std::fabs(pg->a - theci->runStart), std::fabs(pg->b - theci->runEnd)) <=
                         kNearAnEnd * std::fabs(theci->runEnd - theci->runStart);
    if (theci->depthReached != kInside) theci->depthReached = atAnEnd ? kAtAnEnd : kInside;
    return {NAN, fine.im};
  }
  if (magnitude(cSub(fine, coarse)) > theci->tolerance) {
    // The outer pieces are less than half the middle one: they go two
    // steps deeper.
    theci->recursion += 1;
    const cx r2 = AdaptEvaluate(&g2);
    theci->recursion += 1;
    const cx r1 = AdaptEvaluate(&g1);
    const cx r3 = AdaptEvaluate(&g3);
    theci->recursion -= 2;
    return sum3(r1, r2, r3);
  }
  theci->estimate += magnitude(cSub(fine, coarse));
  theci->magnitude += MagnitudeOfIntegral(pg);
  return {(3 * fine.re - coarse.re) / 2, (3 * fine.im - coarse.im) / 2};
}

// One adaptive run over the sampled coordinate from a to b, the pieces'
// tolerance the typical sample times the relative tolerance times
// tightening.
cx AdaptiveRun(double a, double b, double tightening) {
  ciContext* ci = theci;
  GaussLevel level{};
  level.a = a;
  level.b = b;
  level.v = (level.a + level.b) * 0.5;
  level.fv = CalcOnePoint(level.v);
  SetupUW(&level);
  ci->tolerance = typical(level.fu, level.fv, level.fw) * relativeTolerance() * tightening;
  ci->recursion = 0;
  ci->runStart = a;
  ci->runEnd = b;
  ci->depthReached = kNowhere;
  ci->estimate = 0;
  ci->magnitude = 0;
  return AdaptEvaluate(&level);
}

// Whether the run's value is within the relative tolerance of the
// integrand's magnitude. Each accepted piece gives (3·fine - coarse)/2, half
// the difference beyond its fine value, so half the summed differences
// bounds the error where the integrand is smooth.
bool MeetsTolerance(cx value) {
  return !hasNaN(value) && theci->estimate / 2 <= relativeTolerance() * theci->magnitude;
}

// How much tighter the next smoothed run's pieces must be for the run to
// meet the relative tolerance, from the run that missed it.
double nextTightening() {
  const double wanted = relativeTolerance() * theci->magnitude;
  const double missed = theci->estimate / 2;
  const double ratio = missed > 0 ? kLeastTightening * wanted / missed : kLeastTightening;
  return std::clamp(ratio, kMostTightening, kLeastTightening);
}

// The value over the smoothing coordinate, the map applied level times,
// in *value: a run that is finite but misses the tolerance is run again
// with tighter pieces. False when the first run does not settle (NaN);
// ci->depthReached then tells whether at an end, where more smoothing may
// help, or inside. Otherwise *value is the first run that meets the
// tolerance, or else the last finite one (a tighter run that does not
// settle any more is where the doubles' resolution near the ends is
// reached).
bool SmoothedRuns(uint8_t level, cx* value) {
  const Setting<uint8_t> smoothed(theci->Smoothed, level);
  double tightening = 1;
  for (int run = 0; run <= kTightenings; ++run) {
    const cx c = AdaptiveRun(0, 1, tightening);
    if (hasNaN(c)) return run > 0;
    *value = c;
    if (MeetsTolerance(c)) return true;
    tightening *= nextTightening();
  }
  return true;
}

// The integral over one interval of the variable, sampled at 1/t for t
// between 1/start and 1/end when remapped. A value that misses the
// tolerance (an integrand singular or not smooth at an end, where the
// pieces crowd and their errors add up) is computed again over the
// smoothing coordinate, whose mapping has derivative 0 at both ends: there
// an integrand like t^α behaves like s^(2α+1), and with the map applied
// again like s^(4α+3), and so on: the fewest applications whose run
// settles give the value. A run that does not settle inside the range
// (not at an end) ends the smoothing, which cannot help there. When none
// settles, the direct value is kept; *unsettled tells a NaN that comes
// from pieces that reached the depth limit, not from the samples.
cx IntegrateSafeInterval(double start, double end, uint8_t remap, bool* unsettled) {
  ciContext* ci = theci;
  ci->increment = stepOf(ci->var);
  ci->Reciprocal = remap;
  const double t0 = remap ? 1 / start : start;
  const double t1 = remap ? 1 / end : end;
  *unsettled = false;
  const cx direct = AdaptiveRun(t0, t1, 1);
  if (MeetsTolerance(direct)) return direct;
  bool depthReached = ci->depthReached != kNowhere;
  ci->t0 = t0;
  ci->t1 = t1;
  cx smooth{};
  for (uint8_t level = 1; level <= kSmoothingLevels && ci->depthReached != kInside; ++level) {
    if (SmoothedRuns(level, &smooth)) return smooth;
    depthReached = depthReached || ci->depthReached != kNowhere;
  }
  *unsettled = hasNaN(direct) && depthReached;
  return direct;
}

// Pushes the integral over the interval; one that comes out NaN is cut
// once, off the centre, and its two halves added. A half that still does
// not settle (a singularity inside it, or an integral that diverges) is
// error 13231 shown with the integral; a NaN from the samples themselves
// is the value.
void IntegrateInterval(double start, double end, uint8_t remap) {
  bool unsettled = false;  // the halves tell
  const cx c = IntegrateSafeInterval(start, end, remap, &unsettled);
  if (!hasNaN(c)) return PushComplex(c);
  const double cut = remap ? 1 / (kCutFromStart / start + kCutFromEnd / end) : kCutFromStart * start + kCutFromEnd * end;
  bool firstUnsettled = false;
  bool secondUnsettled = false;
  const cx first = IntegrateSafeInterval(start, cut, remap, &firstUnsettled);
  const cx second = IntegrateSafeInterval(cut, end, remap, &secondUnsettled);
  if (firstUnsettled || secondUnsettled) ErrorNObj(kErrIntegralUnsettled, theci->node);
  PushComplex(first);
  PushComplex(second);
  AddStack();
}

// Pushes the integral for start <= end. Pieces that reach an infinite limit
// are remapped; their infinite end is passed as plus infinity, whose
// reciprocal is 0 whatever the sign.
void IntegrateForwardRange(double start, double end) {
  const double inf = std::numeric_limits<double>::infinity();
  if (std::isinf(start)) {
    if (start > 0 || (std::isinf(end) && end < 0)) return PushInt(0);
    if (std::isinf(end)) {
      IntegrateInterval(inf, -3, 1);
      IntegrateInterval(-3, 3, 0);
      IntegrateInterval(3, inf, 1);
      AddStack();
      AddStack();
      return;
    }
    const double m = end == 0 ? -3 : -2 * std::fabs(end);
    IntegrateInterval(inf, m, 1);
    IntegrateInterval(m, end, 0);
    AddStack();
    return;
  }
  if (std::isinf(end)) {
    const double m = start == 0 ? 3 : 2 * std::fabs(start);
    IntegrateInterval(start, m, 0);
    IntegrateInterval(m, inf, 1);
    AddStack();
    return;
  }
  IntegrateInterval(start, end, 0);
}

// The limits, the upper one first.
void CalcStartNEnd(Obj** obj, double* pstart, double* pend) {
  if ((*obj)->count != 3) ErrorNObj(kErrNoNumericValue, obj);
  CalcObj(Slot(obj, 2));
  *pend = PopReal();
  CalcObj(Slot(obj, 1));
  *pstart = PopReal();
}
}  // namespace

void CalcIntegral(Obj** obj) {
  ciContext context{};
  const Setting<ciContext*> current(theci, &context);
  Obj** body = Slot(obj, 0);
  context.var = GetIntegralVar(body);
  if (!context.var) ErrorNObj(kErrNoIntegrationVar, obj);
  context.integrand = body;
  context.node = obj;
  double start = 0;
  double end = 0;
  CalcStartNEnd(obj, &start, &end);
  const bool reversed = start > end;
  if (reversed) std::swap(start, end);
  IntegrateForwardRange(start, end);
  if (reversed) NegStack();
}
