/*
 * Checks the factorial of the value on top of the numeric stack and the Gamma functions beneath
 * it, for real and complex arguments. Integers, reals and complex numbers each take their own path
 * through FactStack, so the kind of a result is checked as well as its value. Large results are
 * compared as a quotient with the reference, which makes the tolerance relative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/reals.h"
#include "numeric/gamma.h"
#include "numeric/stack.h"
#include "stack_fixture.h"

namespace {
using Factorials = NumStackTest;

const double kInf = std::numeric_limits<double>::infinity();

// 12! = 479001600 is the last factorial that fits 32 bits, so 13! is already real, and from 171 on
// the result overflows to infinity. Negative integers give infinities of alternating sign: plus
// for -1, minus for -2, plus for -3.
TEST_F(Factorials, IntegerFactorials) {
  const struct {
    int32_t n;
    const char* result;
  } cases[] = {
      {0, "i 1"},
      {5, "i 120"},
      {12, "i 479001600"},
      {13, "r 6227020800"},
      {20, "r 2.43290200817664e+18"},
      {171, "r inf"},
      {1754, "r inf"},
      {5000, "r inf"},
      {-1, "r inf"},
      {-2, "r -inf"},
      {-3, "r inf"},
  };
  for (const auto& c : cases) {
    PushInt(c.n);
    FactStack();
    EXPECT_EQ(PopDescribed(), c.result) << c.n << "!";
  }
  PushInt(170);
  FactStack();
  EXPECT_NEAR(PopReal() / 7.257415615307994e306, 1, 1e-14);
}

// 4.6 is rounded to 5 first, hence 120. NaN has no integer to round to, and a complex value is
// refused with a code of its own.
TEST_F(Factorials, FactorialIntRoundsARealAndRefusesWhatDoesNotFit) {
  PushReal(4.6);
  FactorialInt();
  EXPECT_EQ(PopDescribed(), "i 120");
  PushReal(std::nan(""));
  EXPECT_EQ(ErrorOf(FactorialInt), kErrRealToInt);
  PushComplex({3e9, 1});
  EXPECT_EQ(ErrorOf(FactorialInt), kErrComplexToInt);
}

// The value at -0.5 follows from Gamma(x) = Gamma(x + 1) / x, which gives √π / (-0.5). The
// argument 170 has a much looser tolerance than the others.
TEST(Gamma, RealArguments) {
  const double sqrtPi = std::sqrt(oPi);
  const struct {
    double x, value, tolerance;
  } cases[] = {
      {1, 1, 1e-13},
      {5, 24, 1e-13},
      {0.5, sqrtPi, 1e-13},
      {-0.5, -2 * sqrtPi, 1e-13},
      {5.5, 52.34277778455352, 1e-13},
      {170, 4.269068009004705e304, 2e-10},
      // Near the integers below 1 (references: glibc's tgamma).
      {1e-10, 9999999999.4227829, 1e-13},
      {-1 + 1e-10, -9999999173.0191441, 1e-13},
      {-3 + 1e-8, -16666666.977310799, 1e-13},
      {1e-5, 99999.422794225553, 1e-13},
  };
  for (const auto& c : cases) EXPECT_NEAR(Gamma(c.x) / c.value, 1, c.tolerance) << c.x;
  const double pole = Gamma(0);
  EXPECT_TRUE(std::isfinite(pole) && std::fabs(pole) > 1e15) << "a pole reached as a real is finite but huge";
}

// Reference: Gamma(i) = -0.15494982830181068513 - 0.49801566811835604271 i,
// evaluated to 30 digits with mpmath; its squared modulus agrees with the
// reflection identity |Gamma(iy)|^2 = pi / (y sinh(pi y)) (NIST DLMF 5.4.3).
TEST(Gamma, ComplexArguments) {
  const cx gi = cGamma({0, 1});
  EXPECT_NEAR(gi.re, -0.15494982830181068513, 1e-11);
  EXPECT_NEAR(gi.im, -0.49801566811835604271, 1e-11);
  EXPECT_NEAR(gi.re * gi.re + gi.im * gi.im, oPi / std::sinh(oPi), 1e-11);

  const cx one = cGamma({1, 0});
  EXPECT_NEAR(one.re, 1, 1e-13);
  EXPECT_EQ(one.im, 0);
  const cx half = cGamma({0.5, 0});
  EXPECT_NEAR(half.re / std::sqrt(oPi), 1, 1e-13);
  EXPECT_NEAR(half.im, 0, 1e-15);
  const cx small = cGamma({1e-10, 0});
  EXPECT_NEAR(small.re / 9999999999.4227829, 1, 1e-13) << "near 0 (reference: glibc's tgamma)";
  const cx pole = cGamma({-2, 0});
  // Either a huge or a non-finite real part is accepted, since the exact outcome at a pole is not
  // fixed here.
  EXPECT_TRUE(std::fabs(pole.re) > 1e15 || !std::isfinite(pole.re)) << "near a pole";
}

TEST_F(Factorials, FactStackByKind) {
  PushComplex({0, 1});
  FactStack();
  const StackSnapshot s = PopSnapshot();
  EXPECT_EQ(s.kind, kComplexKind);
  // Multiplying by i swaps the parts of Gamma(i) = a + bi to -b + ai, so 0.498 becomes the real
  // part and -0.155 the imaginary one.
  EXPECT_NEAR(s.elements[0].re, 0.49801566811835604271, 1e-11) << "Gamma(1 + i) = i Gamma(i)";
  EXPECT_NEAR(s.elements[0].im, -0.15494982830181068513, 1e-11);

  PushReal(5);
  FactStack();
  // The integer 5 gives the integer 120, but 5 pushed as a real keeps a real result and so needs a
  // tolerance.
  EXPECT_EQ(TopType(), kRealKind) << "an integral real goes through Gamma";
  EXPECT_NEAR(PopReal() / 120, 1, 1e-13);

  PushReal(4.5);
  FactStack();
  EXPECT_NEAR(PopReal() / Gamma(5.5), 1, 1e-15);

  PushReal(-kInf);
  FactStack();
  PopReal();
  // For minus infinity no value is demanded, just that exactly one result was left on the stack.
  EXPECT_EQ(cStackLevel, cStackEnd);

  // Even a 1x1 matrix does not count as a scalar.
  PushIntMatrix(1, 1, {3});
  EXPECT_EQ(ErrorOf(FactStack), kErrNotScalar);
}
}  // namespace
