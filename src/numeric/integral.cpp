#include "numeric/integral.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "algebra/integrate.h"
#include "base/reals.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "numeric/arith.h"
#include "numeric/calc.h"
#include "numeric/products.h"
#include "numeric/realprogram.h"
#include "numeric/stack.h"
#include "base/breath.h"

uint8_t integralrecursion = 1;
uint64_t IntegrandSamples = 0;

namespace {
struct Piece;

// The integral being computed.
struct ciContext {
  // A piece is refined while its fine and coarse values differ by more
  // than this times the whole integral's magnitude (whole()).
  double tolerance;
  uint8_t Reciprocal;  // the variable is sampled at 1/t for the coordinate t
  uint8_t recursion;   // refinement depth within the current run
  int32_t depthLimit;  // the notebook's limit of recursion
  Obj** integrand;     // the body, trailing differential included
  Obj** var;
  Obj** node;          // the integral node, shown with an error
  double increment;    // the variable's step: what d times the variable evaluates to
  // The body's factors that are sampled: all but the trailing d and
  // variable where it ends in them, else the whole body, and what each
  // sample is multiplied by (1, or 1 over the step for the whole body).
  int32_t sampledFactors;
  double weight;
  // The one sampled factor when it is an ordinary one, evaluated as the
  // product of that factor alone would be; null otherwise.
  Obj** loneFactor;
  // The sampled factors compiled, when they are real operations on the
  // variable alone; a sample the program gives no value for is evaluated.
  bool compiled;
  RealProgram* program;
  // While an interval is integrated over the smoothing coordinate s in
  // [0, 1], which reaches the coordinate t from t0 to t1: how many times
  // the smoothing map is applied (0 while not smoothing).
  uint8_t Smoothed;
  double t0, t1;
  // The ends of the current run, and where a piece of it reached the depth
  // limit: kNowhere, kAtAnEnd (a piece next to an end) or kInside.
  double runStart, runEnd;
  uint8_t depthReached;
  // The sum of the accepted pieces' differences between their fine and
  // coarse values in the current run.
  double estimate;
  // The integrand's magnitude over the rest of the range (the intervals
  // done as computed, those to come as first sampled), and over the
  // current run's pieces, those accepted and those still to refine; their
  // sum is the whole's magnitude as known so far.
  double others;
  double frontier;
  // The part of the relative tolerance the current interval may use up.
  double allowance;
  // Whether the run is given up as soon as an end behaves singularly, and
  // whether it was; for each end of the run (start, end) the difference of
  // the last piece refined there and how many refinements in a row it
  // shrank too little.
  uint8_t mayAbandon;
  uint8_t abandoned;
  double endDifference[2];
  uint8_t slowEndSteps[2];
  // Where the current run keeps the pieces it accepts.
  std::vector<Piece>* accepted;
};

// One interval of the sampled coordinate with its three nodes: v the
// midpoint, u and w at sqrt(3/20) of the length either side of it.
struct alignas(16) GaussLevel {
  cx fu, fv, fw;
  // Once the samples are taken: ValueOfIntegral and MagnitudeOfIntegral.
  cx value;
  double a, b;
  double u, v, w;
  double magnitude;
};

// A piece a run accepted: its three pieces, its value and the difference
// between its fine and coarse values, and its refinement depth.
struct Piece {
  // Built where the run keeps it, from the levels it was refined into.
  Piece(const GaussLevel& g1, const GaussLevel& g2, const GaussLevel& g3, cx value, double difference,
        uint8_t recursion)
      : g1(g1), g2(g2), g3(g3), value(value), difference(difference), recursion(recursion) {}
  GaussLevel g1, g2, g3;
  cx value;
  double difference;
  uint8_t recursion;
};

// One interval of the variable, sampled at 1/t for t from 1/start to
// 1/end when remapped.
struct Interval {
  double start, end;
  uint8_t remap;
};

ciContext* theci = nullptr;

constexpr double sqrt3o20 = 0.3872983346207417;
constexpr double Five18ths = 5.0 / 18.0;
constexpr double Eight18ths = 8.0 / 18.0;
constexpr double kLeastEpsilon = 1e-20;
// A refinement's new samples, two in each of its three pieces, which the
// integrand's program takes side by side.
constexpr int kRefinementSamples = 6;
static_assert(kRealProgramLanes == kRefinementSamples);
// Room for the pieces a run usually accepts, so that keeping them seldom
// moves them.
constexpr size_t kPiecesReserved = 64;
// Where an interval whose value is NaN is cut once: off the centre, so
// that a singularity at the midpoint of a symmetric range is not sampled.
constexpr double kCutFromStart = 0.512345;
constexpr double kCutFromEnd = 0.487655;
// Each application of the smoothing map turns an end behaviour t^α into
// s^(2α+1): four of them flatten every α above -0.95 into a power the
// three-point rule converges on.
constexpr uint8_t kSmoothingLevels = 4;
// A run that misses the relative tolerance has its pieces' tolerance
// tightened, at most this many times, each time by at least
// kLeastTightening and at most kMostTightening.
constexpr int kTightenings = 3;
constexpr double kLeastTightening = 0.5;
constexpr double kMostTightening = 0.01;
// Where the integrand is smooth, a piece next to an end has a difference
// some 0.225^7 of its parent's; where it behaves as t^α at the end, some
// 0.225^(α+1). Refinements at an end whose difference shrinks by less than
// kSlowEndShrink, kSlowEndSteps in a row, tell a singular end (α below
// about 2), which the smoothing coordinate integrates at less cost.
constexpr double kSlowEndShrink = 0.01;
constexpr uint8_t kSlowEndSteps = 2;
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

cx scaled(cx c, double factor) { return {c.re * factor, c.im * factor}; }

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

// The step, and how the body is sampled: without its trailing d and
// variable where it ends in them, so that the step is not made again at
// every sample only to be divided out. A step of 0, or one that is not
// finite, makes every sample NaN either way, as the body over its step
// would be.
void prepareSampling(ciContext* ci) {
  ci->increment = stepOf(ci->var);
  ci->depthLimit = maxRecursion();
  Obj** body = ci->integrand;
  const int32_t count = (*body)->count;
  const bool endsInDifferential = ci->var == Slot(body, count - 1) && IsKnowable(ci->var);
  ci->sampledFactors = endsInDifferential ? count - 2 : count;
  Obj** first = Slot(body, 0);
  const bool ordinary = !std::strchr("ps'", (*first)->type);
  ci->loneFactor = ci->sampledFactors == 1 && count > 2 && ordinary ? first : nullptr;
  const bool usable = ci->increment != 0 && std::isfinite(ci->increment);
  ci->weight = !usable ? NAN : endsInDifferential ? 1 : 1 / ci->increment;
  ci->compiled = CompileRealProduct(ci->program, body, ci->sampledFactors, ci->var);
}

// The sampled factors evaluated at the variable's value, on the stack.
[[gnu::noinline]] cx EvaluatedSample(const ciContext* ci, double value, double factor) {
  {
    const Setting<uint8_t> level(integralrecursion, integralrecursion + 1);
    const Setting<uint8_t> cheat(GetVarDiffCheat, 1);
    SetTempValue(ci->var, value);
    if (ci->loneFactor) CalcOperand(ci->loneFactor);
    else EvOpBefore(ci->integrand, 0, ci->sampledFactors);
  }
  // A real sample, the usual one, is popped and scaled as a real.
  return TopType() == kComplexKind ? scaled(PopComplex(), factor) : cx{PopReal() * factor, 0};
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

// The variable's value at coordinate x.
double variableAt(const ciContext* ci, double x) { return ci->Reciprocal ? 1 / x : x; }

// A sample over -x^2 where the variable is the reciprocal of x.
cx substituted(const ciContext* ci, double x, cx f) {
  if (!ci->Reciprocal) return f;
  const double substitution = -x * x;
  return {f.re / substitution, f.im / substitution};
}

// The integrand alone at coordinate x, the integration variable holding
// its temporary value for the whole integral: the body's value without
// its differential, or over the step, and over -x^2 when the variable is
// the reciprocal of x. On the smoothing coordinate x is first mapped to
// the coordinate and the value multiplied by the mapping's derivative; a
// point the mapping brings closer to an end than the doubles reach, so
// that it lands on the end itself, adds nothing: its share of the integral
// is below what doubles can resolve, and an integrand singular there would
// give an infinite sample.
cx CalcOnePoint(double x) {
  const ciContext* ci = theci;
  ++IntegrandSamples;
  double slope = 1;
  if (ci->Smoothed) {
    bool atEnd = false;
    x = smoothedCoordinate(ci, x, &slope, &atEnd);
    if (atEnd || slope == 0) {
      oTakeABreath();
      return {0, 0};
    }
  }
  const double value = variableAt(ci, x);
  const double factor = ci->weight * slope;
  FloatScalar run;
  const cx f = ci->compiled && RunRealProgram(*ci->program, value, &run) ? cx{run.real() * factor, 0}
                                                                        : EvaluatedSample(ci, value, factor);
  oTakeABreath();
  return substituted(ci, x, f);
}

cx ValueOfIntegral(const GaussLevel* pg) {
  const double length = pg->b - pg->a;
  return {length * (Five18ths * (pg->fu.re + pg->fw.re) + Eight18ths * pg->fv.re),
          length * (Five18ths * (pg->fu.im + pg->fw.im) + Eight18ths * pg->fv.im)};
}

double magnitude(cx c) { return std::fabs(c.re) + std::fabs(c.im); }

// The three-point rule applied to the magnitude of the samples; 0 where a
// sample is not finite, which tells nothing of the integrand's size.
[[gnu::always_inline]] inline double MagnitudeOfIntegral(const GaussLevel* pg) {
  const double length = std::fabs(pg->b - pg->a);
  const double m = length * (Five18ths * (magnitude(pg->fu) + magnitude(pg->fw)) + Eight18ths * magnitude(pg->fv));
  return std::isfinite(m) ? m : 0;
}

// The whole integral's magnitude as known so far.
double whole() { return theci->others + theci->frontier; }

// Places the level's outer nodes u and w about its midpoint v.
void placeUW(GaussLevel* pg) {
  const double delta = (pg->b - pg->a) * sqrt3o20;
  pg->u = pg->v - delta;
  pg->w = pg->v + delta;
}

// The piece's samples at its outer nodes, its value and its magnitude.
[[gnu::always_inline]] inline void finishPiece(GaussLevel* p, cx fu, cx fw) {
  p->fu = fu;
  p->fw = fw;
  p->value = ValueOfIntegral(p);
  p->magnitude = MagnitudeOfIntegral(p);
}

// The samples at a refinement's six new nodes at once, two in each of its
// pieces (u before w), where the integrand's program gives them all in
// reals on the interval's own coordinate, and the pieces finished with
// them; false, having sampled nothing, otherwise. The six taken, each has
// its breath, as a sample taken alone has.
bool sampledSideBySide(const double x[kRefinementSamples], GaussLevel* const pieces[3]) {
  const ciContext* ci = theci;
  if (!ci->compiled || ci->Smoothed) return false;
  double run[kRefinementSamples];
  if (ci->Reciprocal) {
    double values[kRefinementSamples];
    for (int k = 0; k < kRefinementSamples; k += 2) StoreLanePair(values + k, 1 / x[k], 1 / x[k + 1]);
    if (!RunRealProgramSideBySide(*ci->program, values, run)) return false;
  } else if (!RunRealProgramSideBySide(*ci->program, x, run)) {
    return false;
  }
  IntegrandSamples += kRefinementSamples;
  const double weight = ci->weight;
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const cx fu = {run[2 * i] * weight, 0};
    const cx fw = {run[2 * i + 1] * weight, 0};
    if (ci->Reciprocal) finishPiece(pieces[i], substituted(ci, x[2 * i], fu), substituted(ci, x[2 * i + 1], fw));
    else finishPiece(pieces[i], fu, fw);
  }
  oTakeBreaths(kRefinementSamples);
  return true;
}

void SetupUW(GaussLevel* pg) {
  placeUW(pg);
  const cx fu = CalcOnePoint(pg->u);
  finishPiece(pg, fu, CalcOnePoint(pg->w));
}

// The level from a to b with its three samples, the midpoint first.
GaussLevel SampledLevel(double a, double b) {
  GaussLevel level{};
  level.a = a;
  level.b = b;
  level.v = (a + b) * 0.5;
  level.fv = CalcOnePoint(level.v);
  SetupUW(&level);
  return level;
}

// A piece from a to b about its midpoint v, whose sample fv is its
// parent's, with its outer nodes placed.
void startPiece(GaussLevel* p, double a, double b, double v, cx fv) {
  p->a = a;
  p->b = b;
  p->v = v;
  p->fv = fv;
  placeUW(p);
}

// Three pieces whose midpoints are the parent's nodes, so each keeps the
// parent's sample there; their six new nodes are sampled together, in the
// order of the pieces, u before w.
void SubdivideX3(const GaussLevel* pg, GaussLevel* p1, GaussLevel* p2, GaussLevel* p3) {
  const double cut1 = 2 * pg->u - pg->a;
  const double cut2 = 2 * pg->w - pg->b;
  startPiece(p1, pg->a, cut1, pg->u, pg->fu);
  startPiece(p2, cut1, cut2, pg->v, pg->fv);
  startPiece(p3, cut2, pg->b, pg->w, pg->fw);
  double nodes[kRefinementSamples];
  StoreLanePair(nodes, p1->u, p1->w);
  StoreLanePair(nodes + 2, p2->u, p2->w);
  StoreLanePair(nodes + 4, p3->u, p3->w);
  GaussLevel* const pieces[3] = {p1, p2, p3};
  if (sampledSideBySide(nodes, pieces)) return;
  for (int i = 0; i < 3; ++i) {
    const cx fu = CalcOnePoint(nodes[2 * i]);
    finishPiece(pieces[i], fu, CalcOnePoint(nodes[2 * i + 1]));
  }
}

cx sum3(cx a, cx b, cx c) { return cAdd(cAdd(a, b), c); }

bool hasNaN(cx c) { return std::isnan(c.re) || std::isnan(c.im); }

constexpr cx kNoValue = {NAN, NAN};

// Whether the piece from a to b, about to be refined for its difference,
// tells that an end of the run it lies at is singular: its difference
// shrank too little from its parent's there, kSlowEndSteps times in a row.
// The run's first level only records its difference for both ends.
bool endLooksSingular(double a, double b, double difference) {
  ciContext* ci = theci;
  const bool touches[2] = {a == ci->runStart, b == ci->runEnd};
  bool singular = false;
  for (int end = 0; end < 2; ++end) {
    if (!touches[end]) continue;
    const bool slow = ci->recursion > 0 && difference > kSlowEndShrink * ci->endDifference[end];
    ci->slowEndSteps[end] = slow ? ci->slowEndSteps[end] + 1 : 0;
    ci->endDifference[end] = difference;
    singular = singular || ci->slowEndSteps[end] >= kSlowEndSteps;
  }
  return singular && ci->mayAbandon;
}

cx AdaptEvaluate(const GaussLevel* pg);

// The three pieces of a level whose difference misses the tolerance,
// refined; a run given up for a singular end has no value. The pieces at
// the ends are refined before the middle one, so that a singular end is
// seen before work is spent elsewhere; the outer pieces are less than half
// the middle one, so they go two steps deeper.
cx refinePieces(const GaussLevel* g1, const GaussLevel* g2, const GaussLevel* g3, double difference) {
  ciContext* ci = theci;
  if (endLooksSingular(g1->a, g3->b, difference)) {
    ci->abandoned = 1;
    ci->depthReached = kAtAnEnd;
    return kNoValue;
  }
  ci->recursion += 2;
  const cx r1 = AdaptEvaluate(g1);
  const cx r3 = AdaptEvaluate(g3);
  ci->recursion -= 1;
  const cx r2 = AdaptEvaluate(g2);
  ci->recursion -= 1;
  return sum3(r1, r2, r3);
}

// The level refined until the one-step estimate and the three-piece
// estimate agree within the tolerance; at the depth limit the real part is
// NaN. An accepted piece is kept with its three pieces, to be refined
// further when the run as a whole misses the tolerance.
cx AdaptEvaluate(const GaussLevel* pg) {
  ciContext* ci = theci;
  if (ci->abandoned) return kNoValue;
  const cx coarse = pg->value;
  GaussLevel g1, g2, g3;
  SubdivideX3(pg, &g1, &g2, &g3);
  const cx fine = sum3(g1.value, g2.value, g3.value);
  if (hasNaN(fine)) return fine;
  if (ci->recursion >= ci->depthLimit) {
    const bool atAnEnd = std::fmin(std::fabs(pg->a - ci->runStart), std::fabs(pg->b - ci->runEnd)) <=
                         kNearAnEnd * std::fabs(ci->runEnd - ci->runStart);
    if (ci->depthReached != kInside) ci->depthReached = atAnEnd ? kAtAnEnd : kInside;
    return {NAN, fine.im};
  }
  ci->frontier += g1.magnitude + g2.magnitude + g3.magnitude - pg->magnitude;
  const double difference = magnitude(cSub(fine, coarse));
  if (difference > ci->tolerance * whole()) return refinePieces(&g1, &g2, &g3, difference);
  const cx value = {(3 * fine.re - coarse.re) / 2, (3 * fine.im - coarse.im) / 2};
  ci->estimate += difference;
  ci->accepted->emplace_back(g1, g2, g3, value, difference, ci->recursion);
  return value;
}

// Room for the pieces a run accepts, taken from those earlier runs gave
// back, so that a run seldom allocates: given back emptied, whatever ends
// the run (an error among them). Nested integrals each take their own. The
// list of rooms given back always has a place for every room taken, so
// that giving one back allocates nothing.
class PieceRoom {
 public:
  explicit PieceRoom(size_t reserved) {
    if (!spare.empty()) {
      pieces.swap(spare.back());
      spare.pop_back();
    }
    pieces.reserve(reserved);
    spare.reserve(spare.size() + taken + 1);
    ++taken;
  }
  ~PieceRoom() {
    --taken;
    pieces.clear();
    spare.push_back(std::move(pieces));
  }
  PieceRoom(const PieceRoom&) = delete;
  PieceRoom& operator=(const PieceRoom&) = delete;
  std::vector<Piece> pieces;

 private:
  static inline std::vector<std::vector<Piece>> spare;
  static inline size_t taken = 0;
};

// Starts a run over the sampled coordinate from its first level: its
// pieces' tolerance the interval's allowance times tightening.
void startRun(const GaussLevel& level, double tightening) {
  ciContext* ci = theci;
  ci->tolerance = relativeTolerance() * ci->allowance * tightening;
  ci->recursion = 0;
  ci->runStart = level.a;
  ci->runEnd = level.b;
  ci->depthReached = kNowhere;
  ci->estimate = 0;
  ci->frontier = level.magnitude;
  ci->abandoned = 0;
  ci->slowEndSteps[0] = ci->slowEndSteps[1] = 0;
}

// One adaptive run from the first level, its accepted pieces in *accepted.
cx AdaptiveRun(const GaussLevel& level, double tightening, std::vector<Piece>* accepted) {
  startRun(level, tightening);
  const Setting<std::vector<Piece>*> keeping(theci->accepted, accepted);
  return AdaptEvaluate(&level);
}

// The run again with its pieces' tolerance tightened: the accepted pieces
// that miss it now are refined, the others kept, so that the run gives
// what a run from the start with that tolerance would, without sampling
// again what it had sampled.
cx TightenedRun(double tightening, const std::vector<Piece>& pieces, std::vector<Piece>* accepted) {
  ciContext* ci = theci;
  ci->tolerance = relativeTolerance() * ci->allowance * tightening;
  ci->estimate = 0;
  const Setting<std::vector<Piece>*> keeping(ci->accepted, accepted);
  cx value{0, 0};
  for (const Piece& p : pieces) {
    if (p.difference > ci->tolerance * whole()) {
      ci->recursion = p.recursion;
      value = cAdd(value, refinePieces(&p.g1, &p.g2, &p.g3, p.difference));
      if (ci->abandoned) return kNoValue;
    } else {
      ci->estimate += p.difference;
      accepted->push_back(p);
      value = cAdd(value, p.value);
    }
  }
  return value;
}

// Whether the run's value meets the interval's part of the relative
// tolerance of the whole. Each accepted piece gives (3·fine - coarse)/2,
// half the difference beyond its fine value, so half the summed
// differences bounds the error where the integrand is smooth.
bool MeetsTolerance(cx value) {
  return !hasNaN(value) && theci->estimate / 2 <= relativeTolerance() * theci->allowance * whole();
}

// How much tighter the pieces must be for the run to meet the tolerance,
// from the run that missed it.
double nextTightening() {
  const double wanted = relativeTolerance() * theci->allowance * whole();
  const double missed = theci->estimate / 2;
  const double ratio = missed > 0 ? kLeastTightening * wanted / missed : kLeastTightening;
  return std::clamp(ratio, kMostTightening, kLeastTightening);
}

// The value over the coordinate with the smoothing map applied level times
// (0: the interval's own coordinate, from its first level when given), in
// *value: a run that is finite but misses the tolerance is tightened. False
// when the first run does not settle (NaN) or is given up for a singular
// end; ci->depthReached then tells whether at an end, where more smoothing
// may help, or inside. Otherwise *value is the first run that meets the
// tolerance, or else the last finite one (a tighter run that does not
// settle any more is where the doubles' resolution near the ends is
// reached).
bool RunsAtLevel(uint8_t level, bool mayAbandon, const GaussLevel* first, cx* value) {
  ciContext* ci = theci;
  const Setting<uint8_t> smoothed(ci->Smoothed, level);
  const Setting<uint8_t> abandoning(ci->mayAbandon, mayAbandon);
  const GaussLevel root = first ? *first : level ? SampledLevel(0, 1) : SampledLevel(ci->t0, ci->t1);
  PieceRoom room(kPiecesReserved);
  std::vector<Piece>& pieces = room.pieces;
  const cx c = AdaptiveRun(root, 1, &pieces);
  if (ci->abandoned || hasNaN(c)) return false;
  *value = c;
  double tightening = 1;
  for (int run = 1; run <= kTightenings && !MeetsTolerance(*value); ++run) {
    tightening *= nextTightening();
    PieceRoom tighterRoom(pieces.size() * 2);
    std::vector<Piece>& tighter = tighterRoom.pieces;
    const cx t = TightenedRun(tightening, pieces, &tighter);
    if (ci->abandoned) return false;
    if (hasNaN(t)) break;
    *value = t;
    pieces.swap(tighter);
  }
  return true;
}

// The integral over one interval of the variable, sampled at 1/t for t
// between 1/start and 1/end when remapped, from its first level when
// given. A run that shows an end to be singular (such as 1/sqrt x at 0),
// where the pieces crowd and their errors add up, is given up for the
// smoothing coordinate, whose mapping has derivative 0 at both ends: there
// an integrand like t^α behaves like s^(2α+1), and with the map applied
// again like s^(4α+3), and so on: the fewest applications whose run
// settles give the value. A run that does not settle inside the range
// (not at an end) ends the smoothing, which cannot help there. When none
// settles and the interval's own coordinate was given up, it is run to
// its end; *unsettled tells a NaN that comes from pieces that reached the
// depth limit, not from the samples.
cx IntegrateSafeInterval(const Interval& interval, const GaussLevel* first, bool* unsettled) {
  ciContext* ci = theci;
  ci->Reciprocal = interval.remap;
  ci->t0 = interval.remap ? 1 / interval.start : interval.start;
  ci->t1 = interval.remap ? 1 / interval.end : interval.end;
  *unsettled = false;
  cx value = kNoValue;
  bool depthReached = false;
  bool givenUp = false;
  for (uint8_t level = 0; level <= kSmoothingLevels; ++level) {
    if (RunsAtLevel(level, level < kSmoothingLevels, level == 0 ? first : nullptr, &value)) return value;
    givenUp = givenUp || ci->abandoned;
    depthReached = depthReached || ci->depthReached != kNowhere;
    if (ci->depthReached == kInside) break;
  }
  if (givenUp) {
    const Setting<uint8_t> direct(ci->Smoothed, 0);
    const Setting<uint8_t> toTheEnd(ci->mayAbandon, 0);
    PieceRoom room(kPiecesReserved);
    value = AdaptiveRun(first ? *first : SampledLevel(ci->t0, ci->t1), 1, &room.pieces);
    depthReached = depthReached || ci->depthReached != kNowhere;
  }
  *unsettled = hasNaN(value) && depthReached;
  return value;
}

// An interval's integral, the integrand's magnitude over it, and the part
// of the relative tolerance its error estimate used up.
struct Settled {
  cx value;
  double magnitude;
  double used;
};

// The interval's integral from its last run.
Settled settledRun(cx value) {
  const double wanted = relativeTolerance() * whole();
  const double used = wanted > 0 ? theci->estimate / 2 / wanted : theci->allowance;
  return {value, theci->frontier, std::clamp(used, 0.0, theci->allowance)};
}

// The integral over the interval; one that comes out NaN is cut once, off
// the centre, and its two halves added, each with half the interval's
// allowance. A half that still does not settle (a singularity inside it,
// or an integral that diverges) is error 13231 shown with the integral; a
// NaN from the samples themselves is the value.
Settled IntegrateInterval(const Interval& interval, const GaussLevel* first) {
  bool unsettled = false;  // the halves tell
  const cx c = IntegrateSafeInterval(interval, first, &unsettled);
  if (!hasNaN(c)) return settledRun(c);
  const double start = interval.start;
  const double end = interval.end;
  const double cut = interval.remap ? 1 / (kCutFromStart / start + kCutFromEnd / end)
                                    : kCutFromStart * start + kCutFromEnd * end;
  const Setting<double> halved(theci->allowance, theci->allowance / 2);
  bool firstUnsettled = false;
  bool secondUnsettled = false;
  const Settled firstHalf = settledRun(IntegrateSafeInterval({start, cut, interval.remap}, nullptr, &firstUnsettled));
  const Settled secondHalf = settledRun(IntegrateSafeInterval({cut, end, interval.remap}, nullptr, &secondUnsettled));
  if (firstUnsettled || secondUnsettled) ErrorNObj(kErrIntegralUnsettled, theci->node);
  return {cAdd(firstHalf.value, secondHalf.value), firstHalf.magnitude + secondHalf.magnitude,
          firstHalf.used + secondHalf.used};
}

// Pushes the sum of the integrals over the intervals (at most three). Each
// is first sampled once, so that the tolerance of every piece is relative
// to the whole integral from the start, and a part of the range that adds
// little (the tails of a peak) is not refined to the relative tolerance of
// its own small value. The intervals are integrated from the least to the
// greatest, each with an equal part of the tolerance not yet used up, so
// that the greatest gets what the others left. The variable keeps a
// temporary value from the first sample to the end, when it gets back what
// it had.
void IntegrateIntervals(const Interval* intervals, int count) {
  ciContext* ci = theci;
  const TempValueGuard guard(ci->var);
  prepareSampling(ci);
  GaussLevel first[3];
  double magnitudes[3] = {0, 0, 0};
  int order[3] = {0, 1, 2};
  for (int i = 0; i < count; ++i) {
    const Interval& v = intervals[i];
    ci->Reciprocal = v.remap;
    first[i] = SampledLevel(v.remap ? 1 / v.start : v.start, v.remap ? 1 / v.end : v.end);
    magnitudes[i] = first[i].magnitude;
  }
  std::stable_sort(order, order + count, [&](int i, int j) { return magnitudes[i] < magnitudes[j]; });
  cx values[3];
  double unused = 1;
  for (int k = 0; k < count; ++k) {
    const int i = order[k];
    ci->others = 0;
    for (int j = 0; j < count; ++j) {
      if (j != i) ci->others += magnitudes[j];
    }
    ci->allowance = unused / (count - k);
    const Settled settled = IntegrateInterval(intervals[i], &first[i]);
    values[i] = settled.value;
    magnitudes[i] = settled.magnitude;
    unused -= settled.used;
  }
  for (int i = 0; i < count; ++i) PushComplex(values[i]);
  for (int i = 1; i < count; ++i) AddStack();
}

// Pushes the integral for start <= end. Pieces that reach an infinite limit
// are remapped; their infinite end is passed as plus infinity, whose
// reciprocal is 0 whatever the sign.
void IntegrateForwardRange(double start, double end) {
  const double inf = std::numeric_limits<double>::infinity();
  if (std::isinf(start)) {
    if (start > 0 || (std::isinf(end) && end < 0)) return PushInt(0);
    if (std::isinf(end)) {
      const Interval line[] = {{inf, -3, 1}, {-3, 3, 0}, {3, inf, 1}};
      return IntegrateIntervals(line, 3);
    }
    const double m = end == 0 ? -3 : -2 * std::fabs(end);
    const Interval halfLine[] = {{inf, m, 1}, {m, end, 0}};
    return IntegrateIntervals(halfLine, 2);
  }
  if (std::isinf(end)) {
    const double m = start == 0 ? 3 : 2 * std::fabs(start);
    const Interval halfLine[] = {{start, m, 0}, {m, inf, 1}};
    return IntegrateIntervals(halfLine, 2);
  }
  const Interval range[] = {{start, end, 0}};
  IntegrateIntervals(range, 1);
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
  RealProgram program;  // filled as it compiles
  context.program = &program;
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
