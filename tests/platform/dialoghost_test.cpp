#include "platform/dialoghost.h"

#include <gtest/gtest.h>

TEST(DefaultDialogHost, WritesMessagesToStandardErrorInUtf8) {
  testing::internal::CaptureStderr();
  oGetDialogHost().showMessage(803, "x \xB0", "\xB9\x90" "2", nullptr);
  oGetDialogHost().showMessage(804, "done", nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] x ∞ - πê2\n[info] done\n");
}
