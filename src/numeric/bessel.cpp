/*
 * Evaluates Bessel functions of real order and Airy functions at a real argument. The any-order
 * entry points reject an out-of-range order with NaN, send an integral order through a table of
 * function pointers to approximations or recurrences, and pass other orders to the
 * fractional-order routines, which accept no negative order, so reflection formulas follow where
 * the order was negative. Recurrences for orders from 2 up take their starting values or their
 * final scale from orders 0 and 1, except J's downward one, which normalises itself. No state
 * outlives a call.
 */
#include "numeric/bessel.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "base/assert.h"
#include "base/integers.h"
#include "numeric/besselfrac.h"
#include "base/breath.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- Orders 0 and 1 of J and Y: coefficients from the constant term up ----

constexpr double kJ0Num[] = {57568490574.0, -13362590354.0, 651619640.7,
                             -11214424.18,  77392.33017,    -184.9052456};
constexpr double kJ0Den[] = {57568490411.0, 1029532985.0, 9494680.718,
                             59272.64853,   267.8532712,  1.0};
constexpr double kY0Num[] = {-2957821389.0, 7062834065.0, -512359803.6,
                             10879881.29,   -86327.92757, 228.4622733};
constexpr double kY0Den[] = {40076544269.0, 745249964.8, 7189466.438, 47447.2647, 226.1030244, 1.0};
constexpr double kJ1Num[] = {72362614232.0, -7895059235.0, 242396853.1,
                             -2972611.439,  15704.4826,    -30.16036606};
constexpr double kJ1Den[] = {144725228442.0, 2300535178.0, 18583304.74,
                             99447.43394,    376.9991397,  1.0};
constexpr double kY1Num[] = {-4900604943000.0, 1275274390000.0, -51534381390.0,
                             734926455.1,      -4237922.726,    8511.937935};
constexpr double kY1Den[] = {24995805700000.0, 424441966400.0, 3733650367.0, 22459040.02,
                             102042.605,       354.9632885,    1.0};
constexpr double kP0[] = {1.0, -0.001098628627, 2.734510407e-5, -2.073370639e-6, 2.093887211e-7};
constexpr double kQ0ForJ0[] = {-0.01562499995, 0.0001430488765, -6.911147651e-6, 7.621095161e-7,
                               -9.34935152e-8};
// Differs from kQ0ForJ0 in its last coefficient, so merging the two tables would change the low
// digits of J0 or Y0.
constexpr double kQ0ForY0[] = {-0.01562499995, 0.0001430488765, -6.911147651e-6, 7.621095161e-7,
                               -9.34945152e-8};
constexpr double kP1[] = {1.0, 0.00183105, -3.516396496e-5, 2.457520174e-6, -2.40337019e-7};
constexpr double kQ1[] = {0.04687499995, -0.0002002690873, 8.449199096e-6, -8.8228987e-7,
                          1.05787412e-7};

// At this argument z = 8/a is exactly 1 and it shrinks as a grows, so the asymptotic polynomials
// are evaluated at z² no greater than 1.
constexpr double kBreakPoint = 8.0;
constexpr double kTwoOverPi = 0.636619772;
constexpr double kPhase0 = 0.785398164;
constexpr double kPhase1 = 2.356194491;

// ---- Orders 0 and 1 of I and K (Handbook of Mathematical Functions 9.8.1-9.8.8) ----

constexpr double kI0Small[] = {1.0,       3.5156229, 3.0899424, 1.2067492,
                               0.2659732, 0.0360768, 0.0045813};
constexpr double kI0Large[] = {0.39894228,  0.01328592, 0.00225319,  -0.00157565, 0.00916281,
                               -0.02057706, 0.02635537, -0.01647633, 0.00392377};
constexpr double kI1Small[] = {0.5,        0.87890594, 0.51498869, 0.15084934,
                               0.02658733, 0.00301532, 0.00032411};
constexpr double kI1Large[] = {0.39894228, -0.03988024, -0.00362018, 0.00163801, -0.01031555,
                               0.02282967, -0.02895312, 0.01787654,  -0.00420059};
constexpr double kK0Small[] = {-0.57721566, 0.42278420, 0.23069756, 0.03488590,
                               0.00262698,  0.00010750, 0.00000740};
constexpr double kK0Large[] = {1.25331414, -0.07832358, 0.02189568, -0.01062446,
                               0.00587872, -0.00251540, 0.00053208};
constexpr double kK1Small[] = {1.0,         0.15443144,  -0.67278579, -0.18156897,
                               -0.01919402, -0.00110404, -0.00004686};
constexpr double kK1Large[] = {1.25331414,  0.23498619, -0.03655620, 0.01504268,
                               -0.00780353, 0.00325614, -0.00068245};

constexpr double kISwitch = 3.75;
constexpr double kIOverflowArgument = 1000.0;  // I0 is infinite beyond about 713
constexpr double kKSwitch = 2.0;

// Horner's rule over coefficients from the constant term up.
template <std::size_t N>
double poly(const double (&c)[N], double y) {
  // Starts from the last coefficient; the loop tests i before decrementing it, so the unsigned
  // index ends after c[0] without wrapping into the table. For {1, 2, 3} at y = 2 the sum goes 3,
  // 8, 17, which is 1 + 2·2 + 3·4.
  double sum = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) sum = sum * y + c[i];
  return sum;
}

// The large-argument form sqrt(2/(πa))·(P·trig χ ∓ z·Q·trig χ) with
// z = 8/a and χ = a − phase.
struct Asymptotic {
  double amplitude;
  double p;   // P(z²)
  double zq;  // z·Q(z²)
  double chi;
};

// Needs a positive a, so J0 and J1 pass the magnitude and J1 restores the sign itself. The table
// lengths are deduced, so P and Q may differ in degree.
template <std::size_t NP, std::size_t NQ>
Asymptotic asymptotic(double a, double phase, const double (&p)[NP], const double (&q)[NQ]) {
  const double z = kBreakPoint / a;
  const double y = z * z;
  return {std::sqrt(kTwoOverPi / a), poly(p, y), z * poly(q, y), a - phase};
}

double asymptoticJ(const Asymptotic& f) {
  return f.amplitude * (f.p * std::cos(f.chi) - f.zq * std::sin(f.chi));
}

double asymptoticY(const Asymptotic& f) {
  return f.amplitude * (f.p * std::sin(f.chi) + f.zq * std::cos(f.chi));
}

// ---- Order routing ----

// The routines of one function at integral orders, and whether an odd
// negative order changes its sign.
struct IntegralOrders {
  double (*order0)(double);
  double (*order1)(double);
  double (*higher)(int32_t, double);
  bool oddNegativeFlipsSign;
};

constexpr IntegralOrders kJ = {BesselJ0, BesselJ1, BesselJ, true};
constexpr IntegralOrders kY = {BesselY0, BesselY1, BesselY, true};
constexpr IntegralOrders kI = {BesselI0, BesselI1, BesselI, false};
constexpr IntegralOrders kK = {BesselK0, BesselK1, BesselK, false};

// An order is served when it is a number whose magnitude fits in 32 bits,
// so that its truncation and negation stay exact.
bool orderInRange(double nu) { return std::fabs(nu) <= kMaxBesselOrder; }

// An order of 2.5 truncates to 2, compares unequal and counts as fractional; −0.0 compares equal
// to 0 and takes the order 0 routine.
bool isIntegral(double nu) { return oSaturateToInt32(nu) == nu; }

// Works on the magnitude of the order and applies the sign last. For n = −3, J and Y return the
// negated order 3 value; for n = −2 the parity test fails and the value stands.
double integralOrder(const IntegralOrders& f, int32_t n, double x) {
  if (n == 0) return f.order0(x);
  const int32_t order = n < 0 ? -n : n;
  const double value = order == 1 ? f.order1(x) : f.higher(order, x);
  return f.oddNegativeFlipsSign && n < 0 && (order & 1) ? -value : value;
}

struct JY {
  double j, y;
};
struct IK {
  double i, k;
};

// The fractional routine takes the argument before the order, the reverse of this wrapper. It also
// returns derivatives, dropped here, and fills its outputs with NaN when x is not positive or a
// loop fails to converge.
JY fractionalJY(double nu, double x) {
  JY r;
  double jp, yp;
  BesselJY(x, nu, &r.j, &r.y, &jp, &yp);
  return r;
}

IK fractionalIK(double nu, double x) {
  IK r;
  double ip, kp;
  BesselIK(x, nu, &r.i, &r.k, &ip, &kp);
  return r;
}

// ---- Recurrences ----

// Downward recurrences rescale their values by kBigInverse past kBig.
constexpr double kBig = 1e10;
constexpr double kBigInverse = 1e-10;

// Upward recurrence from the values at orders 0 and 1 to order n:
// F_{j+1} = j·tox·F_j + previousSign·F_{j−1} (−1 for J and Y, +1 for K).
double upward(int32_t n, double tox, double order0, double order1, double previousSign) {
  double previous = order0;
  double current = order1;
  // Runs n − 1 steps: for n = 3, j = 1 produces order 2 and j = 2 produces order 3. Since j stays
  // below n, the counter cannot overflow even at the largest order.
  for (int32_t j = 1; j < n; ++j) {
    const double next = j * tox * current + previousSign * previous;
    previous = current;
    current = next;
    oTakeABreath();
  }
  return current;
}

// Miller's downward recurrence of J from an even start order, normalised by
// J0 + 2·(J2 + J4 + ...) = 1. The start order may pass the 32-bit range.
double downwardJ(int32_t n, double a) {
  const double tox = 2.0 / a;
  // The start lies about sqrt(40n) orders above n, so that the error of the arbitrary starting
  // values 0 and 1 dies away before order n is reached. For n = 5: sqrt(200) truncates to 14, 19 /
  // 2 gives 9, and m is 18.
  const int64_t m = 2 * ((n + static_cast<int64_t>(std::sqrt(40.0 * n))) / 2);
  double next = 0.0;     // J_{j+1}
  double current = 1.0;  // J_j
  double answer = 0.0;
  double sum = 0.0;
  for (int64_t j = m; j > 0; --j) {
    const double lower = j * tox * current - next;
    next = current;
    current = lower;
    // The recurrence is linear and the result is a ratio, so a common factor cancels. Everything
    // carried between steps must be scaled together, including an answer already captured and the
    // partial sum.
    if (std::fabs(current) > kBig) {
      current *= kBigInverse;
      next *= kBigInverse;
      answer *= kBigInverse;
      sum *= kBigInverse;
    }
    // After the shift, current holds order j − 1, so an odd j means an even order. The last step,
    // j = 1, adds J0 itself.
    if (j & 1) sum += current;
    // At this point next holds order j, already rescaled along with the rest.
    if (j == n) answer = next;
    oTakeABreath();
  }
  // Doubling counts J0 twice, and current is now J0, so one copy is taken off to match the
  // normalising identity.
  sum = 2.0 * sum - current;
  return answer / sum;
}
}  // namespace

// ---- Orders 0 and 1 ----

double BesselJ0(double x) {
  const double ax = std::fabs(x);
  if (ax < kBreakPoint) {
    const double y = x * x;
    return poly(kJ0Num, y) / poly(kJ0Den, y);
  }
  return asymptoticJ(asymptotic(ax, kPhase0, kP0, kQ0ForJ0));
}

// Tests x itself, not its magnitude: a negative x stays in this branch, where the logarithm makes
// the result NaN, and x = 0 gives minus infinity.
double BesselY0(double x) {
  if (x < kBreakPoint) {
    const double y = x * x;
    return poly(kY0Num, y) / poly(kY0Den, y) + kTwoOverPi * BesselJ0(x) * std::log(x);
  }
  return asymptoticY(asymptotic(x, kPhase0, kP0, kQ0ForY0));
}

double BesselJ1(double x) {
  const double ax = std::fabs(x);
  if (ax < kBreakPoint) {
    const double y = x * x;
    return x * poly(kJ1Num, y) / poly(kJ1Den, y);
  }
  // J1 is odd. The asymptotic form sees only the magnitude, so the sign is put back afterwards;
  // the branch above gets it from its factor x.
  const double value = asymptoticJ(asymptotic(ax, kPhase1, kP1, kQ1));
  return x < 0.0 ? -value : value;
}

double BesselY1(double x) {
  if (x < kBreakPoint) {
    const double y = x * x;
    return x * poly(kY1Num, y) / poly(kY1Den, y) +
           kTwoOverPi * (BesselJ1(x) * std::log(x) - 1.0 / x);
  }
  return asymptoticY(asymptotic(x, kPhase1, kP1, kQ1));
}

// The small branch uses t = x/3.75 and the other 3.75/ax, so both polynomials work on arguments no
// greater than 1.
double BesselI0(double x) {
  const double ax = std::fabs(x);
  if (ax < kISwitch) {
    const double t = x * 0.26666666666666666;
    return poly(kI0Small, t * t);
  }
  return std::exp(ax) / std::sqrt(ax) * poly(kI0Large, kISwitch / ax);
}

double BesselI1(double x) {
  const double ax = std::fabs(x);
  double value;
  if (ax < kISwitch) {
    const double t = x * 0.26666666666666666;
    value = ax * poly(kI1Small, t * t);
  } else {
    value = std::exp(ax) / std::sqrt(ax) * poly(kI1Large, kISwitch / ax);
  }
  // Both branches compute from the magnitude, so this one flip covers them.
  return x < 0.0 ? -value : value;
}

// At x = 2 the logarithm is 0 and the polynomial's argument is 1, so the result is the plain sum
// of kK0Small, about 0.113894.
double BesselK0(double x) {
  if (x <= kKSwitch) return -std::log(x / 2.0) * BesselI0(x) + poly(kK0Small, x * x / 4.0);
  return std::exp(-x) / std::sqrt(x) * poly(kK0Large, 2.0 / x);
}

double BesselK1(double x) {
  if (x <= kKSwitch)
    return std::log(x / 2.0) * BesselI1(x) + (1.0 / x) * poly(kK1Small, x * x / 4.0);
  return std::exp(-x) / std::sqrt(x) * poly(kK1Large, 2.0 / x);
}

// ---- Orders n ≥ 2 ----

double BesselJ(int32_t n, double x) {
  oASSERT(n >= 2);
  const double a = std::fabs(x);
  if (a == 0.0) return 0.0;
  // Upward recurrence for J is stable only while the order stays below the argument; past that,
  // rounding errors grow. So n = 5 at x = 10 goes upward and at x = 3 downward. A NaN fails the
  // comparison, goes downward and comes out as NaN.
  const double value = a > n ? upward(n, 2.0 / a, BesselJ0(a), BesselJ1(a), -1.0) : downwardJ(n, a);
  return x < 0.0 && (n & 1) ? -value : value;
}

double BesselY(int32_t n, double x) {
  oASSERT(n >= 2);
  // Y grows with the order beyond the argument, so upward recurrence is stable and no downward
  // branch is needed.
  return upward(n, 2.0 / x, BesselY0(x), BesselY1(x), -1.0);
}

double BesselI(int32_t n, double x) {
  oASSERT(n >= 2);
  if (x == 0.0) return 0.0;
  const double a = std::fabs(x);
  const double tox = 2.0 / a;
  // Far above the order the ratios fall off only as exp(−m²/2a), so the
  // start order grows with the argument as well, up to where I0 overflows
  // and the result is infinite whatever the start.
  const double reach = std::fmax(n, std::fmin(a, kIOverflowArgument));
  // For n = 2 and a = 100, reach is 100, the root truncates to 63 and m is 130. fmin discards a
  // NaN argument, so the value cast to an integer stays finite.
  const int64_t m = 2 * (n + static_cast<int64_t>(std::sqrt(40.0 * reach)));
  double next = 0.0;     // I_{j+1}
  double current = 1.0;  // I_j
  double answer = 0.0;
  for (int64_t j = m; j > 0; --j) {
    const double lower = next + j * tox * current;
    next = current;
    current = lower;
    if (std::fabs(current) > kBig) {
      answer *= kBigInverse;
      current *= kBigInverse;
      next *= kBigInverse;
    }
    if (j == n) answer = next;
    oTakeABreath();
  }
  // current has reached order 0, so the true I0 divided by it is the scale of the whole
  // unnormalised sequence.
  const double value = answer * (BesselI0(x) / current);
  return x < 0.0 && (n & 1) ? -value : value;
}

double BesselK(int32_t n, double x) {
  oASSERT(n >= 2);
  return upward(n, 2.0 / x, BesselK0(x), BesselK1(x), 1.0);
}

// ---- Any real order ----

double GenBesselJ(double nu, double x) {
  if (!orderInRange(nu)) return kNaN;
  // Comes before the sign test because integral orders have their own reflection and also accept x
  // ≤ 0: order 2 at x = −3 gives a value, order 2.5 gives NaN.
  if (isIntegral(nu)) return integralOrder(kJ, oSaturateToInt32(nu), x);
  if (nu >= 0.0) return fractionalJY(nu, x).j;
  const double mu = -nu;
  const JY r = fractionalJY(mu, x);
  // Reflection to order −μ mixes J and Y, which is why the fractional routine's pair is kept.
  return std::cos(mu * kPi) * r.j - std::sin(mu * kPi) * r.y;
}

double GenBesselY(double nu, double x) {
  if (!orderInRange(nu)) return kNaN;
  if (isIntegral(nu)) return integralOrder(kY, oSaturateToInt32(nu), x);
  if (nu >= 0.0) return fractionalJY(nu, x).y;
  const double mu = -nu;
  const JY r = fractionalJY(mu, x);
  return std::sin(mu * kPi) * r.j + std::cos(mu * kPi) * r.y;
}

double GenBesselI(double nu, double x) {
  if (!orderInRange(nu)) return kNaN;
  if (isIntegral(nu)) return integralOrder(kI, oSaturateToInt32(nu), x);
  if (nu >= 0.0) return fractionalIK(nu, x).i;
  const double mu = -nu;
  const IK r = fractionalIK(mu, x);
  return r.i + 2.0 / kPi * std::sin(mu * kPi) * r.k;
}

double GenBesselK(double nu, double x) {
  if (!orderInRange(nu)) return kNaN;
  if (isIntegral(nu)) return integralOrder(kK, oSaturateToInt32(nu), x);
  // K is even in its order, so the magnitude replaces a reflection.
  return fractionalIK(std::fabs(nu), x).k;
}

// ---- Airy functions ----

void Airy(double x, double* ai, double* bi) {
  constexpr double kThird = 0.3333333333333333;
  constexpr double kOneOverRoot3 = 0.57735027;
  const double r = std::sqrt(std::fabs(x));
  // z is (2/3)·|x|^1.5, built from the root already at hand: x = 4 gives r = 2 and z ≈ 5.33.
  const double z = 0.6666666666666666 * std::fabs(x) * r;
  if (x > 0.0) {
    const IK f = fractionalIK(kThird, z);
    *ai = r * kOneOverRoot3 * f.k / kPi;
    *bi = r * (f.k / kPi + 1.15470054 * f.i);
  } else if (x < 0.0) {
    const JY f = fractionalJY(kThird, z);
    *ai = 0.5 * r * (f.j - kOneOverRoot3 * f.y);
    *bi = -0.5 * r * (f.y + kOneOverRoot3 * f.j);
  } else if (x == 0.0) {
    *ai = 0.35502805;
    *bi = *ai * 1.7320508051377543;
  } else {
    *ai = *bi = kNaN;
  }
}

double AiryAi(double x) {
  double ai, bi;
  Airy(x, &ai, &bi);
  return ai;
}

double AiryBi(double x) {
  double ai, bi;
  Airy(x, &ai, &bi);
  return bi;
}
