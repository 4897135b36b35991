// The error and information dialogs as base shows them, through the
// dialogs' runners: their images, and the messages of errors in files,
// memory and the program's texts.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/fonttable.h"
#include "platform/dialoghost.h"
#include "platform/dialogwidget.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/resources.h"
#include "platform/surface.h"
#include "support/errordialogs_fixture.h"
#include "support/fileops_fixture.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/memorywatch_fixture.h"
#include "support/messages_fixture.h"
#include "support/runtime.h"

namespace {
TEST_F(ErrorDialogs, TheExtraTextIsDrawnCentredInTheDialogsItem) {
  oErrorAuxString("HHHHHHHH");
  // The beep counter only adds up, so the test keeps its value from before the dialog and expects
  // exactly one more, not a fixed total.
  const int64_t beeps = oBeepCount();
  oErrorDialog(13097);
  EXPECT_EQ(oBeepCount(), beeps + 1);
  // The repaint lock has to be back at zero once the dialog has run.
  EXPECT_EQ(mInhibitDialogRepaint, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].extra, "HHHHHHHH");
  EXPECT_EQ(answers.DisplayPort, nullptr) << "the widget lives only while the dialog runs";

  const oZone item = oDialogItemZone(kErrorDialogId, kMessageDialogExtraItem);
  const int font = oGetDefaultFont('d');
  const oFontMetrics m = *oGetMetrics(font, 16);
  const oCoord width = oTextWidth("HHHHHHHH", font, 16);
  // Centres the text's advance width in the item. With an item from 100 to 300 and a width of 80,
  // x is (400 - 80) / 2 = 160.
  const oCoord x = (item.left + item.right - width) / 2;
  // Centres a line of ascent plus descent in the item's height, then goes down by the ascent. For
  // an item from 40 to 70 with ascent 12 and descent 4 that is (110 - 16) / 2 + 12 = 59, so the
  // lowest inked row should be 58.
  const oCoord baseline = (item.top + item.bottom - (m.ascent + m.descent)) / 2 + m.ascent;
  const Ink ink = inkIn(oDialogImage(kErrorDialogId), item);
  // An item without ink has a right edge of -1; stopping here keeps the edge comparisons below
  // from working on such values.
  ASSERT_GE(ink.right, 0) << "nothing was drawn";
  // H has no descender and stands on the baseline; its bearings are small.
  EXPECT_EQ(ink.bottom, baseline - 1);
  // The ink's right edge is its last inked pixel, hence the - 1. The gaps on the two sides may
  // differ by 2 pixels, since the bearings of H need not be equal.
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
  } cases[] = {{true, 300, 120, true}, {false, 400, 196, false}};
  for (const auto& c : cases) {
    if (c.fixture) {
      // An ASSERT inside the helper leaves only the helper; the wrapper ends the test as well, so
      // no dialog runs on resources that failed to load.
      ASSERT_NO_FATAL_FAILURE(useFixtureResources());
    } else {
      ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    }
    // No extra text is set before this call, which is why the extra item must come out blank in
    // the last check of the loop.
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
    // Zones end one past their last pixel and ink ends on it, so the button's right edge is
    // reduced by one before the two margins are compared.
    EXPECT_NEAR(title.left - button.left, button.right - 1 - title.right, 2) << "centred";
    EXPECT_EQ(inkIn(image, oDialogItemZone(kErrorDialogId, kMessageDialogExtraItem)).right, -1)
        << "no extra item was set";
  }
}

// The error dialog's icon is the stop sign, the information dialog's the
// note: the stop sign's bar is set at (16, 11) and its inside clear at
// (16, 21), the note the other way round (a gap under the dot, the bar).
TEST_F(ErrorDialogs, EachDialogShowsItsIconInItsIconItem) {
  const struct {
    int16_t dialog;
    uint32_t at11, at21;
  } cases[] = {{kErrorDialogId, 0x000000, 0xFFFFFF}, {kInfoDialogId, 0xFFFFFF, 0x000000}};
  for (const auto& c : cases) {
    if (c.dialog == kErrorDialogId) oErrorDialog(13097);
    else oInfoDialog(13097);
    const oZone icon = oDialogItemZone(c.dialog, kMessageIconItem);
    oSurface* image = oDialogImage(c.dialog);
    const auto pixel = [&](int x, int y) {
      const oSurfacePixels px = oGetSurfacePixels(image);
      // The stride counts bytes, so the row offset is added before the cast; after it the index
      // counts 32-bit pixels. The mask drops the top byte, leaving the colour to compare.
      return reinterpret_cast<const uint32_t*>(px.data + (icon.top + y) * px.stride)[icon.left + x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(16, 11), c.at11) << c.dialog;
    EXPECT_EQ(pixel(16, 21), c.at21) << c.dialog;
    const Ink ink = inkIn(image, icon);
    // Both ink edges are inclusive, so the width is their difference plus one.
    EXPECT_EQ(ink.right - ink.left + 1, c.dialog == kErrorDialogId ? 32 : 30) << "the whole icon, edge to edge";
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

TEST_F(Messages, ErrorDialogShowsTheCodesTextAndTheExtraText) {
  // 300 characters go in and 255 are kept; the recorded message below must hold the same shortened
  // text.
  oErrorAuxString(std::string(300, 'x').c_str());
  ASSERT_NE(oGetErrorAuxString(), nullptr);
  EXPECT_EQ(std::string(oGetErrorAuxString()).size(), 255u);
  oErrorDialog(13129);
  // Dropping the error between the two dialogs clears the extra text, so the second message is
  // expected with an empty one.
  oDropError();
  EXPECT_EQ(oGetErrorAuxString(), nullptr) << "dropping the error removes the extra text";
  oInfoDialog(13097);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].dialogId, kErrorDialogId);
  EXPECT_EQ(dialogs.messages[0].text, "fixture error 13129");
  EXPECT_EQ(dialogs.messages[0].extra, std::string(255, 'x'));
  EXPECT_EQ(dialogs.messages[1].dialogId, kInfoDialogId);
  EXPECT_EQ(dialogs.messages[1].extra, "");
}

TEST_F(FileOps, AChosenNameWithoutAMacRomanFormIsRefused) {
  // The dialog gets a pointer to the name and could overwrite it, so a copy is kept to show that a
  // refusal leaves it as it was.
  const oFilename before = note;
  dialogs.scriptFile(home.at("docs/\xE6\x97\xA5.vsk"));  // a CJK character
  EXPECT_FALSE(oOpenFileDialog(nullptr, &note, "n"));
  EXPECT_TRUE(note.equals(before));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, kErrorDialogId);
}

TEST_F(MemoryWatch, LowMemoryWarningComesOnceAndRearmsAt100000) {
  // The first 80,000 warns. 95,000 and 99,999 are still under the limit and stay silent; 100,000
  // adds no warning but rearms, so the next 80,000 makes it two. 120,000 rearms again and 85,000
  // gives the third.
  const struct {
    int64_t free;
    size_t warningsAfter;
  } steps[] = {{80'000, 1}, {95'000, 1}, {99'999, 1}, {100'000, 1}, {80'000, 2}, {120'000, 2}, {85'000, 3}};
  for (const auto& step : steps) {
    setFree(step.free);
    // The expected result is 0 at each step, whether or not the step brings a warning.
    EXPECT_EQ(allocateAndFree(15001), 0);
    EXPECT_EQ(warnings(), step.warningsAfter) << "after a check with " << step.free << " bytes free";
  }
  EXPECT_EQ(mSecondReserveSize(), 2) << "the first warning gives the second reserve back";
  ASSERT_FALSE(dialogs.messages.empty());
}
}  // namespace
