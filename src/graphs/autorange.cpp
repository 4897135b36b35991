/*
 * Chooses the limits of a graph's axes from sampled points of the first plot found in it. getaplot
 * finds the plot, RoundUpUsualSuspects gives temporary values to its range variables and collects
 * points in a Samples record, and analyzeRange turns each coordinate's samples into a low and a
 * high limit. The limits are reset last, so an error raised while sampling leaves them untouched.
 */
#include "graphs/autorange.h"

#include <cmath>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/reals.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "graphs/graphvardialog.h"
#include "graphs/limits.h"
#include "graphs/rangecommands.h"
#include "numeric/calc.h"

namespace {
constexpr double kLargest = 1.79769e308;

struct Samples {
  double x[kMostSamples], y[kMostSamples], z[kMostSamples];
  int n = 0;
  bool threeD = false;
};

struct FirstPlot {
  Obj** plot = nullptr;
  Obj** vector = nullptr;
  Obj** range1 = nullptr;
  Obj** range2 = nullptr;
};

// Searches depth first: a 'T' container is entered before its later siblings, so the first plot in
// tree order wins. Types 'D' and 'O' have a second range in slot 3; for 'L' and 'S' range2 stays
// null, which later selects sampling over one variable.
bool getaplot(Obj** container, FirstPlot* found) {
  for (int32_t i = FirstProp(container); i < (*container)->count; ++i) {
    Obj** prop = Slot(container, i);
    const uint8_t type = (*prop)->type;
    if (type == 'T' && getaplot(prop, found)) return true;
    if (type != 'L' && type != 'D' && type != 'O' && type != 'S') continue;
    found->plot = prop;
    found->vector = Slot(prop, 1);
    found->range1 = Slot(prop, 2);
    found->range2 = (type == 'D' || type == 'O') ? Slot(prop, 3) : nullptr;
    return true;
  }
  return false;
}

// The temporary value of a range's variable, given for the sampling and
// removed on every exit.
class RangeVariable {
 public:
  explicit RangeVariable(Obj** range) : var_(range && (*range)->type == '=' ? Slot(range, 0) : nullptr) {}
  ~RangeVariable() {
    if (var_) ResetTempValue(var_);
  }
  RangeVariable(const RangeVariable&) = delete;
  RangeVariable& operator=(const RangeVariable&) = delete;
  void set(double value) {
    if (var_) SetTempValue(var_, value);
  }

 private:
  Obj** var_;
};

void ends(Obj** range, double* lo, double* hi) {
  Obj** r = (*range)->type == '=' ? Slot(range, 1) : range;
  *lo = CalcToReal(Slot(r, 0));
  *hi = CalcToReal(Slot(r, 1));
}

// Appends without a bounds check, so callers must keep n below kMostSamples. A point with a
// coordinate rejected by oIsWicked is dropped whole, keeping the three arrays in step.
void TypicalPoint(Obj** vector, Samples* s) {
  double x = 0, y = 0, z = 0;
  if (s->threeD) {
    CalcTo3Vector(vector, &x, &y, &z);
  } else {
    CalcTo2Vector(vector, &x, &y);
  }
  if (oIsWicked(x) || oIsWicked(y) || (s->threeD && oIsWicked(z))) return;
  s->x[s->n] = x;
  s->y[s->n] = y;
  s->z[s->n] = z;
  ++s->n;
}

// The fixed places (3, or 9 with two ranges) fit in the arrays unchecked. Random places then fill
// up to kMostSamples; the round limit ends the loop when too many points are rejected. A '?' range
// gives no samples, which AnalyzeOne turns into -3 to 3.
void RoundUpUsualSuspects(Obj** range1, Obj** range2, Obj** vector, Samples* s) {
  if ((*range1)->type == '?') return;
  RangeVariable v1(range1), v2(range2);
  double lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
  ends(range1, &lo1, &hi1);
  if (range2) ends(range2, &lo2, &hi2);
  const double w1 = hi1 - lo1, w2 = hi2 - lo2;
  for (double a : {lo1, (lo1 + hi1) / 2, hi1}) {
    v1.set(a);
    if (!range2) {
      TypicalPoint(vector, s);
      continue;
    }
    for (double b : {lo2, (lo2 + hi2) / 2, hi2}) {
      v2.set(b);
      TypicalPoint(vector, s);
    }
  }
  // The seed is constant, so the same plot is sampled at the same places each time.
  double r = scrambler(M_PI);
  for (int round = 0; s->n < kMostSamples && round < kMostSampleRounds; ++round) {
    v1.set(r * w1 + lo1);
    r = scrambler(r);
    if (range2) {
      v2.set(r * w2 + lo2);
      r = scrambler(r);
    }
    TypicalPoint(vector, s);
  }
}

void compareExchange(double* values, int lower, int upper) {
  if (values[lower] > values[upper]) std::swap(values[lower], values[upper]);
}

bool sameSign(double a, double b) { return (a >= 0) == (b >= 0); }

double harmonicMean(double a, double b, double c) { return 3 / (1 / a + 1 / b + 1 / c); }

void analyzeRange(Obj** graph, const Samples& s) {
  double x[kMostSamples], y[kMostSamples], z[kMostSamples];
  // AnalyzeOne reorders its input, so it works on copies.
  std::copy(s.x, s.x + s.n, x);
  std::copy(s.y, s.y + s.n, y);
  std::copy(s.z, s.z + s.n, z);
  double xl = 0, xh = 0, yl = 0, yh = 0, zl = 0, zh = 0;
  AnalyzeOne(x, s.n, &xl, &xh);
  AnalyzeOne(y, s.n, &yl, &yh);
  if (!s.threeD) return ResetLimits2(graph, NewReal(xl), NewReal(xh), NewReal(yl), NewReal(yh));
  AnalyzeOne(z, s.n, &zl, &zh);
  ResetLimits3(graph, NewReal(xl), NewReal(xh), NewReal(yl), NewReal(yh), NewReal(zl), NewReal(zh));
}
}  // namespace

double scrambler(double v) {
  const double x = (v + 2482.634976591441) * (v + 4369.58557314881);
  return x - std::floor(x);
}

// A span below 1e-10 of the ends' summed magnitudes counts as degenerate and grows by half that
// sum each way: 5 to 5 becomes 0 to 10. Two zeros become -1 to 1.
void valval(double* low, double* high) {
  if (*low == kLargest) *low = -3;
  if (*high == -kLargest) *high = 3;
  double d = std::fabs(*high - *low);
  const double s = std::fabs(*low) + std::fabs(*high);
  if (d != 0 && d / s >= 1e-10) return;
  d = s / 2;
  if (d == 0) d = 1;
  *low -= d;
  *high += d;
}

void AnalyzeOne(double* values, int n, double* low, double* high) {
  if (n <= 1) {
    const double v = n == 1 ? values[0] : 0;
    if (v != 0) {
      *low = std::min(0.0, v);
      *high = std::max(0.0, v);
      return;
    }
    *low = -3;
    *high = 3;
    valval(low, high);
    return;
  }
  // Each pass carries the largest remaining value up and the smallest down, so three passes put
  // the three extremes of each end in place without sorting the middle.
  for (int p = 0; p < 3; ++p) {
    const int top = n - p;
    for (int j = p + 1; j < top; ++j) {
      compareExchange(values, j - 1, j);
      const int m = top - (j - p);
      compareExchange(values, m - 1, m);
    }
  }
  // The indexes are clamped for n of 2. With more than five samples, lows of -100, -10 and -8 give
  // about -12.8 instead of -100, since 2 x 10 < 100 and the signs agree.
  const double a0 = values[0], a1 = values[std::min(1, n - 1)], a2 = values[std::min(2, n - 1)];
  const double b0 = values[n - 1], b1 = values[std::max(n - 2, 0)], b2 = values[std::max(n - 3, 0)];
  *low = (2 * std::fabs(a1) < std::fabs(a0) && n > 5 && sameSign(a0, a2)) ? harmonicMean(a0, a1, a2) : a0;
  *high = (2 * std::fabs(b1) < std::fabs(b0) && n > 5 && sameSign(b0, b2)) ? harmonicMean(b0, b1, b2) : b0;
  valval(low, high);
}

void SetAutoGraphRange(Obj** graph) {
  Samples s;
  const int16_t code = oPROTECT({
    FirstPlot first;
    if (!getaplot(graph, &first)) return;
    SetLimits(graph);
    s.threeD = (*graph)->type == 'Z';
    SetTheory(GetObjTheory(first.plot));
    RoundUpUsualSuspects(first.range1, first.range2, first.vector, &s);
    analyzeRange(graph, s);
  });
  // Stands outside the protected block so that an error raised while sampling also restores the
  // theory.
  ResetTheory();
  if (!code) return;
  StayInNotebook stay;
  oErrorDialog(code);
  oDropError();
}
