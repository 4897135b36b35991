// Scroll panes: the bars' units from the panorama and the view, scrolling
// the pixels in the backing store by whole units, the bars' arrows and
// pages, and automatic scrolling while a drag is outside the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/backend.h"
#include "base/window.h"
#include "platform/eventqueue.h"
#include "platform/surface.h"
#include "platform/ticks.h"
#include "platform/windowrecord.h"
#include "support/windows_fixture.h"

namespace {
// Each 16-pixel square of the panorama has its own colour: red 8 times
// its column, green 8 times its row (both modulo 256), blue 100.
class BandedPane : public oScrollPane {
 public:
  void drawPanorama(const oZone* z) override {
    for (oCoord y = z->top / 16 * 16; y < z->bottom; y += 16) {
      for (oCoord x = z->left / 16 * 16; x < z->right; x += 16) {
        const oColor c = {static_cast<uint8_t>(x / 16 * 8), static_cast<uint8_t>(y / 16 * 8), 100, 255};
        const oZone square = {x, y, x + 16, y + 16, 0, 0};
        paintZone(&square, &c);
      }
    }
  }
};

// A window at (100, 100) whose view is 400 by 300 over a panorama of
// 1000 by 1000.
class ScrollPanes : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    pane = new BandedPane;
    const oZone loc = {100, 100, 515, 415, 0, 0};
    pane->initScrollPane("scrolling", &loc, 7);
    window = static_cast<oWindow*>(pane->parent);
    window->activate();
    pane->setPanorama(1000, 1000, nullptr, false);
    window->birth();
    pane->repaint();
  }
  void TearDown() override {
    oMouse() = {};
    Windows::TearDown();
  }

  // The window's pixel at (x, y) as 0xRRGGBB.
  uint32_t pixel(int x, int y) const {
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(window->internalport));
    return *reinterpret_cast<const uint32_t*>(px.data + y * px.stride + 4 * x) & 0xFFFFFF;
  }
  // The colour of the panorama's square at the unit column and row.
  static uint32_t square(int column, int row) { return (column * 8 % 256) << 16 | (row * 8 % 256) << 8 | 100; }
  // A press at (x, y) of the window, released at once.
  void press(oCoord x, oCoord y) {
    const oPoint p = {x, y};
    window->click(&p);
  }

  BandedPane* pane = nullptr;
  oWindow* window = nullptr;
};

TEST_F(ScrollPanes, TheBarsCountUnitsOfSixteenPixels) {
  EXPECT_EQ(pane->size.x, 400);
  EXPECT_EQ(pane->horsb->range, 25);
  EXPECT_EQ(pane->horsb->maximum, 63);
  EXPECT_EQ(pane->horsb->controlMaximum(), 38);
  EXPECT_EQ(pane->versb->range, 18);
  EXPECT_EQ(pane->versb->controlMaximum(), 45);
  EXPECT_EQ(window->flags & kScrollPaneWindow, kScrollPaneWindow);
  EXPECT_EQ(window->mainpane, pane);
}

TEST_F(ScrollPanes, APanoramaNoLargerThanTheViewDisablesTheBarOrSitsInTheMiddle) {
  pane->setPanorama(300, 200, nullptr, false);
  EXPECT_EQ(pane->horsb->controlMaximum(), 0);
  EXPECT_EQ(pane->horsb->start, 0);
  EXPECT_EQ(pane->portzone.left, 0);
  pane->setPanorama(300, 200, nullptr, true);
  EXPECT_EQ(pane->portzone.left, -50);
  pane->repaint();
  EXPECT_EQ(pixel(49, 60), 0xFFFFFFu) << "left of the panorama";
  EXPECT_EQ(pixel(50, 60), square(0, 0));
  EXPECT_EQ(pixel(349, 60), square(18, 0));
  EXPECT_EQ(pixel(350, 60), 0xFFFFFFu) << "right of it";
}

TEST_F(ScrollPanes, AnArrowScrollsOneUnitAndAPageAllButOne) {
  EXPECT_EQ(pixel(10, 0), square(0, 0));
  press(407, 290);  // the vertical bar's down arrow
  EXPECT_EQ(pane->versb->start, 1);
  EXPECT_EQ(pane->portzone.top, 16);
  EXPECT_EQ(pixel(10, 0), square(0, 1)) << "16 pixels moved up";
  EXPECT_EQ(pixel(10, 299), square(0, 19)) << "the uncovered strip drawn at once";
  press(407, 200);  // below the thumb
  EXPECT_EQ(pane->versb->start, 18);
  EXPECT_EQ(pixel(10, 0), square(0, 18));
  press(407, 5);  // the up arrow
  EXPECT_EQ(pane->versb->start, 17);
  press(10, 307);  // the horizontal bar's left arrow: already at 0
  EXPECT_EQ(pane->horsb->start, 0);
  EXPECT_EQ(pane->portzone.left, 0);
}

// A notch of the wheel (120) is three units; smaller turns add up, and
// what they leave over a whole unit (40) waits for the next.
TEST_F(ScrollPanes, TheWheelScrollsThreeUnitsANotchAndAddsUpSmallerTurns) {
  const struct {
    oPoint turn;
    oCoord left, top;
  } turns[] = {
      {{0, 120}, 0, 48},    // a notch down
      {{0, 30}, 0, 48},     // a quarter: not yet a unit
      {{0, 30}, 0, 64},     // the second quarter makes one, 20 left over
      {{0, -20}, 0, 64},    // back to nothing left over
      {{0, -240}, 0, 0},    // two notches up: six units, held at the top
      {{120, 0}, 48, 0},    // sideways
      {{0, 120 * 40}, 48, 45 * 16},  // far down: held at the end
  };
  for (const auto& t : turns) {
    pane->turnWheel(t.turn);
    EXPECT_EQ(pane->portzone.left, t.left) << t.turn.x << " " << t.turn.y;
    EXPECT_EQ(pane->portzone.top, t.top) << t.turn.x << " " << t.turn.y;
  }
  EXPECT_EQ(pane->versb->start, 45);
  EXPECT_EQ(pane->horsb->start, 3);
  EXPECT_EQ(pixel(10, 0), square(3, 45)) << "the pixels moved and the uncovered part drawn";
  EXPECT_EQ(pixel(10, 279), square(3, 62)) << "the panorama's last row";
}

// The view of 300 pixels shows 18 units: a page is 17. Ctrl (Command)
// and the Control key leave the keys as they are.
TEST_F(ScrollPanes, PageUpAndDownMoveAViewLessAUnitAndHomeAndEndGoToTheTopAndTheEnd) {
  const struct {
    int key;
    oCoord start;
  } keys[] = {
      {0x10C, 17}, {0x10C, 34}, {0x10C, 45}, {0x10B, 28}, {0x101, 0}, {0x104, 45},
      {0x301, 0},  {0x304, 45}, {0x501, 0},  {0x30C, 17}, {0x30C, 34}, {0x30B, 17},
  };
  for (const auto& k : keys) {
    EXPECT_TRUE(pane->scrollKey(k.key)) << std::hex << k.key;
    EXPECT_EQ(pane->versb->start, k.start) << std::hex << k.key;
    EXPECT_EQ(pane->portzone.top, 16 * k.start) << std::hex << k.key;
  }
  EXPECT_EQ(pixel(10, 0), square(0, 17));
  EXPECT_EQ(pane->portzone.left, 0);
  for (int other : {int{'a'}, 0x11E, 0x11F, 0x10D, 0x14C}) EXPECT_FALSE(pane->scrollKey(other)) << std::hex << other;
  EXPECT_EQ(pane->versb->start, 17);
}

TEST_F(ScrollPanes, ScrollingWithoutRepaintLeavesTheUncoveredStripPending) {
  window->repaint();
  pane->scroll(2, false, false);
  EXPECT_EQ(pixel(10, 10), square(2, 0));
  const oZone strip = {368, 0, 400, 300, 0, 0};
  const oZone rest = {0, 0, 360, 300, 0, 0};
  EXPECT_TRUE(window->needsRepaint(&strip));
  EXPECT_FALSE(window->needsRepaint(&rest));
}

TEST_F(ScrollPanes, TheThumbFollowsTheMouseAndTheViewScrollsAtTheRelease) {
  // The vertical thumb: 270 pixels of track, 77 of thumb, 193 to move over
  // 45 units. Pressed at 50 and released 43 pixels lower: 10 units.
  oMoveMouse({100 + 400 + 7, 100 + 50 + 43});
  press(407, 50);
  EXPECT_EQ(pane->versb->start, 10);
  EXPECT_EQ(pane->portzone.top, 160);
  EXPECT_EQ(pixel(10, 0), square(0, 10));
  oMoveMouse({100 + 400 + 7, 100 + 60 - 400});  // far above: back to the top
  press(407, 60);
  EXPECT_EQ(pane->versb->start, 0);
  EXPECT_EQ(pixel(10, 0), square(0, 0));
}

// A pane that lets the button go after a number of uncovered strips.
class ReleasingPane : public BandedPane {
 public:
  int strips = 0;
  int releaseAfter = 0;
  void drawPanorama(const oZone* z) override {
    BandedPane::drawPanorama(z);
    if (++strips == releaseAfter) oMouse().down = false;
  }
};

TEST_F(ScrollPanes, AHeldArrowStepsEveryThreeTicksUntilTheRelease) {
  auto* held = new ReleasingPane;
  const oZone loc = {100, 100, 515, 415, 0, 0};
  held->initScrollPane("held", &loc, 7);
  auto* w = static_cast<oWindow*>(held->parent);
  w->activate();
  held->setPanorama(1000, 1000, nullptr, false);
  held->releaseAfter = 4;
  oSetFakeTicks(1000);
  oMouse().down = true;
  oMoveMouse({100 + 407, 100 + 290});
  const int64_t start = oGetBackend().ticks();
  const oPoint arrow = {407, 290};
  w->click(&arrow);
  EXPECT_EQ(held->versb->start, 4) << "the press and three polls";
  EXPECT_EQ(oGetBackend().ticks() - start, 9);
}

std::vector<oPoint> polls;
int ghosts = 0;

void releaseOnSecondPoll(oPoint* p) {
  polls.push_back(*p);
  if (polls.size() == 2) oMouse().down = false;
}
void ignoreRelease(oPoint*) {}
void countGhost(oPoint*) { ++ghosts; }

TEST_F(ScrollPanes, ADragOutsideTheViewScrollsByTheSquareOfItsDistance) {
  const struct {
    oCoord beyond;  // how far right of the view's right edge (negative: left of its left edge)
    oCoord startAfter;
  } cases[] = {
      {20, 8},  // 20 / 16 + 1 = 2 units away: 4 units a step, two steps
      {-5, 6},  // 5 pixels left: 1 unit a step
      {-5, 4},
      {10, 6},  // 10 / 16 + 1 = 1 unit away: 1 a step
  };
  for (const auto& c : cases) {
    polls.clear();
    ghosts = 0;
    const oCoord before = pane->horsb->start;
    const oCoord x = c.beyond > 0 ? pane->portzone.right + c.beyond : pane->portzone.left + c.beyond;
    oMouse().down = true;
    oMoveMouse({100 + pane->offset.x + x, 100 + 50});
    pane->track(releaseOnSecondPoll, ignoreRelease, countGhost, 0);
    EXPECT_EQ(pane->horsb->start, c.startAfter) << c.beyond << " from " << before;
    EXPECT_EQ(pane->portzone.left, 16 * c.startAfter);
    EXPECT_EQ(ghosts, 4) << "off and on again around each step";
    ASSERT_EQ(polls.size(), 2u);
    EXPECT_EQ(polls[0].x, x);
  }
}

int menuAsks = 0;
// The press opens a context menu before the second poll.
bool menuAtSecondPoll() { return ++menuAsks == 2; }
int releases = 0;
void countRelease(oPoint*) { ++releases; }

TEST_F(ScrollPanes, AContextMenuOpenedByThePressEndsTheDragAsReleased) {
  polls.clear();
  menuAsks = releases = 0;
  oSetContextMenuOpenedHook(menuAtSecondPoll);
  oMouse().down = true;
  oMoveMouse({150, 150});
  pane->track(releaseOnSecondPoll, countRelease, countGhost, 0);
  oSetContextMenuOpenedHook(nullptr);
  EXPECT_EQ(polls.size(), 1u);
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(oMouse().down) << "the button was never let go";
}

TEST_F(ScrollPanes, WithoutGhostprocADragDoesNotScroll) {
  polls.clear();
  oMouse().down = true;
  oMoveMouse({100 + 420, 150});
  pane->track(releaseOnSecondPoll, ignoreRelease, nullptr, 0);
  EXPECT_EQ(pane->horsb->start, 0);
}

TEST_F(ScrollPanes, PanoramasPastSixteenBitUnitsScrollCorrectly) {
  const oPoint far = {0, 900000};
  pane->setPanorama(1000, 1000000, &far, false);
  // (62500 - 18 + 1) * 900000 / 1000000 units.
  EXPECT_EQ(pane->versb->start, 56234);
  EXPECT_EQ(pane->portzone.top, 899744);
  pane->repaint();
  press(407, 290);
  EXPECT_EQ(pane->versb->start, 56235);
  EXPECT_EQ(pane->portzone.top, 899760);
  EXPECT_EQ(pixel(10, 0), square(0, 56235));
  EXPECT_EQ(pixel(10, 299), square(0, 56253));
}

TEST_F(ScrollPanes, WithoutAPointTheViewKeepsItsProportionalPlace) {
  const oPoint middle = {500, 0};
  pane->setPanorama(1000, 1000, &middle, false);
  EXPECT_EQ(pane->horsb->start, 19);  // (63 - 25 + 1) * 500 / 1000
  pane->setPanorama(2000, 1000, nullptr, false);
  EXPECT_EQ(pane->horsb->start, 50);  // (125 - 25 + 1) * 1000 / 2000, half way again
  EXPECT_EQ(pane->horsb->controlMaximum(), 100);
}

// The zone's edges, to compare zones at once.
std::vector<int32_t> edges(const oZone& z) { return {z.left, z.top, z.right, z.bottom}; }

oPlatformWindow* recordOf(oWindow* w) { return static_cast<oPlatformWindow*>(w->internalwin); }

// The standard state fits the content: the panorama and the bars' 15
// pixels from where the window's content lies, fitted onto the 1024 by
// 768 screen within the frame limits.
TEST_F(ScrollPanes, TheStandardStateFitsThePanoramaFromWhereTheWindowLies) {
  EXPECT_EQ(edges(window->standardState), (std::vector<int32_t>{6, 24, 1021, 765})) << "1000 by 1000 is cut";
  pane->setPanorama(300, 200, nullptr, false);
  EXPECT_EQ(edges(window->standardState), (std::vector<int32_t>{100, 100, 415, 315}));
  recordOf(window)->frame = {150, 130, 565, 445, 0, 0};
  mFollowWindowFrame(window);
  EXPECT_EQ(edges(window->standardState), (std::vector<int32_t>{150, 130, 465, 345})) << "moved with the window";
  oFlushQueuedEvents(kEveryEvent);
}

// The zoom box goes out to the standard state and in again to where the
// user had the window; the window follows the frame the window system
// reports.
TEST_F(ScrollPanes, TheZoomBoxGoesToTheStandardStateAndBack) {
  pane->setPanorama(300, 200, nullptr, false);
  EXPECT_EQ(mZoomBoxPart(window), kInZoomOut);
  mMaximizeWindow(recordOf(window), kInZoomOut);
  EXPECT_EQ(edges(recordOf(window)->frame), (std::vector<int32_t>{100, 100, 415, 315}));
  oEventRecord ev;
  ASSERT_TRUE(oFindQueuedEvent(kEveryEvent, true, &ev));
  EXPECT_EQ(ev.what, kWindowMoved);
  ASSERT_TRUE(oFindQueuedEvent(kEveryEvent, true, &ev));
  EXPECT_EQ(ev.what, kWindowResized);
  mFollowWindowFrame(window);
  EXPECT_EQ(edges(window->subzone), (std::vector<int32_t>{100, 100, 415, 315}));
  EXPECT_EQ(pane->size.x, 300);
  EXPECT_EQ(pane->size.y, 200);
  EXPECT_EQ(edges(window->userState), (std::vector<int32_t>{100, 100, 515, 415}));
  EXPECT_EQ(mZoomBoxPart(window), kInZoomIn);
  mMaximizeWindow(recordOf(window), kInZoomIn);
  mFollowWindowFrame(window);
  EXPECT_EQ(edges(window->subzone), (std::vector<int32_t>{100, 100, 515, 415}));
  EXPECT_EQ(pane->size.x, 400);
  oFlushQueuedEvents(kEveryEvent);
}

// The window system's maximize is the zoom box: the window goes to its
// standard state, not maximized, and back at the next maximize.
TEST_F(ScrollPanes, TheWindowSystemsMaximizeZoomsToTheStandardState) {
  pane->setPanorama(300, 200, nullptr, false);
  oPlatformWindow* record = recordOf(window);
  record->maximized = true;
  record->frame = {0, 0, 1024, 768, 0, 0};
  mFollowWindowFrame(window);
  EXPECT_FALSE(record->maximized);
  EXPECT_EQ(edges(record->frame), (std::vector<int32_t>{100, 100, 415, 315}));
  mFollowWindowFrame(window);
  EXPECT_EQ(edges(window->subzone), (std::vector<int32_t>{100, 100, 415, 315}));
  record->maximized = true;
  record->frame = {0, 0, 1024, 768, 0, 0};
  mFollowWindowFrame(window);
  mFollowWindowFrame(window);
  EXPECT_EQ(edges(window->subzone), (std::vector<int32_t>{100, 100, 515, 415})) << "back where the user had it";
  oFlushQueuedEvents(kEveryEvent);
}

// A window that is no scroll pane's has no standard state: the window
// system's maximize stands, and its zoom box fills the screen.
TEST_F(Windows, AWindowWithoutAStandardStateIsMaximizedByTheWindowSystem) {
  oWindow* w = windowOf(newWindow("plain"));
  EXPECT_EQ(edges(w->standardState), (std::vector<int32_t>{0, 0, 0, 0}));
  oPlatformWindow* record = recordOf(w);
  record->maximized = true;
  record->frame = {0, 0, 1024, 768, 0, 0};
  mFollowWindowFrame(w);
  EXPECT_EQ(edges(w->subzone), (std::vector<int32_t>{0, 0, 1024, 768}));
  EXPECT_TRUE(record->maximized);
  record->maximized = false;
  record->frame = {100, 100, 400, 300, 0, 0};
  mFollowWindowFrame(w);
  mMaximizeWindow(record, kInZoomOut);
  EXPECT_EQ(edges(record->frame), (std::vector<int32_t>{2, 24, 1021, 765}));
  oFlushQueuedEvents(kEveryEvent);
}
}  // namespace
