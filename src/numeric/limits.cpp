#include "numeric/limits.h"

#include <cmath>
#include <cstring>

#include "algebra/complexnum.h"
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
constexpr double kSettled = 1e-5;
constexpr double kTiny = 1e-200;
constexpr double kHuge = 1e200;
constexpr double kBig = 1e50;
constexpr double kZeroish = 1e-20;
constexpr double kNegligible = 1e-13;
constexpr int kShortText = 9;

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

double sampled(Obj** var, Obj** expr, double x) { return CalcAtOneToReal(var, x, expr); }

// A value that settles on a short decimal comes out as that decimal; one
// that repeats four times as that value. False when neither.
bool niceValue(double fx, const History& h, double* result) {
  char text[40];
  FormatReal(fx, text, true, 2);
  if (std::strlen(text) > kShortText) return false;
  if (h.n > 0 && std::fabs(fx - h.v[0]) < kSettled) {
    *result = StringToReal(text);
    return true;
  }
  for (int i = 0; i + 3 < h.n; ++i) {
    bool same = true;
    for (int k = 1; k <= 3 && same; ++k) same = std::fabs(h.v[i + k] - h.v[i]) < kSettled;
    if (same) {
      *result = h.v[i];
      return true;
    }
  }
  return false;
}

// A NaN, vanishing or overflowing value ends the search.
double extreme(double fx, const Counters& c) {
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

double negligibleToZero(double v) { return std::fabs(v) < kNegligible ? 0 : v; }

bool isNegInfinity(Obj** target) { return (*target)->type == '-' && IsInf(Slot(target, 0)); }

int32_t direction(Obj** limit) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(ObjWord(limit, (*limit)->count)));
}
}  // namespace

double ComputeLimit(Obj** var, double RealTarget, double FishVal, Obj** expr, char kind) {
  const double t = RealTarget;
  const bool infinite = std::isinf(t);
  double x = infinite ? (t > 0 ? 10492842.0 : -10392023.0) : (kind == '+' ? t + FishVal : t - FishVal);
  History h;
  h.push(sampled(var, expr, x));
  Counters c;
  double fx = 0;
  double result = 0;
  for (int n = 0; n <= kMaxSteps; ++n) {
    x = infinite ? 100 * x : (t + x) / 2;
    if ((kind == '+' && x <= t) || (kind == '-' && x >= t)) break;
    fx = sampled(var, expr, x);
    if (niceValue(fx, h, &result)) return result;
    if (std::isnan(x)) return fx;
    if (std::isnan(fx) || std::fabs(fx) < kTiny || std::fabs(fx) > kHuge) return extreme(fx, c);
    h.push(fx);
    count(h, n, &c);
    if (decided(fx, h, n, c, &result)) return result;
  }
  const double v = sampled(var, expr, t);
  if (v > kBig) return fx < 0 ? -INFINITY : v;
  if (v < -kBig) return fx < 0 ? v : INFINITY;
  return std::isnan(v) ? fx : v;
}

double ReconcileLimits(Obj** var, Obj** expr, double TargetVal, double LeftLimit, double RightLimit) {
  const double l = LeftLimit, r = RightLimit;
  if (std::isnan(l) || std::isnan(r)) return NAN;
  if (std::isinf(l) && std::isinf(r) && (l > 0) != (r > 0)) return NAN;
  if (std::isinf(l)) return l;
  if (std::isinf(r)) return r;
  if (std::fabs(l) < 0.1 && std::fabs(r) < 0.1 && ((l < 0 && r > 0) || (l > 0 && r < 0))) return 0;
  if (std::fabs(l - r) < kSettled) return (l + r) / 2;
  const double v = sampled(var, expr, TargetVal);
  if (!std::isnan(v) && std::fabs(l - v) < kSettled && std::fabs(r - v) < kSettled) return v;
  return NAN;
}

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
  if (IsInf(target)) return PushReal(ComputeLimit(var, INFINITY, 0, expr, '-'));
  if (isNegInfinity(target)) return PushReal(ComputeLimit(var, -INFINITY, 0, expr, '+'));
  CalcObj(target);
  const double t = PopReal();
  const int32_t side = direction(obj);
  if (side == '+' || side == '-') {
    return PushReal(negligibleToZero(ComputeLimit(var, t, kStartDistance, expr, static_cast<char>(side))));
  }
  const double l = negligibleToZero(ComputeLimit(var, t, kStartDistance, expr, '-'));
  const double r = negligibleToZero(ComputeLimit(var, t, kStartDistance, expr, '+'));
  const double v = ReconcileLimits(var, expr, t, l, r);
  PushReal(std::isnan(v) ? v : negligibleToZero(v));
}
