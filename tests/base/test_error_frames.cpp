/*
 * Checks the error regions: oPROTECT runs its body and yields 0 or the code raised inside it.
 * oError and a non-zero oCheck leave the innermost open region, and a handler passes the code
 * outwards by calling oCheck on it again. ErrorCount is the shared count of open regions and must
 * be back at 0 once all are closed. The tests cover the limit of twenty frames, the restored
 * count, and the assertions that stop the program when frames and count disagree.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "support/runtime.h"

namespace {
using ErrorFrames = ModelTest;

// Opens depth nested regions; the innermost opens one more. Returns the
// code the outermost region received, and the depth whose handler got it.
int16_t nestRegions(int depth, int* handledAt) {
  const int16_t code = oPROTECT({
    if (depth > 1) {
      oCheck(nestRegions(depth - 1, handledAt));
    } else {
      oPROTECT({});
    }
  });
  // The innermost region returns first, so the first depth stored is the one that received the
  // raise; the outer ones see the code only because oCheck raises it again. With depth 20 the
  // twenty-first frame is opened at depth 1, so 1 is stored and depths 2 to 20 leave it alone.
  if (code && *handledAt == 0) *handledAt = depth;
  return code;
}

TEST_F(ErrorFrames, TwentyFirstFrameDeliversTooManyFramesToTheTwentieth) {
  int handledAt = 0;
  EXPECT_EQ(nestRegions(20, &handledAt), kErrTooManyFrames);
  EXPECT_EQ(handledAt, 1) << "the innermost of the twenty regions must receive the error";
  EXPECT_EQ(ErrorCount, 0);
}

TEST_F(ErrorFrames, NineteenNestedRegionsLeaveRoomForOneMore) {
  int handledAt = 0;
  EXPECT_EQ(nestRegions(19, &handledAt), 0);
  EXPECT_EQ(ErrorCount, 0);
}

TEST_F(ErrorFrames, RaiseSkipsTheRestOfTheBodyAndRestoresTheCount) {
  bool restRan = false;
  int16_t countInHandler = -1;
  const int16_t code = oPROTECT({
    const int16_t inner = oPROTECT({
      oError(13200);
      restRan = true;
    });
    countInHandler = ErrorCount;
    oCheck(inner);
  });
  EXPECT_EQ(code, 13200);
  EXPECT_FALSE(restRan);
  EXPECT_EQ(countInHandler, 1) << "inside the outer region, after the inner one closed";
  EXPECT_EQ(ErrorCount, 0);
}

TEST_F(ErrorFrames, CheckRaisesOnlyNonZeroCodes) {
  EXPECT_EQ(oPROTECT(oCheck(0)), 0);
  EXPECT_EQ(oPROTECT(oCheck(-43)), -43);
  EXPECT_EQ(oPROTECT(oUnimplemented()), kErrUnimplemented);
}

TEST_F(ErrorFrames, RunningOutOfMemoryInsideARegionArrivesAsMinus108) {
  EXPECT_EQ(oPROTECT(throw std::bad_alloc()), kErrOutOfMemory);
  EXPECT_EQ(ErrorCount, 0);
}

TEST_F(ErrorFrames, CatchPositionIsTheRegionsSourceLine) {
  // The region has to stay on the line directly below, because the expected number is this line
  // plus one.
  const unsigned line = __LINE__ + 1;
  oPROTECT(oError(1));
  EXPECT_EQ(mLastCatchPosition().line, line);
}

TEST_F(ErrorFrames, CountCheckupPassesOnlyWithTheOpenCount) {
  // Inside one region the count is 1, so this passes. Outside it is 0, and the check for 3 must
  // stop.
  oPROTECT(mErrorCountCheckup(1));
  EXPECT_DEATH(mErrorCountCheckup(3), "failed assertion `ErrorCount == count'");
}

TEST(ErrorFramesDeath, AssertionPrintsFileLineAndCondition) {
  EXPECT_DEATH(oASSERT(1 + 1 == 3), "^[^\n]*test_error_frames.cpp:[0-9]+: failed assertion `1 \\+ 1 == 3'\n$");
}

TEST(ErrorFramesDeath, RaiseWithNoFrameOpenStops) {
  // These tests use no fixture, so the count is set to 0 here to be sure that no region is open.
  mResetErrorCount();
  EXPECT_DEATH(oError(13200), "failed assertion");
}

TEST(ErrorFramesDeath, ShutDownWithAFrameOpenStops) {
  EXPECT_DEATH(
      {
        mNewErrFrame();
        mExitError();
      },
      "failed assertion `ErrorCount == 0'");
}
}  // namespace
