// The modal dialog runtime and its items on the headless back end, with
// scripted events and the fake clock: the key filter, the routing of other
// events, putting a dialog aside for one opened over it, and the items.
#include "shell/dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/menus.h"
#include "base/window.h"
#include "platform/dialogdraw.h"
#include "platform/editfield.h"
#include "platform/events.h"
#include "platform/headless.h"
#include "platform/headlessmenus.h"
#include "platform/listbox.h"
#include "platform/windowrecord.h"
#include "shell/dialogitems.h"
#include "shell/events.h"
#include "shell/keyboard.h"
#include "shell/modalhost.h"
#include "support/events.h"
#include "support/fixture_resources.h"
#include "support/tempfolder.h"
#include "support/watchingbackend.h"

namespace {
constexpr int16_t kFixtureDialog = 900;
// These numbers have to agree with the layout of dialog 900 in the fixture resources. OK, Cancel
// and Don't Save are buttons, 4 is a check box, 5 a text field, and 6 and 7 form one radio run.
constexpr int16_t kOk = 1, kCancel = 2, kDontSave = 3, kDetails = 4, kField = 5, kDegrees = 6, kRadians = 7;
// Item 8 is a static text, 9 a user item and 10 the field for keystrokes.
constexpr int16_t kAngle = 8, kPopupItem = 9, kKeyField = 10;

// Key messages: the character and the key's virtual key code.
constexpr uint32_t kReturnKey = 13 | 0x24 << 8;
// Escape is character 27 with the key code in the second byte, which makes 0x351B.
constexpr uint32_t kEscapeKey = 27 | 0x35 << 8;
// The cast keeps a character above 127 from spreading its sign over the key code: A7 stays 0x00A7
// and does not become 0xFFFFFFA7.
constexpr uint32_t key(char c, uint8_t code = 0x0A) { return static_cast<uint8_t>(c) | code << 8; }

// The colour of a pixel of the running dialog's store, 0xRRGGBB.
uint32_t pixelAt(oPoint p) {
  // The point is relative to the dialog, because it is read from the window's own store and not
  // from the screen.
  const oSurfacePixels px = oGetBackend().surfacePixels(oGetBackend().windowStore(mTheDialog->window));
  // The row offset is added before the cast, so the stride counts in the units of px.data, while x
  // counts whole pixels. The mask drops the top byte, which is no part of the colour.
  return reinterpret_cast<const uint32_t*>(px.data + p.y * px.stride)[p.x] & 0xFFFFFF;
}

oPoint centreOf(int16_t item) {
  // The result is relative to the dialog, the form pressAt expects; the window's place is added
  // there.
  const oZone& b = mDialogItemOf(item).bounds;
  return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

// Drives the dialog runtime one turn at a time, without a runner, so that a test can look at the
// state between turns. Position lives as long as the test, which lets a dialog be closed and
// opened again where it was left.
class DialogRuntime : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // The base class has set up the event side by now; this back end adds the idle and delay hooks
    // through which the tests act as the user.
    oSetBackend(&watching);
    ASSERT_NO_FATAL_FAILURE(useFixtureResources());
    // The quit request and the clipboard are global, so an earlier test could otherwise decide
    // what this one sees.
    mInitiateQuit = 0;
    oHeadlessFieldClipboard().clear();
  }
  void TearDown() override {
    while (mTheDialog) mCloseDialog();
    // A termination stays in force until it is cleared, and would end the next test's dialog at
    // its first turn.
    mTermination = oTermination::none;
    mInhibitDialogRepaint = 0;
    // The watching back end dies with the fixture, so it must not stay installed.
    oInstallHeadlessBackend();
    EventTest::TearDown();
  }

  // Opens the fixture dialog with OK and Cancel and, when asked, the
  // keystroke field.
  void open(int16_t keyfield = -1) {
    // An item number of -1 says that the dialog has no item for that part. The address of position
    // is passed so that the place can be read when the dialog opens.
    mOpenDialog(kFixtureDialog, kOk, kCancel, keyfield, -1, -1, -1, -1, -1, -1, nullptr, &position);
    mPrepareDialog();
  }

  oEventRecord keyEvent(uint32_t message, uint16_t modifiers = 0, uint16_t what = kKeyDown) {
    // The state of the mouse button travels with the modifiers, so kButtonUp is added to whatever
    // keys the caller names.
    return Event(what, message, modifiers | kButtonUp, mTheDialog->window, kInDesk, {}, now());
  }
  // A press the given ticks from now.
  oEventRecord pressAt(oPoint local, oPlatformWindow* window = nullptr, uint32_t later = 0) {
    // Without a window the press goes to the running dialog, which must then be open. The delay
    // goes into the event's time alone; the clock does not move.
    if (!window) window = mTheDialog->window;
    const oPoint global = {window->frame.left + local.x, window->frame.top + local.y};
    // The mouse is put where the press is, so that code asking for its position agrees with the
    // event.
    oMouse().where = global;
    return Event(kMouseDown, 0, kButtonUp, window, kInContent, global, now() + later);
  }
  // Queues a press that stays held while the mouse goes through the path
  // of dialog points, one a tick once it is tracked, then comes up.
  void holdPress(oPoint local, std::vector<oPoint> path) {
    oQueueEvent(pressAt(local));
    oMouse().down = true;
    const oPoint origin = {mTheDialog->window->frame.left, mTheDialog->window->frame.top};
    // The hook runs at each delay. With a path of three points the first three delays move the
    // mouse and the fourth lets the button go. It stays installed afterwards, so the caller has to
    // remove it.
    watching.onDelay = [path, origin, i = size_t{0}]() mutable {
      if (i < path.size()) oMouse().where = {origin.x + path[i].x, origin.y + path[i].y};
      else oMouse().down = false;
      ++i;
    };
  }
  static uint32_t now() { return static_cast<uint32_t>(oGetTicks()); }

  // One turn of the dialog over the queued events; once they are used up,
  // a click on the static text 8 ends a turn that nothing else ends.
  int16_t turn() {
    // One click at most is added, and it is queued when the dialog has nothing left to do. A
    // result of kAngle therefore tells a test that none of its own events ended the turn.
    bool clicked = false;
    watching.onIdle = [this, &clicked]() {
      if (!clicked) oQueueEvent(pressAt(centreOf(kAngle)));
      clicked = true;
    };
    int16_t item = 0;
    mRunDialog(&item, &position);
    // The hook refers to a local variable of this function, so it has to go before the function
    // returns.
    watching.onIdle = nullptr;
    // Events the turn did not reach are thrown away, so they cannot answer the next one.
    oFlushQueuedEvents(kEveryEvent);
    return item;
  }
  int16_t turnWith(const oEventRecord& ev) {
    oQueueEvent(ev);
    return turn();
  }

  // A position of 0, 0 means that no place has been kept yet: the dialog is then centred and not
  // put in the corner.
  oPoint position = {0, 0};
  WatchingBackend watching;
};

TEST_F(DialogRuntime, ReturnAndEscapeAnswerTheActiveButtonsOnly) {
  // Return falls back from OK to Cancel, but Escape does not fall back to OK. When no button can
  // take the key it goes to the field that has the focus, which is why kField is the answer.
  const struct {
    bool okActive, cancelActive;
    uint32_t key;
    int16_t answer;
  } cases[] = {
      {true, true, kReturnKey, kOk},         {false, true, kReturnKey, kCancel},
      {false, false, kReturnKey, kField},    {true, true, kEscapeKey, kCancel},
      {true, false, kEscapeKey, kField},
  };
  for (const auto& c : cases) {
    open();
    oEnableDItem(kOk, c.okActive);
    oEnableDItem(kCancel, c.cancelActive);
    EXPECT_EQ(turnWith(keyEvent(c.key)), c.answer) << c.okActive << c.cancelActive << c.key;
    mCloseDialog();
  }
  open();
  EXPECT_EQ(turnWith(keyEvent(key('.', 0x2F), kCommandKey)), kCancel) << "Ctrl-period";
  oEnableDItem(kCancel, false);
  // Unlike Return and Escape, this key is not passed on to the field, and the turn ends by the
  // added click.
  EXPECT_EQ(turnWith(keyEvent(key('.', 0x2F), kCommandKey)), kAngle) << "Ctrl-period without an active Cancel";
}

TEST_F(DialogRuntime, CtrlQAnswersCancelAndLeavesTheQuitRequest) {
  // A fresh press without Shift is needed; the repeat of a held key does not ask to quit.
  const struct {
    uint16_t modifiers, what;
    bool quits;
  } cases[] = {
      {kCommandKey, kKeyDown, true},
      {kCommandKey | kShiftKey, kKeyDown, false},
      {kCommandKey, kAutoKey, false},
  };
  for (const auto& c : cases) {
    // The request stays set after its dialog has closed, so each row has to start without it.
    mInitiateQuit = 0;
    open();
    const int16_t item = turnWith(keyEvent(key('q', 0x0C), c.modifiers, c.what));
    EXPECT_EQ(mInitiateQuit != 0, c.quits) << c.modifiers << " " << c.what;
    if (c.quits) {
      EXPECT_EQ(item, kCancel);
      EXPECT_EQ(oDialogStatus, 0);
    } else {
      EXPECT_EQ(oDialogStatus, -1);
    }
    mCloseDialog();
  }
  mInitiateQuit = 0;
}

// A termination requested while the dialog waits ends it as Ctrl-Q does,
// and a dialog opened after it ends at its first turn.
TEST_F(DialogRuntime, ATerminationEndsTheDialogAsCancelled) {
  open();
  // The hook is set here directly because turn would replace it with its own.
  watching.onIdle = []() { oRequestTermination(); };
  int16_t item = 0;
  mRunDialog(&item, &position);
  watching.onIdle = nullptr;
  EXPECT_EQ(item, kCancel);
  EXPECT_EQ(oDialogStatus, 0);
  mCloseDialog();
  // The termination has not been cleared, so no event is needed to end this second dialog.
  open();
  item = 0;
  mRunDialog(&item, &position);
  EXPECT_EQ(item, kCancel);
}

TEST_F(DialogRuntime, ALetterPressesTheFirstActiveControlWithItsInitialAfterAFlash) {
  open();
  oEditField& field = *mDialogItemOf(kField).field;
  // With both fields out of action the letter has nowhere to be typed and can go to the controls.
  field.setVisible(false);
  oEnableEditTextItem(kField, 0);
  oEnableEditTextItem(kKeyField, 0);
  // Three pixels in from the corner lies on the button's face, where a change of colour shows that
  // it is pressed.
  const oPoint inside = {mDialogItemOf(kDontSave).bounds.left + 3, mDialogItemOf(kDontSave).bounds.top + 3};
  const uint32_t face = pixelAt(inside);
  bool seenPressed = false;
  // The flash is over when the turn returns, so the pixel is watched at each delay and a single
  // sighting is remembered.
  watching.onDelay = [&]() { seenPressed = seenPressed || pixelAt(inside) != face; };
  const int64_t before = oGetTicks();
  EXPECT_EQ(turnWith(keyEvent(key('d', 0x02))), kDontSave);
  // The clock is a fake one, so the length of the flash can be checked exactly: 10 ticks.
  EXPECT_EQ(oGetTicks() - before, 10);
  EXPECT_TRUE(seenPressed) << "the button is shown pressed while it flashes";
  EXPECT_EQ(pixelAt(inside), face) << "and as it was afterwards";
  oEnableDItem(kDontSave, false);
  EXPECT_EQ(turnWith(keyEvent(key('d', 0x02))), kDetails) << "the next control with a d";
  // Case counts here. The d of the check box comes earlier in the item order but does not take D.
  EXPECT_EQ(turnWith(keyEvent(key('D', 0x02), kShiftKey)), kDegrees) << "D presses only a title with D";
  watching.onDelay = nullptr;
}

TEST_F(DialogRuntime, CtrlXCAndVWorkInTheFocusedFieldAndTwoPastesPasteTwice) {
  open();
  oEditField& field = *mDialogItemOf(kField).field;
  ASSERT_TRUE(field.hasFocus()) << "the first field has the focus";
  // The field opens with the text start, so this selects the whole of it for the copy.
  field.select(0, 5);
  oQueueEvent(keyEvent(key('c', 0x08), kCommandKey));
  EXPECT_EQ(turnWith(keyEvent(key('v', 0x09), kCommandKey)), kField);
  EXPECT_EQ(oHeadlessFieldClipboard(), "start");
  EXPECT_EQ(field.text(), "start");
  // The text doubles only if the first paste replaced the selection and left the caret at the end.
  EXPECT_EQ(turnWith(keyEvent(key('v', 0x09), kCommandKey)), kField);
  EXPECT_EQ(field.text(), "startstart") << "each of two pastes pastes once";
  field.select(0, 5);
  turnWith(keyEvent(key('x', 0x07), kCommandKey));
  EXPECT_EQ(field.text(), "start");
  EXPECT_EQ(oHeadlessFieldClipboard(), "start");
  // The cut took the first five characters and left the caret at 0, so the z lands in front.
  EXPECT_EQ(turnWith(keyEvent(key('z', 0x06))), kField) << "a plain key types into the field";
  EXPECT_EQ(field.text(), "zstart");
}

TEST_F(DialogRuntime, ADroppedDialogReopensWhereItWasDropped) {
  open();
  const oZone centred = mTheDialog->window->frame;
  // A centred dialog does not begin at 0, which shows that the initial position was not taken as a
  // place.
  EXPECT_NE(centred.left, 0);
  mTheDialog->window->frame = {40, 50, 40 + 400, 50 + 300, 0, 0};
  oQueueEvent(Event(kWindowMoved, 0, kButtonUp, mTheDialog->window, kInDesk, {}, now()));
  // The place is stored while a turn handles the move event, not at the moment the frame changes.
  turn();
  EXPECT_EQ(position.x, 40);
  EXPECT_EQ(position.y, 50);
  mCloseDialog();
  open();
  EXPECT_EQ(mTheDialog->window->frame.left, 40);
  EXPECT_EQ(mTheDialog->window->frame.top, 50);
}

// A window that counts its repaints.
class CountingWindow : public oWindow {
 public:
  int repaints = 0;
  void repaint() override {
    ++repaints;
    // The base method still runs, so the window is drawn as any other and the count is the one
    // addition.
    oWindow::repaint();
  }
};

TEST_F(DialogRuntime, OtherWindowsRepaintBehindTheDialogButNotBehindTheErrorDialog) {
  auto* w = new CountingWindow;
  const oZone where = {10, 10, 210, 110, 0, 0};
  w->initWindow("Behind", &where, 0);
  oPlatformWindow* behind = oGetBackend().platformWindowOf(w);
  open();
  const int64_t beeps = oBeepCount();
  // The click is queued for the window behind, so the dialog must not count it as an answer.
  EXPECT_EQ(turnWith(pressAt({20, 20}, behind)), kAngle);
  EXPECT_EQ(oBeepCount(), beeps + 1) << "a click on another window beeps";
  EXPECT_EQ(oPlatformWindows().front(), mTheDialog->window) << "and the dialog stays in front";
  const struct {
    uint8_t inhibit;
    int repaints;
  } cases[] = {{0, 1}, {1, 0}};
  for (const auto& c : cases) {
    // The count starts again in each row, since the window has been painted before.
    w->repaints = 0;
    mInhibitDialogRepaint = c.inhibit;
    // The whole window is marked for repainting, and the turn that follows decides whether this is
    // done.
    w->invalidate(nullptr);
    turn();
    EXPECT_EQ(w->repaints, c.repaints) << int{c.inhibit};
  }
  mInhibitDialogRepaint = 0;
}

TEST_F(DialogRuntime, ADialogOpenedOverAnotherGivesItBackWhenItCloses) {
  open();
  int answers = 0;
  // The pointer and the text below mark the outer dialog's state, so that the test can tell
  // whether it came back.
  mTheAnswerStruct = &answers;
  oSetDText(kAngle, "outer");
  mDialogRecord* outer = mTheDialog;
  // This dialog has no Cancel, so mCancelButton really changes and its return to 2 can be seen. OK
  // is 1 in both and would prove nothing.
  mOpenDialog(803, 1, -1, -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr);
  mPrepareDialog();
  EXPECT_EQ(mOkButton, 1);
  EXPECT_EQ(mCancelButton, -1);
  mCloseDialog();
  EXPECT_EQ(mTheDialog, outer);
  EXPECT_EQ(mCancelButton, kCancel);
  EXPECT_EQ(mTheAnswerStruct, &answers);
  // A status of -1 means not answered yet: the outer dialog is still running.
  EXPECT_EQ(oDialogStatus, -1);
  EXPECT_STREQ(oGetDText(kAngle), "outer");
}

TEST_F(DialogRuntime, BeingPatientTakes180TicksOrEndsAtAPendingKey) {
  const int64_t start = oGetTicks();
  oBePatient(3);
  // Three seconds of 60 ticks each.
  EXPECT_EQ(oGetTicks() - start, 180);
  // The key is queued before the call, so the wait finds it at once and the clock does not
  // advance.
  oQueueEvent(Event(kKeyDown, key('a', 0)));
  const int64_t again = oGetTicks();
  oBePatient(3);
  EXPECT_EQ(oGetTicks() - again, 0);
}

TEST_F(DialogRuntime, RadioGroupsAndCheckBoxes) {
  open();
  // The value counts from the first button of the run, so 1 turns on item 7 and turns off item 6.
  oSetRadio(kDegrees, kRadians, 1);
  EXPECT_EQ(mDialogItemOf(kRadians).value, 1);
  EXPECT_EQ(mDialogItemOf(kDegrees).value, 0);
  EXPECT_EQ(oGetRadio(kDegrees, kRadians), 1);
  // Item 8 lies just behind the run of 6 and 7.
  mClickRadio(kDegrees, kRadians, kAngle);
  EXPECT_EQ(oGetRadio(kDegrees, kRadians), 1) << "a hit outside the run changes nothing";
  mClickRadio(kDegrees, kRadians, kDegrees);
  EXPECT_EQ(oGetRadio(kDegrees, kRadians), 0);
  // With -1 no button is on, and reading the run gives -1 back.
  oSetRadio(kDegrees, kRadians, -1);
  EXPECT_EQ(oGetRadio(kDegrees, kRadians), -1);
  // Any value but 0 counts as checked and is stored as 1, which is why 2 reads back as 1.
  oSetCheck(kDetails, 2);
  EXPECT_EQ(oGetCheck(kDetails), 1);
  mClickCheck(kDetails);
  mClickCheck(kDetails);
  EXPECT_EQ(oGetCheck(kDetails), 1);
}

// Makes a comma locale (de_DE) in a temporary folder and puts it in
// force for the test; false when the machine cannot make it.
class CommaLocale {
 public:
  CommaLocale() {
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.at("de_DE.UTF-8") + "' >/dev/null 2>&1";
    // Without the localedef program or its sources the object stays as it is, with made false, and
    // the test reports it.
    if (std::system(command.c_str()) != 0) return;
    // LOCPATH has to be set before setlocale, which looks there for the locale just made.
    locpath.emplace("LOCPATH", folder.path());
    made = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  // The body runs before the members are destroyed, so the C locale is back while the folder still
  // exists.
  ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
  // Members are destroyed in reverse order, so the environment variable is restored before the
  // folder goes. Keep the folder declared first.
  TempHome folder;
  std::optional<ScopedEnv> locpath;
  bool made = false;
};

TEST_F(DialogRuntime, NumbersInTextsReadAndWriteWhateverTheLocale) {
  open();
  oSetDNum(kAngle, -42);
  EXPECT_STREQ(oGetDText(kAngle), "-42");
  const struct {
    const char* text;
    // Reading stops at the first character that is no digit, and a number too large is held at the
    // limit of 32 bits. The lowest value is written as a difference because 2147483648 does not
    // fit an int.
    int32_t value;
  } ints[] = {{"", 0}, {" 17x", 17}, {"x", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
  for (const auto& c : ints) {
    oSetDText(kField, c.text);
    EXPECT_EQ(oGetDNum(kField), c.value) << '"' << c.text << '"';
  }
  // From here on the C library writes a decimal comma, so 0.1 would come out as 0,1 if the dialog
  // used the locale.
  CommaLocale comma;
  ASSERT_TRUE(comma.made) << "the comma locale could not be made";
  oSetDReal(kAngle, 0.1);
  EXPECT_STREQ(oGetDText(kAngle), "0.1");
  oSetDReal(kAngle, 1234567.0);
  // Six significant digits are kept, so 1234567 is rounded to 1.23457e+06.
  EXPECT_STREQ(oGetDText(kAngle), "1.23457e+06");
  oSetDText(kField, "2.5e3");
  EXPECT_EQ(oGetDReal(kField), 2500.0);
  oSetDText(kField, "");
  EXPECT_EQ(oGetDReal(kField), 0.0);
}

TEST_F(DialogRuntime, TextsAreCutAt255AndReadBackAs239) {
  open();
  // The field opens with a text, which must not count towards the limit.
  oSetDText(kField, "");
  // The letters run through the alphabet, so the start of the text shows that the late keys were
  // refused and not the early ones.
  for (int i = 0; i < 300; ++i) turnWith(keyEvent(key('a' + i % 26, 0)));
  EXPECT_EQ(mDialogItemOf(kField).field->text().size(), 255u) << "a field holds 255 characters";
  const std::string read = oGetDText(kField);
  ASSERT_EQ(read.size(), 239u);
  EXPECT_EQ(read.substr(0, 3), "abc");
  const std::string long300(300, 'x');
  // A static text is cut at the same length, here when it is set and not while typing.
  oSetDText(kAngle, long300.c_str());
  EXPECT_EQ(mDialogItemOf(kAngle).text.size(), 255u);
}

TEST_F(DialogRuntime, SettingTheFocusedFieldWithItsCaretAtTheEndSelectsTheNewText) {
  open();
  oEditField& field = *mDialogItemOf(kField).field;
  // The caret stands behind the last letter of start, the state in which a new text is selected as
  // a whole: 0 to 8 for the eight characters.
  field.select(5, 5);
  oSetDText(kField, "new text");
  int start = -1, end = -1;
  field.selection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 8);
  // A caret inside the text is the other case: the five letters of the new text must not all be
  // selected.
  field.select(1, 1);
  oSetDText(kField, "other");
  field.selection(&start, &end);
  EXPECT_NE(end - start, 5);
}

using DialogItemsDeath = DialogRuntime;

TEST_F(DialogItemsDeath, ACallOnAnItemOfTheWrongKindStops) {
  // In this style the child process starts the test program anew and runs this test up to the
  // statement that must die, so open is repeated there. The parent's dialog is not touched.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  open();
  EXPECT_DEATH(oSetCheck(kOk, 1), "failed assertion");
  // Item 8 is a static text, so a run from 6 to 8 contains an item that is no radio button.
  EXPECT_DEATH(oGetRadio(kDegrees, kAngle), "failed assertion");
  EXPECT_DEATH(oSetDNum(kOk, 1), "failed assertion");
  EXPECT_DEATH(oSetDKeystroke(kDetails, 'a'), "failed assertion") << "a check box holds no text";
  EXPECT_DEATH(mInitDlgWidget(kAngle), "failed assertion");
  EXPECT_DEATH(oGetPopup(kPopupItem), "failed assertion") << "an item without a popup";
}

TEST_F(DialogRuntime, TheKeystrokeFieldShowsTheKeyOrItsCode) {
  // The descriptions are made once, from the names of the application's
  // resource file.
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  char made[kDepictTextSize];
  // Called for its effect: the first call reads the names, so it has to come before the fixture's
  // resources replace the application's.
  oDepictKeystroke('a', made);
  ASSERT_NO_FATAL_FAILURE(useFixtureResources());
  // Naming the field as the keystroke field makes it take keys as codes and not as text.
  open(kKeyField);
  mDialogItemOf(kKeyField).field->focus();
  // With the Ctrl modifier the field gets Return, and OK is not pressed although it is active.
  EXPECT_EQ(turnWith(keyEvent(kReturnKey, kCommandKey)), kKeyField);
  // The low byte is the character 13 of Return.
  EXPECT_EQ(mKeystrokeValue, 0x30D);
  char ctrlReturn[kDepictTextSize];
  oDepictKeystroke(0x30D, ctrlReturn);
  EXPECT_STREQ(oGetDText(kKeyField), ctrlReturn);
  EXPECT_NE(std::strstr(ctrlReturn, "Return"), nullptr) << ctrlReturn;
  EXPECT_EQ(oGetDKeystroke(kKeyField), 0x30D);
  int64_t beeps = oBeepCount();
  EXPECT_EQ(turnWith(keyEvent(key('\xA7', 0x0A))), kKeyField);
  EXPECT_EQ(oBeepCount(), beeps + 1);
  // A key without a name is shown as k and its code in hex, here A7.
  EXPECT_STREQ(oGetDText(kKeyField), "ka7");
  beeps = oBeepCount();
  // The character byte is 0 here. The key is refused with a beep, and the added click ends the
  // turn.
  EXPECT_EQ(turnWith(keyEvent(0x66 << 8)), kAngle) << "a key without a program code";
  EXPECT_EQ(oBeepCount(), beeps + 1);
  EXPECT_STREQ(oGetDText(kKeyField), "ka7") << "leaves the field as it was";
  EXPECT_EQ(mKeystrokeValue, 0xA7);
}

// A runner shows a stored key in a text item: the item shows the key's
// description and the key is the dialog's one keystroke value, whatever
// item is asked for it afterwards.
TEST_F(DialogRuntime, ASetKeystrokeShowsItsDescriptionAndIsReadBackFromAnyItem) {
  // The descriptions are made once, from the names of the application's
  // resource file.
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  struct Case {
    int16_t item;
    int key;
    // Filled further down, after the descriptions have been made; the initialiser gives an empty
    // text until then.
    char described[kDepictTextSize];
  } cases[] = {{kKeyField, 0x30D, ""}, {kField, 'a', ""}, {kAngle, 0x10C, ""}};
  char made[kDepictTextSize];
  oDepictKeystroke('a', made);
  ASSERT_NO_FATAL_FAILURE(useFixtureResources());
  for (Case& c : cases) oDepictKeystroke(c.key, c.described);
  EXPECT_STREQ(cases[2].described, "Page Down");
  for (const Case& c : cases) {
    open(kKeyField);
    oSetDKeystroke(c.item, c.key);
    EXPECT_EQ(mKeystrokeValue, c.key) << c.item;
    EXPECT_STREQ(oGetDText(c.item), c.described) << c.item;
    // OK is a button and shows no key, so the value can come only from the dialog.
    EXPECT_EQ(oGetDKeystroke(kOk), c.key) << "the item is not consulted";
    mCloseDialog();
  }
}

// A widget over a user item gives the mouse relative to the item's top
// left and is the current port afterwards, wherever the dialog lies.
TEST_F(DialogRuntime, AWidgetGivesTheMouseRelativeToItsItem) {
  // With the second place the dialog's offset is not 0, so a forgotten conversion would show.
  const oPoint positions[] = {{0, 0}, {130, 75}};
  for (const oPoint& at : positions) {
    position = at;
    open();
    oDlgWidget* widget = mInitDlgWidget(kPopupItem);
    const oZone& box = mDialogItemOf(kPopupItem).bounds;
    const oZone& frame = mTheDialog->window->frame;
    const struct {
      oPoint global;
      // The second point lies left of the item and below it. It gives -3 and a y beyond the
      // height, so the result is not limited to the item.
      oPoint expected;
    } cases[] = {{{frame.left + box.left + 7, frame.top + box.top + 5}, {7, 5}},
                 {{frame.left + box.left - 3, frame.top + box.bottom + 2}, {-3, box.bottom - box.top + 2}}};
    for (const auto& c : cases) {
      oMouse().where = c.global;
      int32_t x = 0, y = 0;
      // Another port is made current first, otherwise the check after getMouse could not show that
      // it selects the widget.
      mResetThePort();
      widget->getMouse(&x, &y);
      EXPECT_EQ(x, c.expected.x) << at.x;
      EXPECT_EQ(y, c.expected.y) << at.x;
      EXPECT_EQ(oCurrentPort(), widget);
    }
    // The widget goes before the dialog whose item it lies on.
    delete widget;
    mCloseDialog();
  }
}

// A list box on a user item draws its frame and rows on the running
// dialog's store, where the item lies.
TEST_F(DialogRuntime, AListBoxDrawsOnTheStoreOfTheDialogThatRuns) {
  open();
  // The rows draw nothing, so the black pixels checked below can come only from the frame.
  oListBox* lb = oNewListBox(9, 3, 0, 16, [](oListBox*, int) {});
  lb->repaint();
  EXPECT_EQ(pixelAt({239, 30}), 0x000000u) << "the frame's left edge, beside item 9";
  EXPECT_EQ(pixelAt({300, 19}), 0x000000u) << "its top";
  EXPECT_EQ(pixelAt({230, 30}), 0xFFFFFFu) << "nothing left of it";
  delete lb;
}

TEST_F(DialogRuntime, APopupShowsTheTitleOfTheItemWithItsValue) {
  open();
  mDialogPopup popup;
  // The dialog keeps the address of popup, as the change through oSetPopup further down shows, so
  // the variable must last as long as the item is in use.
  mInitDlgPopup(&popup, kPopupItem, 212, 0x00FF00);
  // The menu is shifted by 8 and the item added: 212 and 9 make 54281.
  EXPECT_EQ(popup.popup.item, (212 << 8) | 9);
  EXPECT_EQ(oGetPopup(kPopupItem), 0x00FF00);
  char title[kMenuTitleSize];
  oGetMenuTitle(popup.popup.item, title);
  EXPECT_STREQ(title, "Green");
  const oZone& box = mDialogItemOf(kPopupItem).bounds;
  const uint32_t face = pixelAt({box.left + 3, box.top + 3});
  EXPECT_NE(face, 0xFFFFFFu) << "the popup's box is drawn";
  oSetPopup(kPopupItem, 0x0000FF);
  EXPECT_EQ(popup.popup.item, (212 << 8) | 12);
  EXPECT_EQ(oGetPopup(kPopupItem), 0x0000FF);
  // A second popup on the same item takes the place of the first, and oGetPopup then answers from
  // it.
  mDialogPopup lost;
  mInitDlgPopup(&lost, kPopupItem, 212, 0x123456);
  EXPECT_EQ(lost.popup.item, (212 << 8) | 1) << "a value no item has shows the first item";
  EXPECT_EQ(oGetPopup(kPopupItem), 0x123456) << "and keeps the value";
}

// A click on a popup opens its menu over the box with the chosen item
// under the mouse; the box shows what was chosen then, or what it showed
// when nothing was. Item 9 of menu 212 is green, 12 blue.
TEST_F(DialogRuntime, AClickOnAPopupChoosesFromItsMenuAndShowsTheChoice) {
  const struct {
    int32_t choice;
    int32_t value;
    // A choice of 0 means that the menu was left without choosing, so green stays. The last row
    // chooses the item already shown, with the same result.
    const char* title;
  } cases[] = {{212 << 16 | 12, 0x0000FF, "Blue"}, {0, 0x00FF00, "Green"}, {212 << 16 | 9, 0x00FF00, "Green"}};
  for (const auto& c : cases) {
    open();
    mDialogPopup popup;
    mInitDlgPopup(&popup, kPopupItem, 212, 0x00FF00);
    const oZone& box = mDialogItemOf(kPopupItem).bounds;
    const oPoint dialog = {mTheDialog->window->frame.left, mTheDialog->window->frame.top};
    oMouse().where = {dialog.x + box.left + 10, dialog.y + box.top + 5};
    // The choice is laid down before the click, because the headless menu answers at once.
    oScriptPopupChoice(c.choice);
    mClickDlgPopup(&popup);
    EXPECT_EQ(oLastHeadlessPopup().menu, 212);
    EXPECT_EQ(oLastHeadlessPopup().item, 9) << "the chosen item under the mouse";
    EXPECT_EQ(oGetPopup(kPopupItem), c.value) << c.title;
    char title[kMenuTitleSize];
    oGetMenuTitle(popup.popup.item, title);
    EXPECT_STREQ(title, c.title);
    EXPECT_NE(pixelAt({box.left + 3, box.top + 3}), 0xFFFFFFu) << "the box is drawn again";
    mCloseDialog();
  }
  oScriptPopupChoice(0);
}
}  // namespace

namespace {
constexpr int16_t kListDialog = 901, kListItem = 3;

// A runner of the list fixture as the program's runners are: a hit on the
// list passes the press to it, a click that changed the choice or was a
// double click counts, and a double click closes with OK.
oListBox* runningList = nullptr;
// The hook is told just the item's number, so the list is found through a global. The test for
// null covers repaints when no list exists.
void repaintList(int16_t item) {
  if (item == kListItem && runningList) runningList->repaint();
}

// What one run of the list dialog came to: how it closed, the row chosen with -1 for none, and how
// many presses counted.
struct ListRun {
  int32_t status;
  int selected;
  int answered;  // clicks answered true
};

ListRun runListDialog(int rows, oPoint* position) {
  mOpenDialog(kListDialog, 1, 2, -1, -1, -1, -1, -1, -1, -1, nullptr, position);
  runningList = oNewListBox(kListItem, rows, -1, 16, [](oListBox* lb, int) {
    const oZone mark = {2, 2, 8, lb->portzone.bottom - 2, 0, 0};
    lb->paintZone(&mark, &oBlack);
  });
  // The hook is registered before the dialog is prepared, so it is in place for the first drawing.
  mRegisterUserItem(kListItem, repaintList);
  mPrepareDialog();
  ListRun run = {0, -1, 0};
  // The status stays negative until something answers the dialog, so presses on the list can
  // follow one another through several turns.
  while (oDialogStatus < 0) {
    int16_t item = 0;
    mRunDialog(&item, position);
    if (item == 1) oDialogStatus = 1;
    if (item == 2) oDialogStatus = 0;
    // The press is passed on for the list's own item alone; after OK or Cancel the loop ends by
    // its condition. A click that returns false does not count.
    if (item != kListItem || !runningList->click()) continue;
    ++run.answered;
    if (oDoubleClick) oDialogStatus = 1;
  }
  // Status and choice are copied before the list is deleted and the dialog closed, since closing
  // brings back the status from before.
  run.status = oDialogStatus;
  run.selected = runningList->getValue();
  delete runningList;
  runningList = nullptr;
  mCloseDialog();
  return run;
}

// The list's rows start at (20, 20 + 16 k) in the dialog.
TEST_F(DialogRuntime, PressesOnAListBoxReachItAsItsRunnerPassesThem) {
  const struct {
    const char* what;
    int rows;
    std::function<void()> user;
    ListRun run;
  } cases[] = {
      {"a press held from row 0 to row 3, then Return", 10,
       [this]() {
         // Rows are 16 high from 20 on, so y 28 is in row 0 and 44, 60 and 76 are in rows 1, 2 and
         // 3. The whole drag counts as one click.
         holdPress({60, 28}, {{60, 44}, {60, 60}, {60, 76}});
         oQueueEvent(keyEvent(kReturnKey));
       },
       {1, 3, 1}},
      {"two quick presses on row 4 close it", 10,
       [this]() {
         oQueueEvent(pressAt({60, 92}));
         // The second press comes 5 ticks after the first, soon enough for a double click, and y
         // 92 is in row 4. Both presses count, and the second closes the dialog.
         oQueueEvent(pressAt({60, 92}, nullptr, 5));
       },
       {1, 4, 2}},
      {"a press below the last row, then Escape", 3,
       [this]() {
         // Three rows end at 20 + 48 = 68, so 90 is below them and chooses nothing.
         oQueueEvent(pressAt({60, 90}));
         oQueueEvent(keyEvent(kEscapeKey));
       },
       {0, -1, 0}},
  };
  for (const auto& c : cases) {
    // The user acts once. Without the flag each idle turn would queue the same presses again.
    watching.onIdle = [this, &c, played = false]() mutable {
      if (!played && mTheDialog) c.user();
      played = true;
    };
    const ListRun run = runListDialog(c.rows, &position);
    watching.onIdle = nullptr;
    // holdPress may have left its hook here, and it must not move the mouse in the next row.
    watching.onDelay = nullptr;
    EXPECT_EQ(run.status, c.run.status) << c.what;
    EXPECT_EQ(run.selected, c.run.selected) << c.what;
    EXPECT_EQ(run.answered, c.run.answered) << c.what;
  }
}
}  // namespace

namespace {
// Adds the host that runs whole dialogs from a set of items. The call returns after the dialog has
// closed, so the user's part is laid down beforehand with script.
class RuntimeHost : public DialogRuntime {
 protected:
  void SetUp() override {
    DialogRuntime::SetUp();
    oSetDialogHost(&host);
  }
  void TearDown() override {
    // The host of this class is a member, so the former one is put back before it goes away.
    oSetDialogHost(&dialogs);
    DialogRuntime::TearDown();
  }
  // Queues the events for the dialog that opens next, as the user makes
  // them once it is up.
  void script(std::function<void()> user) {
    // The flag is set at the first idle turn whether or not a dialog is open, so the script has to
    // be followed directly by the call that opens one.
    watching.onIdle = [this, user, played = false]() mutable {
      if (!played && mTheDialog) user();
      played = true;
    };
  }
  oRuntimeDialogHost host;
};

TEST_F(RuntimeHost, TheGenericRunnerClosesWithAButtonAndKeepsTheChoices) {
  oDialogItems items;
  items.text[kField] = "given";
  // The run starts with item 6 on, so the later click on 7 has something to turn off.
  items.value[kDegrees] = 1;
  script([this]() {
    oQueueEvent(pressAt(centreOf(kDetails)));
    oQueueEvent(pressAt(centreOf(kRadians)));
    oQueueEvent(keyEvent(key('!', 0x12), kShiftKey));
    // A button ends the dialog, so this click has to be the last event.
    oQueueEvent(pressAt(centreOf(kDontSave)));
  });
  EXPECT_EQ(host.runDialog(kFixtureDialog, items), kDontSave);
  EXPECT_EQ(mTheDialog, nullptr) << "the dialog is closed";
  EXPECT_EQ(items.value[kDetails], 1) << "a check box toggles";
  EXPECT_EQ(items.value[kRadians], 1);
  EXPECT_EQ(items.value[kDegrees], 0) << "the radio run stays exclusive";
  EXPECT_EQ(items.text[kField], "!") << "the typed text replaced the selected one";
}

// A dialog the resource file has no layout for opens no window: the
// runner raises the error that names it, and the program goes on.
TEST_F(RuntimeHost, ADialogWithoutItsLayoutIsRefusedWithItsErrorAndNoWindow) {
  // Counted before the call, since other windows may be open already.
  const size_t windows = oPlatformWindows().size();
  oDialogItems items;
  const int16_t code = oPROTECT(host.runDialog(877, items));
  EXPECT_EQ(code, 13099);
  // The extra text is read before oDropError, which clears the pending error.
  EXPECT_STREQ(oGetErrorAuxString(), "DLOG 877") << "the extra text of its error dialog";
  oDropError();
  EXPECT_EQ(mTheDialog, nullptr);
  EXPECT_EQ(oPlatformWindows().size(), windows) << "no window was opened";
}

// A user item the runner draws shows on the dialog; a click on it closes
// the dialog with its number unless it is disabled.
TEST_F(RuntimeHost, ADrawnUserItemShowsAndAClickOnItClosesUnlessItIsDisabled) {
  const struct {
    bool disabled;
    int closing;
  } cases[] = {{false, kPopupItem}, {true, kDontSave}};
  for (const auto& c : cases) {
    oDialogItems items;
    items.paint[kPopupItem] = [](oGraphPort* port) {
      // The mark is given relative to the item. The point checked below, 10 right and 8 down, lies
      // inside it.
      const oZone mark = {4, 4, 20, 12, 0, 0};
      port->paintZone(&mark, &oBlack);
    };
    items.disabled[kPopupItem] = c.disabled;
    uint32_t drawn = 0;
    script([this, &drawn]() {
      const oZone& box = mDialogItemOf(kPopupItem).bounds;
      drawn = pixelAt({box.left + 10, box.top + 8});
      oQueueEvent(pressAt(centreOf(kPopupItem)));
      // When the item is disabled the first click does nothing and this one closes the dialog.
      // Otherwise the dialog has closed before it is reached.
      oQueueEvent(pressAt(centreOf(kDontSave)));
    });
    EXPECT_EQ(host.runDialog(kFixtureDialog, items), c.closing) << "disabled " << c.disabled;
    EXPECT_EQ(drawn, 0x000000u) << "the item's drawing is on the dialog";
  }
}

// A user item with a popup menu shows the item of its value; a click
// chooses from the menu without closing, and the choice is read back.
TEST_F(RuntimeHost, APopupOfTheItemsIsShownChosenFromAndReadBack) {
  oDialogItems items;
  items.popupMenu[kPopupItem] = 212;
  items.value[kPopupItem] = 0x00FF00;
  int32_t shown = 0;
  int idle = 0;
  // The steps need two idle turns: the first clicks the popup, the second closes the dialog after
  // the choice has been made. That is why script, which plays once, is not used.
  watching.onIdle = [this, &shown, &idle]() {
    if (!mTheDialog) return;
    if (idle == 0) {
      shown = oGetPopup(kPopupItem);
      oScriptPopupChoice(212 << 16 | 12);
      oQueueEvent(pressAt(centreOf(kPopupItem)));
    } else if (idle == 1) {
      oQueueEvent(pressAt(centreOf(kDontSave)));
    }
    ++idle;
  };
  EXPECT_EQ(host.runDialog(kFixtureDialog, items), kDontSave) << "the popup's click does not close";
  oScriptPopupChoice(0);
  EXPECT_EQ(shown, 0x00FF00);
  EXPECT_EQ(oLastHeadlessPopup().menu, 212);
  EXPECT_EQ(items.value[kPopupItem], 0x0000FF) << "blue, item 12, was chosen";
}

// The fixture's icon item lies at (20, 50); the stop sign's bar is set
// at (16, 11) of the icon.
TEST_F(RuntimeHost, TheErrorDialogShowsItsTextAndIconAndReturnClosesIt) {
  std::string shown;
  uint32_t icon = 0;
  script([this, &shown, &icon]() {
    shown = oGetDText(2);
    // The icon's place plus the point in the icon gives 36, 61 in the dialog.
    icon = pixelAt({20 + 16, 50 + 11});
    oQueueEvent(keyEvent(kReturnKey));
  });
  EXPECT_EQ(host.showMessage(803, "It went wrong.", nullptr, nullptr), 1);
  EXPECT_EQ(shown, "It went wrong.");
  EXPECT_EQ(icon, 0x000000u) << "the stop sign";
  EXPECT_EQ(mTheDialog, nullptr);
}
}  // namespace

namespace {
// An Edit menu of nine items, all disabled: Cut is 3, Copy 4, Paste 8.
void insertDisabledEditMenu() {
  // Other menus are removed first, so the menu bar holds this one alone.
  oClearMenus();
  oMenu edit{130, "Edit", false, {}};
  // Each item starts disabled, so one that is enabled later was enabled by the dialog.
  for (int i = 1; i <= 9; ++i) edit.items.push_back({"item " + std::to_string(i), 0, 0, false, false, false});
  oInsertMenu(edit, true);
}

TEST_F(DialogRuntime, TheEditMenuServesTheFocusedFieldAndIsEnabledWhenTheDialogCloses) {
  insertDisabledEditMenu();
  open();
  oEditField& field = *mDialogItemOf(kField).field;
  field.select(0, 5);
  const auto menuPress = [this](int item) {
    // A press in the menu bar carries its choice in the message, the menu in the high half and the
    // item in the low one.
    return Event(kMouseDown, 130u << 16 | item, kButtonUp, mTheDialog->window, kInMenuBar, {}, now());
  };
  const int64_t beeps = oBeepCount();
  oQueueEvent(menuPress(4));
  // Copy and Paste are handled in the same turn, because a menu choice does not end it; the added
  // click does.
  EXPECT_EQ(turnWith(menuPress(8)), kAngle) << "menu choices end no turn";
  EXPECT_EQ(oHeadlessFieldClipboard(), "start");
  // With the caret behind the text the paste adds a second copy and replaces nothing.
  field.select(5, 5);
  turnWith(menuPress(8));
  EXPECT_EQ(field.text(), "startstart");
  turnWith(menuPress(3));
  EXPECT_EQ(field.text(), "startstart") << "Cut of an empty selection";
  EXPECT_EQ(oHeadlessFieldClipboard(), "start") << "leaves the clipboard";
  EXPECT_EQ(oBeepCount(), beeps) << "a press in the menu bar does not beep";
  mCloseDialog();
  const oMenu& edit = *oFindMenu(130);
  EXPECT_TRUE(edit.enabled);
  // Item numbers start at 1 and the vector at 0, hence the index i - 1.
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(edit.items[i - 1].enabled) << i;
  EXPECT_FALSE(edit.items[8].enabled) << "the last item keeps its state";
  oClearMenus();
}
}  // namespace

namespace {
// The status dialog of long work (the Taylor series') draws its bar framed
// and filled from the left to the part done.
TEST_F(DialogRuntime, TheStatusBarFillsToThePartDone) {
  constexpr int16_t kTaylorProgressDialog = 1015, kBar = 2;
  // The status dialog is one of the application's own, so the fixture's resources are replaced for
  // this test.
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  oRuntimeDialogHost host;
  host.showStatus(kTaylorProgressDialog, &position);
  ASSERT_NE(mTheDialog, nullptr);
  const oZone bar = mDialogItemOf(kBar).bounds;
  const int32_t middle = (bar.top + bar.bottom) / 2;
  // One point in each half of the bar. For a bar from 20 to 220 these are 70 and 170, so at one of
  // two parts, where the filling ends at 120, the first is filled and the second is not.
  const int32_t quarter = bar.left + (bar.right - bar.left) / 4;
  const int32_t threeQuarters = bar.left + 3 * (bar.right - bar.left) / 4;
  EXPECT_EQ(pixelAt({bar.left, middle}), 0x000000u) << "the frame";
  EXPECT_EQ(pixelAt({quarter, middle}), 0xFFFFFFu) << "nothing done yet";
  // Done and total are passed, and their ratio decides how far the bar is filled.
  host.showStatusProgress(1, 2);
  EXPECT_EQ(pixelAt({quarter, middle}), 0x404040u) << "the half done";
  EXPECT_EQ(pixelAt({threeQuarters, middle}), 0xFFFFFFu) << "the half to do";
  host.showStatusProgress(2, 2);
  EXPECT_EQ(pixelAt({threeQuarters, middle}), 0x404040u) << "all done";
  host.hideStatus();
  EXPECT_EQ(mTheDialog, nullptr);
}
}  // namespace
