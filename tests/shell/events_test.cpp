// The main loop and the dispatch of events, on the headless back end: an
// interruption only beeps, the splash comes down after its time or at a
// press, idle work stops at the first window that worked, an error while
// repainting quits.
#include "shell/events.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/backend.h"
#include "base/error.h"
#include "base/menus.h"
#include "expr/popup.h"
#include "expr/predef.h"
#include "notebook/nbwindow.h"
#include "notebook/quit.h"
#include "platform/events.h"
#include "platform/headless.h"
#include "platform/headlessmenus.h"
#include "platform/windowrecord.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/events.h"
#include "support/fixture_resources.h"
#include "support/tempfolder.h"

namespace {
// What reached a window; it outlives the window, which quitting deletes.
struct Counts {
  int clicks = 0, rightClicks = 0, repaints = 0, workAsked = 0;
  oPoint last = {};
};

// A window that counts what reaches it and can fail on demand.
class CountingWindow : public oWindow {
 public:
  // The reference points at a Counts in the test's own frame, so the numbers can still be read
  // after runUntilIdle has returned and the window is gone.
  explicit CountingWindow(Counts* counts) : counts_(*counts) {}
  bool works = false;
  // Each hook runs after its count has gone up, so a hook can tell the first call from later ones
  // by looking at the counts.
  std::function<void()> onClick;
  std::function<void()> onRepaint;
  std::function<void()> onBackground;

  void click(const oPoint* p) override {
    ++counts_.clicks;
    counts_.last = *p;
    if (onClick) onClick();
  }
  void rclick(const oPoint*) override { ++counts_.rightClicks; }
  void repaint() override {
    ++counts_.repaints;
    if (onRepaint) onRepaint();
    // The base class comes after the hook, so an error raised in onRepaint strikes before the base
    // class has done its part.
    oWindow::repaint();
  }
  uint8_t background() override {
    ++counts_.workAsked;
    if (onBackground) onBackground();
    // A nonzero result says that this window did some work, which keeps the windows after it from
    // being asked in the same pass.
    return works;
  }

 private:
  Counts& counts_;
};

// The state of the main loop lives in globals that outlast a test, so SetUp puts them back to
// known values before the menus are built and TearDown undoes what a test may have left up.
class ShellEvents : public EventTest {
 protected:
  // New notebooks look for their template in the user's folder.
  TempHome home;

  void SetUp() override {
    EventTest::SetUp();
    KeepRunning = 1;
    mInitiateQuit = 0;
    mNextActiveWindow = nullptr;
    Lifeboats = 0;
    // A fatal failure inside a helper only leaves the helper; the macro makes SetUp return too, so
    // genInitRes is not reached without its resources.
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    genInitRes();
  }
  void TearDown() override {
    if (mSplashDialog) mDisposeSplash();
    mDisposeMenuBar();
    // Drops the window named by runUntilIdle, so that the request does not carry over into the
    // next test.
    oHeadlessCloseWhenIdle(nullptr);
    EventTest::TearDown();
  }

  // The zone reads left, top, right, bottom, in screen coordinates. The caller gets a bare
  // pointer: tests that run the main loop to its end leave the window to quitting, the others
  // close or delete it themselves.
  static CountingWindow* newWindow(const oZone& where, Counts* counts) {
    auto* w = new CountingWindow(counts);
    w->initWindow("Counting", &where, 0);
    return w;
  }
  static oPlatformWindow* platformOf(oWindow* w) { return oGetBackend().platformWindowOf(w); }

  // Runs the main loop until its queue has run dry.
  static void runUntilIdle() {
    // This has to come before the loop starts, because the loop returns only once the program
    // quits. Closing the menu bar is what clears KeepRunning. Afterwards the windows are deleted,
    // so a test may look at its Counts but not at its window.
    oHeadlessCloseWhenIdle(mMenuBarWindow);
    mRunMainLoop();
  }
};

TEST_F(ShellEvents, AnInterruptionInAHandlerOnlyBeepsAndTheNextEventRuns) {
  Counts counts;
  CountingWindow* w = newWindow({100, 100, 300, 200, 0, 0}, &counts);
  w->onClick = [&counts]() {
    // The count is already 1 during the first press, so only that one fails and the second shows
    // that the loop went on.
    if (counts.clicks == 1) oError(kErrInterrupted);
  };
  const oEventRecord press = Event(kMouseDown, 0, kButtonUp, platformOf(w), kInContent, {150, 120});
  oQueueEvent(press);
  oQueueEvent(press);
  // The beep count is a running total, so only the difference matters.
  const int64_t beeps = oBeepCount();
  runUntilIdle();
  EXPECT_EQ(oBeepCount(), beeps + 1);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(counts.clicks, 2);
  // Handlers get window coordinates: the press at 150, 120 on the screen, less the window's corner
  // at 100, 100, gives 50, 20.
  EXPECT_EQ(counts.last.x, 50);
  EXPECT_EQ(counts.last.y, 20);
  EXPECT_EQ(KeepRunning, 0) << "closing the menu bar quits";
}

TEST_F(ShellEvents, EveryPassRunsInsideExactlyOneErrorFrame) {
  Counts counts;
  CountingWindow* w = newWindow({100, 100, 300, 200, 0, 0}, &counts);
  // Starts at a value no frame count can have, so the test also fails if the idle work is never
  // asked for.
  int16_t frames = -1;
  w->onBackground = [&frames]() { frames = ErrorCount; };
  oQueueEvent(Event(kOSEvent, kMouseMovedMessage));
  runUntilIdle();
  EXPECT_EQ(frames, 1);
}

TEST_F(ShellEvents, PressesGoByPartAndControlMakesARightClick) {
  Counts counts;
  CountingWindow* w = newWindow({100, 100, 300, 200, 0, 0}, &counts);
  oQueueEvent(Event(kMouseDown, 0, kButtonUp, platformOf(w), kInContent, {110, 110}));
  oQueueEvent(Event(kMouseDown, 0, kButtonUp | kControlKey, platformOf(w), kInContent, {110, 110}, 1100));
  oQueueEvent(Event(kMouseDown, 0, kButtonUp, platformOf(w), kInGrow, {110, 110}, 1200));
  runUntilIdle();
  EXPECT_EQ(counts.clicks, 2) << "a press in the grow box is a plain click";
  EXPECT_EQ(counts.rightClicks, 1);
}

// A view of 400 by 300 over a panorama of 1000 by 1000, not the active
// window: a notch down scrolls it three units, with Shift three sideways.
TEST_F(ShellEvents, TheWheelScrollsTheViewUnderTheMouseAndShiftTurnsItSideways) {
  auto* pane = new oScrollPane;
  // The zone is 415 by 315, 15 more each way than the view inside it.
  const oZone loc = {100, 100, 515, 415, 0, 0};
  pane->initScrollPane("wheel", &loc, 7);
  pane->setPanorama(1000, 1000, nullptr, false);
  oPlatformWindow* window = platformOf(static_cast<oWindow*>(pane->parent));
  oEventRecord down = Event(kScrollWheel, 0, kButtonUp, window);
  down.turn = {0, kWheelNotch};
  // The turn itself stays vertical in the copy; Shift alone makes it move the view sideways.
  oEventRecord sideways = down;
  sideways.modifiers |= kShiftKey;
  oQueueEvent(down);
  oQueueEvent(sideways);
  // ProgramEvent is called here without the main loop, so the test opens and closes the error
  // frame that the loop otherwise puts around each pass.
  mNewErrFrame();
  for (int pass = 0; pass < 2; ++pass) ProgramEvent();
  _oEndCatchError(__FILE__, __LINE__);
  // Three units of 16 make 48.
  EXPECT_EQ(pane->portzone.top, 48);
  EXPECT_EQ(pane->portzone.left, 48);
}

TEST_F(ShellEvents, TheSplashStaysForItsTimeBeforeAWindowComesForward) {
  // The clock starts at 1000. With neither button nor press the splash stays 240 ticks, to 1240; a
  // waiting press brings it down at once, whether the button is still held or not.
  const struct {
    bool buttonHeld;
    bool pressQueued;  // a click already over, its press still waiting
    int32_t downAt;    // the tick when the splash came down
  } cases[] = {{false, false, 1240}, {true, true, 1000}, {false, true, 1000}};
  for (const auto& c : cases) {
    oSetFakeTicks(1000);
    mShowSplash();
    Counts counts;
    CountingWindow* w = newWindow({100, 100, 300, 200, 0, 0}, &counts);
    // A window waiting to come forward is what makes this pass deal with the splash.
    mNextActiveWindow = w;
    oMouse().down = c.buttonHeld;
    if (c.pressQueued) oQueueEvent(Event(kMouseDown, 0, 0, platformOf(w), kInContent, {110, 110}));
    mNewErrFrame();
    ProgramEvent();
    _oEndCatchError(__FILE__, __LINE__);
    EXPECT_EQ(mSplashDialog, nullptr);
    EXPECT_GE(oGetTicks(), c.downAt) << "button held " << c.buttonHeld << ", press queued " << c.pressQueued;
    // Waiting may overshoot a little: for the first case 1240 to 1259 will do.
    EXPECT_LT(oGetTicks(), c.downAt + 20) << "button held " << c.buttonHeld << ", press queued " << c.pressQueued;
    EXPECT_EQ(counts.clicks, 0) << "the press is taken out of the queue";
    EXPECT_EQ(mNextActiveWindow, nullptr);
    // The mouse state is shared, so a held button would spoil the next case.
    oMouse().down = false;
    w->close();
  }
}

TEST_F(ShellEvents, APressOnlyTakesTheSplashDown) {
  mShowSplash();
  Counts counts;
  CountingWindow* w = newWindow({100, 100, 300, 200, 0, 0}, &counts);
  mNextActiveWindow = nullptr;  // no window comes forward to take the splash down
  oQueueEvent(Event(kMouseDown, 0, kButtonUp, platformOf(w), kInContent, {110, 110}));
  oQueueEvent(Event(kMouseDown, 0, kButtonUp, platformOf(w), kInContent, {110, 110}, 1100));
  runUntilIdle();
  EXPECT_EQ(mSplashDialog, nullptr);
  EXPECT_EQ(counts.clicks, 1) << "the first press only took the splash down";
}

TEST_F(ShellEvents, IdleWorkStopsAtTheFirstWindowThatWorked) {
  Counts one, two;
  CountingWindow* first = newWindow({100, 100, 300, 200, 0, 0}, &one);
  CountingWindow* second = newWindow({300, 100, 500, 200, 0, 0}, &two);
  mNextActiveWindow = nullptr;  // neither is active
  first->works = true;
  mNewErrFrame();
  ProgramEvent();
  _oEndCatchError(__FILE__, __LINE__);
  EXPECT_EQ(one.workAsked, 1);
  EXPECT_EQ(two.workAsked, 0);
  // Now the first window is asked and declines, so the question goes on to the second: the counts
  // become 2 and 1.
  first->works = false;
  mNewErrFrame();
  ProgramEvent();
  _oEndCatchError(__FILE__, __LINE__);
  EXPECT_EQ(one.workAsked, 2);
  EXPECT_EQ(two.workAsked, 1);
  first->close();
  second->close();
}

TEST_F(ShellEvents, AnErrorInARepaintShowsItsMessageAndQuitsWithRecoveryCopies) {
  Counts counts;
  CountingWindow* w = newWindow({100, 100, 300, 200, 0, 0}, &counts);
  w->onRepaint = []() { oError(kErrUnimplemented); };
  // Only asks for the repaint; the error then arises inside the loop, which has to deal with it.
  w->invalidate(nullptr);
  runUntilIdle();
  // This one is an ASSERT because the next line reads the first message, which must exist.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(kErrUnimplemented));
  EXPECT_EQ(Lifeboats, 1);
  EXPECT_EQ(KeepRunning, 0);
  EXPECT_EQ(oDesktop->child, nullptr) << "every window was closed";
}

TEST_F(ShellEvents, SuspendAndResumeFollowTheFrontWindow) {
  Counts counts;
  CountingWindow* w = newWindow({100, 100, 300, 200, 0, 0}, &counts);
  w->activate();
  // Without kResumeFlag the same message means suspend.
  oQueueEvent(Event(kOSEvent, kSuspendResumeMessage));
  mNewErrFrame();
  ProgramEvent();
  EXPECT_EQ(mWeAreInFront, 0);
  EXPECT_EQ(oActiveWindow, nullptr);
  // The window is remembered while none is active, so that the resume can activate it again.
  EXPECT_EQ(mFrontmostWindow, w);
  oQueueEvent(Event(kOSEvent, kSuspendResumeMessage | kResumeFlag));
  ProgramEvent();
  _oEndCatchError(__FILE__, __LINE__);
  EXPECT_EQ(mWeAreInFront, 1);
  EXPECT_EQ(oActiveWindow, w);
  w->close();
}

TEST_F(ShellEvents, LongBackgroundWorkAsksForAttentionUntilTheProgramIsInFront) {
  mWeAreInFront = 0;
  mWorthyOfNote = 1;
  // Asking for the next event is itself what puts up the request for attention, and the second
  // call below takes it back once the program is in front.
  mGetNextImportantEvent(kEveryEvent);
  EXPECT_TRUE(oHeadlessAttention());
  EXPECT_EQ(mNotifyActive, 1);
  mWeAreInFront = 1;
  mGetNextImportantEvent(kEveryEvent);
  EXPECT_FALSE(oHeadlessAttention());
  EXPECT_EQ(mNotifyActive, 0);
}

TEST_F(ShellEvents, ADialogAtTheOriginOpensWithAThirdOfTheFreeHeightAboveIt) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  // The splash dialog is 360 by 180; the headless screen 1024 by 768.
  const oPoint origin = {0, 0}, remembered = {40, 50};
  // Across, (1024 - 360) / 2 gives 332; down, (768 - 180) / 3 gives 196. A null point and the
  // origin both mean this placing, while any other point becomes the top left corner: 40 + 360 =
  // 400 and 50 + 180 = 230.
  const struct {
    const oPoint* at;
    oZone zone;
  } cases[] = {
      {nullptr, {332, 196, 692, 376, 0, 0}},
      {&origin, {332, 196, 692, 376, 0, 0}},
      {&remembered, {40, 50, 400, 230, 0, 0}},
  };
  for (const auto& c : cases) {
    const oZone z = mCenterDialog(1046, c.at);
    EXPECT_EQ(z.left, c.zone.left);
    EXPECT_EQ(z.top, c.zone.top);
    EXPECT_EQ(z.right, c.zone.right);
    EXPECT_EQ(z.bottom, c.zone.bottom);
  }
}

TEST_F(ShellEvents, AHighlightAskedForInTheBackgroundComesAtTheResume) {
  mWeAreInFront = 0;
  mHiliteMenu(130);
  // In the background the menu is only noted; the bar itself stays as it was until the resume.
  EXPECT_EQ(mDeferredHiliteMenu, 130);
  EXPECT_EQ(oHeadlessHilitedMenu(), 0);
  oQueueEvent(Event(kOSEvent, kSuspendResumeMessage | kResumeFlag));
  mNewErrFrame();
  ProgramEvent();
  _oEndCatchError(__FILE__, __LINE__);
  EXPECT_EQ(mHilitedMenu, 130);
  EXPECT_EQ(oHeadlessHilitedMenu(), 130);
  // The mark for nothing waiting is -1, since 0 is itself a request, the one that takes the
  // highlight off.
  EXPECT_EQ(mDeferredHiliteMenu, -1);
  mHiliteMenu(0);
}

// A choice in the bar and a key equivalent both reach the dispatch: New
// opens a new notebook window, quietly; Ctrl with Shift or Alt is no key
// equivalent.
TEST_F(ShellEvents, MenuChoicesAndKeyEquivalentsReachTheDispatch) {
  InitPredefTable();
  // The message carries the menu in its upper 16 bits and the item in the lower ones: menu 129,
  // item 3, which is New.
  oQueueEvent(Event(kMouseDown, 129u << 16 | 3, kButtonUp, mMenuBarWindow, kInMenuBar));
  oQueueEvent(Event(kKeyDown, 'n', kButtonUp | kCommandKey | kShiftKey));
  oQueueEvent(Event(kKeyDown, 'n', kButtonUp | kCommandKey | kOptionKey));
  oQueueEvent(Event(kKeyDown, 'n', kButtonUp | kCommandKey));
  mNewErrFrame();
  // One pass for each of the four events. The choice in the bar and the plain Ctrl+N open a window
  // each, which makes two; the keys with Shift and Alt add none.
  for (int pass = 0; pass < 4; ++pass) ProgramEvent();
  _oEndCatchError(__FILE__, __LINE__);
  int windows = 0;
  for (NotebookView* v = NBViewList; v; v = v->nextView) ++windows;
  EXPECT_EQ(windows, 2);
  EXPECT_TRUE(dialogs.messages.empty());
  FreePredefTable();
}

// The menu-bar window stands for the screen's menu bar: a choice in it
// leaves the window in front active.
TEST_F(ShellEvents, AChoiceInTheMenuBarWindowLeavesTheFrontWindowActive) {
  Counts counts;
  CountingWindow* w = newWindow({100, 100, 300, 300, 0, 0}, &counts);
  w->activate();
  // The message is 0, so no item is named and only the effect of the press on the active window is
  // tested.
  oQueueEvent(Event(kMouseDown, 0, kButtonUp, mMenuBarWindow, kInMenuBar));
  mNewErrFrame();
  ProgramEvent();
  _oEndCatchError(__FILE__, __LINE__);
  EXPECT_EQ(oActiveWindow, w);
  delete w;
}

TEST_F(ShellEvents, DisablingAWholeMenuRedrawsTheBarWhileInFront) {
  // Building the bar may have left a redraw pending, so the count starts from a known value.
  mMenuBarRepaint = 0;
  oEnableMenu(MenuItemCode(129, 3), false);
  EXPECT_EQ(mMenuBarRepaint, 0) << "one item";
  oEnableMenu(129, false);
  EXPECT_EQ(mMenuBarRepaint, 1) << "the whole menu";
  mWeAreInFront = 0;
  // The idle step redraws the bar and clears the flag only in front; in the background the redraw
  // stays pending.
  mNullSituation();
  EXPECT_EQ(mMenuBarRepaint, 1) << "not in the background";
  mWeAreInFront = 1;
  mNullSituation();
  EXPECT_EQ(mMenuBarRepaint, 0);
  // The menu and its item were disabled separately, so each has to be enabled again.
  oEnableMenu(129, true);
  oEnableMenu(MenuItemCode(129, 3), true);
}
}  // namespace
