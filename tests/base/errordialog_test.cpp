#include "base/errordialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/error.h"
#include "base/fonttable.h"
#include "platform/dialoghost.h"
#include "platform/dialogwidget.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/recordport.h"
#include "platform/resources.h"
#include "platform/surface.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/runtime.h"

namespace {
// The dialogs are laid out by the application resource file.
class ErrorDialogs : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  void TearDown() override {
    oErrorAuxString(nullptr);
    oCloseResourceFile();
    ModelTest::TearDown();
  }
};

TEST_F(ErrorDialogs, TheExtraTextIsDrawnCentredInTheDialogsItem) {
  oErrorAuxString("HHHHHHHH");
  const int64_t beeps = oBeepCount();
  oErrorDialog(13097);
  EXPECT_EQ(oBeepCount(), beeps + 1);
  EXPECT_EQ(mInhibitDialogRepaint, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].extra, "HHHHHHHH");
  EXPECT_EQ(answers.DisplayPort, nullptr) << "the widget lives only while the dialog runs";

  const oZone item = oDialogItemZone(kErrorDialogId, kMessageDialogExtraItem);
  const int font = oGetDefaultFont('d');
  const oFontMetrics m = *oGetMetrics(font, 16);
  const oCoord width = oTextWidth("HHHHHHHH", font, 16);
  const oCoord x = (item.left + item.right - width) / 2;
  const oCoord baseline = (item.top + item.bottom - (m.ascent + m.descent)) / 2 + m.ascent;
  const Ink ink = inkIn(oDialogImage(kErrorDialogId), item);
  ASSERT_GE(ink.right, 0) << "nothing was drawn";
  // H has no descender and stands on the baseline; its bearings are small.
  EXPECT_EQ(ink.bottom, baseline - 1);
  EXPECT_NEAR(ink.left - x, x + width - 1 - ink.right, 2);
  EXPECT_GE(ink.left, x);
  EXPECT_LE(ink.right, x + width);
  EXPECT_GT(ink.top, item.top);
}

TEST_F(ErrorDialogs, TheImageIsTheResourcesWindowWithItsStaticTextAndButtonTitle) {
  // The fixture's dialog has a text of its own in item 2, the
  // application's an empty one that the program fills.
  const struct {
    bool fixture;
    int32_t width, height;
    bool staticText;
  } cases[] = {{true, 300, 120, true}, {false, 400, 140, false}};
  for (const auto& c : cases) {
    if (c.fixture) {
      ASSERT_NO_FATAL_FAILURE(useFixtureResources());
    } else {
      ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    }
    oErrorDialog(13097);
    oSurface* image = oDialogImage(kErrorDialogId);
    const oSurfacePixels px = oGetSurfacePixels(image);
    EXPECT_EQ(px.width, c.width);
    EXPECT_EQ(px.height, c.height);
    const oZone textZone = oDialogItemZone(kErrorDialogId, kMessageTextItem);
    const Ink text = inkIn(image, textZone);
    EXPECT_EQ(text.right >= 0, c.staticText) << "fixture " << c.fixture;
    if (c.staticText) {
      EXPECT_LE(text.left - textZone.left, 3) << "the text starts at the item's left edge";
    }
    const oZone button = oDialogItemZone(kErrorDialogId, 1);
    const Ink title = inkIn(image, button);
    ASSERT_GE(title.right, 0) << "the button's title";
    EXPECT_NEAR(title.left - button.left, button.right - 1 - title.right, 2) << "centred";
    EXPECT_EQ(inkIn(image, oDialogItemZone(kErrorDialogId, kMessageDialogExtraItem)).right, -1)
        << "no extra item was set";
  }
}

TEST_F(ErrorDialogs, TheInformationDialogShowsTheExtraItemWithoutABeep) {
  oErrorAuxString("II");
  const int64_t beeps = oBeepCount();
  oInfoDialog(13097);
  EXPECT_EQ(oBeepCount(), beeps);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, kInfoDialogId);
  EXPECT_GE(inkIn(oDialogImage(kInfoDialogId), oDialogItemZone(kInfoDialogId, kMessageDialogExtraItem)).right, 0);
}

TEST_F(ErrorDialogs, ANarrowZoneGetsTheTextLeftOfItsEdge) {
  oErrorAuxString("a rather long extra text");
  oRecordingPort port({0, 0, 400, 100, 0, 0}, 16);
  oZone narrow = {100, 0, 110, 20, 0, 0};
  oErrorAuxStringProc(&port, &narrow);
  ASSERT_EQ(port.calls.size(), 1u);
  const int font = oGetDefaultFont('d');
  const oCoord x = (210 - oTextWidth("a rather long extra text", font, 16)) / 2;
  EXPECT_LT(x, 100);
  EXPECT_NE(port.calls[0].find(" at " + std::to_string(x) + ","), std::string::npos) << port.calls[0];
}

void otherHook(oGraphPort*, oZone*) {}

TEST_F(ErrorDialogs, AnotherHookReplacesTheExtraText) {
  oErrorAuxString("text");
  oErrorAux = otherHook;
  EXPECT_EQ(oGetErrorAuxString(), nullptr);
  oErrorAuxString("text");
  oErrorAuxString(nullptr);
  EXPECT_EQ(oErrorAux, nullptr);
}
}  // namespace
