// The column of graph buttons: its zones at each icon size, no buttons in
// a frame too low for them, and the resolution steps they make.
#include <gtest/gtest.h>

#include <string>

#include "base/breath.h"
#include "graph_fixture.h"
#include "graphs/buttons.h"
#include "graphs/graphclicks.h"
#include "graphs/limits.h"
#include "graphs/surfaces.h"
#include "support/trees.h"
#include "layout/engine.h"
#include "layout/ports.h"

namespace {
class GraphButtons : public GraphTest {
 protected:
  // dIconIndex is global and these tests overwrite it, so it is saved here and put back before the
  // base fixture is taken down.
  void SetUp() override {
    GraphTest::SetUp();
    savedIndex = dIconIndex;
  }
  void TearDown() override {
    dIconIndex = savedIndex;
    GraphTest::TearDown();
  }
  static oZone zoneOf(int index) {
    oZone z;
    SetAGBRect(&z, index);
    return z;
  }
  int32_t savedIndex = 0;
};

TEST_F(GraphButtons, AtIconSizeOneTheKnifeSpans23PixelsAndTheZoomButtonStarts27Lower) {
  dIconIndex = 1;
  vbounds = {100, 50, 500, 350, 0, 0};
  const oZone knife = zoneOf(kKnifeButton), zoom = zoneOf(kZoomButton);
  // The zone sits one pixel inside the frame's right and top edges. The next button starts at 51 +
  // 27 = 78, 4 pixels below this one's end.
  EXPECT_EQ(zoneText(knife), "485,51,499,74");
  EXPECT_EQ(zoom.top - knife.top, 27);
  EXPECT_EQ(zoom.bottom - zoom.top, 23);
  // The halves of the resolution button split its height less its gutter.
  const oZone upper = zoneOf(kResolutionButton + kUpperHalf), lower = zoneOf(kResolutionButton + kLowerHalf);
  // The third button starts at 51 + 2 * 27 = 105; its 23 pixels are 10, a gutter of 3, and 10.
  EXPECT_EQ(zoneText(upper), "485,105,499,115");
  EXPECT_EQ(zoneText(lower), "485,118,499,128");
  oZone column;
  SetGBRect(&column);
  EXPECT_EQ(zoneText(column), "481,50,500,159");
}

TEST_F(GraphButtons, AFrameLowerThanTheColumnHasNoButtons) {
  dIconIndex = 1;
  // 109 is the column's height at icon size 1, 159 - 50 in the test above. One pixel less than
  // this sum must already count as too low.
  const oCoord tallEnough = 109 + dSixteen + dFour;
  vbounds = {0, 0, 300, tallEnough, 0, 0};
  EXPECT_FALSE(NotEnoughRoom());
  vbounds.bottom = tallEnough - 1;
  EXPECT_TRUE(NotEnoughRoom());
  EXPECT_EQ(zoneText(zoneOf(kKnifeButton)), "0,0,0,0");
  // With room, the knife would span 285 to 299 across and 1 to 24 down, so this point would hit
  // it.
  const oPoint onKnife = {290, 5};
  EXPECT_FALSE(TestAGB(kKnifeButton, &onKnife));
}

TEST_F(GraphButtons, TheResolutionStaysWithin0And10) {
  given("(V x) (V y)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  const struct {
    int from, direction, to;
  } cases[] = {{5, 1, 6}, {5, -1, 4}, {10, 1, 10}, {0, -1, 0}, {9, 1, 10}};
  for (const auto& c : cases) {
    GraphRecord(graph)->resolution = static_cast<uint8_t>(c.from);
    AccOne(graph, c.direction);
    EXPECT_EQ(GraphRecord(graph)->resolution, c.to) << c.from << " by " << c.direction;
  }
}

TEST_F(GraphButtons, AResolutionStepResamplesTheSurfacesButNotAtTheEnds) {
  given("(V x) (V y)");
  Obj** graph = addG3D("(: 0 1)", "(: 0 1)", "(: 0 1)");
  Obj** surface = NewSurfacePlot(Tree("(m 1 3 x y 0)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("1"), 5);
  InsertObj(graph, (*graph)->count, surface);
  // Goes through the plot on each call, so a cache replaced by AccOne is seen too. From 33 rows to
  // 65, the 32 cells between them double.
  auto side = [&] { return (*SurfacePlotOf(surface)->cache)->nrows; };
  GraphRecord(graph)->resolution = 5;
  ASSERT_EQ(side(), 33);
  AccOne(graph, 1);
  EXPECT_EQ(side(), 65) << "from 5 up";
  GraphRecord(graph)->resolution = 10;
  AccOne(graph, 1);
  EXPECT_EQ(side(), 65) << "at 10 nothing changes";
  GraphRecord(graph)->resolution = 0;
  AccOne(graph, -1);
  EXPECT_EQ(side(), 65) << "at 0 nothing changes";
}

TEST_F(GraphButtons, ADragBeginsAfterSixPixelsOrFifteenTicks) {
  // Across and down add up: {4, 3} makes 7 pixels and is a drag, {3, 3} makes 6 and is not. Time
  // counts only when timed is set: 16 ticks are enough, 15 are not.
  const struct {
    oPoint moved;
    int32_t ticks;
    bool timed, significant;
  } cases[] = {{{4, 3}, 0, true, true},   {{3, 3}, 0, true, false}, {{-3, -3}, 0, true, false},
               {{0, 7}, 0, false, true},  {{0, 0}, 16, true, true}, {{0, 0}, 15, true, false},
               {{0, 0}, 16, false, false}};
  for (const auto& c : cases) {
    // Cleared for each case, since a true left by one would answer for the next.
    significantdrag = false;
    downtime = oGetTicks() - c.ticks;
    CheckForSignificantDrag(c.moved, {0, 0}, c.timed);
    EXPECT_EQ(significantdrag, c.significant) << c.moved.x << "," << c.moved.y << " after " << c.ticks;
  }
}
}  // namespace
