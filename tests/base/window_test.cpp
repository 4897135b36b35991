/*
 * Checks windows and their panes against the headless backend: creation, activation, closing, idle
 * work, repainting, placement and stacking. The panes made by the fixture write each call they
 * receive into the shared events list, and most tests compare that list or its order with what is
 * expected. oActiveWindow, mFrontmostWindow and mNextActiveWindow are globals that change as
 * windows come and go, so some tests set or clear them before the step they look at. Time is faked
 * through oSetFakeTicks, which makes blinking exact to the tick.
 */
#include "base/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "platform/desktop.h"
#include "platform/ticks.h"
#include "platform/windowrecord.h"
#include "support/runtime.h"
#include "support/windows_fixture.h"

namespace {
TEST_F(Windows, ANormalPaneFillsItsNewWindowUnderTheDesktop) {
  LogPane* pane = newWindow("w");
  oWindow* w = windowOf(pane);
  EXPECT_EQ(w->parent, oDesktop);
  EXPECT_EQ(oDesktop->child, w);
  EXPECT_EQ(w->mainpane, pane);
  EXPECT_EQ(pane->subzone.right, 300);
  EXPECT_EQ(pane->offset.x, 0);
  std::string title;
  pane->getTitle(&title);
  EXPECT_EQ(title, "w");
  oZone where;
  pane->getLocation(&where);
  EXPECT_EQ(where.left, 100);
}

TEST_F(Windows, ActivationDeactivatesThePreviousWindowFirst) {
  LogPane* a = newWindow("a");
  LogPane* b = newWindow("b");
  windowOf(a)->activate();
  windowOf(a)->activate();  // already active: nothing
  windowOf(b)->activate();
  // The two halves mirror each other: the auxiliary call comes first when activating and last when
  // deactivating. The old window is finished completely before the new one hears anything.
  EXPECT_EQ(events, (std::vector<std::string>{"a activateAux", "a activate", "a deactivate", "a deactivateAux",
                                              "b activateAux", "b activate"}));
  EXPECT_EQ(oActiveWindow, windowOf(b));
  events.clear();
  windowOf(a)->deactivate();  // not the active one
  EXPECT_TRUE(events.empty());
}

TEST_F(Windows, CloseDeletesTheWindowOnlyWhenEveryPaneAgrees) {
  LogPane* refusing = newWindow("r", false);
  windowOf(refusing)->activate();
  // Drops the events of the activation. A refused close must add none, not even a deactivation, as
  // the window stays active.
  events.clear();
  EXPECT_FALSE(windowOf(refusing)->close());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(oActiveWindow, windowOf(refusing));
  LogPane* agreeing = newWindow("g");
  windowOf(agreeing)->activate();
  // The pane goes away together with its window, so it must not be used after this line.
  EXPECT_TRUE(agreeing->close());  // climbs to the window
  EXPECT_EQ(oActiveWindow, nullptr);
  EXPECT_EQ(oDesktop->child, windowOf(refusing));
  EXPECT_EQ(oDesktop->child->next, nullptr);
}

TEST_F(Windows, KeysAndBlinkingGoToTheMainPane) {
  LogPane* pane = newWindow("m");
  EXPECT_TRUE(windowOf(pane)->keystroke('x'));
  windowOf(pane)->blink();
  EXPECT_EQ(events, (std::vector<std::string>{"m key 120", "m blink"}));
  // Without a main pane a key is reported as not handled, and no null pointer is followed.
  windowOf(pane)->mainpane = nullptr;
  EXPECT_FALSE(windowOf(pane)->keystroke('x'));
  EXPECT_FALSE(windowOf(pane)->asianKeystroke(0x3042));
}

TEST_F(Windows, IdleWorkStopsAtTheFirstPaneThatWorked) {
  auto* w = new oWindow;
  const oZone area = {0, 0, 100, 100, 0, 0};
  w->initWindow("w", &area, 0);
  const oPoint origin = {0, 0};
  for (auto [name, works] : {std::pair{"a", false}, {"b", true}, {"c", false}})
    (new LogPane(name, true, works))->initPane(w, &area, &origin);
  // Panes are asked in the order they were added. The second reports work, so the third is not
  // asked and has to wait for a later call.
  EXPECT_TRUE(w->background());
  EXPECT_EQ(events, (std::vector<std::string>{"a background", "b background"}));
}

TEST_F(Windows, IdleBlinksOncePerCaretInterval) {
  LogPane* pane = newWindow("m");
  oSetFakeTicks(1000);
  // The first call blinks and remembers the tick; the second comes at the same tick and does
  // nothing. After one full interval the third blinks again.
  windowOf(pane)->idle();
  windowOf(pane)->idle();
  oSetFakeTicks(1000 + oCaretTicks());
  windowOf(pane)->idle();
  EXPECT_EQ(events, (std::vector<std::string>{"m blink", "m blink"}));
}

// A caret put on the screen between two blinks stays a whole interval.
TEST_F(Windows, ACaretJustShownWaitsAWholeIntervalForItsBlink) {
  LogPane* pane = newWindow("m");
  oSetFakeTicks(1000);
  windowOf(pane)->idle();
  oSetFakeTicks(1000 + oCaretTicks() - 1);
  // The restart moves the start of the interval to one tick before the next blink was due. One
  // tick later only a single tick has passed, so nothing happens, and the blink comes at 1000 + 2
  // * interval - 1.
  oWindow::restartBlinking();
  oSetFakeTicks(1000 + oCaretTicks());
  windowOf(pane)->idle();
  EXPECT_EQ(events, (std::vector<std::string>{"m blink"})) << "not yet";
  oSetFakeTicks(1000 + 2 * oCaretTicks() - 1);
  windowOf(pane)->idle();
  EXPECT_EQ(events, (std::vector<std::string>{"m blink", "m blink"}));
}

TEST_F(Windows, RepaintReachesThePanesThatNeedIt) {
  LogPane* pane = newWindow("m");
  oWindow* w = windowOf(pane);
  w->repaint();
  EXPECT_TRUE(events.empty());
  // Before birth nothing is painted. Birth leaves the window waiting for an update, which the
  // first repaint after it serves, so the second one finds nothing to do.
  w->birth();
  EXPECT_TRUE(w->initialized);
  w->repaint();
  w->repaint();  // the update was served
  EXPECT_EQ(events, std::vector<std::string>{"m repaint"});
}

// One placement case. pal counts only if hasPal is set; minmax holds the smallest width and height
// in left and top and the largest in right and bottom.
struct Placement {
  const char* what;
  oZone pal;
  bool hasPal;
  oZone in;
  oZone minmax;
  oZone out;
};

TEST_F(Windows, NewWindowsArePlacedBesideThePalette) {
  const oZone screen = {0, 0, 1024, 768, 0, 0};
  const oZone any = {100, 100, 5000, 5000, 0, 0};
  // Beside a palette the window is moved and keeps its size: 800 to 1000 is 200 wide and ends at
  // the palette's edge as 700 to 900. Without one, a height of 1900 is cut to the screen's 768. A
  // minimum height of 900 wins over the screen, and a maximum width of 400 turns 10 to 600 into 10
  // to 410.
  const Placement cases[] = {
      {"vertical palette at the right", {900, 0, 1024, 768, 0, 0}, true, {800, 10, 1000, 300, 0, 0}, any,
       {700, 10, 900, 300, 0, 0}},
      {"vertical palette at the left", {0, 0, 120, 768, 0, 0}, true, {50, 10, 300, 300, 0, 0}, any,
       {120, 10, 370, 300, 0, 0}},
      {"horizontal palette at the top", {0, 0, 1024, 60, 0, 0}, true, {10, 20, 300, 300, 0, 0}, any,
       {10, 60, 300, 340, 0, 0}},
      {"horizontal palette at the bottom", {0, 700, 1024, 768, 0, 0}, true, {10, 500, 300, 760, 0, 0}, any,
       {10, 440, 300, 700, 0, 0}},
      {"taller than the free area", {}, false, {10, 100, 300, 2000, 0, 0}, any, {10, 0, 300, 768, 0, 0}},
      {"minimum height beyond the free area", {}, false, {10, 100, 300, 2000, 0, 0}, {100, 900, 5000, 5000, 0, 0},
       {10, 0, 300, 900, 0, 0}},
      {"held to the maximum size", {}, false, {10, 10, 600, 500, 0, 0}, {100, 100, 400, 300, 0, 0},
       {10, 10, 410, 310, 0, 0}},
  };
  for (const Placement& c : cases) {
    oZone out;
    oPlaceNewWindow(&screen, c.hasPal ? &c.pal : nullptr, &c.in, &out, &c.minmax);
    EXPECT_EQ((std::vector<int32_t>{out.left, out.top, out.right, out.bottom}),
              (std::vector<int32_t>{c.out.left, c.out.top, c.out.right, c.out.bottom}))
        << c.what;
  }
  oZone whole;
  // With no wanted zone the window gets the free area, here up to the screen's right edge.
  oPlaceNewWindow(&screen, nullptr, nullptr, &whole, &any);
  EXPECT_EQ(whole.right, 1024);
}

// A scroll pane that records what it draws and erases.
class LogScrollPane : public oScrollPane {
 public:
  void drawPanorama(const oZone* z) override { log("draw", z); }
  void eraseZone(const oZone* z) override { log("erase", z); }
  void log(const char* what, const oZone* z) {
    Windows::events.push_back(std::string(what) + " " + std::to_string(z->left) + "," + std::to_string(z->top) + "," +
                     std::to_string(z->right) + "," + std::to_string(z->bottom));
  }
};

TEST_F(Windows, DrawZoneErasesWhatLiesOutsideThePanorama) {
  LogScrollPane pane;
  pane.panorama = {100, 100};
  // In the second case the part inside the panorama is drawn first. Then the strips above and
  // below are erased at full width, and those at the sides only between 0 and 100, so no corner is
  // erased twice. A zone wholly outside is erased from the panorama's edge on: 200 to 300 becomes
  // 100 to 300.
  const struct {
    oZone z;
    std::vector<std::string> calls;
  } cases[] = {
      {{10, 10, 50, 50, 0, 0}, {"draw 10,10,50,50"}},
      {{-10, -20, 150, 120, 0, 0},
       {"draw 0,0,100,100", "erase -10,-20,150,0", "erase -10,100,150,120", "erase -10,0,0,100", "erase 100,0,150,100"}},
      {{200, 10, 300, 50, 0, 0}, {"erase 100,10,300,50"}},
      {{10, 150, 50, 200, 0, 0}, {"erase 10,100,50,200"}},
  };
  for (const auto& c : cases) {
    events.clear();
    pane.drawZone(&c.z);
    EXPECT_EQ(events, c.calls) << c.z.left << "," << c.z.top;
  }
}

TEST_F(Windows, AWindowIsFittedOntoTheScreenWithinItsFrameLimits) {
  // The headless screen is 1024 by 768; a frame has 2 pixels left, 3 right
  // and below and 24 above (12 for a palette), and is at most 1024 square.
  const struct {
    oZone in;
    bool palette;
    oZone out;
  } cases[] = {
      {{100, 100, 400, 300, 0, 0}, false, {100, 100, 400, 300, 0, 0}},
      {{0, 0, 1100, 300, 0, 0}, false, {2, 24, 1021, 324, 0, 0}},  // wider than 1019: 1019
      {{800, 700, 1000, 800, 0, 0}, false, {800, 665, 1000, 765, 0, 0}},  // moved up
      {{0, 0, 100, 100, 0, 0}, true, {2, 12, 102, 112, 0, 0}},
      {{10, 10, 30, 20, 0, 0}, false, {10, 24, 55, 34, 0, 0}},  // at least 50 wide
  };
  for (const auto& c : cases) {
    oZone out = {};
    mRectifyScreenRect(&c.in, &out, c.palette);
    EXPECT_EQ(out.left, c.out.left) << c.in.right;
    EXPECT_EQ(out.top, c.out.top) << c.in.right;
    EXPECT_EQ(out.right, c.out.right) << c.in.right;
    EXPECT_EQ(out.bottom, c.out.bottom) << c.in.right;
  }
  oZone whole = {};
  // Without a wanted zone the result is the largest area whose frame still fits on the screen.
  mRectifyScreenRect(nullptr, &whole, false);
  EXPECT_EQ(whole.left, 2);
  EXPECT_EQ(whole.top, 24);
  EXPECT_EQ(whole.right, 1021);
  EXPECT_EQ(whole.bottom, 765);
  // The save dialog opens 165 left of the middle, 100 above a third down.
  const oPoint save = mCenterPosition();
  // Half of 1024 is 512, less 165 is 347; a third of 768 is 256, less 100 is 156.
  EXPECT_EQ(save.x, 347);
  EXPECT_EQ(save.y, 156);
}

TEST_F(Windows, ANewWindowIsShownAndQueuedToComeForward) {
  LogPane* pane = newWindow("n");
  EXPECT_EQ(mNextActiveWindow, windowOf(pane));
  EXPECT_EQ(mFrontmostWindow, windowOf(pane));
  EXPECT_EQ(oGetBackend().stackedWindows().size(), 1u);
}

// Fixture for the order of windows. The program counts as being in front, because in the
// background closing a window queues no successor.
class Stacking : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    mWeAreInFront = 1;
  }
  static oPlatformWindow* platformOf(oPane* pane) { return oGetBackend().platformWindowOf(windowOf(pane)); }
  static LogPane* newPalette(const std::string& name) {
    auto* pane = new LogPane(name);
    const oZone area = {600, 100, 700, 300, 0, 0};
    pane->initNormalPane(name.c_str(), &area, kPaletteWindow | kGrowBoxWindow | 1);
    return pane;
  }
  // The shown windows' titles, front first.
  static std::vector<std::string> order() {
    std::vector<std::string> titles;
    for (oPlatformWindow* w : oGetBackend().stackedWindows()) {
      oWindow* ow = oGetBackend().windowOwner(w);
      // A window that was not made through oWindow has no owner and is listed as foreign.
      std::string title = "foreign";
      if (ow) ow->getTitle(&title);
      titles.push_back(title);
    }
    return titles;
  }
};

TEST_F(Stacking, TheActiveFrontDocumentNeedsNoChange) {
  LogPane* doc = newWindow("doc");
  // True means that something changed: the window was new and not yet active. The second call
  // finds it in place and active, and returns false.
  EXPECT_TRUE(mBringToFront(platformOf(doc)));
  EXPECT_EQ(oActiveWindow, windowOf(doc));
  EXPECT_FALSE(mBringToFront(platformOf(doc)));
}

TEST_F(Stacking, ADocumentComesForwardBehindThePalettes) {
  LogPane* a = newWindow("a");
  LogPane* b = newWindow("b");
  LogPane* palette = newPalette("palette");
  mBringToFront(platformOf(palette));
  // The palette was brought forward before, yet the document only rises to just below it.
  // Documents change places among themselves, and the palette stays above them.
  mBringToFront(platformOf(a));
  EXPECT_EQ(order(), (std::vector<std::string>{"palette", "a", "b"}));
  EXPECT_TRUE(mBringToFront(platformOf(b)));
  EXPECT_EQ(order(), (std::vector<std::string>{"palette", "b", "a"}));
  EXPECT_EQ(oActiveWindow, windowOf(b));
  EXPECT_EQ(mFrontmostWindow, windowOf(b));
  EXPECT_FALSE(mBringToFront(platformOf(b)));
}

TEST_F(Stacking, AWindowNotOursAboveMakesTheFrontDocumentComeForwardAgain) {
  LogPane* doc = newWindow("doc");
  mBringToFront(platformOf(doc));
  oPlatformWindow* foreign = oGetBackend().newPlatformWindow("dialog", {0, 0, 50, 50, 0, 0}, nullptr);
  oGetBackend().showPlatformWindow(foreign);
  // Bringing a window without an owner to the front leaves none of ours active. The document
  // therefore has work to do when it is called again, although it was the last active one.
  EXPECT_TRUE(mBringToFront(foreign));
  EXPECT_EQ(oActiveWindow, nullptr);
  EXPECT_EQ(order(), (std::vector<std::string>{"foreign", "doc"}));
  EXPECT_TRUE(mBringToFront(platformOf(doc)));
  EXPECT_EQ(order(), (std::vector<std::string>{"doc", "foreign"}));
  // No oWindow owns this platform window, so the test has to dispose of it.
  oGetBackend().disposePlatformWindow(foreign);
}

TEST_F(Stacking, DeletingTheActiveDocumentQueuesTheNextDocument) {
  LogPane* back = newWindow("back");
  LogPane* front = newWindow("front");
  LogPane* palette = newPalette("palette");
  mBringToFront(platformOf(back));
  mBringToFront(platformOf(front));
  // Creating windows queues them as well. Clearing this makes sure that what is queued below comes
  // from the close.
  mNextActiveWindow = nullptr;
  EXPECT_EQ(order(), (std::vector<std::string>{"palette", "front", "back"}));
  windowOf(front)->close();
  EXPECT_EQ(mNextActiveWindow, windowOf(back)) << "not the palette";
  // Nothing is frontmost until the queued window has really come forward.
  EXPECT_EQ(mFrontmostWindow, nullptr);
  // A window already queued stays queued; one in the background queues none.
  LogPane* other = newWindow("other");
  mNextActiveWindow = windowOf(palette);
  windowOf(other)->close();
  EXPECT_EQ(mNextActiveWindow, windowOf(palette));
  mNextActiveWindow = nullptr;
  mWeAreInFront = 0;
  windowOf(back)->close();
  EXPECT_EQ(mNextActiveWindow, nullptr);
}

TEST_F(Windows, InvalidatingTwoZonesBeforeTheRepaintLeavesBothPending) {
  LogPane* pane = newWindow("u");
  oWindow* w = windowOf(pane);
  w->birth();
  // Serves the update left by birth, so that the zones below are the only ones waiting.
  w->repaint();
  const oZone a = {10, 10, 20, 20, 0, 0}, b = {100, 100, 120, 120, 0, 0};
  w->invalidate(&a);
  // The second zone must be added to the first. If it replaced it, the first would never be
  // painted again.
  w->invalidate(&b);
  EXPECT_TRUE(w->needsRepaint(&a));
  EXPECT_TRUE(w->needsRepaint(&b));
  w->repaint();
  EXPECT_FALSE(w->needsRepaint(&a));
}

TEST_F(Windows, ARepaintBeforeBirthPaintsNothingButLeavesNothingWaiting) {
  LogPane* pane = newWindow("unborn");
  oWindow* w = windowOf(pane);
  w->invalidate(nullptr);
  // The update has to be marked as served even though nothing is painted, or the same event would
  // keep coming back.
  w->repaint();
  EXPECT_TRUE(events.empty()) << "no pane painted";
  EXPECT_FALSE(w->needsRepaint(nullptr)) << "no update event comes again";
}

TEST_F(Windows, AResizeByTheWindowSystemResizesTheStoreAndThePanes) {
  LogPane* pane = newWindow("r");
  oWindow* w = windowOf(pane);
  // Changes the frame behind the window's back, as the window system would. The new frame is 550 -
  // 150 = 400 wide and 400 - 120 = 280 high, and the next call must carry both to the window and
  // its panes.
  static_cast<oPlatformWindow*>(w->internalwin)->frame = {150, 120, 550, 400, 0, 0};
  mFollowWindowFrame(w);
  EXPECT_EQ(w->subzone.left, 150);
  EXPECT_EQ(w->subzone.right, 550);
  EXPECT_EQ(w->size.x, 400);
  EXPECT_EQ(pane->size.y, 280) << "the main pane follows the window's edges";
  EXPECT_TRUE(w->needsRepaint(nullptr));
}
}  // namespace
