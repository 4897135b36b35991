/*
 * Checks the conversion of doubles to 32-bit integers and the checked and wrapping 32-bit
 * arithmetic, with most cases at the edges of the range. The first two tests run tables in which
 * each row holds the operands and the expected outcome. The checked operations are judged on both
 * the returned flag and the stored value, and the wrapping ones on their return value alone.
 */
#include "base/integers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct SaturateCase {
  double value;
  int32_t expected;
};

TEST(SaturateToInt32, TruncatesTowardZeroAndClampsAtTheLimits) {
  const double inf = std::numeric_limits<double>::infinity();
  // Truncation comes before the range matters: 2147483647.9 and -2147483648.9 cut to a value that
  // still fits, while 2147483648.0 and -2147483649.0 are clamped. NaN of either sign gives 0.
  const SaturateCase cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483646.5, 2147483646},
      {2147483647.0, INT32_MAX},
      {2147483647.9, INT32_MAX},
      {2147483648.0, INT32_MAX},
      {1e300, INT32_MAX},
      {inf, INT32_MAX},
      {-2147483647.5, -2147483647},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {-inf, INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const SaturateCase& c : cases) {
    EXPECT_EQ(oSaturateToInt32(c.value), c.expected) << c.value;
  }
}

struct CheckedCase {
  bool (*op)(int32_t, int32_t, int32_t*);
  int32_t a, b;
  bool fits;
  int32_t wrapped;
};

TEST(CheckedArithmetic, ReportsWhetherTheExactResultFitsAndStoresItWrapped) {
  // The wrapped value is the exact result modulo 2^32. For example 46341 * 46341 is 2147488281,
  // and less 4294967296 that is -2147479015.
  const CheckedCase cases[] = {
      {oCheckedAdd, 2, 3, true, 5},
      {oCheckedAdd, INT32_MAX, 1, false, INT32_MIN},
      {oCheckedAdd, INT32_MIN, -1, false, INT32_MAX},
      {oCheckedAdd, INT32_MIN, INT32_MAX, true, -1},
      {oCheckedSub, 0, INT32_MIN, false, INT32_MIN},
      {oCheckedSub, -1, INT32_MAX, true, INT32_MIN},
      {oCheckedSub, INT32_MAX, -1, false, INT32_MIN},
      {oCheckedMul, -65536, 32768, true, INT32_MIN},
      {oCheckedMul, 65536, 32768, false, INT32_MIN},
      {oCheckedMul, 46341, 46341, false, -2147479015},
      {oCheckedMul, INT32_MIN, -1, false, INT32_MIN},
  };
  for (const CheckedCase& c : cases) {
    int32_t result = 0;
    EXPECT_EQ(c.op(c.a, c.b, &result), c.fits) << c.a << ", " << c.b;
    // Checked for rows that do not fit as well, since the operation must store the wrapped result
    // even when it returns false.
    EXPECT_EQ(result, c.wrapped) << c.a << ", " << c.b;
  }
}

TEST(WrappingArithmetic, WrapsAtTheLimits) {
  EXPECT_EQ(oWrapAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(oWrapAdd(-5, 3), -2);
  EXPECT_EQ(oWrapSub(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(oWrapSub(3, 5), -2);
}

}  // namespace
