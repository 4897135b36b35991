/*
 * Runs the colour dialog without a user. The fixture's dialogs object gives the answer set by
 * scriptColor and records each request, so a test can check what was asked as well as what became
 * of the caller's colour. The last test leaves that object out and reaches the default host.
 */
#include <gtest/gtest.h>

#include "base/port.h"
#include "base/reals.h"
#include "support/runtime.h"

namespace {
using ColorWheel = ModelTest;

TEST_F(ColorWheel, TheChosenColourReplacesTheComponentsAndKeepsAlpha) {
  dialogs.scriptColor(oColor{10, 20, 30, 255});
  oColor color = {200, 100, 50, 128};
  EXPECT_TRUE(oColorWheelDialog("Line colour", &color));
  ASSERT_EQ(dialogs.colorRequests.size(), 1u);
  EXPECT_EQ(dialogs.colorRequests[0].prompt, "Line colour");
  EXPECT_EQ(dialogs.colorRequests[0].start.red, 200);
  EXPECT_EQ(dialogs.colorRequests[0].start.green, 100);
  EXPECT_EQ(dialogs.colorRequests[0].start.blue, 50);
  EXPECT_EQ(color.red, 10);
  EXPECT_EQ(color.green, 20);
  EXPECT_EQ(color.blue, 30);
  // The scripted answer has an alpha of 255, so 128 proves the caller's value was kept.
  EXPECT_EQ(color.alpha, 128);
}

TEST_F(ColorWheel, CancellingLeavesTheColour) {
  dialogs.scriptColor(std::nullopt);
  oColor color = {200, 100, 50, 128};
  EXPECT_FALSE(oColorWheelDialog("Line colour", &color));
  EXPECT_EQ(color.red, 200);
  EXPECT_EQ(color.green, 100);
  EXPECT_EQ(color.blue, 50);
}

TEST_F(ColorWheel, AScreenWithoutColoursAsksNothing) {
  const int32_t depth = oScreenDepth;
  // The depth is a global, so it is put back before the checks.
  oScreenDepth = 1;
  oColor color = {1, 2, 3, 4};
  EXPECT_FALSE(oColorWheelDialog("Line colour", &color));
  oScreenDepth = depth;
  EXPECT_TRUE(dialogs.colorRequests.empty());
  EXPECT_EQ(color.red, 1);
}

TEST(ColorWheelWithoutHost, TheDefaultHostAsksTheBackEndWhichHeadlessCancels) {
  StartTestRuntime();
  oColor color = {1, 2, 3, 4};
  EXPECT_FALSE(oColorWheelDialog("Line colour", &color));
  EXPECT_EQ(color.red, 1);
}
}  // namespace
