/*
 * Runs the zone and point helpers on small literal values and compares all six fields of the
 * result, so a helper that disturbs the axis or the baseline fails too. EXPECT_EQ compares through
 * the equality operators and prints a failing value through the stream operators. Tests with
 * several cases keep them in a table and loop over it, with the inputs or a label in the message.
 * Where a helper may write over its own source, the same case is run again with the two aliased.
 */
#include "base/zone.h"

#include <gtest/gtest.h>

#include <ostream>

// These operators stand outside the unnamed namespace so that gtest's templates find them by
// argument-dependent lookup on the global zone and point types.
bool operator==(const oZone& a, const oZone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
         a.math == b.math && a.base == b.base;
}
std::ostream& operator<<(std::ostream& os, const oZone& z) {
  return os << "(" << z.left << ", " << z.top << ", " << z.right << ", " << z.bottom
            << "; math " << z.math << ", base " << z.base << ")";
}
bool operator==(const oPoint& a, const oPoint& b) { return a.x == b.x && a.y == b.y; }
std::ostream& operator<<(std::ostream& os, const oPoint& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

namespace {

TEST(OZeroZone, ClearsAllButTheBaseline) {
  oZone z{1, 2, 3, 4, 5, 7};
  oZeroZone(&z);
  EXPECT_EQ(z, (oZone{0, 0, 0, 0, 0, 7}));
}

TEST(OSetZone, SetsMathAndBaseOnlyWhenPositive) {
  oZone z{9, 9, 9, 9, 5, 6};
  // A math or base of zero or less leaves the old value, so 5 and 6 survive this call.
  oSetZone(&z, 0, 0, 10, 10, 0, -3);
  EXPECT_EQ(z, (oZone{0, 0, 10, 10, 5, 6}));
  oSetZone(&z, 1, 2, 3, 4, 8, 1);
  EXPECT_EQ(z, (oZone{1, 2, 3, 4, 8, 1}));
}

// math and base are distances down from the top edge, so a move leaves them alone.
TEST(OOffsetZone, MovesTheEdgesOnly) {
  oZone z{0, 0, 10, 20, 5, 6};
  oOffsetZone(&z, 3, -4);
  EXPECT_EQ(z, (oZone{3, -4, 13, 16, 5, 6}));
}

// The top moves down by 2, so math drops from 5 to 3 and still marks the same height (0 + 5 = 2 +
// 3). Negative insets grow the zone and add to math and base instead.
TEST(OInsetZone, KeepsTheAxisAndBaselineInPlace) {
  oZone z{0, 0, 10, 20, 5, 6};
  oInsetZone(&z, 1, 2);
  EXPECT_EQ(z, (oZone{1, 2, 9, 18, 3, 4}));
  oInsetZone(&z, -3, -4);
  EXPECT_EQ(z, (oZone{-2, -2, 12, 22, 7, 8}));
}

TEST(OMoveZone, PlacesTheTopLeftCornerKeepingTheSize) {
  oZone z{10, 20, 15, 30, 5, 6};
  oMoveZone(&z, -1, 2);
  EXPECT_EQ(z, (oZone{-1, 2, 4, 12, 5, 6}));
}

// The top becomes 100 - 4 = 96, which puts the axis at 100; the height of 10 then gives the
// bottom, 106.
TEST(OMathZone, PlacesTheLeftEdgeAndTheMathsAxis) {
  oZone z{10, 20, 15, 30, 4, 6};
  oMathZone(&z, 0, 100);
  EXPECT_EQ(z, (oZone{0, 96, 5, 106, 4, 6}));
}

struct TwoZoneCase {
  oZone a, b;
  oZone result;
  bool overlap;
};

TEST(OUnionZone, HoldsBothAndClearsMathAndBase) {
  // An all-zero zone is not skipped as empty: it pulls the left and top edges to 0.
  const TwoZoneCase cases[] = {
      {{10, 10, 20, 20, 3, 4}, {0, 0, 0, 0, 0, 0}, {0, 0, 20, 20, 0, 0}, true},
      {{0, 5, 10, 8, 1, 1}, {3, -2, 4, 6, 2, 2}, {0, -2, 10, 8, 0, 0}, true},
  };
  for (const TwoZoneCase& c : cases) {
    oZone dest{7, 7, 7, 7, 7, 7};
    oUnionZone(&dest, &c.a, &c.b);
    EXPECT_EQ(dest, c.result) << c.a << " + " << c.b;
    oZone aliased = c.a;
    oUnionZone(&aliased, &aliased, &c.b);
    EXPECT_EQ(aliased, c.result) << c.a << " + " << c.b;
  }
}

// The edges are the larger left and top and the smaller right and bottom. Zones that only touch
// give no width or height, and separate ones give crossed edges such as left 20, right 10, so the
// return value must be checked before the result is used.
TEST(OSectZone, GivesTheOverlapAndWhetherItHoldsAPoint) {
  const TwoZoneCase cases[] = {
      {{0, 0, 10, 10, 1, 2}, {5, 5, 15, 15, 3, 4}, {5, 5, 10, 10, 1, 2}, true},
      {{0, 0, 10, 10, 1, 2}, {10, 0, 20, 10, 3, 4}, {10, 0, 10, 10, 1, 2}, false},
      {{0, 0, 10, 10, 1, 2}, {0, 10, 10, 20, 3, 4}, {0, 10, 10, 10, 1, 2}, false},
      {{0, 0, 10, 10, 1, 2}, {20, 30, 25, 35, 3, 4}, {20, 30, 10, 10, 1, 2}, false},
      {{0, 0, 10, 10, 1, 2}, {2, 3, 4, 5, 3, 4}, {2, 3, 4, 5, 1, 2}, true},
  };
  for (const TwoZoneCase& c : cases) {
    oZone resp = c.a;
    EXPECT_EQ(oSectZone(&c.a, &c.b, &resp), c.overlap) << c.a << " * " << c.b;
    EXPECT_EQ(resp, c.result) << c.a << " * " << c.b;
    oZone aliased = c.a;
    EXPECT_EQ(oSectZone(&aliased, &c.b, &aliased), c.overlap) << c.a << " * " << c.b;
    EXPECT_EQ(aliased, c.result) << c.a << " * " << c.b;
  }
}

struct PointCase {
  oPoint p;
  bool inside;
  oPoint pinned;
};

// A pinned point may land on the right or bottom edge, as (50, 50) goes to (10, 20), and so still
// not count as inside.
TEST(OPtInZoneAndOPinZone, LeaveTheRightAndBottomEdgesOutside) {
  const oZone z{0, 0, 10, 20, 0, 0};
  const PointCase cases[] = {
      {{0, 0}, true, {0, 0}},
      {{9, 19}, true, {9, 19}},
      {{10, 5}, false, {10, 5}},
      {{5, 20}, false, {5, 20}},
      {{-1, 5}, false, {0, 5}},
      {{5, -1}, false, {5, 0}},
      {{50, 50}, false, {10, 20}},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(oPtInZone(&z, &c.p), c.inside) << c.p;
    oPoint p = c.p;
    oPinZone(&z, &p);
    EXPECT_EQ(p, c.pinned) << c.p;
  }
}

TEST(OZoneInZone, AllowsSharedEdges) {
  const oZone outer{0, 0, 10, 10, 0, 0};
  const struct {
    oZone in;
    bool within;
  } cases[] = {
      {{0, 0, 10, 10, 5, 5}, true},
      {{2, 2, 8, 8, 0, 0}, true},
      {{-1, 2, 8, 8, 0, 0}, false},
      {{2, -1, 8, 8, 0, 0}, false},
      {{2, 2, 11, 8, 0, 0}, false},
      {{2, 2, 8, 11, 0, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(oZoneInZone(&outer, &c.in), c.within) << c.in;
}

struct TrimCase {
  const char* what;
  oZone avoid;
  oZone result;
};

// An obstacle edge moves a side only when it lies strictly between that side and the point. Left
// of the point, the obstacle's right edge 20 lies between 0 and 50 and becomes the new left. An
// obstacle both above and left trims both sides.
TEST(OTrimZone, StopsAtObstacleEdgesBetweenThePointAndTheSides) {
  const oZone start{0, 0, 100, 100, 1, 2};
  const oPoint pt{50, 50};
  const TrimCase cases[] = {
      {"left of the point", {-10, 40, 20, 60, 0, 0}, {20, 0, 100, 100, 1, 2}},
      {"right of the point", {70, 40, 120, 60, 0, 0}, {0, 0, 70, 100, 1, 2}},
      {"above the point", {40, 10, 60, 30, 0, 0}, {0, 30, 100, 100, 1, 2}},
      {"below the point", {40, 80, 60, 90, 0, 0}, {0, 0, 100, 80, 1, 2}},
      {"above and left", {10, 10, 30, 30, 0, 0}, {30, 30, 100, 100, 1, 2}},
      {"containing the point", {40, 40, 60, 60, 0, 0}, start},
      {"edge on the point", {10, 10, 50, 50, 0, 0}, start},
      {"outside the zone", {-30, -30, -10, -10, 0, 0}, start},
      {"edge on the zone's side", {-10, 40, 0, 60, 0, 0}, start},
  };
  for (const TrimCase& c : cases) {
    oZone z = start;
    oTrimZone(&z, &pt, &c.avoid);
    EXPECT_EQ(z, c.result) << c.what;
  }
}

}  // namespace
