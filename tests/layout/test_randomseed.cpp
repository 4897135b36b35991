// Start-up stirs the seeds of the random-number key with the tick count.
#include <gtest/gtest.h>

#include "documentsupport/notebook_fixture.h"
#include "layout/snoop.h"
#include "platform/ticks.h"

namespace {
using RandomSeeds = PrefsTest;

TEST_F(RandomSeeds, StartUpStirsEverySeedOnceWithTheTicks) {
  oSetFakeTicks(256 * 7 + 51);
  InitRandomSeed();
  EXPECT_DOUBLE_EQ(oRandomSeeds[0], 0.45990349068959124 + 0.2);
  EXPECT_DOUBLE_EQ(oRandomSeeds[3], 0.9637471438475962 + 0.2 - 1.0);
  EXPECT_DOUBLE_EQ(oRandomSeeds[15], 0.773986127756521 + 0.2);
  EXPECT_EQ(oWhichSeed, 0);
}
}  // namespace
