/*
 * Checks the memory layer: how allocations are counted until free memory is measured, when a
 * request is refused with -108, and what new blocks and handles contain. The fixture's setFree
 * decides how much memory appears to be free, and allocateAndFree makes one request and returns
 * its error code. The count of allocated bytes carries over from one request to the next, so the
 * order of calls inside a test matters. The later tests cover temporary memory, which is granted
 * only from a certain share of mStartupMem upwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/error.h"
#include "base/memory.h"
#include "platform/sysmem.h"
#include "support/memorywatch_fixture.h"
#include "support/runtime.h"

namespace {
TEST_F(MemoryWatch, MeasuresOnlyWhenMoreThan15000BytesWereAllocated) {
  const int64_t before = oFreeMemoryMeasurements();
  // Fifteen times 1000 is exactly 15000, which is not yet more than the limit. The single byte
  // that follows makes 15001 and brings on the measurement.
  for (int i = 0; i < 15; ++i) allocateAndFree(1000);
  EXPECT_EQ(oFreeMemoryMeasurements(), before) << "15000 bytes do not measure";
  allocateAndFree(1);
  EXPECT_EQ(oFreeMemoryMeasurements(), before + 1);
}

TEST_F(MemoryWatch, AllocationBelow70000IsRefusedAndMeasuresAgainNextTime) {
  setFree(69'999);
  // One request of 15001 bytes passes the limit by itself. As the refusal keeps the counter, even
  // the 8 bytes below are measured and refused, until 70000 bytes are free.
  EXPECT_EQ(allocateAndFree(15001), -108);
  const int64_t before = oFreeMemoryMeasurements();
  EXPECT_EQ(allocateAndFree(8), -108) << "the counter was not reset";
  EXPECT_EQ(oFreeMemoryMeasurements(), before + 1);
  setFree(70'000);
  EXPECT_EQ(allocateAndFree(8), 0);
}

TEST_F(MemoryWatch, HandlesAreWatchedToo) {
  setFree(50'000);
  EXPECT_EQ(oPROTECT(mDisposeHandle(mNewHandle(15001))), -108);
}

TEST_F(MemoryWatch, GotEnoughMemoryAbove40000) {
  setFree(40'001);
  EXPECT_TRUE(oGotEnoughMem());
  EXPECT_EQ(mFirstReserveSize(), 333000);
  setFree(40'000);
  EXPECT_FALSE(oGotEnoughMem());
  EXPECT_EQ(mFirstReserveSize(), 2) << "the first reserve goes back to the system";
}

TEST_F(MemoryWatch, BlocksAndHandlesCarryTheirFillBytes) {
  const struct {
    const char* what;
    unsigned char fill;
  } kinds[] = {{"block", 0x9D}, {"handle", '{'}};
  for (const auto& kind : kinds) {
    const bool block = std::strcmp(kind.what, "block") == 0;
    unsigned char* bytes = nullptr;
    mHandle h = nullptr;
    // A raised error ends the region and leaves bytes null, which the assertion after it catches
    // before anything is read.
    oPROTECT({
      if (block) {
        bytes = static_cast<unsigned char*>(oAllocMem(100));
      } else {
        h = mNewHandle(100);
        bytes = reinterpret_cast<unsigned char*>(*h);
      }
    });
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], kind.fill) << kind.what << " byte " << i;
    if (block) {
      EXPECT_EQ(mGetPtrSize(bytes), 100);
      oDisposeMem(bytes);
    } else {
      EXPECT_EQ(mGetHandleSize(h), 100);
      mDisposeHandle(h);
    }
  }
}

TEST_F(MemoryWatch, ResizingAHandleKeepsItsBytes) {
  mHandle h = nullptr;
  oPROTECT(h = mNewHandle(4));
  std::memcpy(*h, "abcd", 4);
  oPROTECT(mSetHandleSize(h, 100000));
  // Growing may move the bytes, so they are read through the handle again and not through a
  // pointer kept from before.
  EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
  EXPECT_EQ(mGetHandleSize(h), 100000);
  mDisposeHandle(h);
}

TEST_F(MemoryWatch, TemporaryMemoryOnlyForLargeRequests) {
  EXPECT_EQ(mTryTempMemHandle(mStartupMem / 256 - 1), nullptr);
  mHandle h = mTryTempMemHandle(mStartupMem / 256 + 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(static_cast<unsigned char>((*h)[0]), 0xDB);
  mDisposeHandle(h);
}

TEST_F(MemoryWatch, TemporaryMemoryFromAnExact256thOfTheStartingMemory) {
  const int32_t startup = mStartupMem;
  // 25600 / 256 is exactly 100, so 100 is granted and 99 is not. 25700 / 256 is a little over 100,
  // so 100 is too small and 101 is needed; a quotient rounded down would grant it wrongly. For the
  // last pair, 8388608 * 256 is 2^31, which no longer fits in 32 signed bits.
  const struct {
    int32_t startupMem;
    int32_t size;
    bool granted;
  } cases[] = {
      {25'600, 100, true},           {25'600, 99, false},          {25'700, 100, false},
      {25'700, 101, true},           {2'147'483'647, 8'388'607, false}, {2'147'483'647, 8'388'608, true},
  };
  for (const auto& c : cases) {
    mStartupMem = c.startupMem;
    mHandle h = mTryTempMemHandle(c.size);
    EXPECT_EQ(h != nullptr, c.granted) << c.size << " of " << c.startupMem;
    if (h) mDisposeHandle(h);
  }
  // The starting memory is a global, so later tests would see the last case's value if it were not
  // put back.
  mStartupMem = startup;
}

TEST(MemoryDeath, BlocksOf2To28BytesAreRefused) {
  EXPECT_DEATH(oAllocMem(1 << 28), "failed assertion");
  EXPECT_DEATH(mNewHandle(1 << 28), "failed assertion");
}

TEST_F(MemoryWatch, StackGuardHasRoomAtShallowDepth) { EXPECT_FALSE(oStackOverflow()); }
}  // namespace
