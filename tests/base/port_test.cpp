/*
 * Checks how ports derive their resolution and how the simple drawing calls are turned into the
 * fuller ones. A recording port writes each call it receives as a line of text, so the tests
 * compare whole sequences of calls, with colors and modes spelled out. The rest covers the state a
 * new widget starts with and the answers of a port that cannot save pixels.
 */
#include "base/port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/nativeport.h"
#include "platform/recordport.h"
#include "support/runtime.h"

namespace {
class Ports : public ModelTest {};

TEST_F(Ports, OnePointFollowsTheResolution) {
  const struct {
    oCoord sixteenPoints, onePoint;
  } cases[] = {{16, 1}, {7, 0}, {24, 2}, {48, 3}};
  for (const auto& c : cases) {
    oMeasurePort* port = oNewMeasurePort(c.sixteenPoints, 0);
    EXPECT_EQ(port->onePoint, c.onePoint) << c.sixteenPoints;
    EXPECT_EQ(port->sixteenPoints, c.sixteenPoints);
    delete port;
  }
}

TEST_F(Ports, ResolutionAtDotsPerInchNeverFallsBelowSixteen) {
  // The result is the resolution times 16/72, rounded, and at least 16. So 300 gives 66.7 and then
  // 67, while 50 would give 11 and is raised to 16.
  EXPECT_EQ(_DPI216PT(72), 16);
  EXPECT_EQ(_DPI216PT(216), 48);
  EXPECT_EQ(_DPI216PT(50), 16);
  EXPECT_EQ(_DPI216PT(300L), 67L);
}

TEST_F(Ports, DrawStringUsesTheCurrentForegroundOverlaid) {
  oRecordingPort port({0, 0, 100, 100, 0, 0}, 16);
  port.drawString("a", 0, 1, 2);
  port.setColors(&oRed, nullptr);
  port.drawString("b", 0, 3, 4);
  EXPECT_EQ(port.calls, (std::vector<std::string>{
                            "drawDeluxeString \"a\" font 0 at 1,2 color 0,0,0,255 mode 1",
                            "setColors 255,0,0,255 255,255,255,255",
                            "drawDeluxeString \"b\" font 0 at 3,4 color 255,0,0,255 mode 1",
                        }));
}

TEST_F(Ports, StartLineIsASolidOverlaidLineInTheForeground) {
  oRecordingPort port({0, 0, 10, 10, 0, 0}, 16);
  port.startLine(3);
  EXPECT_EQ(port.calls, std::vector<std::string>{"startDeluxeLine 3 color 0,0,0,255 style 0 mode 1"});
}

// The marks' y positions and the label texts a ruler draws over a zone.
std::vector<std::string> gradationLabels(oCoord top, oCoord bottom) {
  oRecordingPort port({0, top, 200, bottom, 0, 0}, 16);
  port.drawGradations();
  std::vector<std::string> labels;
  // Each mark draws its label twice, at x 10 and near the right edge. Keeping only those at 10
  // counts every mark once.
  for (const std::string& call : port.calls)
    if (call.rfind("drawDeluxeString", 0) == 0 && call.find(" at 10,") != std::string::npos)
      labels.push_back(call.substr(0, call.find(" font")));
  return labels;
}

TEST_F(Ports, GradationsMarkEveryTwentyFiveUnitsFromTheFirstMultipleInside) {
  EXPECT_EQ(gradationLabels(0, 100),
            (std::vector<std::string>{"drawDeluxeString \" 0\"", "drawDeluxeString \" 25\"",
                                      "drawDeluxeString \" 50\"", "drawDeluxeString \" 75\""}));
  EXPECT_EQ(gradationLabels(10, 60),
            (std::vector<std::string>{"drawDeluxeString \" 25\"", "drawDeluxeString \" 50\""}));
  // The first mark is the multiple of 25 at or above the top, so -30 starts at -25 and not at -50.
  // The bottom itself is excluded, which is why a zone from 0 to 100 has no mark at 100.
  EXPECT_EQ(gradationLabels(-30, 1), (std::vector<std::string>{"drawDeluxeString \" -25\"", "drawDeluxeString \" 0\""}));
}

TEST_F(Ports, OneGradationMarkDrawsBothTicksAndBothLabels) {
  oRecordingPort port({0, 0, 200, 10, 0, 0}, 16);
  port.drawGradations();
  // The right tick starts at 199, the last x inside a zone 200 wide, and runs inwards. A height of
  // 10 leaves room for the mark at 0 only.
  EXPECT_EQ(port.calls, (std::vector<std::string>{
                            "startDeluxeLine 1 color 0,0,0,255 style 0 mode 1",
                            "moveTo 0,0",
                            "line 10,0",
                            "moveTo 199,0",
                            "line -10,0",
                            "endLine",
                            "drawDeluxeString \" 0\" font 0 at 10,3 color 0,0,0,255 mode 1",
                            "drawDeluxeString \" 0\" font 0 at 140,3 color 0,0,0,255 mode 1",
                        }));
}

TEST_F(Ports, InitWidgetSetsTheDrawingStateOverTheZone) {
  oWidget widget;
  const oZone zone = {10, 20, 110, 70, 0, 0};
  widget.initWidget(&zone);
  EXPECT_EQ(widget.size.x, 100);
  EXPECT_EQ(widget.size.y, 50);
  EXPECT_EQ(widget.clipzone.left, 10);
  EXPECT_EQ(widget.clipzone.bottom, 70);
  EXPECT_EQ(widget.foreground.alpha, 255);
  EXPECT_EQ(widget.background.red, 255);
  EXPECT_EQ(widget.sixteenPoints, oScreenSixteenPoints);
  EXPECT_EQ(widget.onePoint, 1);
}

TEST_F(Ports, BasePortsCannotSaveTheirPixels) {
  oRecordingPort port({0, 0, 10, 10, 0, 0}, 16);
  oPoint size = {1, 1};
  EXPECT_FALSE(port.saveIsOK(0, 0, &size));
}

TEST(PortsDeathTest, AnOperationThePortLacksFailsTheConsistencyCheck) {
  oRecordingPort port({0, 0, 10, 10, 0, 0}, 16);
  oGraphPort& base = port;
  // EXPECT_DEATH runs the call in a child process, so the failed assertion does not end the test
  // program. The text is matched as a regular expression against what the child writes to stderr.
  EXPECT_DEATH(base.savePix(1, 1, nullptr), "failed assertion `the port provides savePix'");
}
}  // namespace
