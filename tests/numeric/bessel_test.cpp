// Bessel and Airy functions. Reference values of the Bessel functions come
// from the C++ standard library's mathematical special functions
// (std::cyl_bessel_j, std::cyl_neumann, std::cyl_bessel_i, std::cyl_bessel_k
// of libstdc++), which take orders ν ≥ 0 and arguments x ≥ 0 only; those of
// the Airy functions from Abramowitz & Stegun, Handbook of Mathematical
// Functions, Table 10.11, rounded to ten digits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "base/error.h"
#include "numeric/bessel.h"
#include "numeric/besselfrac.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "support/runtime.h"

namespace {
// Each function is run over a grid of orders and arguments and compared with a reference, a closed
// form, a reflection rule or a second route to the same value. Two helpers judge closeness, one
// with an absolute floor and one purely relative, and tables of function pairs let one loop serve
// several functions. Exact equality is kept for symmetries, stored constants and calls that must
// end in the same routine. The remaining tests cover infinities, NaN, orders out of range and the
// stopping of long computations.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

using Fn1 = std::function<double(double)>;
using Fn2 = std::function<double(double, double)>;

// |ours − reference| within tolerance, relative to the reference once its
// magnitude passes 1.
void expectClose(double ours, double reference, double tolerance, const std::string& what) {
  // With tolerance 1e-8, a reference of 0.001 allows a difference of 1e-8 and one of -50 allows
  // 5e-7. The floor matters for functions that cross zero, where a relative bound would shrink to
  // nothing. A NaN on either side fails, because the comparison is then false.
  EXPECT_LE(std::fabs(ours - reference), tolerance * std::fmax(1.0, std::fabs(reference)))
      << what << ": " << ours << " against " << reference;
}

void expectRelative(double ours, double reference, double tolerance, const std::string& what) {
  EXPECT_LE(std::fabs(ours - reference), tolerance * std::fabs(reference))
      << what << ": " << ours << " against " << reference;
}

std::string at(const char* name, double nu, double x) {
  return std::string(name) + " order " + std::to_string(nu) + " at " + std::to_string(x);
}

// Arguments on both sides of the break points 2, 3.75 and 8.
const std::vector<double> kArguments = {0.05, 0.5, 1.0, 1.9, 2.0,  2.1,  3.7, 3.8,
                                        5.0,  7.9, 8.0, 8.1, 12.0, 25.0, 60.0};

// The relative flag chooses between the two helpers, and the tolerance is read accordingly.
struct Approximation {
  const char* name;
  Fn1 ours;
  Fn1 reference;
  double tolerance;
  bool relative;
};

TEST(BesselOrders0And1, AgreeWithTheStandardLibrary) {
  const std::vector<Approximation> cases = {
      {"J0", BesselJ0, [](double x) { return std::cyl_bessel_j(0.0, x); }, 1e-8, false},
      {"J1", BesselJ1, [](double x) { return std::cyl_bessel_j(1.0, x); }, 1e-8, false},
      {"Y0", BesselY0, [](double x) { return std::cyl_neumann(0.0, x); }, 3e-8, false},
      {"Y1", BesselY1, [](double x) { return std::cyl_neumann(1.0, x); }, 3e-8, false},
      {"I0", BesselI0, [](double x) { return std::cyl_bessel_i(0.0, x); }, 5e-7, true},
      {"I1", BesselI1, [](double x) { return std::cyl_bessel_i(1.0, x); }, 5e-7, true},
      {"K0", BesselK0, [](double x) { return std::cyl_bessel_k(0.0, x); }, 2.5e-7, true},
      {"K1", BesselK1, [](double x) { return std::cyl_bessel_k(1.0, x); }, 2.5e-7, true},
  };
  for (const Approximation& c : cases)
    for (double x : kArguments) {
      const double reference = c.reference(x);
      if (c.relative)
        expectRelative(c.ours(x), reference, c.tolerance, at(c.name, 0, x));
      else
        expectClose(c.ours(x), reference, c.tolerance, at(c.name, 0, x));
    }
}

// Order 0 is even and order 1 odd, and the symmetry must hold to the last bit. Y and K are absent
// because they give NaN for negative arguments, as the next test shows.
TEST(BesselOrders0And1, NegativeArgumentsOfJAndI) {
  for (double x : kArguments) {
    EXPECT_EQ(BesselJ0(-x), BesselJ0(x)) << x;
    EXPECT_EQ(BesselJ1(-x), -BesselJ1(x)) << x;
    EXPECT_EQ(BesselI0(-x), BesselI0(x)) << x;
    EXPECT_EQ(BesselI1(-x), -BesselI1(x)) << x;
  }
}

TEST(BesselOrders0And1, ValuesAtAndBelowZero) {
  // The value at zero is the quotient of the constant terms of the approximation, about 1 + 2.8e-9
  // and not exactly 1. That still lies within the 1e-8 allowed above.
  EXPECT_DOUBLE_EQ(BesselJ0(0.0), 57568490574.0 / 57568490411.0);
  EXPECT_EQ(BesselJ1(0.0), 0.0);
  // Y0 and K0 have a logarithmic pole at zero, with opposite signs.
  EXPECT_EQ(BesselY0(0.0), -kInf);
  EXPECT_TRUE(std::isnan(BesselY0(-1.0)));
  EXPECT_TRUE(std::isnan(BesselY1(-1.0)));
  EXPECT_EQ(BesselK0(0.0), kInf);
  EXPECT_TRUE(std::isnan(BesselK0(-1.0)));
  EXPECT_TRUE(std::isnan(BesselK1(-1.0)));
}

// Integral orders through the general entry points. Miller's recurrence for
// J starts about sqrt(40n) orders above n, which holds about seven digits
// where x comes close to n.
struct GeneralOrder {
  const char* name;
  Fn2 ours;
  Fn2 reference;
  double tolerance;
  bool relative;
};

// J alone gets the absolute floor. At order 30 and x = 0.3 its value is far below 2e-7, so there
// the check says only that ours is tiny as well.
const std::vector<GeneralOrder> kGeneral = {
    {"J", GenBesselJ, [](double n, double x) { return std::cyl_bessel_j(n, x); }, 2e-7, false},
    {"Y", GenBesselY, [](double n, double x) { return std::cyl_neumann(n, x); }, 5e-8, true},
    {"I", GenBesselI, [](double n, double x) { return std::cyl_bessel_i(n, x); }, 5e-7, true},
    {"K", GenBesselK, [](double n, double x) { return std::cyl_bessel_k(n, x); }, 5e-7, true},
};

TEST(BesselIntegralOrders, RecurrencesAgreeWithTheStandardLibrary) {
  // The arguments fall on both sides of the orders, such as 2.9, 3 and 4 around order 3, so J is
  // reached by upward and by downward recurrence. The largest, 700, stays just inside the range of
  // a double: e^700 is about 1e304.
  for (const GeneralOrder& f : kGeneral)
    for (double n : {2.0, 3.0, 5.0, 10.0, 30.0})
      for (double x : {0.3, 1.0, 2.9, 3.0, 4.0, 9.5, 12.0, 40.0, 300.0, 700.0}) {
        const double reference = f.reference(n, x);
        if (f.relative)
          expectRelative(f.ours(n, x), reference, f.tolerance, at(f.name, n, x));
        else
          expectClose(f.ours(n, x), reference, f.tolerance, at(f.name, n, x));
      }
}

TEST(BesselIntegralOrders, NegativeOrdersAndArguments) {
  for (double x : {0.5, 1.0, 3.0, 11.0}) {
    EXPECT_EQ(GenBesselJ(-3, x), -GenBesselJ(3, x)) << x;
    EXPECT_EQ(GenBesselJ(-2, x), GenBesselJ(2, x)) << x;
    EXPECT_EQ(GenBesselJ(-1, x), -GenBesselJ(1, x)) << x;
    EXPECT_EQ(GenBesselY(-3, x), -GenBesselY(3, x)) << x;
    EXPECT_EQ(GenBesselY(-4, x), GenBesselY(4, x)) << x;
    EXPECT_EQ(GenBesselI(-3, x), GenBesselI(3, x)) << x;
    EXPECT_EQ(GenBesselK(-3, x), GenBesselK(3, x)) << x;
    EXPECT_EQ(GenBesselJ(3, -x), -GenBesselJ(3, x)) << x;
    EXPECT_EQ(GenBesselJ(2, -x), GenBesselJ(2, x)) << x;
    EXPECT_EQ(GenBesselI(3, -x), -GenBesselI(3, x)) << x;
    EXPECT_EQ(GenBesselI(4, -x), GenBesselI(4, x)) << x;
  }
}

TEST(BesselIntegralOrders, EdgeValues) {
  EXPECT_EQ(GenBesselJ(2, 0.0), 0.0);
  EXPECT_EQ(GenBesselI(2, 0.0), 0.0);
  EXPECT_NEAR(GenBesselJ(2, 1.0), 0.114903485, 1e-9);  // downward recurrence
  EXPECT_NEAR(GenBesselJ(2, 3.0), 0.486091263, 1e-9);  // upward recurrence
  EXPECT_EQ(GenBesselJ(0, 0.5), BesselJ0(0.5));
  EXPECT_EQ(GenBesselK(1, 0.5), BesselK1(0.5));
  // Minus zero compares equal to zero and must take the order 0 route, not the one for negative
  // orders.
  EXPECT_EQ(GenBesselY(-0.0, 0.5), BesselY0(0.5));
  // Overflow gives infinity, not an error, and the sign still follows the parity rule: an odd
  // order at a negative argument gives minus infinity.
  EXPECT_EQ(GenBesselI(2, 1e300), kInf);
  EXPECT_EQ(GenBesselI(3, -1e300), -kInf);
  EXPECT_TRUE(std::isnan(GenBesselY(3, -1.0)));
  EXPECT_TRUE(std::isnan(GenBesselK(3, -1.0)));
}

TEST(BesselOrders, NaNAndOutOfRangeOrdersGiveNaN) {
  // 2147483648 is one more than a 32-bit integer can hold, and -2147483648 fits but its magnitude
  // does not. Converting a double that is out of range to an integer is undefined in C++, so such
  // orders have to be turned away first. The last entry is a large order that is also fractional.
  const double orders[] = {kNaN, kInf, -kInf, 2147483648.0, -2147483648.0, 1e300, -3e9 + 0.5};
  for (const GeneralOrder& f : kGeneral)
    for (double nu : orders) EXPECT_TRUE(std::isnan(f.ours(nu, 1.0))) << f.name << " order " << nu;
}

// NaN makes ordinary comparisons false, so it can slip through range tests on x. The orders cover
// 0 and 1, the recurrences, and fractional orders of both signs.
TEST(BesselOrders, NaNArgumentsGiveNaN) {
  for (const GeneralOrder& f : kGeneral)
    for (double nu : {0.0, 1.0, 2.0, 7.0, 0.5, -0.5, 3.25})
      EXPECT_TRUE(std::isnan(f.ours(nu, kNaN))) << f.name << " order " << nu;
}

TEST(BesselFractionalOrders, AgreeWithTheStandardLibrary) {
  // The arguments 1.99 and 2.0 lie on either side of the point where the method changes.
  for (double nu : {0.25, 1.0 / 3.0, 0.5, 0.75, 1.5, 2.7, 7.3, 20.6})
    for (double x : {0.05, 0.7, 1.99, 2.0, 3.3, 9.0, 30.0}) {
      double j, y, jp, yp, i, k, ip, kp;
      BesselJY(x, nu, &j, &y, &jp, &yp);
      BesselIK(x, nu, &i, &k, &ip, &kp);
      expectClose(j, std::cyl_bessel_j(nu, x), 1e-9, at("J", nu, x));
      expectClose(y, std::cyl_neumann(nu, x), 1e-9, at("Y", nu, x));
      expectRelative(i, std::cyl_bessel_i(nu, x), 1e-9, at("I", nu, x));
      expectRelative(k, std::cyl_bessel_k(nu, x), 1e-9, at("K", nu, x));
      // The derivatives by the standard relations between neighbouring orders.
      if (nu < 1.0) continue;
      // These relations need order nu - 1, and the library takes no negative orders; 0.25 would
      // ask for -0.75, so orders below 1 have been skipped by now.
      expectClose(jp, (std::cyl_bessel_j(nu - 1, x) - std::cyl_bessel_j(nu + 1, x)) / 2, 1e-9,
                  at("J'", nu, x));
      expectClose(yp, (std::cyl_neumann(nu - 1, x) - std::cyl_neumann(nu + 1, x)) / 2, 1e-9,
                  at("Y'", nu, x));
      expectRelative(ip, (std::cyl_bessel_i(nu - 1, x) + std::cyl_bessel_i(nu + 1, x)) / 2, 1e-9,
                     at("I'", nu, x));
      expectRelative(kp, -(std::cyl_bessel_k(nu - 1, x) + std::cyl_bessel_k(nu + 1, x)) / 2, 1e-9,
                     at("K'", nu, x));
    }
}

TEST(BesselFractionalOrders, HalfOrdersInClosedForm) {
  for (double x : {1.0, 10.0}) {
    // Common factor of the closed forms: J of order 1/2 is r sin x and Y is -r cos x, while at
    // order -1/2 J is r cos x and Y is r sin x.
    const double r = std::sqrt(2.0 / (kPi * x));
    const double tolerance = x < 2.0 ? 1e-8 : 1e-11;  // Temme's series, then CF2
    expectRelative(GenBesselJ(0.5, x), r * std::sin(x), tolerance, at("J", 0.5, x));
    expectRelative(GenBesselY(0.5, x), -r * std::cos(x), tolerance, at("Y", 0.5, x));
    expectRelative(GenBesselJ(-0.5, x), r * std::cos(x), tolerance, at("J", -0.5, x));
    expectRelative(GenBesselY(-0.5, x), r * std::sin(x), tolerance, at("Y", -0.5, x));
    expectRelative(GenBesselI(-0.5, x), r * std::cosh(x), 1e-9, at("I", -0.5, x));
    // K is even in its order, so this is also the closed form for order 1/2.
    expectRelative(GenBesselK(-0.5, x), std::sqrt(kPi / (2.0 * x)) * std::exp(-x), 1e-9,
                   at("K", -0.5, x));
  }
  // The closed forms at x = 1 give sqrt(2/π)·sinh 1 = 0.797885·1.175201 = 0.937675 here, and
  // sqrt(π/2)/e = 1.253314·0.367879 = 0.461069 for K.
  EXPECT_NEAR(GenBesselI(0.5, 1.0), 0.93767489, 1e-8);
  EXPECT_NEAR(GenBesselK(0.5, 1.0), 0.46106850, 1e-8);
  // At a fractional order a negative argument has no real value.
  EXPECT_TRUE(std::isnan(GenBesselJ(0.5, -1.0)));
}

TEST(BesselFractionalOrders, NegativeHalfOddOrders) {
  // J₋₃/₂ = Y₃/₂ and Y₋₃/₂ = −J₃/₂.
  for (double x : {0.4, 1.5, 6.0, 21.0}) {
    // The general reflection is J₋ᵥ = cos(νπ)·Jᵥ − sin(νπ)·Yᵥ. At ν = 3/2 the cosine is 0 and the
    // sine −1, which leaves Y alone.
    expectClose(GenBesselJ(-1.5, x), std::cyl_neumann(1.5, x), 1e-9, at("J", -1.5, x));
    expectClose(GenBesselY(-1.5, x), -std::cyl_bessel_j(1.5, x), 1e-9, at("Y", -1.5, x));
  }
}

// Order 0 can be computed by the fractional routines or by the separate approximations. The
// tolerances for J and Y are those the approximations were given against the library, as the
// fractional routines are held to a tighter 1e-9.
TEST(BesselFractionalOrders, OrderZeroAgreesWithTheIntegralOrderApproximations) {
  for (double x : {0.1, 1.0, 1.9, 2.0, 5.0, 7.9, 8.0, 15.0}) {
    double j, y, jp, yp, i, k, ip, kp;
    BesselJY(x, 0.0, &j, &y, &jp, &yp);
    BesselIK(x, 0.0, &i, &k, &ip, &kp);
    expectClose(j, BesselJ0(x), 1e-8, at("J", 0, x));
    expectClose(y, BesselY0(x), 3e-8, at("Y", 0, x));
    // The Handbook's polynomials for I and K hold about seven digits.
    expectRelative(i, BesselI0(x), 2.5e-7, at("I", 0, x));
    expectRelative(k, BesselK0(x), 2.5e-7, at("K", 0, x));
  }
}

TEST(BesselFractionalOrders, BothSidesOfTheSwitchPointAgree) {
  // This is the largest double below 2. One such step barely moves the functions themselves, so a
  // visible difference comes from the change of method.
  const double below = std::nextafter(2.0, 0.0);
  const char* names[4] = {"J", "Y", "I", "K"};
  for (double nu : {0.0, 1.0 / 3.0, 0.5, 2.25}) {
    // Both value arrays are filled in the order J, Y, I, K, matching the names. The derivatives go
    // to d, which is overwritten and not checked.
    double at2[4], under[4], d[4];
    BesselJY(2.0, nu, &at2[0], &at2[1], &d[0], &d[1]);
    BesselIK(2.0, nu, &at2[2], &at2[3], &d[2], &d[3]);
    BesselJY(below, nu, &under[0], &under[1], &d[0], &d[1]);
    BesselIK(below, nu, &under[2], &under[3], &d[2], &d[3]);
    for (int f = 0; f < 4; ++f) expectClose(at2[f], under[f], 1e-8, at(names[f], nu, 2.0));
  }
}

// Zero is outside the domain here, and so are negative orders, which the general entry points do
// accept. The results start uninitialized, so even a refused call must set all eight of them,
// derivatives included.
TEST(BesselFractionalOrders, OutsideTheDomainAllFourAreNaN) {
  struct Args {
    double x, nu;
  };
  const Args cases[] = {{0.0, 0.5},  {-1.0, 0.5}, {1.0, -0.5}, {kNaN, 0.5},
                        {1.0, kNaN}, {1.0, 3e9},  {-kInf, 1.0}};
  for (const Args& a : cases) {
    double r[8];
    BesselJY(a.x, a.nu, &r[0], &r[1], &r[2], &r[3]);
    BesselIK(a.x, a.nu, &r[4], &r[5], &r[6], &r[7]);
    for (double v : r) EXPECT_TRUE(std::isnan(v)) << "x " << a.x << " order " << a.nu;
  }
}

// The four outputs are tied together: gampl = gam2 − x·gam1 and gammi = gam2 + x·gam1. The
// arguments reach both ends of the range ±1/2 but leave out 0, where the reference quotient for
// gam1 would be 0/0.
TEST(BesselFractionalOrders, ChebyshevGammaTerms) {
  for (double x : {-0.5, -0.3, 0.2, 0.5}) {
    double gam1, gam2, gampl, gammi;
    cheb(x, &gam1, &gam2, &gampl, &gammi);
    const double plus = 1.0 / std::tgamma(1.0 + x);
    const double minus = 1.0 / std::tgamma(1.0 - x);
    EXPECT_NEAR(gam1, (minus - plus) / (2.0 * x), 1e-14) << x;
    EXPECT_NEAR(gam2, (minus + plus) / 2.0, 1e-14) << x;
    EXPECT_NEAR(gampl, plus, 1e-14) << x;
    EXPECT_NEAR(gammi, minus, 1e-14) << x;
  }
  const double c[3] = {2.0, 0.5, 0.25};
  // The argument 1.5 lies outside the interval from -1 to 1 on which the series is defined.
  EXPECT_TRUE(std::isnan(chebev(-1.0, 1.0, c, 3, 1.5)));
  // ½·2 + 0.5·T1(0.5) + 0.25·T2(0.5) = 1 + 0.25 − 0.125.
  EXPECT_DOUBLE_EQ(chebev(-1.0, 1.0, c, 3, 0.5), 1.125);
}

TEST(Airy, StoredValuesAtZero) {
  // The stored Ai(0) is rounded to eight decimals, about 1.1e-8 off in relative terms. The table
  // test below allows 2e-8, which leaves room for that.
  EXPECT_EQ(AiryAi(0.0), 0.35502805);
  EXPECT_EQ(AiryBi(0.0), 0.35502805 * 1.7320508051377543);
}

TEST(Airy, AgreeWithTheHandbookTable) {
  struct Row {
    double x, ai, bi;
  };
  const Row table[] = {
      {0.0, 0.3550280539, 0.6149266274},    {0.5, 0.2316936065, 0.8542770431},
      {1.0, 0.1352924163, 1.2074235950},    {-1.0, 0.5355608833, 0.1039973895},
      {-2.0, 0.2274074282, -0.4123025880},  {-5.0, 0.3507610090, -0.1383691349},
      {-10.0, 0.0402412384, -0.3146798296},
  };
  for (const Row& r : table) {
    double ai, bi;
    Airy(r.x, &ai, &bi);
    expectRelative(ai, r.ai, 2e-8, at("Ai", 0, r.x));
    expectRelative(bi, r.bi, 2e-8, at("Bi", 0, r.x));
    // The single functions must return exactly what the paired call gives, without a tolerance of
    // their own.
    EXPECT_EQ(AiryAi(r.x), ai);
    EXPECT_EQ(AiryBi(r.x), bi);
  }
}

TEST(Airy, NaNArgumentGivesNaN) {
  EXPECT_TRUE(std::isnan(AiryAi(kNaN)));
  EXPECT_TRUE(std::isnan(AiryBi(kNaN)));
}

// Long recurrences yield once per step, so the user can stop them.
class BesselInterruption : public ModelTest {};

// Orders near 5000 at x = 1 make the recurrences long, and the whole and half orders send each
// function through its integral and its fractional route. Getting the interruption error shows
// that the computation was broken off and did not return a value.
TEST_F(BesselInterruption, LongRecurrencesCanBeStopped) {
  struct Case {
    const char* name;
    Fn2 f;
    double nu;
  };
  const Case cases[] = {
      {"J", GenBesselJ, 5000.0}, {"J", GenBesselJ, 5000.5}, {"Y", GenBesselY, 5000.0},
      {"Y", GenBesselY, 5000.5}, {"I", GenBesselI, 5000.0}, {"I", GenBesselI, 5000.5},
      {"K", GenBesselK, 5000.0}, {"K", GenBesselK, 5000.5},
  };
  for (const Case& c : cases) {
    // The clock and the scripted interruption are set up again for each case, so that none
    // inherits the state left by the one before.
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(4000);
    EXPECT_EQ(oPROTECT(c.f(c.nu, 1.0)), kErrInterrupted) << c.name << " order " << c.nu;
  }
}
}  // namespace
