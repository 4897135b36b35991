// The paragraph ruler: its band, and tab stops, the margin and the
// justification changed by presses in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/click.h"
#include "boxes/dxstring.h"
#include "eqedit/edit.h"
#include "layout/updateprefs.h"
#include "pane_fixture.h"
#include "platform/events.h"
#include "support/fixture_resources.h"

namespace {
// The fixture makes a one-word paragraph the pane's root, lays it out and draws it, then sends
// presses at points worked out from where the paragraph lies. A press test calls paragraph(),
// paintRuler(), paragraphZone() and drag() in that order, because the points come from the
// laid-out zone. The drawing tests call recorded() instead, which draws on the recording port and
// hands back its calls. The root, the pane, the port and the context are shared state, so a
// paragraph made by one call replaces the one before.
class Ruler : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    // A fatal failure inside the helper ends only the helper; the macro makes it end SetUp() as
    // well.
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    MetricSystem = 0;
    context.rulerMode = 1;
  }
  void TearDown() override {
    // The flag is a global that outlives the fixture. recorded() clears it itself, and this covers
    // a test that is left between the two assignments.
    ePrintDrawing = 0;
    PaneTest::TearDown();
  }
  // The pane's own paragraph, 300 points wide: its ruler spans it.
  eDxString* paragraph() {
    eDxString* ds = eNewDxString(1, nullptr);
    ds->set(0, word("text"));
    // The old root goes first, so a test may call this in a loop, but pointers from an earlier
    // call are then stale. ResetContext() below gives the context the new root.
    delete root;
    root = eNewHeader(ds, nullptr);
    ResetContext(&context, root);
    return ds;
  }
  void paintRuler() {
    pane->setColors(nullptr, nullptr);
    pane->eraseZone(&pane->portzone);
    InvalUnder(root);
    SizeExpr(root, pane, 0, context.magnifyMode, 1, 0);
    DrawExpr(root, pane, 0, context.magnifyMode, 1, 0, eOrigin.x, eOrigin.y);
    SizePort = pane;
  }
  // The band drawn onto the recording port at (0, 0).
  std::vector<std::string> recorded() {
    InvalUnder(root);
    SizeExpr(root, &port, 0, 0, 1, 0);
    // Clearing between layout and drawing leaves only the calls made by DrawExpr() in the result.
    port.calls.clear();
    ePrintDrawing = 1;
    DrawExpr(root, &port, 0, 0, 1, 0, 0, 0);
    ePrintDrawing = 0;
    return port.calls;
  }
  // eSetWhere() leaves its answer in the global eWhere. The zone is returned by value, so later
  // calls that move eWhere do not disturb the caller.
  oZone paragraphZone(eDxString* ds) {
    SizePort = pane;
    eSetWhere(ds);
    return eWhere;
  }
  // The first point is the press and the whole path goes to the pane for tracking. The path must
  // hold at least one point, since front() of an empty vector is undefined.
  void drag(const std::vector<oPoint>& path) {
    pane->path = path;
    oPoint down = path.front();
    ExprClick(&down);
  }
  static std::vector<int32_t> locations(const eDxString* ds) {
    std::vector<int32_t> out;
    for (const eTabStop& s : ds->tabstops) out.push_back(s.location());
    return out;
  }
};

// The calls that begin with a prefix.
std::vector<std::string> callsOf(const std::vector<std::string>& calls, const std::string& prefix) {
  // rfind() from position 0 can match only at the start of the string, so this is a plain prefix
  // test.
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  }
  return out;
}

TEST_F(Ruler, InchesTickEveryNinePointsWithLabelsEveryInchAndLongerQuarters) {
  paragraph();
  const std::vector<std::string> calls = recorded();
  const std::vector<std::string> to = callsOf(calls, "lineTo");
  // Nine entries are needed: the base line and the eight ticks read through to.begin() + 9 below.
  ASSERT_GE(to.size(), 9u);
  EXPECT_EQ(to[0], "lineTo 319,14") << "the base line";
  // A smaller y is a longer tick, counted up from the base line at 14: 2 for a plain tick, 3 at 18
  // and 54, 4 at 36 and 6 at the full inch, 72.
  const std::vector<std::string> ticks = {"lineTo 9,12", "lineTo 18,11", "lineTo 27,12", "lineTo 36,10",
                                          "lineTo 45,12", "lineTo 54,11", "lineTo 63,12", "lineTo 72,8"};
  EXPECT_EQ(std::vector<std::string>(to.begin() + 1, to.begin() + 9), ticks);
  std::vector<std::string> labels;
  for (const std::string& c : callsOf(calls, "drawDeluxeString")) {
    // Strings in another colour are not labels and are passed over. Cutting at " color" keeps the
    // text and its position for the checks.
    if (c.find("color 64,64,64,255") != std::string::npos) labels.push_back(c.substr(0, c.find(" color")));
  }
  // The labels stand 2 to the right of their inch: 72 gives 74 and 288 gives 290. A fifth inch, at
  // 360, would lie beyond the base line's end at 319.
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0].substr(0, 20), "drawDeluxeString \"1\"");
  EXPECT_NE(labels[0].find("at 74,12"), std::string::npos) << labels[0];
  EXPECT_EQ(labels[3].substr(0, 20), "drawDeluxeString \"4\"");
  EXPECT_NE(labels[3].find("at 290,12"), std::string::npos) << labels[3];
}

TEST_F(Ruler, TheInkIsWhiteOnABackgroundOfAtMost349) {
  paragraph();
  // The limit is on the sum of red, green and blue: 149 + 100 + 100 = 349 still gives white, 350
  // gives the dark ink.
  for (const auto& [back, frame] : {std::pair{oColor{149, 100, 100, 255}, "255,255,255,255"},
                                    std::pair{oColor{150, 100, 100, 255}, "64,64,64,255"}}) {
    port.setColors(nullptr, &back);
    const std::vector<std::string> frames = callsOf(recorded(), "frameZone");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NE(frames[0].find(std::string("color ") + frame), std::string::npos) << frames[0];
  }
}

TEST_F(Ruler, AStopDraggedAlongIsReSortedKeptOnTheEdgesAndRemovedOffTheScale) {
  struct Case {
    const char* what;
    int32_t dx, dy;
    std::vector<int32_t> stops;
  };
  // The dragged stop starts at 72. Moved by 88 it lands at 160 and sorts behind 144; moved by 248
  // it stands at 320, past the 300-point margin but still kept. When it is removed, the later
  // stops move up and a vacant one, read as 8191, fills the end.
  const Case cases[] = {
      {"past its neighbour", 88, 0, {144, 160, 216, 288, 360, 432, 8191, 8191, 8191, 8191}},
      {"on the right edge", 248, 0, {144, 216, 288, 320, 360, 432, 8191, 8191, 8191, 8191}},
      {"on the left edge", -72, 0, {0, 144, 216, 288, 360, 432, 8191, 8191, 8191, 8191}},
      {"off the scale", 0, 60, {144, 216, 288, 360, 432, 8191, 8191, 8191, 8191, 8191}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eDxString* ds = paragraph();
    paintRuler();
    const oZone z = paragraphZone(ds);
    const oPoint down = {z.left + 72, z.top + 16};
    const oPoint up = {down.x + c.dx, down.y + c.dy};
    drag({down, up, up});
    // The stops are read through the root, so the check is on the paragraph the header holds after
    // the drag.
    EXPECT_EQ(locations(static_cast<eDxString*>(root->get(0))), c.stops);
  }
}

TEST_F(Ruler, RemovingTheLastStopLeavesALeftStopAt36) {
  eDxString* ds = paragraph();
  // The kind sits above the thirteen bits of the location, so this is a stop of kind 1 at 100.
  // Both parts differ from the expected stop of kind 0 at 36, which shows that the whole entry was
  // replaced.
  ds->tabstops[0].bits = 1 << 13 | 100;
  for (int i = 1; i < kTabStops; ++i) ds->tabstops[i].bits = kVacantStop;
  paintRuler();
  const oZone z = paragraphZone(ds);
  const oPoint down = {z.left + 100, z.top + 16};
  drag({down, {down.x, down.y + 60}, {down.x, down.y + 60}});
  EXPECT_EQ(ds->tabstops[0].location(), 36);
  EXPECT_EQ(ds->tabstops[0].kind(), 0);
}

TEST_F(Ruler, InMagnifyModeADrop144UnitsInLandsAt72Points) {
  context.magnifyMode = 1;
  eDxString* ds = paragraph();
  paintRuler();
  const oZone z = paragraphZone(ds);
  // Two units make a point here, so 288 units in is the stop at 144 points. Dropped at 144 units
  // it lands on 72, where a stop already stands, and both are kept.
  const oPoint down = {z.left + 288, z.top + 16};
  const oPoint up = {z.left + 144, down.y};
  drag({down, up, up});
  EXPECT_EQ(ds->tabstops[0].location(), 72);
  EXPECT_EQ(ds->tabstops[1].location(), 72);
  EXPECT_EQ(ds->tabstops[2].location(), 216);
}

TEST_F(Ruler, AJustificationIconSetsExactlyThatJustification) {
  eDxString* ds = paragraph();
  // Zero comes last so that it has to replace 2; pressed first, it could pass without any change
  // if the paragraph started with it.
  for (const int just : {1, 2, 0}) {
    paintRuler();
    const oZone z = paragraphZone(ds);
    // Icons are 24 units apart and those for justification start at number 10, so the presses fall
    // at 242, 266 and 290 less the zone's left edge, 2 units into each icon.
    const oPoint at = {z.left + (10 + just) * 24 + 2, z.top + 25};
    drag({at});
    EXPECT_EQ(ds->linejust, just);
  }
}

TEST_F(Ruler, ATabKindPressWithEveryStopInsideTheMarginBeeps) {
  eDxString* ds = paragraph();
  // The stops stand at 20, 40 and so on up to 200: none is vacant and none lies beyond the
  // 300-point margin, so there is none to take for a new stop.
  for (int i = 0; i < kTabStops; ++i) ds->tabstops[i].bits = static_cast<uint16_t>(20 * (i + 1));
  paintRuler();
  const oZone z = paragraphZone(ds);
  const int64_t beeps = oBeepCount();
  const oPoint at = {z.left + 24 + 2, z.top + 25};
  // The path goes on after the press, yet tracked stays false: the press is refused before any
  // drag starts.
  drag({at, {at.x + 40, at.y - 10}, {at.x + 40, at.y - 10}});
  EXPECT_EQ(oBeepCount(), beeps + 1);
  EXPECT_EQ(ds->tabstops[9].location(), 200);
  EXPECT_FALSE(pane->tracked);
}

TEST_F(Ruler, ANewStopIsDraggedInFromItsKindsIcon) {
  eDxString* ds = paragraph();
  paintRuler();
  const oZone z = paragraphZone(ds);
  const oPoint at = {z.left + 3 * 24 + 2, z.top + 25};
  // The press is 2 units into its icon, and that grip is taken off again: released at 96, the stop
  // lands at 96 - 2 + 6 = 100.
  const oPoint up = {z.left + 100 + 2 - 6, z.top + 16};
  drag({at, up, up});
  EXPECT_EQ(locations(ds), (std::vector<int32_t>{72, 100, 144, 216, 288, 432, 8191, 8191, 8191, 8191}))
      << "the stop at 360 points, beyond the 300-point margin, was the one taken";
  EXPECT_EQ(ds->tabstops[1].kind(), 2) << "a right stop";
}

TEST_F(Ruler, AMarginDragSetsTheColumnWidthWithinItsBounds) {
  // A width of 300 moved by -100 gives 200; moved by -310 it would be -10 and is held at 36.
  for (const auto& [dx, width] : {std::pair{-100, 200}, std::pair{-310, 36}}) {
    eDxString* ds = paragraph();
    paintRuler();
    const oZone z = paragraphZone(ds);
    // The press is 3 units inside the right edge and still takes the margin. The width changes by
    // the distance dragged, so the 3 units do not show in the result.
    const oPoint down = {z.right - 3, z.top + 10};
    const oPoint up = {down.x + dx, down.y};
    drag({down, up, up});
    EXPECT_EQ(ds->colwidth, width);
  }
}
}  // namespace
