// Busy polling: how often the queue is looked at, the user's interruption,
// presses during long work, the busy cursor; and the modifier keys and
// double clicks of the events fetched.
#include "base/breath.h"

#include <gtest/gtest.h>

#include "base/cursors.h"
#include "base/error.h"
#include "base/window.h"
#include "platform/events.h"
#include "support/events.h"

namespace {
using Breath = EventTest;

// Runs a breath; the code it raised, 0 for none.
int16_t breathe() { return oPROTECT(oTakeABreath()); }

// A reset clock makes the first breath look at once, at tick 1000. The next look needs a
// difference above five: at 1005 the count stays 1, at 1006 it becomes 2.
TEST_F(Breath, TheQueueIsLookedAtWhenMoreThanFiveTicksHavePassed) {
  const struct {
    int gap;
    int looks;
  } cases[] = {{5, 1}, {6, 2}};
  for (const auto& c : cases) {
    mResetBreathClock();
    mResetBusy();
    oSetFakeTicks(1000);
    breathe();
    oSetFakeTicks(1000 + c.gap);
    breathe();
    EXPECT_EQ(busysince, c.looks) << "breaths " << c.gap << " ticks apart";
  }
}

// However fast the calls come while the clock stands still, the look that
// falls due when it moves on comes within a few hundred calls; once a read
// finds more than a tick passed, the next call reads it again.
TEST_F(Breath, ALookFallingDueComesWithinAFewHundredCallsWhateverTheirPace) {
  for (int call = 0; call < 5000; ++call) breathe();
  EXPECT_EQ(busysince, 1) << "one look while the clock stands still";
  oSetFakeTicks(1006);
  int calls = 0;
  // The bound of 1000 calls makes a look that never comes fail the checks below instead of hanging
  // the test.
  while (busysince == 1 && calls < 1000) {
    breathe();
    ++calls;
  }
  EXPECT_EQ(busysince, 2);
  EXPECT_LE(calls, 256) << "calls until the look";
  // Tick 1012 is six past the look at 1006, so another look is due, and this time a single call
  // has to make it.
  oSetFakeTicks(1012);
  breathe();
  EXPECT_EQ(busysince, 3) << "read at the next call after the clock jumped";
}

// Between two reads of the clock a call only counts down; a request to
// interrupt made meanwhile is still answered by the next breath, and a
// quiet breath leaves it for the next one.
TEST_F(Breath, ARequestBetweenTwoReadsOfTheClockIsAnsweredByTheNextBreath) {
  const struct {
    const char* what;
    void (*request)();
    bool quietFirst;
  } cases[] = {
      {"interruption", oRequestInterruption, false},
      {"interruption after a quiet breath", oRequestInterruption, true},
      {"termination", oRequestTermination, false},
  };
  for (const auto& c : cases) {
    mResetBreathClock();
    for (int call = 0; call < 5000; ++call) breathe();
    c.request();
    if (c.quietFirst) {
      EXPECT_EQ(oPROTECT(oTakeABreathQuietly()), 0) << c.what;
    }
    EXPECT_EQ(breathe(), kErrInterrupted) << c.what;
    // The raised error, the interruption and the termination each have their own state. All three
    // are put back whichever was requested, so that the closing breath and the next case start
    // without a pending request.
    oDropError();
    oClearInterruption();
    mTermination = oTermination::none;
    EXPECT_EQ(breathe(), 0) << c.what << " answered once";
  }
}

TEST_F(Breath, CtrlPeriodWaitingInFrontInterruptsAndStaysQueued) {
  // The first case interrupts; each of the others changes one condition of it: the program is not
  // in front, the Command key is missing, or the character is a comma.
  const struct {
    bool inFront;
    uint8_t character;
    uint16_t modifiers;
    int16_t raised;
  } cases[] = {
      {true, '.', kCommandKey | kButtonUp, kErrInterrupted},
      {false, '.', kCommandKey | kButtonUp, 0},
      {true, '.', kButtonUp, 0},
      {true, ',', kCommandKey | kButtonUp, 0},
  };
  for (const auto& c : cases) {
    // A breath leaves the key in the queue, even when it interrupts, so the previous case's key
    // has to be removed or it could answer for this one.
    oFlushQueuedEvents(kEveryEvent);
    mResetBreathClock();
    mWeAreInFront = c.inFront;
    oQueueEvent(Event(kKeyDown, c.character, c.modifiers));
    EXPECT_EQ(breathe(), c.raised) << "in front " << c.inFront << ", '" << c.character << "'";
    oDropError();
    oEventRecord key;
    EXPECT_TRUE(oFindQueuedEvent(kKeyDownMask, false, &key)) << "the key stays queued";
  }
}

TEST_F(Breath, AContentPressWaitsForTheEndOfTheWorkAndATitleBarPressIsLost) {
  const struct {
    int16_t part;
    bool kept;
  } cases[] = {{kInContent, true}, {kInDrag, false}};
  for (const auto& c : cases) {
    oFlushQueuedEvents(kEveryEvent);
    mResetBreathClock();
    mUserAnxious = 0;
    // The key-up queued behind the press tells the two outcomes apart: the first event found is
    // the press if it kept its place, and the key-up if the breath took the press out.
    oQueueEvent(Event(kMouseDown, 0, 0, nullptr, c.part, {40, 50}, 990));
    oQueueEvent(Event(kKeyUp, 'a'));
    EXPECT_EQ(breathe(), 0);
    oEventRecord first;
    ASSERT_TRUE(oFindQueuedEvent(kEveryEvent, false, &first));
    if (c.kept) {
      EXPECT_EQ(first.what, kMouseDown) << "the press keeps its place";
      EXPECT_EQ(first.when, 990u) << "and its time";
      EXPECT_EQ(first.where.x, 40);
      EXPECT_TRUE(oUserAnxious());
    } else {
      EXPECT_EQ(first.what, kKeyUp);
      EXPECT_FALSE(oUserAnxious());
    }
  }
}

TEST_F(Breath, TheBusyCursorTurnsFromTheThirdBreathButNotWhileRepainting) {
  // The value -1 marks a cursor that no breath has set yet, which is what the first two breaths
  // must leave.
  oSetHeadlessCursor(-1);
  for (int breath = 1; breath <= 2; ++breath) {
    oSetFakeTicks(1000 + 6 * breath);
    breathe();
    EXPECT_EQ(oHeadlessCursor(), -1) << "breath " << breath;
  }
  oSetFakeTicks(1018);
  breathe();
  EXPECT_EQ(oHeadlessCursor(), 776 + 2);
  // Setting the count by hand skips ahead to a later picture: the next look makes it 31. Both
  // results fit the count less one, modulo eight: 3 gives 2, and 31 gives 30 mod 8 = 6.
  busysince = 30;
  oSetFakeTicks(1024);
  breathe();
  EXPECT_EQ(oHeadlessCursor(), 776 + 6);
  // A look is due at tick 1030 as before, so an unchanged cursor can only come from the
  // inhibition.
  mInhibitClockCursor = 1;
  oSetFakeTicks(1030);
  breathe();
  EXPECT_EQ(oHeadlessCursor(), 776 + 6);
}

TEST_F(Breath, LongWorkInTheBackgroundAsksForAttentionFromTheSeventhBreath) {
  // Steps of six ticks make every breath a look. The comparison with breath == 7 checks both
  // sides, the mark being unset for six breaths and set at the seventh.
  mWeAreInFront = 0;
  for (int breath = 1; breath <= 7; ++breath) {
    oSetFakeTicks(1000 + 6 * breath);
    breathe();
    EXPECT_EQ(mWorthyOfNote, breath == 7) << "breath " << breath;
  }
}

TEST_F(Breath, TwoPressesCloseInPlaceAndTimeAreADoubleClick) {
  // The limits are inclusive and hold for each axis by itself: 6 pixels both ways and 20 ticks
  // still pair, while 7 pixels on one axis or 21 ticks do not.
  const struct {
    int dx, dy;
    uint32_t dt;
    bool twice;
  } cases[] = {{6, 6, 20, true}, {-6, -6, 20, true}, {7, 0, 20, false}, {0, 7, 20, false}, {6, 6, 21, false}};
  for (const auto& c : cases) {
    const oEventRecord first = Event(kMouseDown, 0, 0, nullptr, kInContent, {100, 100}, 5000);
    const oEventRecord second =
        Event(kMouseDown, 0, 0, nullptr, kInContent, {100 + c.dx, 100 + c.dy}, 5000 + c.dt);
    mQualifyClick(&first);
    // mQualifyClick judges a press against the one it was given before, so the order of these two
    // calls matters. It then stores the place and time of the new press, whether or not the two
    // made a pair.
    mQualifyClick(&second);
    EXPECT_EQ(oDoubleClick, c.twice) << c.dx << "," << c.dy << " px, " << c.dt << " ticks";
    EXPECT_EQ(mLastMouseH, 100 + c.dx);
    EXPECT_EQ(mLastMouseTime, 5000 + c.dt);
  }
}

TEST_F(Breath, ASuspendKeepsTheModifiersOfTheEventBefore) {
  *mTheEvent = Event(kKeyDown, 'a', kCommandKey | kShiftKey);
  mQualifyModifiers();
  *mTheEvent = Event(kOSEvent, kSuspendResumeMessage, kOptionKey);
  // The suspend event carries only the Option key. Command and Shift must survive from the key
  // press, and Option must not be taken up.
  mQualifyModifiers();
  EXPECT_TRUE(mCommandModifier);
  EXPECT_TRUE(mShiftModifier);
  EXPECT_FALSE(mOptionModifier);
  *mTheEvent = Event(kOSEvent, kMouseMovedMessage, kOptionKey | kControlKey);
  // This event is of the same kind, kOSEvent, and differs only in its message, yet its modifiers
  // replace the old ones entirely: Command goes, Option and Control come.
  mQualifyModifiers();
  EXPECT_FALSE(mCommandModifier);
  EXPECT_TRUE(mOptionModifier);
  EXPECT_TRUE(mControlModifier);
}

// A pane that answers one cursor kind, with or without the zone it holds in.
class CursorPane : public oPane {
 public:
  CursorPane(int kind, bool givesZone) : kind_(kind), givesZone_(givesZone) {}
  void cursor(const oPoint*, int* kind, int32_t* help, oZone* zone) override {
    *kind = kind_;
    *help = 0;
    // The zone is in the pane's own coordinates. With the pane's area starting at 100, 200, the
    // numbers 10, 20, 30, 40 become 110, 220, 130, 240 in the cursor region.
    if (givesZone_) *zone = {10, 20, 30, 40, 0, 0};
  }

 private:
  int kind_;
  bool givesZone_;
};

TEST_F(Breath, ThePaneUnderTheMouseChoosesTheCursorAndTheRegionItHoldsIn) {
  const struct {
    int kind;
    bool givesZone;
    int16_t cursor;
  } cases[] = {{1, true, 1}, {4, false, 3}, {6, true, 800}, {0, false, -1}};
  for (const auto& c : cases) {
    auto* pane = new CursorPane(c.kind, c.givesZone);
    const oZone area = {100, 200, 300, 400, 0, 0};
    pane->initNormalPane("Cursor", &area, 0);
    // The window is reached as the pane's parent, which is there only after initNormalPane.
    auto* window = static_cast<oWindow*>(pane->parent);
    window->activate();
    mInitCursorRegion();
    oMoveMouse({150, 250});
    mAdjustCursor();
    EXPECT_EQ(oHeadlessCursor(), c.cursor) << "kind " << c.kind;
    ASSERT_EQ(mCursorSameRect->zones.size(), 1u);
    // A pane that names no zone leaves the small region 0, 0, 10, 10, which does not contain the
    // mouse at 150, 250.
    const oZone expected = c.givesZone ? oZone{110, 220, 130, 240, 0, 0} : oZone{0, 0, 10, 10, 0, 0};
    const oZone& got = mCursorSameRect->zones[0];
    EXPECT_EQ(got.left, expected.left) << "kind " << c.kind;
    EXPECT_EQ(got.top, expected.top);
    EXPECT_EQ(got.right, expected.right);
    EXPECT_EQ(got.bottom, expected.bottom);
    window->close();
  }
}

TEST_F(Breath, TypingHidesTheCursorUntilTheMouseMoves) {
  auto* pane = new CursorPane(1, false);
  const oZone area = {100, 200, 300, 400, 0, 0};
  pane->initNormalPane("Typing", &area, 0);
  auto* window = static_cast<oWindow*>(pane->parent);
  window->activate();
  oMoveMouse({150, 250});
  mObscureCursor();
  EXPECT_TRUE(oHeadlessCursorObscured());
  EXPECT_TRUE(mIsObscured());
  // One pixel of movement is enough to end the hiding, both in the answer of mIsObscured and in
  // the flag mCursorObscured.
  oMoveMouse({151, 250});
  EXPECT_FALSE(mIsObscured());
  EXPECT_FALSE(mCursorObscured);
  window->close();
}
}  // namespace
