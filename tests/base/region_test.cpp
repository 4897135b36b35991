#include <gtest/gtest.h>

#include <vector>

#include "base/region.h"

namespace {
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
        bool expected = inZone(start, x, y);
        for (const oZone& z : c.toggled) expected ^= inZone(z, x, y);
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
