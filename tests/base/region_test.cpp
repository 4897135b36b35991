/*
 * Exercises erase areas and regions, both lists of zones that change by toggling one zone at a
 * time. Erase areas are measured point by point: the helpers count the zones holding a point, and
 * a toggle has to flip exactly the points of its zone. Regions are built by different sequences of
 * toggles and compared through oEqualRegion. Each test creates its own objects and hands them to
 * oDisposeRegion at its end, erase areas included.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/region.h"

namespace {
// Left and top belong to the zone, right and bottom do not, so zones sharing an edge have no point
// in common, and one with left equal to right holds none.
bool inZone(const oZone& z, int x, int y) { return x >= z.left && x < z.right && y >= z.top && y < z.bottom; }

// How many of the area's zones hold the point.
int coverage(const oEraseArea& area, int x, int y) {
  int n = 0;
  for (const oZone& z : area.zones) n += inZone(z, x, y);
  return n;
}

TEST(EraseAreas, ToggledZonesLeaveExactlyThePointsCoveredAnOddNumberOfTimes) {
  const oZone start = {10, 10, 50, 40, 0, 0};
  struct Case {
    const char* what;
    std::vector<oZone> toggled;
  };
  const Case cases[] = {
      {"a hole", {{20, 20, 30, 30, 0, 0}}},
      {"an overlap across an edge", {{40, 0, 70, 20, 0, 0}}},
      {"outside", {{60, 60, 70, 70, 0, 0}}},
      {"the whole area", {{10, 10, 50, 40, 0, 0}}},
      {"a hole filled again", {{20, 20, 30, 30, 0, 0}, {20, 20, 30, 30, 0, 0}}},
      {"two crossing bars", {{0, 20, 80, 25, 0, 0}, {25, 0, 30, 80, 0, 0}}},
      {"an empty zone", {{30, 30, 30, 35, 0, 0}}},
  };
  for (const Case& c : cases) {
    oEraseArea* area = oNewEraseArea(&start);
    for (const oZone& z : c.toggled) oXorEraseArea(area, &z);
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        // With the crossing bars, (27, 22) lies in the start and both bars, three zones, so it
        // stays; (12, 22) lies in the start and one bar, so it goes.
        bool expected = inZone(start, x, y);
        for (const oZone& z : c.toggled) expected ^= inZone(z, x, y);
        // Demanding exactly 1 also proves that the area's zones do not overlap: a point held by
        // two of them would count 2.
        ASSERT_EQ(coverage(*area, x, y), expected ? 1 : 0) << c.what << " at " << x << "," << y;
      }
    }
    oDisposeRegion(area);
  }
}
}  // namespace

namespace {
TEST(EraseAreas, AreaWithoutAZoneStartsEmptyAndTakesZonesToggledIn) {
  oEraseArea* area = oNewEraseArea(nullptr);
  EXPECT_TRUE(area->zones.empty());
  const oZone z = {5, 6, 15, 16, 0, 0};
  oXorEraseArea(area, &z);
  ASSERT_EQ(area->zones.size(), 1u);
  EXPECT_EQ(area->zones[0].left, 5);
  EXPECT_EQ(area->zones[0].bottom, 16);
  oDisposeRegion(area);
}
}  // namespace

namespace {
const oZone kNone = {0, 0, 0, 0, 0, 0};

TEST(Regions, AZoneToggledInTwiceLeavesTheRegionEmpty) {
  oRegion* region = oNewRegion(nullptr);
  EXPECT_TRUE(region->zones.empty()) << "a region of no zone is empty";
  oRegion* none = oNewRegion(&kNone);
  const oZone z = {3, 4, 30, 20, 0, 0};
  oXorRegion(region, &z);
  EXPECT_FALSE(oEqualRegion(region, none));
  oXorRegion(region, &z);
  EXPECT_TRUE(region->zones.empty());
  EXPECT_TRUE(oEqualRegion(region, none));
  oDisposeRegion(region);
  oDisposeRegion(none);
}

// The same set of points, split into zones differently, is one region; a
// point more or less is another.
TEST(Regions, EqualityComparesThePointsCoveredNotTheZones) {
  // a overlaps b, and b overlaps c, so both toggling orders have to cut zones on the way to the
  // same points.
  const oZone a = {0, 0, 40, 10, 0, 0}, b = {20, 5, 60, 30, 0, 0}, c = {50, 0, 70, 8, 0, 0};
  oRegion* forward = oNewRegion(&a);
  oXorRegion(forward, &b);
  oXorRegion(forward, &c);
  oRegion* backward = oNewRegion(&c);
  oXorRegion(backward, &b);
  oXorRegion(backward, &a);
  EXPECT_TRUE(oEqualRegion(forward, backward));
  EXPECT_TRUE(oEqualRegion(backward, forward));
  const oZone wide = {0, 0, 10, 10, 0, 0}, left = {0, 0, 5, 10, 0, 0}, right = {5, 0, 10, 10, 0, 0};
  oRegion* whole = oNewRegion(&wide);
  oRegion* halves = oNewRegion(&left);
  oXorRegion(halves, &right);
  EXPECT_TRUE(oEqualRegion(whole, halves)) << "one zone against two halves of it";
  // Covers the single point (9, 9): the first toggle takes it out of the halves, the second puts
  // it back.
  const oZone pixel = {9, 9, 10, 10, 0, 0};
  oXorRegion(halves, &pixel);
  EXPECT_FALSE(oEqualRegion(whole, halves)) << "one point less";
  oXorRegion(halves, &pixel);
  const oZone beside = {10, 0, 11, 1, 0, 0};
  oXorRegion(halves, &beside);
  EXPECT_FALSE(oEqualRegion(whole, halves)) << "one point more";
  // Every point of whole is in halves too, so a comparison that searched in one direction only
  // would pass one of these two checks.
  EXPECT_FALSE(oEqualRegion(halves, whole));
  for (oRegion* r : {forward, backward, whole, halves}) oDisposeRegion(r);
}

TEST(Regions, ADuplicateIsIndependentAndOffsetMovesEveryZone) {
  const oZone z = {10, 10, 20, 20, 0, 0}, hole = {12, 12, 14, 14, 0, 0};
  oRegion* region = oNewRegion(&z);
  oXorRegion(region, &hole);
  oRegion* copy = oDuplicateRegion(region);
  EXPECT_TRUE(oEqualRegion(region, copy));
  oXorRegion(copy, &hole);
  EXPECT_FALSE(oEqualRegion(region, copy)) << "the copy changed, the region did not";
  // Cuts the hole again, so that the offset alone accounts for the next difference.
  oXorRegion(copy, &hole);
  oOffsetRegion(copy, 100000, -5);
  EXPECT_FALSE(oEqualRegion(region, copy));
  const oZone moved = {100010, 5, 100020, 15, 0, 0}, movedHole = {100012, 7, 100014, 9, 0, 0};
  oRegion* expected = oNewRegion(&moved);
  oXorRegion(expected, &movedHole);
  EXPECT_TRUE(oEqualRegion(copy, expected)) << "offsets are not cut to 16 bits";
  for (oRegion* r : {region, copy, expected}) oDisposeRegion(r);
}
}  // namespace
