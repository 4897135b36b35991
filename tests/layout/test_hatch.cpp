/*
 * Checks the exact line calls that cross-hatching a zone sends to a recording port.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/zone.h"
#include "documentsupport/notebook_fixture.h"
#include "layout/hatch.h"
#include "layout/ports.h"
#include "platform/recordport.h"

namespace {
using Hatching = PrefsTest;

TEST_F(Hatching, CrossHatchingDrawsDiagonalsClippedToTheInsetZone) {
  oRecordingPort port({0, 0, 100, 100, 0, 0}, 16);
  SetDrawPort(&port);
  // Inset by 2, the zone is 2..38 by 2..18; along each diagonal x + y is constant, at 12, 28 and
  // 44.
  const oZone zone{0, 0, 40, 20, 0, 0};
  CrossHatchZone(&zone);
  const std::vector<std::string> expected = {"startDeluxeLine 1 color 64,64,64,255 style 0 mode 0",
                                             "moveTo 2,10", "lineTo 10,2", "moveTo 10,18", "lineTo 26,2",
                                             "moveTo 26,18", "lineTo 38,6", "endLine"};
  EXPECT_EQ(port.calls, expected);

  port.calls.clear();
  // The inset leaves 5 by 1, so just the start and end calls remain.
  const oZone small{0, 0, 9, 5, 0, 0};
  CrossHatchZone(&small);
  EXPECT_EQ(port.calls.size(), 2u) << "no hatch line when the inset width plus height is at most dEight";
  SetDrawPort(nullptr);
}
}  // namespace
