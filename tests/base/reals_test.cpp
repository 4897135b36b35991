/*
 * Checks the helpers for doubles, the platform's beep, time and user name, Pascal strings and
 * timestamped names. The tests of the special values run after mInitMath. What depends on the
 * machine, such as the date or the user, is checked by its form and not by its value.
 */
#include "base/reals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>

#include "platform/events.h"

namespace {

class SpecialReals : public testing::Test {
 protected:
  // Runs once, before the first test of this suite reads the special values.
  static void SetUpTestSuite() { mInitMath(); }
};

TEST_F(SpecialReals, HaveTheirValues) {
  // Compared by bits because a NaN is not equal to itself.
  EXPECT_EQ(std::bit_cast<uint64_t>(oNAN), 0x7FF8064000000000u);
  EXPECT_TRUE(std::isinf(oInfinity) && oInfinity > 0);
  EXPECT_TRUE(std::isinf(oNegInfinity) && oNegInfinity < 0);
}

struct ClassifyCase {
  uint64_t bits;
  bool nan, infinity;
};

TEST_F(SpecialReals, AreToldApartByTheirBits) {
  // An exponent of all ones marks both kinds: with a zero fraction it is an infinity, with any
  // other fraction a NaN. The sign bit plays no part.
  const ClassifyCase cases[] = {
      {0x7FF8064000000000, true, false},  // oNAN
      {0x7FF0000000000000, false, true},  // +infinity
      {0xFFF0000000000000, false, true},  // -infinity
      {0x7FF0000000000001, true, false},  // signalling NaN
      {0xFFF8000000000000, true, false},  // negative NaN
      {0x7FEFFFFFFFFFFFFF, false, false},  // largest finite
      {0x0000000000000001, false, false},  // smallest subnormal
      {0x8000000000000000, false, false},  // -0
      {0x3FF0000000000000, false, false},  // 1
  };
  for (const ClassifyCase& c : cases) {
    const oReal v = std::bit_cast<oReal>(c.bits);
    EXPECT_EQ(oIsNAN(v), c.nan) << std::hex << c.bits;
    EXPECT_EQ(oIsInfinity(v), c.infinity) << std::hex << c.bits;
    EXPECT_EQ(oIsWicked(v), c.nan || c.infinity) << std::hex << c.bits;
  }
  EXPECT_FALSE(oIsNAN(oInfinity));
  EXPECT_TRUE(oIsWicked(oInfinity));
  EXPECT_TRUE(oIsWicked(oNAN));
  EXPECT_TRUE(oIsInfinity(oNegInfinity));
}

struct NudgeCase {
  oReal value, higher, lower;
};

TEST(NextReal, MovesByARelativeStepOrAwayFromZero) {
  // The step is 1e-13 of the value, so 1e300 moves by 1e287. For zero that would be no step at
  // all, so a fixed 2.3e-308 is used, just above the smallest normal double.
  const NudgeCase cases[] = {
      {1.0, 1.0000000000001, 0.9999999999999},
      {-1.0, -0.9999999999999, -1.0000000000001},
      {1e300, 1.0000000000001e300, 0.9999999999999e300},
      {0.0, 2.3e-308, -2.3e-308},
      {-0.0, 2.3e-308, -2.3e-308},
  };
  for (const NudgeCase& c : cases) {
    oReal up = c.value, down = c.value;
    oNextHigherReal(&up);
    oNextLowerReal(&down);
    EXPECT_DOUBLE_EQ(up, c.higher) << c.value;
    EXPECT_DOUBLE_EQ(down, c.lower) << c.value;
  }
}

TEST(MAtan2, TakesEitherZeroXAsPlusZero) {
  EXPECT_EQ(mAtan2(0, -0.0), 0.0);
  // The comparison above cannot see the sign, since -0.0 equals 0.0. The standard atan2 would give
  // pi for these arguments.
  EXPECT_FALSE(std::signbit(mAtan2(0, -0.0)));
  EXPECT_DOUBLE_EQ(mAtan2(1, -0.0), oPi / 2);
  EXPECT_DOUBLE_EQ(mAtan2(0, -1), oPi);
  EXPECT_DOUBLE_EQ(mAtan2(-1, -1), -3 * oPi / 4);
}

TEST(OBeep, SoundsThePlatformBeep) {
  const int64_t before = oBeepCount();
  oBeep();
  EXPECT_EQ(oBeepCount(), before + 1);
}

TEST(OGetTimeStamp, IsABlankTheDateABlankAndTheTime) {
  char buf[256];
  oGetTimeStamp(buf, sizeof buf);
  // The tests run in the C locale, whose time form is hh:mm:ss.
  EXPECT_TRUE(std::regex_match(buf, std::regex(" [^ ].* [0-9]{2}:[0-9]{2}:[0-9]{2}"))) << buf;
}

TEST(OGetTimeStamp, IsEmptyWhenItDoesNotFit) {
  // Filled beforehand so that a buffer the call never touched would fail the test.
  char buf[8] = "xxxxxxx";
  oGetTimeStamp(buf, sizeof buf);
  EXPECT_STREQ(buf, "");
}

TEST(OGetUserName, StopsAtTheFirstCommaAndFitsTheBuffer) {
  char full[256];
  oGetUserName(full, sizeof full);
  EXPECT_EQ(std::strchr(full, ','), nullptr);

  char shortBuf[3];
  oGetUserName(shortBuf, sizeof shortBuf);
  // Three bytes hold two characters and the terminator, and these must be the start of the full
  // name.
  EXPECT_LE(std::strlen(shortBuf), 2u);
  EXPECT_EQ(std::strncmp(full, shortBuf, std::strlen(shortBuf)), 0);
}

struct PstrCase {
  const char* a;
  const char* b;
  bool equal;
};

TEST(MStrCmpPstr, ComparesLengthAndEveryByte) {
  // The first byte of each string is its length, written as an octal escape.
  const PstrCase cases[] = {
      {"\0", "\0", true},
      {"\3abc", "\3abc", true},
      {"\3abc", "\3abd", false},
      {"\2abc", "\3abc", false},
      {"\2abX", "\2abY", true},  // bytes past the length do not count
      {"\1\xB0", "\1\xB0", true},
      {"\1\xB0", "\1\xB1", false},
  };
  for (const PstrCase& c : cases) {
    EXPECT_EQ(mStrCmpPstr(reinterpret_cast<const unsigned char*>(c.a),
                          reinterpret_cast<const unsigned char*>(c.b)),
              c.equal)
        << c.a + 1 << " / " << c.b + 1;
  }
}

// 13211 days of 86400 seconds after the start of 1970, plus 18367 seconds for 05:06:07.
constexpr time_t k20060304_050607 = 1141448767;

TEST(Timestamp, IsTheUtcDateAndTimeWithTheTextExtension) {
  EXPECT_EQ(oTimestampedName("Trace", k20060304_050607), "Trace_2006-03-04-05-06-07.txt");
  // The underscore before the date is added even when the name already ends in one.
  EXPECT_EQ(oTimestampedName("Zelkovar_Report_", k20060304_050607),
            "Zelkovar_Report__2006-03-04-05-06-07.txt");
  EXPECT_EQ(oTimestampedName("", 0), "_1970-01-01-00-00-00.txt");
}

TEST(Timestamp, IsTruncatedToTheBuffer) {
  char buf[8];
  oTimestampText(buf, sizeof buf, k20060304_050607);
  // Seven characters and the terminator fill the buffer. Unlike oGetTimeStamp, this keeps the part
  // that fits.
  EXPECT_STREQ(buf, "_2006-0");
}

}  // namespace
