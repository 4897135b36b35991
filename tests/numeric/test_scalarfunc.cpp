// Functions of one number by predefined id, checked against the C++
// standard library's functions where they exist and against published
// tables elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "base/reals.h"
#include "numeric/scalarfunc.h"
#include "numeric/stack.h"
#include "stack_fixture.h"

namespace {
using ScalarFunctions = NumStackTest;
using C = std::complex<double>;

constexpr double kPi = std::numbers::pi;
const double kInf = std::numeric_limits<double>::infinity();

// Compares by ratio, so the tolerance is relative and means the same for large and small values.
// An infinite or zero want has no usable ratio (infinity over infinity is NaN), so those must
// match exactly and the tolerance is ignored. A tolerance of 0 on a finite want, as for Gamma 5 =
// 24, demands a ratio of exactly 1.
void ExpectClose(double got, double want, double tolerance, const char* what) {
  if (std::isinf(want) || want == 0) {
    EXPECT_EQ(got, want) << what;
  } else {
    EXPECT_NEAR(got / want, 1, tolerance) << what << ": " << got << " vs " << want;
  }
}

// Both parts are measured against the magnitude of the whole expected number, not against
// themselves. For ln -1 the expected value is (0, pi): its real part may be off by tolerance times
// pi, where a ratio on that part alone would divide by zero.
void ExpectClose(cx got, C want, double tolerance, const char* what) {
  const double scale = std::abs(want);
  EXPECT_NEAR(got.re, want.real(), tolerance * scale) << what << " (real part)";
  EXPECT_NEAR(got.im, want.imag(), tolerance * scale) << what << " (imaginary part)";
}

TEST_F(ScalarFunctions, RealArgumentsAgainstReferences) {
  // Reference: the C++ standard library's <cmath> functions, except where a
  // published table is named.
  const struct {
    // Written as plain numbers and not through the kPredef constants, so the table also pins the
    // numbering: a function moved to another id fails here.
    int32_t id;
    double x;
    double want;
    // Relative to want; it has no effect in the rows whose want is 0 or infinite.
    double tolerance;
    const char* what;
  } cases[] = {
      {256, 0.5, std::sin(0.5), 1e-15, "sin"},
      {257, 0.5, std::cos(0.5), 1e-15, "cos"},
      {258, 0.5, std::tan(0.5), 1e-15, "tan"},
      {260, 0.5, 1 / std::sin(0.5), 1e-15, "csc"},
      {261, 0.5, 1 / std::cos(0.5), 1e-15, "sec"},
      {262, 0.5, 1 / std::tan(0.5), 1e-15, "cot"},
      {272, 0.5, std::asin(0.5), 1e-15, "arcsin"},
      {273, 0.5, std::acos(0.5), 1e-15, "arccos"},
      {274, 0.5, std::atan(0.5), 1e-15, "arctan"},
      {276, 2, std::asin(0.5), 1e-15, "arccsc"},
      {277, 2, std::acos(0.5), 1e-15, "arcsec"},
      {278, 2, std::atan(0.5), 1e-15, "arccot of a positive"},
      {278, -1, 3 * kPi / 4, 1e-15, "arccot -1"},
      {278, 1, kPi / 4, 1e-15, "arccot 1"},
      {278, 0, kPi / 2, 1e-15, "arccot 0"},
      {288, 0.5, std::sinh(0.5), 1e-15, "sinh"},
      {289, 0.5, std::cosh(0.5), 1e-15, "cosh"},
      {290, 0.5, std::tanh(0.5), 1e-15, "tanh"},
      {291, 0.5, std::exp(0.5), 1e-15, "exp"},
      {292, 0.5, 1 / std::sinh(0.5), 1e-15, "csch"},
      {293, 0.5, 1 / std::cosh(0.5), 1e-15, "sech"},
      {294, 0.5, 1 / std::tanh(0.5), 1e-15, "coth"},
      {304, 0.5, std::asinh(0.5), 1e-15, "arsinh"},
      {304, -1e10, std::asinh(-1e10), 1e-15, "arsinh of a large negative"},
      {305, 2, std::acosh(2.0), 1e-15, "arcosh"},
      {306, 0.5, std::atanh(0.5), 1e-15, "artanh"},
      {307, 2, std::log(2.0), 1e-15, "ln"},
      {308, 2, std::asinh(0.5), 1e-15, "arcsch"},
      {309, 0.5, std::acosh(2.0), 1e-15, "arsech"},
      {310, 2, std::atanh(0.5), 1e-15, "arcoth"},
      {32, 3, std::log10(3.0), 1e-15, "log10"},
      {32, 100, 2, 0, "log10 100"},
      {33, 2.5, 2.5, 0, "real part"},
      {34, 2.5, 0, 0, "imaginary part"},
      {35, 3.7, std::tgamma(3.7), 1e-10, "Gamma"},
      {35, 0.5, std::sqrt(kPi), 1e-13, "Gamma 1/2"},
      {35, 5, 24, 0, "Gamma 5"},
      {35, 0, kInf, 0, "Gamma 0"},
      {35, -1, -kInf, 0, "Gamma -1"},
      {36, -2.5, -3, 0, "floor"},
      {37, -2.5, -2, 0, "ceiling"},
      {40, -0.1, 0, 0, "unit step below 0"},
      {40, 0, 1, 0, "unit step at 0"},
      {41, 0, kInf, 0, "delta at 0"},
      {41, 1e-300, 0, 0, "delta off 0"},
      {42, 2.5, 2.5, 0, "conjugate"},
      {48, 1, std::cyl_bessel_j(0.0, 1.0), 1e-8, "J0"},
      {48, 10, std::cyl_bessel_j(0.0, 10.0), 1e-7, "J0 asymptotic"},
      {49, 1, std::cyl_neumann(0.0, 1.0), 1e-7, "Y0"},
      {50, 1, std::cyl_bessel_i(0.0, 1.0), 1e-7, "I0"},
      {51, 1, std::cyl_bessel_k(0.0, 1.0), 1e-7, "K0"},
      // Handbook of Mathematical Functions (Abramowitz and Stegun), table 10.11.
      {52, 1, 0.1352924163, 1e-7, "Ai(1)"},
      {53, 1, 1.2074235950, 1e-7, "Bi(1)"},
      // Same, 10.4.4 and 10.4.5.
      {52, 0, 0.3550280539, 1e-7, "Ai(0)"},
      {53, 0, 0.6149266274, 1e-7, "Bi(0)"},
  };
  // Inverse reciprocal functions are expected as the plain inverse of 1/x, so arccsc 2 is
  // asin(0.5). The arccotangent runs over (0, pi): at -1, atan(-1) = -pi/4 is moved up by pi to 3
  // pi/4, and at 0 it is pi/2.
  for (const auto& c : cases) ExpectClose(EvRealFunction(c.id, c.x), c.want, c.tolerance, c.what);
  // Whatever the functions put on the value stack while working must be gone again once they
  // return.
  EXPECT_EQ(cStackLevel, cStackEnd);
}

// The Bessel and Airy functions to 1e-13 relative, 1e-15 absolute near a
// zero; values from mpmath at 40 digits.
TEST_F(ScalarFunctions, BesselAndAiryFunctionsToFullPrecision) {
  const struct {
    int32_t id;
    double x;
    double want;
    const char* what;
  } cases[] = {
      {48, 1, 0.76519768655796655145, "J0(1)"},
      {48, 10, -0.2459357644513483352, "J0(10)"},
      {48, 2.404825557695773, -6.1087652597367303971e-17, "J0 at its first zero"},
      {49, 1, 0.088256964215676957983, "Y0(1)"},
      {50, 1, 1.2660658777520083356, "I0(1)"},
      {51, 1, 0.42102443824070833334, "K0(1)"},
      {52, 0, 0.35502805388781723926, "Ai(0)"},
      {53, 0, 0.61492662744600073515, "Bi(0)"},
      {52, 1, 0.13529241631288141552, "Ai(1)"},
      {53, 1, 1.2074235949528712594, "Bi(1)"},
      {52, -1, 0.5355608832923521188, "Ai(-1)"},
      {52, -50, -0.16188142361232092392, "Ai(-50)"},
  };
  // The absolute floor takes over where want is below 0.01 in size. At the first zero of J0 the
  // expected value is about -6.1e-17, so a purely relative bound would be about 6e-30, far below
  // what double arithmetic can resolve there.
  for (const auto& c : cases)
    EXPECT_NEAR(EvRealFunction(c.id, c.x), c.want, std::fmax(1e-13 * std::fabs(c.want), 1e-15)) << c.what;
}

// At a pole the real routine returns an infinity instead of NaN or an error. The sign is part of
// the contract: artanh gives +infinity at 1 and -infinity at -1, while csc and coth give +infinity
// at 0.
TEST_F(ScalarFunctions, PolesAndLimitsOfTheRealRoutine) {
  const struct {
    int32_t id;
    double x;
    double want;
    const char* what;
  } cases[] = {
      {307, 0, -kInf, "ln 0"},
      {32, 0, -kInf, "log10 0"},
      {260, 0, kInf, "csc 0"},
      {294, 0, kInf, "coth 0"},
      {306, 1, kInf, "artanh 1"},
      {306, -1, -kInf, "artanh -1"},
      // An overflow is infinite, an underflow zero: real values, so the
      // complex routine is not asked.
      {291, 1000, kInf, "exp 1000"},
      {289, 1000, kInf, "cosh 1000"},
      {288, -1000, -kInf, "sinh -1000"},
      {291, -1000, 0, "exp -1000"},
  };
  // Exact comparison is needed here, since the difference of two equal infinities is NaN and no
  // tolerance would accept it.
  for (const auto& c : cases) EXPECT_EQ(EvRealFunction(c.id, c.x), c.want) << c.what;
}

// NaN is how the real routine reports that an argument has no real result, as distinct from the
// error raised for an unknown id. The reciprocal inverses fail where 1/x leaves the domain: arcsec
// 1/2 would need acos(2), and arsech 2 would need acosh(0.5). A NaN argument stays NaN even for
// the imaginary part, which is 0 for an ordinary real.
TEST_F(ScalarFunctions, NoRealValueIsNaN) {
  const struct {
    int32_t id;
    double x;
    const char* what;
  } cases[] = {
      {272, 2, "arcsin 2"},       {273, -2, "arccos -2"},    {276, 0.5, "arccsc 1/2"},
      {277, 0.5, "arcsec 1/2"},   {305, 0.5, "arcosh 1/2"},  {306, 2, "artanh 2"},
      {307, -1, "ln -1"},         {32, -10, "log10 -10"},    {256, kInf, "sin infinity"},
      {34, std::nan(""), "imaginary part of NaN"},           {309, 2, "arsech 2"},
  };
  // NaN is unequal to itself, so it has to be tested with isnan and not with EXPECT_EQ.
  for (const auto& c : cases) EXPECT_TRUE(std::isnan(EvRealFunction(c.id, c.x))) << c.what;
}

// A tie goes to the even neighbour, so 2.5 and 1.5 both give 2. The large rows would break an
// implementation that passes through a 32-bit integer: 3000000001.5 and 3000000002.5 both give
// 3000000002. For -0.5 either sign of zero passes, because 0 and -0.0 compare equal.
TEST_F(ScalarFunctions, RoundTiesToEven) {
  const struct {
    double x;
    double want;
  } cases[] = {
      {2.5, 2},         {3.5, 4},         {-2.5, -2},  {-3.5, -4},
      {0.5, 0},         {1.5, 2},         {-0.5, 0},   {2.4, 2},
      {2.6, 3},         {-2.6, -3},       {7, 7},
      // Beyond the 32-bit range ties still go to the even neighbour.
      {3000000001.5, 3000000002},         {-3000000001.5, -3000000002},
      {3000000002.5, 3000000002},
  };
  for (const auto& c : cases) EXPECT_EQ(EvRealFunction(kPredefRound, c.x), c.want) << c.x;
}

// Integral arguments of Gamma must fit a 32-bit integer. Both 3e9, which is above 2147483647, and
// infinity raise kErrRealToInt; neither yields an infinity or NaN.
TEST_F(ScalarFunctions, GammaOfAnInfiniteIntegralValueDoesNotFitTheFactorial) {
  EXPECT_EQ(ErrorOf([] { EvRealFunction(kPredefGamma, kInf); }), kErrRealToInt);
  EXPECT_EQ(ErrorOf([] { EvRealFunction(kPredefGamma, 3e9); }), kErrRealToInt);
}

TEST_F(ScalarFunctions, ComplexArgumentsAgainstTheStandardLibrary) {
  // Reference: <complex>, whose principal branches agree with ours off the
  // branch cuts; the reciprocal functions as 1/f and the inverse ones of
  // 1/z. The arccotangent is arctan(1/z), moved by pi into (0, pi) when
  // 1/z lies in the left half-plane.
  const C z{0.5, 0.3};
  // Chosen for the shifted branch of the arccotangent: 1/w is about -1.47 - 0.88i, in the left
  // half-plane, so pi is added. For z the reciprocal is about 1.47 - 0.88i and nothing is added.
  const C w{-0.5, 0.3};
  const struct {
    int32_t id;
    C arg;
    C want;
    const char* what;
  } cases[] = {
      {256, z, std::sin(z), "sin"},          {257, z, std::cos(z), "cos"},
      {258, z, std::tan(z), "tan"},          {260, z, 1.0 / std::sin(z), "csc"},
      {261, z, 1.0 / std::cos(z), "sec"},    {262, z, 1.0 / std::tan(z), "cot"},
      {272, z, std::asin(z), "arcsin"},      {273, z, std::acos(z), "arccos"},
      {274, z, std::atan(z), "arctan"},      {276, z, std::asin(1.0 / z), "arccsc"},
      {277, z, std::acos(1.0 / z), "arcsec"}, {278, z, std::atan(1.0 / z), "arccot"},
      {278, w, std::atan(1.0 / w) + kPi, "arccot, left half-plane"},
      {288, z, std::sinh(z), "sinh"},        {289, z, std::cosh(z), "cosh"},
      {290, z, std::tanh(z), "tanh"},        {291, z, std::exp(z), "exp"},
      {292, z, 1.0 / std::sinh(z), "csch"},  {293, z, 1.0 / std::cosh(z), "sech"},
      {294, z, 1.0 / std::tanh(z), "coth"},  {304, z, std::asinh(z), "arsinh"},
      {305, z, std::acosh(z), "arcosh"},     {306, z, std::atanh(z), "artanh"},
      {307, z, std::log(z), "ln"},           {308, z, std::asinh(1.0 / z), "arcsch"},
      {309, z, std::acosh(1.0 / z), "arsech"}, {310, z, std::atanh(1.0 / z), "arcoth"},
      {32, z, std::log10(z), "log10"},       {33, z, C{0.5, 0}, "real part"},
      {34, z, C{0.3, 0}, "imaginary part"},  {42, z, std::conj(z), "conjugate"},
      {307, C{-1, 0}, C{0, kPi}, "ln -1"},
      {32, C{-10, 0}, C{1, 0.4342944819032518 * kPi}, "log10 -10"},
      {272, C{2, 0}, std::asin(C{2, 0}), "arcsin 2"},
      // Gamma(i) from the Digital Library of Mathematical Functions (5.4).
      {35, C{0, 1}, C{-0.1549498283018107, -0.4980156681183560}, "Gamma(i)"},
  };
  // The rows with imaginary part 0 lie on a branch cut, where the sign of that zero selects the
  // side. It is +0 here, so ln -1 is +pi i, and log10 -10 is 1 plus pi/ln 10 times i, the factor
  // 0.4342944819032518 being 1/ln 10.
  for (const auto& c : cases) {
    ExpectClose(EvComplexFunction(c.id, {c.arg.real(), c.arg.imag()}), c.want,
                c.id == kPredefGamma ? 1e-9 : 1e-14, c.what);
  }
}

// Known ids without a complex form behave in two ways. Those of the first loop return NaN in both
// parts, while the unit step and the delta raise kErrBadFunctionCode, although the real routine
// accepts them.
TEST_F(ScalarFunctions, ComplexArgumentsWithoutAComplexForm) {
  for (const int32_t id : {36, 37, 38, 48, 49, 50, 51, 52, 53}) {
    const cx r = EvComplexFunction(id, {1, 1});
    EXPECT_TRUE(std::isnan(r.re) && std::isnan(r.im)) << id;
  }
  for (const int32_t id : {kPredefUnitStep, kPredefDelta}) {
    EXPECT_EQ(ErrorOf([id] { EvComplexFunction(id, {1, 1}); }), kErrBadFunctionCode) << id;
  }
  // A NaN in either part spoils the whole number, so even the part that is not NaN cannot be
  // extracted from it.
  const cx nanIm = EvComplexFunction(kPredefRealPart, {1, std::nan("")});
  EXPECT_TRUE(std::isnan(nanIm.re));
  const cx nanRe = EvComplexFunction(kPredefImagPart, {std::nan(""), 1});
  EXPECT_TRUE(std::isnan(nanRe.re));
}

// The ids lie in gaps between the known ones or beyond them: 256 + 3 falls between tan (258) and
// csc (260), and 256 + 56 is past arcoth (310). Both routines must raise the error, because a NaN
// would look like a known function without a value at that point.
TEST_F(ScalarFunctions, IdsThatNameNoFunction) {
  for (const int32_t id : {0, 31, 39, 43, 47, 54, 127, 255, 256 + 3, 256 + 64, 512, 256 + 56}) {
    EXPECT_EQ(ErrorOf([id] { EvRealFunction(id, 0.5); }), kErrBadFunctionCode) << id;
    EXPECT_EQ(ErrorOf([id] { EvComplexFunction(id, {0.5, 0.5}); }), kErrBadFunctionCode) << id;
  }
}

TEST_F(ScalarFunctions, RandomDrawsFollowTheGeneratorAndSpanTheRange) {
  // Over the range 0 to 1 the draw is the generator's own fraction, so it can be used to predict
  // the next one. No other draw may come between this call and the one checked below.
  const double first = ProduceRandom(0, 1);
  double whole;
  // The recurrence takes the fractional part of exp(previous + 9.1); the integer part stored in
  // whole is not used. A draw from 2 to 5 then scales that fraction u to 2 + 3u.
  const double next = std::modf(std::exp(first + 9.1), &whole);
  EXPECT_EQ(ProduceRandom(2, 5), 2 + 3 * next);
  for (int k = 0; k < 1000; ++k) {
    // Reversed bounds are allowed and swap the open and closed ends. With u in [0, 1) the result
    // is 5 - 3u, which can reach 5 but not 2, hence the strict comparison on one side only.
    const double v = ProduceRandom(5, 2);
    ASSERT_TRUE(v > 2 && v <= 5) << v;
  }
}
}  // namespace
