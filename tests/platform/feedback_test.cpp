// The widget's feedback in a window's backing store, its own inverse on
// white and on coloured backgrounds; moving pixels; whether screen pixels
// may be saved; following a drag.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/backend.h"
#include "base/overlay.h"
#include "base/pane.h"
#include "base/region.h"
#include "platform/surface.h"
#include "platform/windowrecord.h"
#include "support/events.h"

static bool operator==(const oPoint& a, const oPoint& b) { return a.x == b.x && a.y == b.y; }
static std::vector<int32_t> edges(const oZone& z) { return {z.left, z.top, z.right, z.bottom}; }

namespace {
constexpr oColor kBlue = {200, 220, 255, 255};

// A pane filling a shown window at (100, 100), 300 by 200.
class Feedback : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    pane = new oPane;
    const oZone area = {100, 100, 400, 300, 0, 0};
    pane->initNormalPane("feedback", &area, 0);
    show(static_cast<oWindow*>(pane->parent));
  }

  static void show(oWindow* w) { oGetBackend().showPlatformWindow(oGetBackend().platformWindowOf(w)); }
  oSurface* store() const { return static_cast<oSurface*>(pane->internalport); }

  // The pane's background and some black ink over part of it.
  void paint(const oColor& back) {
    pane->setColors(nullptr, &back);
    pane->eraseZone(&pane->portzone);
    const oZone ink = {40, 40, 70, 60, 0, 0};
    pane->paintZone(&ink, &oBlack);
  }

  std::vector<uint8_t> pixels() const {
    const oSurfacePixels px = oGetSurfacePixels(store());
    return {px.data, px.data + static_cast<size_t>(px.stride) * px.height};
  }
  // The pixel at (x, y) as 0xRRGGBB.
  uint32_t pixel(int x, int y) const {
    const oSurfacePixels px = oGetSurfacePixels(store());
    return *reinterpret_cast<const uint32_t*>(px.data + y * px.stride + 4 * x) & 0xFFFFFF;
  }

  oPane* pane = nullptr;
};

using FeedbackStep = void (*)(oPane*);

TEST_F(Feedback, EachFeedbackDrawnTwiceGivesThePixelsBack) {
  static const oZone zone = {30, 30, 90, 80, 0, 0};
  const struct {
    const char* name;
    FeedbackStep draw;
  } feedbacks[] = {
      {"invertZone", [](oPane* p) { p->invertZone(&zone, nullptr); }},
      {"highlightZone", [](oPane* p) { p->highlightZone(&zone, nullptr); }},
      {"invertRegion",
       [](oPane* p) {
         oEraseArea* area = oNewEraseArea(&zone);
         const oZone hole = {50, 50, 60, 60, 0, 0};
         oXorEraseArea(area, &hole);
         p->invertRegion(area);
         oDisposeRegion(area);
       }},
      {"outlineZone", [](oPane* p) { p->outlineZone(&zone, 2); }},
      {"outlineRegion",
       [](oPane* p) {
         oEraseArea* area = oNewEraseArea(&zone);
         p->outlineRegion(area, 1);
         oDisposeRegion(area);
       }},
      {"drawGhostString", [](oPane* p) { p->drawGhostString("Ghost", 0, 35, 55); }},
      {"ghost line",
       [](oPane* p) {
         p->startGhostLine(2);
         p->moveTo(20, 20);
         p->lineTo(120, 70);
         p->endLine();
       }},
      {"invertPolygon",
       [](oPane* p) {
         oPoint triangle[] = {{30, 30}, {90, 40}, {50, 80}};
         p->invertPolygon(3, triangle, 0);
       }},
  };
  for (const oColor& back : {oWhite, kBlue}) {
    for (const auto& f : feedbacks) {
      paint(back);
      const std::vector<uint8_t> before = pixels();
      f.draw(pane);
      EXPECT_NE(pixels(), before) << f.name << " draws something on " << int(back.red);
      f.draw(pane);
      EXPECT_EQ(pixels(), before) << f.name << " twice on " << int(back.red);
    }
  }
}

TEST_F(Feedback, WhiteInvertsAndColouredBackgroundsExchangeWithTheHighlight) {
  const oZone zone = {30, 30, 90, 80, 0, 0};
  paint(oWhite);
  pane->invertZone(&zone, nullptr);
  EXPECT_EQ(pixel(31, 31), 0x000000u);
  EXPECT_EQ(pixel(45, 45), 0xFFFFFFu) << "black ink turns white";
  EXPECT_EQ(pixel(95, 31), 0xFFFFFFu) << "outside the zone";
  paint(oWhite);
  pane->highlightZone(&zone, nullptr);
  EXPECT_EQ(pixel(31, 31), 0xA4CDFFu) << "white becomes the selection colour";
  EXPECT_EQ(pixel(45, 45), 0x000000u) << "ink keeps its colour";
  // Red and green add up to more than 200: the highlight is black.
  paint(kBlue);
  pane->invertZone(&zone, nullptr);
  EXPECT_EQ(pixel(31, 31), 0x000000u);
  EXPECT_EQ(pixel(45, 45), 0xC8DCFFu) << "black becomes the background";
}

TEST_F(Feedback, AnOutlineIsAGreyFrameOfItsThickness) {
  paint(oWhite);
  const oZone zone = {10, 10, 30, 30, 0, 0};
  pane->outlineZone(&zone, 2);
  // The grey pattern alternates along each row of the two-pixel frame.
  for (int y : {10, 11, 28, 29}) EXPECT_NE(pixel(14, y), pixel(15, y)) << "row " << y;
  EXPECT_NE(pixel(10, 14), pixel(10, 15));
  EXPECT_EQ(pixel(12, 14) | pixel(12, 15), 0xFFFFFFu) << "inside the frame";
  EXPECT_EQ(pixel(30, 14) | pixel(30, 15), 0xFFFFFFu) << "right of the zone";
}

TEST_F(Feedback, AnEmptyGhostStringDrawsNothing) {
  paint(oWhite);
  const std::vector<uint8_t> before = pixels();
  pane->drawGhostString("", 0, 35, 55);
  EXPECT_EQ(pixels(), before);
}

TEST_F(Feedback, ScrollingAZoneMovesItsPixelsInsideIt) {
  paint(oWhite);  // ink at (40, 40) to (70, 60)
  const oZone corner = {0, 90, 10, 100, 0, 0};
  pane->paintZone(&corner, &oBlack);
  const oZone zone = {0, 0, 100, 100, 0, 0};
  pane->scrollZone(&zone, 16, -8);
  EXPECT_EQ(pixel(56, 32), 0x000000u) << "the ink's corner moved";
  EXPECT_EQ(pixel(85, 51), 0x000000u);
  EXPECT_EQ(pixel(86, 51), 0xFFFFFFu);
  EXPECT_EQ(pixel(55, 32), 0xFFFFFFu);
  EXPECT_EQ(pixel(5, 95), 0x000000u) << "the strip left behind keeps its pixels";
  EXPECT_EQ(pixel(20, 84), 0x000000u) << "the corner moved too";
  pane->scrollZone(&zone, 30, 0);
  EXPECT_EQ(pixel(99, 32), 0x000000u) << "cut at the zone's edge";
  EXPECT_EQ(pixel(100, 32), 0xFFFFFFu);
}

TEST_F(Feedback, SavingIsOKOnlyForOwnVisiblePixels) {
  // Another window of ours in front over the pane from (200, 150) on.
  oPane* other = new oPane;
  const oZone area = {300, 250, 500, 400, 0, 0};
  other->initNormalPane("front", &area, 0);
  show(static_cast<oWindow*>(other->parent));
  oGetBackend().bringToFront(oGetBackend().platformWindowOf(static_cast<oWindow*>(other->parent)));
  const struct {
    oZone rect;
    bool ok;
  } cases[] = {
      {{10, 10, 60, 60, 0, 0}, true},
      {{150, 100, 200, 150, 0, 0}, true},     // touches the front window's corner
      {{150, 110, 201, 160, 0, 0}, false},    // one column under it
      {{250, 0, 301, 10, 0, 0}, false},       // one pixel right of the pane
      {{0, -1, 10, 10, 0, 0}, false},         // one pixel above it
      {{0, 0, 300, 150, 0, 0}, true},         // the whole width above the front window
  };
  for (const auto& c : cases) {
    oPoint size = {c.rect.right - c.rect.left, c.rect.bottom - c.rect.top};
    EXPECT_EQ(pane->saveIsOK(c.rect.left, c.rect.top, &size), c.ok) << c.rect.left << "," << c.rect.top;
  }
  mWeAreInFront = 0;
  oPoint size = {50, 50};
  EXPECT_FALSE(pane->saveIsOK(10, 10, &size)) << "in the background";
}

std::vector<oPoint> drags, releases;

void logRelease(oPoint* p) { releases.push_back(*p); }

// The button comes up between two polls, at (170, 160); the mouse then
// goes on to (190, 190).
void releaseAfterFirstPoll(oPoint* p) {
  drags.push_back(*p);
  oMouse().down = false;
  oMoveMouse({170, 160});
  oQueueEvent(oStampedEvent(kMouseUp, 0, nullptr));
  oMoveMouse({190, 190});
}

void logDrag(oPoint* p) { drags.push_back(*p); }

TEST_F(Feedback, AReleaseBetweenPollsCallsReleaseprocOnceAtTheMouseUp) {
  drags.clear();
  releases.clear();
  oMouse().down = true;
  oMoveMouse({150, 150});
  const int64_t start = oGetBackend().ticks();
  pane->track(releaseAfterFirstPoll, logRelease, nullptr, 0);
  EXPECT_EQ(drags, (std::vector<oPoint>{{50, 50}}));
  EXPECT_EQ(releases, (std::vector<oPoint>{{70, 60}}));
  EXPECT_GE(oGetBackend().ticks() - start, 3) << "a poll waits 3 ticks";
  oEventRecord left;
  EXPECT_FALSE(oFindQueuedEvent(kMouseUpMask, false, &left)) << "the mouse-up was taken";
  EXPECT_EQ(mInhibitClockCursor, 0);
}

// While an overlay reaches past the window's left and bottom edges, what
// the pane draws lands on it, beside a copy of the window's pixels, in the
// window's coordinates, and a drag released out there is followed; after
// it the window's store was not drawn on and the pane is clipped to it
// again.
TEST_F(Feedback, AnOverlayTakesWhatThePaneDrawsPastItsWindow) {
  constexpr oColor kRed = {255, 0, 0, 255};
  paint(kBlue);
  oPlatformWindow* window = oGetBackend().platformWindowOf(static_cast<oWindow*>(pane->parent));
  const std::vector<uint8_t> before = pixels();
  oPaneOverlay overlay(pane, {-20, 150, 340, 260, 0, 0});
  auto* drawn = static_cast<oSurface*>(pane->internalport);
  ASSERT_EQ(drawn, window->overlay) << "the pane draws on the overlay";
  EXPECT_EQ(oSurfaceOrigin(drawn), (oPoint{-20, 0}));
  const oZone across = {-10, 190, 330, 250, 0, 0};
  pane->paintZone(&across, &kRed);
  const oSurfacePixels px = oGetSurfacePixels(drawn);
  const auto at = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t*>(px.data + y * px.stride + 4 * (x + 20)) & 0xFFFFFF;
  };
  EXPECT_EQ(px.width, 360);
  EXPECT_EQ(px.height, 260);
  EXPECT_EQ(at(-10, 240), 0xFF0000u) << "left of and below the window";
  EXPECT_EQ(at(325, 195), 0xFF0000u) << "right of the window";
  EXPECT_EQ(at(50, 50), 0x000000u) << "the window's ink";
  EXPECT_EQ(at(100, 100), 0xC8DCFFu) << "the window's background";
  drags.clear();
  releases.clear();
  oMouse().down = true;
  oMoveMouse({95, 335});
  pane->track(releaseAfterFirstPoll, logRelease, nullptr, 0);
  EXPECT_EQ(drags, (std::vector<oPoint>{{-5, 235}}));
  overlay.end();
  EXPECT_EQ(pane->internalport, window->store);
  EXPECT_EQ(window->overlay, nullptr);
  EXPECT_TRUE(pixels() == before) << "the window's store untouched";
  pane->paintZone(&across, &kRed);
  EXPECT_EQ(pixel(50, 195), 0xFF0000u);
  EXPECT_EQ(edges(pane->clipzone), (std::vector<int32_t>{0, 0, 300, 200})) << "clipped to the window again";
}

TEST_F(Feedback, AClickAlreadyReleasedCallsOnlyReleaseproc) {
  drags.clear();
  releases.clear();
  oMoveMouse({120, 130});
  pane->track(logDrag, logRelease, nullptr, 0);
  EXPECT_TRUE(drags.empty());
  EXPECT_EQ(releases, (std::vector<oPoint>{{20, 30}}));
}
}  // namespace
