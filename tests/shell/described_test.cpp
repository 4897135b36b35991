// Described dialogs on the dialog runtime (headless, scripted events):
// statuses, the answers record filled and read back, radio runs before
// hooks, errors of hooks, remembered positions and what is released.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/nativeport.h"
#include "described_fixture.h"
#include "platform/eventqueue.h"
#include "platform/headless.h"
#include "platform/headlessmenus.h"
#include "platform/listbox.h"
#include "platform/windowrecord.h"
#include "shell/dialogitems.h"
#include "shell/dialogs.h"
#include "shell/gendialogs.h"
#include "shell/modalhost.h"
#include "shell/startup.h"
#include "support/events.h"
#include "support/fixture_resources.h"
#include "support/trees.h"
#include "support/watchingbackend.h"

int angleInHook = -2;
// Reads the whole run instead of the item it is given, so the test can see whether the run had
// already turned when the hook was called.
void SeeAngle(int16_t) { angleInHook = oGetRadio(6, 7); }
void FailSetUp() { oError(kFixtureSetUpError); }
void ShowAnError() { oErrorDialog(kFixtureSetUpError); }
void DrawMark(oGraphPort* port) { port->paintZone(&port->portzone, &oBlack); }
oListBox* MakeRows() {
  return oNewListBox(3, 10, -1, 16, [](oListBox* lb, int) { lb->paintZone(&lb->portzone, &oBlack); });
}

namespace {
// The character is in the low byte and the key code in the next, which makes 0x240D.
constexpr uint32_t kReturnKey = 13 | 0x24 << 8;

// Runs the described dialogs with a back end whose idle hook plays the user, since each Do call
// returns only after its dialog has closed.
class DescribedDialogs : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    oSetBackend(&watching);
    ASSERT_NO_FATAL_FAILURE(useFixtureResources());
    oSetDialogHost(&host);
    // The hook writes a global that outlives a test, so it is put back to the value that means the
    // hook has not run.
    angleInHook = -2;
  }
  void TearDown() override {
    oSetDialogHost(nullptr);
    while (mTheDialog) mCloseDialog();
    // The watching back end is a member and goes away with the fixture, so another must be in
    // place before that.
    oInstallHeadlessBackend();
    EventTest::TearDown();
  }

  static uint32_t now() { return static_cast<uint32_t>(oGetTicks()); }
  // The event is addressed to the running dialog's window, so this may be called only while a
  // dialog is open.
  static oEventRecord keyEvent(uint32_t message) {
    return Event(kKeyDown, message, kButtonUp, mTheDialog->window, kInDesk, {}, now());
  }
  static oEventRecord clickOn(int16_t item) {
    // Item bounds are relative to the dialog and the event needs a global point. An item from 20
    // to 60 in a window whose left edge is 100 is clicked at 140.
    const oZone& b = mDialogItemOf(item).bounds;
    const oZone& frame = mTheDialog->window->frame;
    const oPoint global = {frame.left + (b.left + b.right) / 2, frame.top + (b.top + b.bottom) / 2};
    oMouse().where = global;
    return Event(kMouseDown, 0, kButtonUp, mTheDialog->window, kInContent, global, now());
  }
  // Plays the moves, one each time the program waits with nothing to do.
  void play(std::vector<std::function<void()>> moves) {
    // The step is kept inside the callback, so a new call of play starts at its first move. Idle
    // turns without a dialog use up no move. The moves may refer to locals of the test, which must
    // live until the dialog has returned.
    watching.onIdle = [moves, step = size_t{0}]() mutable {
      if (mTheDialog && step < moves.size()) moves[step++]();
    };
  }

  WatchingBackend watching;
  oRuntimeDialogHost host;
};

TEST_F(DescribedDialogs, ARecordOfNothingGivesItsButtonsStatus) {
  PlainAnswers answers{0x5A};
  // The click is on item 3 and the status is 7, so the status comes from the description and not
  // from the item's number.
  play({[] { oQueueEvent(clickOn(3)); }});
  EXPECT_EQ(DoPlainDialog(&answers), 7);
  EXPECT_EQ(answers.dummy, 0x5A) << "the record is not touched";
}

TEST_F(DescribedDialogs, TheItemsShowTheRecordAndComeBackIntoIt) {
  FieldsAnswers answers{};
  answers.Details = 1;
  std::strcpy(answers.Start, "begin");
  answers.Angle = 0;
  std::string shown;
  play({[&] {
          shown = oGetDText(5);
          EXPECT_EQ(oGetCheck(4), 1);
          EXPECT_EQ(oGetRadio(6, 7), 0);
          // The result holds 239 times a and nothing of begin, so the first key must have replaced
          // the text the field opened with.
          for (int i = 0; i < 300; ++i) oQueueEvent(keyEvent('a' | 0x00 << 8));
          oQueueEvent(clickOn(4));
          oQueueEvent(clickOn(7));
        },
        [] { oQueueEvent(clickOn(1)); }});
  EXPECT_EQ(DoFieldsDialog(&answers), 1);
  EXPECT_EQ(shown, "begin");
  EXPECT_EQ(std::strlen(answers.Start), 239u) << "300 typed, 239 back";
  EXPECT_EQ(std::string(answers.Start), std::string(239, 'a'));
  EXPECT_EQ(answers.Details, 0) << "toggled";
  EXPECT_EQ(angleInHook, 1) << "the run turned before the hook ran";
  EXPECT_EQ(answers.Angle, 1) << "counted from the first button";
}

TEST_F(DescribedDialogs, ReturnHitsCancelWhileOkIsDisabled) {
  NoOkAnswers answers{};
  // OK answers with 1 in these dialogs, so the 0 shows that Return went to Cancel.
  play({[] { oQueueEvent(keyEvent(kReturnKey)); }});
  EXPECT_EQ(DoNoOkDialog(&answers), 0);
}

TEST_F(DescribedDialogs, ASetUpErrorReachesTheCallerAndLeavesTheRecord) {
  FailingSetUpAnswers answers{};
  answers.Details = 1;
  std::strcpy(answers.Start, "kept");
  answers.Angle = 1;
  // oPROTECT turns the error raised inside the call into a code, so the test can go on and look at
  // the record.
  const int16_t code = oPROTECT(DoFailingSetUpDialog(&answers));
  EXPECT_EQ(code, kFixtureSetUpError);
  EXPECT_EQ(answers.Details, 1);
  EXPECT_STREQ(answers.Start, "kept");
  EXPECT_EQ(answers.Angle, 1);
  EXPECT_EQ(answers.ShownPort, nullptr) << "the widget made before the error is gone";
  EXPECT_EQ(mTheDialog, nullptr) << "the dialog is closed";
}

TEST_F(DescribedDialogs, AListAndAWidgetMadeBeforeAnErrorAreReleased) {
  FailingListAnswers answers{};
  // Counted before the dialog runs, so that any block still held after the error shows as a
  // difference.
  const int32_t before = ObjBlocksInUse();
  EXPECT_EQ(oPROTECT(DoFailingListDialog(&answers)), kFixtureSetUpError);
  EXPECT_EQ(ObjBlocksInUse(), before) << "nothing the dialog made is left";
  EXPECT_EQ(answers.RowsPort, nullptr);
  EXPECT_EQ(answers.MarkPort, nullptr);
}

TEST_F(DescribedDialogs, AnErrorDialogOfAHookPutsTheDialogAsideAndGivesItBack) {
  FieldsAnswers answers{};
  int16_t underneath = 0, back = 0;
  // Item 3 runs the hook that opens the error dialog. The second move therefore falls to that
  // dialog, and the third to the one underneath once it is back.
  play({[] { oQueueEvent(clickOn(3)); },
        [&] {
          underneath = mTheDialog->id;
          oQueueEvent(clickOn(1));
        },
        [&] {
          back = mTheDialog->id;
          oQueueEvent(clickOn(2));
        }});
  EXPECT_EQ(DoFieldsDialog(&answers), 0) << "the status of the dialog given back";
  EXPECT_EQ(underneath, kErrorDialogId);
  EXPECT_EQ(back, 900);
  EXPECT_EQ(mTheDialog, nullptr);
}

// A value the popup's menu lacks (read from a damaged file, say) shows the
// first item with a value and comes back as it was unless the user
// chooses another.
TEST_F(DescribedDialogs, APopupValueItsMenuLacksIsKeptUntilTheUserChooses) {
  PoppedAnswers answers{};
  // No item of the menu has this value, so the record and the shown item have to disagree.
  answers.Colour = 0x123456;
  int32_t shown = 0;
  play({[&] {
    shown = mPopupOn(9)->popup.item;
    oQueueEvent(clickOn(1));
  }});
  EXPECT_EQ(DoPoppedDialog(&answers), 1);
  EXPECT_EQ(shown, MenuItemCode(212, 1));
  EXPECT_EQ(answers.Colour, 0x123456);
  EXPECT_EQ(answers.mColourPtr, nullptr) << "the popup is the dialog's while it runs";

  play({[] {
          // A scripted choice has the menu in the high half and the item in the low one, unlike
          // the code in popup.item, which shifts the menu by 8.
          oScriptPopupChoice(212 << 16 | 6);
          oQueueEvent(clickOn(9));
        },
        [] { oQueueEvent(clickOn(1)); }});
  EXPECT_EQ(DoPoppedDialog(&answers), 1);
  // The scripted choice outlives the dialog, so it is cleared for whatever opens a popup next.
  oScriptPopupChoice(0);
  EXPECT_EQ(answers.Colour, 0xFF0000) << "red, chosen";
}

// The runner remembers its place for the run of the program, so the
// dialog is moved from wherever it opens.
TEST_F(DescribedDialogs, ADraggedDialogReopensWhereItWasLeftAndNoOtherMoves) {
  PlainAnswers answers{};
  oZone moved{};
  play({[&] {
    const oZone opened = mTheDialog->window->frame;
    moved = {opened.left + 17, opened.top + 11, opened.right + 17, opened.bottom + 11, 0, 0};
    // The frame is changed directly and the event then reports the move, as a drag by the user
    // would.
    mTheDialog->window->frame = moved;
    oQueueEvent(Event(kWindowMoved, 0, kButtonUp, mTheDialog->window, kInDesk, {}, now()));
    oQueueEvent(clickOn(1));
  }});
  ASSERT_EQ(DoPlainDialog(&answers), 1);
  oZone again{}, other{};
  play({[&] {
    again = mTheDialog->window->frame;
    oQueueEvent(clickOn(1));
  }});
  DoPlainDialog(&answers);
  // A different runner, to show that the place is remembered for each one and not shared.
  NoOkAnswers noOk{};
  play({[&] {
    other = mTheDialog->window->frame;
    oQueueEvent(clickOn(2));
  }});
  DoNoOkDialog(&noOk);
  EXPECT_EQ(again.left, moved.left);
  EXPECT_EQ(again.top, moved.top);
  const oZone centred = mCenterDialog(900);
  EXPECT_EQ(other.left, centred.left) << "another dialog opens centred";
  EXPECT_EQ(other.top, centred.top);
}
}  // namespace
