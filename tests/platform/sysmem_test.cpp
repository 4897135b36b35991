// The free-memory figure is measured as often as the allocator asks, but
// the kernel's figure is read at most four times a second.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sysmem.h"
#include "support/runtime.h"

namespace {
using FreeMemory = ModelTest;

// Counts whole quarters only: 260 ms give 1, and 249 ms give 0.
int64_t quarterSecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() /
         250;
}

TEST_F(FreeMemory, ManyMeasurementsReadTheKernelsFigureAtMostFourTimesASecond) {
  const auto start = std::chrono::steady_clock::now();
  const int64_t readings = oFreeMemoryReadings();
  for (int i = 0; i < 100000; ++i) EXPECT_GT(oPlatformFreeMemory(), 0);
  // One reading may fall due at once and one more for each quarter that passed. The time is taken
  // after the loop, so a slow machine is allowed more readings.
  EXPECT_LE(oFreeMemoryReadings() - readings, 1 + quarterSecondsSince(start));
}

TEST_F(FreeMemory, AMeasurementAfterAQuarterOfASecondReadsTheFigureAgain) {
  oPlatformFreeMemory();
  const int64_t readings = oFreeMemoryReadings();
  // Just over the 250 ms for which a reading is kept, whatever its age was before.
  std::this_thread::sleep_for(std::chrono::milliseconds(260));
  oPlatformFreeMemory();
  EXPECT_EQ(oFreeMemoryReadings(), readings + 1);
}

TEST_F(FreeMemory, AFakeFigureIsGivenWithoutReadingTheKernels) {
  const int64_t readings = oFreeMemoryReadings();
  // The wait makes a new reading due, so an unchanged count shows that the fake figure prevented
  // it.
  std::this_thread::sleep_for(std::chrono::milliseconds(260));
  oSetFakeFreeMemory(123456);
  EXPECT_EQ(oPlatformFreeMemory(), 123456);
  EXPECT_EQ(oFreeMemoryReadings(), readings);
}
}  // namespace
