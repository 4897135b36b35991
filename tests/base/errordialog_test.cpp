/*
 * Checks where the extra text of an error dialog is drawn, and what setting and clearing that text
 * does to the drawing hook.
 */
#include "base/errordialog.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/fonttable.h"
#include "platform/fonts.h"
#include "platform/recordport.h"
#include "support/errordialogs_fixture.h"
#include "support/runtime.h"

namespace {
TEST_F(ErrorDialogs, ANarrowZoneGetsTheTextLeftOfItsEdge) {
  oErrorAuxString("a rather long extra text");
  oRecordingPort port({0, 0, 400, 100, 0, 0}, 16);
  oZone narrow = {100, 0, 110, 20, 0, 0};
  oErrorAuxStringProc(&port, &narrow);
  ASSERT_EQ(port.calls.size(), 1u);
  const int font = oGetDefaultFont('d');
  // The text is centred: 100 + 110 = 210 is twice the middle of the zone, so a text wider than its
  // 10 units starts left of 100.
  const oCoord x = (210 - oTextWidth("a rather long extra text", font, 16)) / 2;
  EXPECT_LT(x, 100);
  EXPECT_NE(port.calls[0].find(" at " + std::to_string(x) + ","), std::string::npos) << port.calls[0];
}

void otherHook(oGraphPort*, oZone*) {}

TEST_F(ErrorDialogs, AnotherHookReplacesTheExtraText) {
  oErrorAuxString("text");
  oErrorAux = otherHook;
  EXPECT_EQ(oGetErrorAuxString(), nullptr);
  // Clearing the text ends with no hook at all; otherHook is not put back.
  oErrorAuxString("text");
  oErrorAuxString(nullptr);
  EXPECT_EQ(oErrorAux, nullptr);
}
}  // namespace
