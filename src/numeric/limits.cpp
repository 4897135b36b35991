#include "numeric/limits.h"

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "algebra/complexnum.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "numeric/operators.h"
#include "numeric/stack.h"

namespace {
constexpr int kHistory = 20;
constexpr int kMaxSteps = 9999;
constexpr double kStartDistance = 0.1340291204;
constexpr double kTiny = 1e-200;
constexpr double kHuge = 1e200;
constexpr double kBig = 1e50;
constexpr double kZeroish = 1e-20;
constexpr double kNegligible = 1e-13;
constexpr int kShortText = 9;
// The walk towards an infinity starts at these points and moves by 100.
constexpr double kFarAbove = 10492842.0;
constexpr double kFarBelow = -10392023.0;
// An estimate that changes by less than this fraction of itself has settled.
constexpr double kAgreement = 1e-12;
// Changes below this fraction of the estimate that stop shrinking mean
// rounding has taken over; the estimate before is the answer when its own
// change was below the second fraction, else the samples are too noisy.
constexpr double kStallScale = 1e-6;
constexpr double kStallAccepted = 1e-10;
// A stalled estimate that is 0 within its error is taken as 0 once its
// change was below this fraction of the samples' size.
constexpr double kZeroAccepted = 1e-8;
// The newest samples agree within this fraction of their size: the search
// had settled before the evaluation broke down.
constexpr double kSamplesAgree = 1e-10;
// The two one-sided limits agree within this fraction of their size.
constexpr double kSidesAgree = 1e-9;
// A settled limit is shown as the short decimal it rounds to at this many
// digits, when that lies within the estimate's error.
constexpr int kNiceDigits = 10;

// The values of the search, newest first.
struct History {
  double v[kHistory];
  int n = 0;
  void push(double x) {
    std::memmove(v + 1, v, sizeof(double) * (kHistory - 1));
    v[0] = x;
    if (n < kHistory) ++n;
  }
};

struct Counters {
  int divergence = 0, zero = 0, plus = 0, minus = 0;
};

// The samples at the distances h from the target, extrapolated to h = 0 by
// the polynomial through the newest five (Neville): the terms in h to h⁴
// of a value that approaches its limit like a power series in the
// distance drop out. Each new sample changes the estimate; the changes of
// a converging sequence shrink until rounding in f takes over.
struct Extrapolation {
  static constexpr int kPoints = 5;
  double h[kPoints] = {}, f[kPoints] = {};
  int count = 0;
  double estimate = NAN, previous = NAN;
  double change = NAN, previousChange = NAN;
  double size = 0;  // the largest sample: the scale of a limit that is 0
  bool fast = false;  // the change once shrank fourfold in a step
};

double extrapolated(const Extrapolation& e) {
  double p[Extrapolation::kPoints];
  std::memcpy(p, e.f, sizeof p);
  for (int m = 1; m < e.count; ++m) {
    for (int i = 0; i + m < e.count; ++i) p[i] = (e.h[i + m] * p[i] - e.h[i] * p[i + 1]) / (e.h[i + m] - e.h[i]);
  }
  return p[0];
}

void feed(Extrapolation* e, double h, double fx) {
  constexpr int last = Extrapolation::kPoints - 1;
  if (e->count == Extrapolation::kPoints) {
    std::memmove(e->h, e->h + 1, sizeof(double) * last);
    std::memmove(e->f, e->f + 1, sizeof(double) * last);
    --e->count;
  }
  e->h[e->count] = h;
  e->f[e->count] = fx;
  ++e->count;
  if (std::isfinite(fx)) e->size = std::max(e->size, std::fabs(fx));
  e->previous = e->estimate;
  e->previousChange = e->change;
  e->estimate = extrapolated(*e);
  e->change = std::fabs(e->estimate - e->previous);
  if (e->change <= e->previousChange / 4) e->fast = true;
}

// The estimate shown as a short decimal when it lies that close.
double nice(double estimate, double error) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", kNiceDigits, estimate);
  const double candidate = StringToReal(text);
  if (std::fabs(estimate) <= error) return 0;
  FormatReal(candidate, text, true, 2);
  if (std::strlen(text) > kShortText) return estimate;
  return std::fabs(candidate - estimate) <= error ? candidate : estimate;
}

enum class Verdict { kGoingOn, kSettled, kNoisy };

// Settled: the newest change is a negligible part of the estimate, or
// changes that had been shrinking fast stopped shrinking (rounding has
// taken over) once the change before was small enough: the estimate
// before is the answer. Noisy: they stopped while still too large, or
// where a stall is no answer (towards an infinity, where terms that
// oscillate stall the estimates as rounding does).
Verdict settled(const Extrapolation& e, bool stallAnswers, double* result) {
  const double scale = std::fabs(e.estimate);
  if (e.change <= kAgreement * scale) {
    *result = nice(e.estimate, 16 * e.change + kAgreement * scale);
    return Verdict::kSettled;
  }
  const double before = std::max(std::fabs(e.previous), e.size);
  const bool stalled = e.fast && e.change >= e.previousChange / 2 && e.previousChange <= kStallScale * before;
  if (!stalled) return Verdict::kGoingOn;
  const bool zero = std::fabs(e.previous) <= 16 * e.previousChange;
  const double accepted = (zero ? kZeroAccepted : kStallAccepted) * before;
  if (!stallAnswers || e.previousChange > accepted) return Verdict::kNoisy;
  *result = nice(e.previous, 16 * e.previousChange);
  return Verdict::kSettled;
}

double sampled(Obj** var, Obj** expr, double x) { return CalcAtOneToReal(var, x, expr); }
// Whether the newest samples agree.
bool settledHistory(const History& h) {
  if (h.n < 3) return false;
  const double tolerance = kSamplesAgree * std::fabs(h.v[0]);
  return std::fabs(h.v[0] - h.v[1]) <= tolerance && std::fabs(h.v[1] - h.v[2]) <= tolerance;
}

// A NaN, vanishing or overflowing value ends the search. After samples
// that had settled it is the evaluation breaking down (an intermediate
// overflowing), and the settled value is the answer.
double extreme(double fx, const History& h, const Counters& c) {
  if (settledHistory(h)) return h.v[0];
  if (c.zero > 3) return 0;
  if (c.plus > 0 && fx > kBig) return INFINITY;
  if (c.minus > 0 && fx < -kBig) return -INFINITY;
  if (std::fabs(fx) < kTiny) return 0;
  return fx;
}

void count(const History& h, int n, Counters* c) {
  bool diverging = false;
  for (int i = 0; i <= 16 && i + 2 < h.n && !diverging; ++i) {
    const double older = std::fabs(h.v[i + 1] - h.v[i + 2]);
    diverging = older != 0 && 3 * older < std::fabs(h.v[i] - h.v[i + 1]);
  }
  c->divergence = diverging ? c->divergence + 1 : 0;
  const int last = std::min(std::min(n, kHistory - 1), h.n - 1);
  bool zero = true, plus = true, minus = true;
  for (int k = 1; k <= last; ++k) {
    const double e = h.v[k];
    zero = zero && std::fabs(e) < kZeroish;
    plus = plus && e > kBig;
    minus = minus && e < -kBig;
    if (k < last) {
      const double older = h.v[k + 1];
      zero = zero && !(std::fabs(older) < std::fabs(e));
      plus = plus && !(older > e);
      minus = minus && !(older < e);
    }
  }
  if (zero) ++c->zero;
  if (plus) ++c->plus;
  if (minus) ++c->minus;
}

bool constant(const History& h, int n) {
  if (n <= 5) return true;
  for (int i = 0; i < 5; ++i) {
    for (int j = i + 1; j < 5; ++j) {
      if (!(std::fabs(h.v[i] - h.v[j]) < kZeroish)) return false;
    }
  }
  return true;
}

// The decision of one step; false to go on.
bool decided(double fx, const History& h, int n, const Counters& c, double* result) {
  const bool steady = constant(h, n);
  if (steady && c.zero > 5) return *result = 0, true;
  if (steady && n > 10 && c.plus == 0 && c.minus == 0) return *result = fx, true;
  if (c.divergence > 20) return false;
  if (c.zero > 5) return *result = 0, true;
  if (c.plus > 5) return *result = INFINITY, true;
  if (c.minus > 5) return *result = -INFINITY, true;
  return false;
}

bool agree(double a, double b) { return std::fabs(a - b) <= kSidesAgree * std::max(std::fabs(a), std::fabs(b)); }

double negligibleToZero(double v) { return std::fabs(v) < kNegligible ? 0 : v; }

bool isNegInfinity(Obj** target) { return (*target)->type == '-' && IsInf(Slot(target, 0)); }

int32_t direction(Obj** limit) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(ObjWord(limit, (*limit)->count)));
}


// The points of the walk: halving the distance to a finite target; towards
// an infinity doubling from the reciprocal of the starting distance up to
// the far point, then by 100 from there.
struct Walk {
  double t;
  bool infinite;
};

double firstPoint(const Walk& w, double FishVal, char kind) {
  if (w.infinite) return (w.t > 0 ? 1 : -1) / kStartDistance;
  return kind == '+' ? w.t + FishVal : w.t - FishVal;
}

double nextPoint(const Walk& w, double x) {
  if (!w.infinite) return (w.t + x) / 2;
  const double far = w.t > 0 ? kFarAbove : kFarBelow;
  if (std::fabs(x) >= std::fabs(far)) return 100 * x;
  return std::fabs(2 * x) < std::fabs(far) ? 2 * x : far;
}

// The distance to the target; the reciprocal of x for an infinity.
double distance(const Walk& w, double x) { return w.infinite ? 1 / std::fabs(x) : std::fabs(x - w.t); }

// Towards an infinity the rounding of x (x·ε) outweighs the distance 1/x
// beyond the square root of 1/ε: such samples are not extrapolated.
bool extrapolable(const Walk& w, double x) { return !w.infinite || x * x * DBL_EPSILON <= 1; }

// The extrapolation of the walk while it is worth it: towards an infinity
// it ends where rounding outweighs the distance, or where the samples
// prove too noisy, and the walk goes on without it.
struct Settling {
  Extrapolation e;
  bool on = true;
};

// Feeds the sample; true with the result once the estimate has settled
// (NaN for noisy samples near a finite target, which the walk cannot get
// closer to without more rounding). A sample that is not finite ends the
// extrapolation: the walk decides from the finite samples before it.
bool settledAt(const Walk& w, double x, double fx, Settling* s, double* result) {
  if (!std::isfinite(fx)) s->on = false;
  if (!s->on || !extrapolable(w, x)) return false;
  feed(&s->e, distance(w, x), fx);
  if (s->e.count < 3) return false;
  switch (settled(s->e, !w.infinite, result)) {
    case Verdict::kGoingOn: return false;
    case Verdict::kSettled: return true;
    case Verdict::kNoisy: break;
  }
  if (w.infinite) return s->on = false;
  *result = NAN;
  return true;
}
}  // namespace

double ComputeLimit(Obj** var, double RealTarget, double FishVal, Obj** expr, char kind) {
  const Walk w{RealTarget, std::isinf(RealTarget)};
  const double t = RealTarget;
  double x = firstPoint(w, FishVal, kind);
  History h;
  h.push(sampled(var, expr, x));
  Settling settling;
  double result = 0;
  settledAt(w, x, h.v[0], &settling, &result);  // the first sample only starts it
  Counters c;
  double fx = 0;
  for (int n = 0; n <= kMaxSteps; ++n) {
    x = nextPoint(w, x);
    if ((kind == '+' && x <= t) || (kind == '-' && x >= t)) break;
    fx = sampled(var, expr, x);
    if (settledAt(w, x, fx, &settling, &result)) return result;
    if (std::isnan(x)) return fx;
    if (std::isnan(fx) || std::fabs(fx) < kTiny || std::fabs(fx) > kHuge) return extreme(fx, h, c);
    h.push(fx);
    count(h, n, &c);
    if (decided(fx, h, n, c, &result)) return result;
  }
  const double v = sampled(var, expr, t);
  if (v > kBig) return fx < 0 ? -INFINITY : v;
  if (v < -kBig) return fx < 0 ? v : INFINITY;
  if (!std::isnan(v)) return v;
  return settledHistory(h) ? fx : NAN;
}

double ReconcileLimits(Obj** var, Obj** expr, double TargetVal, double LeftLimit, double RightLimit) {
  const double l = LeftLimit, r = RightLimit;
  if (std::isnan(l) || std::isnan(r)) return NAN;
  if (std::isinf(l) && std::isinf(r) && (l > 0) != (r > 0)) return NAN;
  if (std::isinf(l)) return l;
  if (std::isinf(r)) return r;
  if (std::fabs(l) < 0.1 && std::fabs(r) < 0.1 && ((l < 0 && r > 0) || (l > 0 && r < 0))) return 0;
  if (agree(l, r)) return (l + r) / 2;
  const double v = sampled(var, expr, TargetVal);
  if (!std::isnan(v) && agree(l, v) && agree(r, v)) return v;
  return NAN;
}

namespace {
// A limit that does not settle is an error, never NaN shown as a value.
double decidedLimit(double v) {
  if (std::isnan(v)) oError(kErrLimitUnsettled);
  return v;
}

// The two-sided limit, or the error that says why there is none.
double twoSided(Obj** var, Obj** expr, double t) {
  const double l = decidedLimit(negligibleToZero(ComputeLimit(var, t, kStartDistance, expr, '-')));
  const double r = decidedLimit(negligibleToZero(ComputeLimit(var, t, kStartDistance, expr, '+')));
  const double v = ReconcileLimits(var, expr, t, l, r);
  if (std::isnan(v)) oError(kErrLimitSidesDiffer);
  return negligibleToZero(v);
}
}  // namespace

void caLimit(Obj** obj) {
  Obj** var = Slot(obj, 0);
  Obj** target = Slot(obj, 1);
  Obj** expr = Slot(obj, 2);
  EncodeObj(target);
  if (IsComplexNumber(target) || !IsKnowable(var)) {
    CalcObj(target);
    PopBytes();
    return PushReal(NAN);
  }
  if (IsInf(target)) return PushReal(decidedLimit(ComputeLimit(var, INFINITY, 0, expr, '-')));
  if (isNegInfinity(target)) return PushReal(decidedLimit(ComputeLimit(var, -INFINITY, 0, expr, '+')));
  CalcObj(target);
  const double t = PopReal();
  const int32_t side = direction(obj);
  if (side == '+' || side == '-') {
    return PushReal(decidedLimit(negligibleToZero(ComputeLimit(var, t, kStartDistance, expr, static_cast<char>(side)))));
  }
  PushReal(twoSided(var, expr, t));
}
