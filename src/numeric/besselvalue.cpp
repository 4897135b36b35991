#include "numeric/besselvalue.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_airy.h>
#include <gsl/gsl_sf_bessel.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "base/integers.h"
#include "numeric/bessel.h"
#include "numeric/besselfrac.h"

namespace {
using Value = std::optional<long double>;
using Extended = long double;

constexpr Extended kPi = std::numbers::pi_v<Extended>;
// From this argument on, J and Y of orders below 2 come from Hankel's
// expansion, whose phase is reduced in extended precision.
constexpr double kHankelFrom = 25.0;
constexpr int kHankelTerms = 60;
// Orders from 2 up to this one are reached by recurrence from the two
// lowest orders of the same fractional part (some ten microseconds at most).
constexpr double kMostRecurrenceSteps = 10000.0;
// Most terms of the continued fraction of I_{ν+1}/I_ν, and its convergence.
constexpr int kMostFractionTerms = 20000;
constexpr Extended kFractionTolerance = 1e-19L;

// GSL reports failures through its status; its default handler would stop
// the program instead.
void quietGsl() {
  static const bool quiet = (gsl_set_error_handler_off(), true);
  (void)quiet;
}

// The value of a GSL call that succeeded or underflowed to 0; nothing when
// it overflowed, lay outside GSL's domain or failed.
template <typename F>
Value fromGsl(F call) {
  quietGsl();
  gsl_sf_result r;
  const int status = call(&r);
  if (status != GSL_SUCCESS && status != GSL_EUNDRFLW) return std::nullopt;
  return r.val;
}

bool integral(double nu) { return oSaturateToInt32(nu) == nu; }
bool odd(double n) { return std::fmod(n, 2.0) != 0; }

// sin(πν) and cos(πν), exact at the integers and half-integers: ν is
// reduced exactly to [-1/2, 1/2] before the multiplication by π.
Extended sinPi(double nu) {
  double r = std::fmod(nu, 2.0);
  if (r > 1) r -= 2;
  if (r < -1) r += 2;
  if (r > 0.5) r = 1 - r;
  if (r < -0.5) r = -1 - r;
  return r == 0 ? 0 : std::sin(kPi * r);
}

Extended cosPi(double nu) { return sinPi(nu + 0.5); }

struct Pair {
  Extended j, y;
};

// Jμ(x) and Yμ(x) by Hankel's expansion: sqrt(2/(πx))·(P·cos χ − Q·sin χ)
// and sqrt(2/(πx))·(P·sin χ + Q·cos χ), χ = x − (μ/2 + 1/4)·π. For μ < 2
// and x ≥ 25 the terms fall below 1e-20 before they start to grow.
Pair hankel(Extended mu, Extended x) {
  const Extended m = 4 * mu * mu;
  Extended p = 1, q = 0, term = 1;
  for (int k = 1; k <= kHankelTerms; ++k) {
    term *= (m - (2 * k - 1) * (2 * k - 1)) / (8 * k * x);
    const Extended signed_ = (k / 2) % 2 ? -term : term;
    (k % 2 ? q : p) += signed_;
    if (std::fabs(term) < 1e-21L) break;
  }
  const Extended chi = x - (mu / 2 + 0.25L) * kPi;
  const Extended amplitude = std::sqrt(2 / (kPi * x));
  const Extended c = std::cos(chi), s = std::sin(chi);
  return {amplitude * (p * c - q * s), amplitude * (p * s + q * c)};
}

// F_{μ+n} from F_μ and F_{μ+1}: F_{k+1} = (2k/x)·F_k + sign·F_{k−1}, with
// sign −1 for J and Y, +1 for K.
// An infinite value ends the recurrence: it stays infinite.
Extended upward(Extended f0, Extended f1, double mu, int n, double x, int sign) {
  for (int k = 1; k < n && !std::isinf(f1); ++k) {
    const Extended f2 = 2 * (mu + k) / x * f1 + sign * f0;
    f0 = f1;
    f1 = f2;
  }
  return f1;
}

// Whether the recurrence serves the order ν.
bool recurs(double nu) { return nu >= 2 && nu <= kMostRecurrenceSteps; }

// ---- Orders ν ≥ 0, arguments x > 0 (J and I also 0) ----

Value jOf(double nu, double x);
Value yOf(double nu, double x);

Value fromOrdersBelow2(Value (*f)(double, double), double nu, double x, int sign) {
  const double mu = nu - std::floor(nu);
  const Value f0 = f(mu, x), f1 = f(mu + 1, x);
  if (!f0 || !f1) return std::nullopt;
  return upward(*f0, *f1, mu, static_cast<int>(nu - mu), x, sign);
}

// J and I at 0: 1 at order 0, else 0.
Extended atZero(double nu) { return nu == 0 ? 1 : 0; }

Value jOf(double nu, double x) {
  if (x == 0) return atZero(nu);
  if (nu < 2 && x >= kHankelFrom) return hankel(nu, x).j;
  // Upward the recurrence is stable while the order stays below x.
  if (recurs(nu) && nu < x) return fromOrdersBelow2(jOf, nu, x, -1);
  // GSL's own routines of orders 0 and 1 are the faster.
  if (nu == 0) return fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_J0_e(x, r); });
  if (nu == 1) return fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_J1_e(x, r); });
  return fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_Jnu_e(nu, x, r); });
}

Value yOf(double nu, double x) {
  if (nu < 2 && x >= kHankelFrom) return hankel(nu, x).y;
  if (recurs(nu)) return fromOrdersBelow2(yOf, nu, x, -1);
  if (nu == 0) return fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_Y0_e(x, r); });
  if (nu == 1) return fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_Y1_e(x, r); });
  return fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_Ynu_e(nu, x, r); });
}

// GSL's e^x·Kν(x) times e^−x in extended precision, which holds the value
// where a double underflows and the recurrences need it.
Value kOf(double nu, double x) {
  if (recurs(nu)) return fromOrdersBelow2(kOf, nu, x, 1);
  const Value scaled = fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_Knu_scaled_e(nu, x, r); });
  if (!scaled) return std::nullopt;
  return *scaled * std::exp(-static_cast<Extended>(x));
}

// I_{ν+1}/I_ν = 1/(b₁ + 1/(b₂ + …)), b_k = 2(ν + k)/x, by the modified Lentz
// method; nothing when it does not converge.
Value ratioOfI(double nu, double x) {
  Extended f = 2 * (nu + 1) / x, c = f, d = 0;
  for (int k = 2; k <= kMostFractionTerms; ++k) {
    const Extended b = 2 * (nu + k) / x;
    d = 1 / (b + d);
    c = b + 1 / c;
    const Extended delta = c * d;
    f *= delta;
    if (std::fabs(delta - 1) < kFractionTolerance) return 1 / f;
  }
  return std::nullopt;
}

// Iν from the Wronskian Iν·K_{ν+1} + I_{ν+1}·Kν = 1/x, with the ratio
// I_{ν+1}/Iν; GSL's Iν where the fraction does not converge.
Value iOf(double nu, double x) {
  if (x == 0) return atZero(nu);
  if (recurs(nu)) {
    const Value r = ratioOfI(nu, x), k0 = kOf(nu, x), k1 = kOf(nu + 1, x);
    if (r && k0 && k1) return 1 / (x * (*k1 + *r * *k0));
  }
  return fromGsl([&](gsl_sf_result* r) { return gsl_sf_bessel_Inu_e(nu, x, r); });
}

// ---- Any order and argument ----

// J₋ν = cos(νπ)·Jν − sin(νπ)·Yν and Y₋ν = sin(νπ)·Jν + cos(νπ)·Yν, which
// at an integral order are (−1)ⁿ·Jₙ and (−1)ⁿ·Yₙ.
Value negativeJ(double nu, double x) {
  const Value j = jOf(nu, x), y = integral(nu) ? Value(0) : yOf(nu, x);
  if (!j || !y) return std::nullopt;
  return cosPi(nu) * *j - sinPi(nu) * *y;
}

Value negativeY(double nu, double x) {
  const Value y = yOf(nu, x), j = integral(nu) ? Value(0) : jOf(nu, x);
  if (!j || !y) return std::nullopt;
  return sinPi(nu) * *j + cosPi(nu) * *y;
}

// I₋ν = Iν + (2/π)·sin(νπ)·Kν, which is Iₙ at an integral order.
Value negativeI(double nu, double x) {
  const Value i = iOf(nu, x), k = integral(nu) ? Value(0) : kOf(nu, x);
  if (!i || !k) return std::nullopt;
  return *i + 2 / kPi * sinPi(nu) * *k;
}

// One of the four functions: its values at orders ν ≥ 0 and x > 0, at the
// order −ν, whether Fₙ(−x) = (−1)ⁿ·Fₙ(x) extends it to negative arguments
// at integral orders, whether it takes x = 0, and the program's own routine.
struct BesselFunction {
  Value (*ofOrder)(double nu, double x);
  Value (*ofNegativeOrder)(double nu, double x);
  bool negativeArguments;
  double (*own)(double nu, double x);
};

constexpr BesselFunction kJ = {jOf, negativeJ, true, GenBesselJ};
constexpr BesselFunction kY = {yOf, negativeY, false, GenBesselY};
constexpr BesselFunction kI = {iOf, negativeI, true, GenBesselI};
constexpr BesselFunction kK = {kOf, kOf, false, GenBesselK};

// The value where GSL and the recurrences cover the order and the
// argument: orders within the 32-bit range; x > 0, x = 0 for J and I,
// negative x for J and I of integral order. Elsewhere the program's own.
double evaluate(const BesselFunction& f, double nu, double x) {
  if (std::isnan(x) || !(std::fabs(nu) <= kMaxBesselOrder)) return f.own(nu, x);
  const bool reflect = x < 0;
  if (reflect && !(f.negativeArguments && integral(nu))) return f.own(nu, x);
  if (x == 0 && !f.negativeArguments) return f.own(nu, x);
  const double a = std::fabs(x);
  const Value v = nu >= 0 ? f.ofOrder(nu, a) : f.ofNegativeOrder(-nu, a);
  if (!v) return f.own(nu, x);
  return static_cast<double>(reflect && odd(nu) ? -*v : *v);
}

// Ai(−x) = (√x/2)·(J⅓(z) − Y⅓(z)/√3) and Bi(−x) = −(√x/2)·(Y⅓(z) + J⅓(z)/√3)
// with z = (2/3)·x^(3/2), for x ≥ 12, where z passes the start of Hankel's
// expansion: z is kept in extended precision, since an error in it shifts
// the phase.
constexpr double kAiryHankelFrom = 12.0;

struct Airy {
  Extended ai, bi;
};

Airy airyOfNegative(double x) {
  const Extended r = std::sqrt(static_cast<Extended>(x));
  const Pair f = hankel(1 / 3.0L, 2 * x * r / 3);
  const Extended root3 = std::numbers::sqrt3_v<Extended>;
  return {r / 2 * (f.j - f.y / root3), -r / 2 * (f.y + f.j / root3)};
}

// GSL's Airy function, the expansion far left, else the program's own.
double airy(int (*gsl)(double, gsl_mode_t, gsl_sf_result*), Extended Airy::*part, double (*own)(double),
            double x) {
  if (std::isnan(x)) return own(x);
  if (x <= -kAiryHankelFrom) return static_cast<double>(airyOfNegative(-x).*part);
  const Value v = fromGsl([&](gsl_sf_result* r) { return gsl(x, GSL_PREC_DOUBLE, r); });
  return v ? static_cast<double>(*v) : own(x);
}
}  // namespace

double BesselJValue(double nu, double x) { return evaluate(kJ, nu, x); }
double BesselYValue(double nu, double x) { return evaluate(kY, nu, x); }
double BesselIValue(double nu, double x) { return evaluate(kI, nu, x); }
double BesselKValue(double nu, double x) { return evaluate(kK, nu, x); }

double AiryAiValue(double x) { return airy(gsl_sf_airy_Ai_e, &Airy::ai, AiryAi, x); }
double AiryBiValue(double x) { return airy(gsl_sf_airy_Bi_e, &Airy::bi, AiryBi, x); }
