/*
 * Checks how a 3D graph is turned into depth-sorted elements and drawn. The plots are counted to
 * estimate the room, each fills in its elements with a plot, a serial and a depth, and the
 * elements are sorted and drawn in that order, all through the global gScene. SortNDrawGraph runs
 * the whole path and releases the elements and curve families at its end; the tests that need to
 * look at them run the filling and sorting steps themselves. A recording port keeps the drawing
 * calls as text, so strokes and labels can be counted and compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "expr/theory.h"
#include "graph_fixture.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/fields.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/scatterplots.h"
#include "graphs/scene.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/ports.h"
#include "output/printstate.h"
#include "platform/events.h"
#include "platform/recordport.h"
#include "platform/ticks.h"
#include "support/trees.h"

namespace {
// Directs drawing to a recording port and clears the global scene after each test, so that
// elements or families left by one test do not reach the next.
class Scenes : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    SetDrawPort(&port);
  }
  void TearDown() override {
    gScene = Scene{};
    GraphTest::TearDown();
  }

  Obj** cube() { return addG3D("(: (- 1) 1)", "(: (- 1) 1)", "(: (- 1) 1)"); }
  // A cube holding the plots, compiled, its limits set and its theory
  // current.
  Obj** cubeWith(std::initializer_list<Obj**> plots) {
    // The plots go in before the graph is entered, because entering compiles the graph as it then
    // stands.
    Obj** graph = cube();
    for (Obj** plot : plots) InsertObj(graph, (*graph)->count, plot);
    enterGraph(graph);
    return graph;
  }

  // Turns an error raised by the call into a returned code and drops the error, so a test can
  // assert on the code and carry on.
  template <class Call>
  static int16_t codeOf(Call call) {
    const int16_t code = oPROTECT(call());
    if (code) oDropError();
    return code;
  }

  // The graph's elements filled into a capacity, then sorted.
  static void fillAndSort(Obj** graph, int32_t capacity) {
    // Does by hand the filling and sorting that SortNDrawGraph does, but leaves the elements in
    // place to be inspected. It does not refill, so the capacity must be larger than the number of
    // elements expected. The total is cut to the number filled before sorting, which keeps the
    // blank elements at the end out of the order.
    gScene.total = capacity;
    gScene.elements.assign(static_cast<size_t>(capacity), Element{});
    gScene.index = 0;
    FillElements(graph);
    gScene.total = gScene.index;
    SortElements(0, gScene.total);
  }

  // The serials of the scene's elements.
  static std::set<int32_t> serials() {
    // A set drops duplicates, so its size equals the total only when the serials are distinct.
    std::set<int32_t> found;
    for (int32_t i = 0; i < gScene.total; ++i) found.insert(gScene.elements[i].serial);
    return found;
  }

  oRecordingPort port{{0, 0, 400, 300, 0, 0}, 16};
};

// The array counts as too small as soon as it is full, even if nothing was lost. With room for 96,
// 95 points pass at once, but 96 points fill it and force a second go. An estimate of 0 starts
// with room for 1, and three points then need 1, 2 and 4.
TEST_F(Scenes, ACountThatFillsTheCapacityRefillsOnceWithTwiceTheRoom) {
  given("(V k)");
  struct Case {
    const char* range;
    int32_t points, room;
    int fills;
  } cases[] = {{"(= k (: 1 95))", 96, 96, 1}, {"(= k (: 1 96))", 96, 96, 2}, {"(= k (: 1 3))", 0, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    Obj** graph = cube();
    Obj** plot = NewScatPlot(Tree("(m 1 3 0 0 0)"), Tree(c.range), Tree("4"), 5);
    InsertObj(graph, (*graph)->count, plot);
    // Resizing the cache sets the estimate independently of how many points the range really
    // yields.
    ResizeCurveCache(ScatPlotOf(plot)->cache, c.points);
    enterGraph(graph);
    gScene.index = 0;
    CountElements(graph);
    EXPECT_EQ(gScene.index, c.points) << "the estimate is the cache's count";
    ASSERT_EQ(codeOf([&] { SortNDrawGraph(graph); }), 0);
    EXPECT_EQ(gScene.fills, c.fills);
    EXPECT_TRUE(gScene.elements.empty()) << "the elements go with the call";
    ResetTheory();
  }
}

// Greater depths come first: 1, 3, 2 gives the serials 1, 2, 0. The sort is not stable, as four
// equal depths come out as 0, 3, 2, 1, so the table fixes the exact partition and not just a
// descending result.
TEST_F(Scenes, SortingFollowsItsPartitionWithTiesSplitByParity) {
  // Worked by hand: the middle element is the pivot, the last takes its
  // slot, and an equal key goes forward when the two ends differ in parity.
  struct Case {
    std::vector<int32_t> z;
    std::vector<int32_t> order;
  } cases[] = {
      {{1, 3, 2}, {1, 2, 0}},
      {{5, 5, 5, 5}, {0, 3, 2, 1}},
      {{4, 4}, {0, 1}},
      {{2, 7, 7, 1, 9}, {4, 1, 2, 0, 3}},
      {{3}, {0}},
  };
  for (const Case& c : cases) {
    gScene.elements.clear();
    // The serial is the starting position, so the sorted serials show where each element came
    // from.
    for (size_t i = 0; i < c.z.size(); ++i) gScene.elements.push_back({nullptr, static_cast<int32_t>(i), c.z[i]});
    SortElements(0, static_cast<int32_t>(c.z.size()));
    std::vector<int32_t> order;
    for (const Element& e : gScene.elements) order.push_back(e.serial);
    EXPECT_EQ(order, c.order) << "depths starting " << c.z[0];
  }
}

// At resolution 0 each sheet gives a single cell. The contour is inserted first, so only the
// difference of 2 in depth, not the order of insertion, can put the surface ahead of it.
TEST_F(Scenes, AContourCellIsDrawnAfterTheSurfacePaneOfItsSheetCell) {
  given("(V x) (V y)");
  // Both sheets at one point: equal depths, whatever the sampling.
  Obj** contour = NewContourPlot(Tree("(m 1 3 0 0 0)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("x"), 0);
  Obj** surface = NewSurfacePlot(Tree("(m 1 3 0 0 0)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("1"), 0);
  Obj** graph = cubeWith({contour, surface});
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 10); }), 0);
  ASSERT_EQ(gScene.total, 2);
  EXPECT_EQ(gScene.elements[0].plot, surface);
  EXPECT_EQ(gScene.elements[1].plot, contour);
  EXPECT_EQ(gScene.elements[0].z - gScene.elements[1].z, 2);
  ResetTheory();
}

TEST_F(Scenes, EachContourOfA3DGraphLabelsItsOwnLevels) {
  given("(V x) (V y)");
  Obj** graph = cubeWith({
      NewContourPlot(Tree("(m 1 3 x y (- 1))"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("x"), 5),
      NewContourPlot(Tree("(m 1 3 x y 1)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("(* 100 y)"), 5),
  });
  ASSERT_EQ(codeOf([&] { SortNDrawGraph(graph); }), 0);
  // The cells of both are drawn interleaved by depth; each label still
  // reads its own plot's levels: tenths of x, tens of 100 y.
  int tenths = 0, tens = 0;
  // The number follows the opening quote, and stod stops at the closing one. Sizes up to 1 count
  // as levels of x, while whole numbers from 10 to 100 count as levels of 100 y; a label in
  // between would mean that one plot had read the other's levels.
  for (const std::string& c : port.calls) {
    if (c.rfind("drawDeluxeString \"", 0) != 0) continue;
    const double v = std::stod(c.substr(c.find('"') + 1));
    EXPECT_TRUE(std::fabs(v) <= 1 || (std::fabs(v) >= 10 && std::fabs(v) <= 100 && v == std::round(v))) << c;
    (std::fabs(v) <= 1 ? tenths : tens) += 1;
  }
  // Both kinds have to occur more than once, or the loop above would also pass with one contour
  // left unlabelled.
  EXPECT_GT(tenths, 1);
  EXPECT_GT(tens, 1);
  ResetTheory();
}

TEST_F(Scenes, AnAxisAlwaysYieldsItsLabel) {
  given("(V x)");
  Obj** graph = cubeWith({NewAxis(Tree("(m 1 3 x 0 0)"), Tree("(= x (: (- 1) 1))"), Tree("x"), 5)});
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 400); }), 0);
  int labels = 0, ticks = 0;
  for (int32_t i = 0; i < gScene.total; ++i) {
    // The serial tells the parts of an axis apart: 0x20000 is the label, and the values from
    // 0x10000 up to it are ticks.
    labels += gScene.elements[i].serial == 0x20000;
    ticks += gScene.elements[i].serial >= 0x10000 && gScene.elements[i].serial < 0x20000;
  }
  EXPECT_EQ(labels, 1);
  EXPECT_GT(ticks, 0);
  ResetTheory();
}

TEST_F(Scenes, ACurveOverAProductOfRangesIsAFamilyOfThirtyCurves) {
  given("(V t) (V u)");
  Obj** family = NewCurvePlot(Tree("(m 1 3 t u 0)"), Tree("(* (= t (: 0 1)) (= u (: 0 1)))"), 5);
  Obj** graph = cubeWith({family});
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 20000); }), 0);
  std::set<int32_t> members;
  // The upper half of a serial is the member of the family and the lower 16 bits are the segment
  // within it.
  for (int32_t serial : serials()) members.insert(serial >> 16);
  ASSERT_EQ(members.size(), 30u) << "six members a resolution step at resolution 5";
  EXPECT_EQ(*members.rbegin(), 29);
  ASSERT_EQ(gScene.families.size(), 1u);
  const std::vector<cch**>& caches = gScene.families[0].members;
  ASSERT_EQ(caches.size(), 30u);
  // The box spans -1:1 as 4096ths: u = 0, 1/2 and 29/30 (u = 1 is no
  // member), each member from t = 0 to t = 1.
  const struct {
    size_t member;
    SFixed y;
  } heights[] = {{0, 0}, {15, 2048}, {29, 3959}};
  // Member m lies at u = m / 30, so member 15 is at 2048 and member 29 at 4096 · 29 / 30 = 3959,
  // cut to a whole number.
  for (const auto& h : heights) {
    cch** c = caches[h.member];
    EXPECT_EQ(GetPD(c, 0)->y, h.y) << "member " << h.member;
    EXPECT_EQ(GetPD(c, (*c)->count - 1)->y, h.y) << "member " << h.member;
    EXPECT_EQ(GetPD(c, 0)->x, 0);
    EXPECT_EQ(GetPD(c, (*c)->count - 1)->x, 4096);
  }
  // The filling step leaves the members' caches to its caller, so they are released here, before
  // the full drawing below builds its own.
  for (cch** c : caches) DisposeCurveCache(c);
  gScene.families.clear();
  // The number is saved now because the drawing below sets the scene's total again.
  const int32_t segments = gScene.total;
  ResetTheory();

  port.calls.clear();
  ASSERT_EQ(codeOf([&] { SortNDrawGraph(graph); }), 0) << "drawn, not refused as a malformed range";
  int strokes = 0;
  for (const std::string& c : port.calls) strokes += c.rfind("lineTo ", 0) == 0;
  EXPECT_EQ(strokes, segments) << "each segment of each member drawn";
  EXPECT_TRUE(gScene.families.empty()) << "the members go with the call";
  // A linear mark of -1 shows that the plot's cache was never laid out.
  EXPECT_EQ((*CurvePlotOf(family)->cache)->linear, -1) << "the plot's own cache is not used";
  EXPECT_FALSE(hasTempValue("t"));
  EXPECT_FALSE(hasTempValue("u"));
  ResetTheory();
}

TEST_F(Scenes, ACurveGivesASegmentBetweenEachTwoPointsAndNoneForALonePoint) {
  given("(V t)");
  Obj** line = NewCurvePlot(Tree("(m 1 3 t 0 0)"), Tree("(= t (: (- 1) 1))"), 5);
  Obj** graph = cubeWith({line});
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 100); }), 0);
  // A linear curve of a 3D graph at resolution 5: 18 points, 17 segments.
  ASSERT_EQ(countOf(line), 18);
  EXPECT_EQ(serials().size(), 17u);
  EXPECT_EQ(*serials().rbegin(), 16) << "none from the last point";
  // A cache of one point, as a notebook file may carry, is no curve: it is
  // laid out afresh and gives the segments of the whole curve again.
  ResizeCurveCache(cacheOf(line), 1);
  (*cacheOf(line))->linear = 1;
  // The linear mark makes the shortened cache look finished, so it is the single point that has to
  // trigger the new layout.
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 100); }), 0);
  EXPECT_EQ(countOf(line), 18);
  EXPECT_EQ(gScene.total, 17);
  ResetTheory();
}

// Three lines of 17 segments give 51 elements, with the line in the upper half of the serial and
// the segment in the lower. The milestone line must look like the others here.
TEST_F(Scenes, AGridGivesTheSegmentsOfEachLineDrawnInStyleOneAndItsColour) {
  given("(V x) (V y)");
  // Lines at y = -1, 0 and 1; the one at 0 is a milestone, which a 2D
  // graph strokes stronger.
  Obj** grid = NewGrid(Tree("(m 1 3 x y 0)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("1"));
  GridPlotOf(grid)->color = {0, 0, 0, 255};
  Obj** graph = cubeWith({grid});
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 400); }), 0);
  std::set<int32_t> expected;
  // Each line a linear curve of 18 points in a 3D graph at resolution 5.
  for (int32_t line = 0; line < 3; ++line)
    for (int32_t segment = 0; segment < 17; ++segment) expected.insert(line << 16 | segment);
  EXPECT_EQ(serials(), expected);

  port.calls.clear();
  DrawElements();
  // A second port records what a plain black stroke of style 1 looks like. Each stroke of the grid
  // is compared with that text, so the test does not depend on how the port words its calls. The
  // main port is put back afterwards.
  oRecordingPort styleOne{{0, 0, 400, 300, 0, 0}, 16};
  SetDrawPort(&styleOne);
  const oColor black = {0, 0, 0, 255};
  gStartCurve(&black, 1);
  SetDrawPort(&port);
  int strokes = 0;
  for (const std::string& c : port.calls) {
    if (c.rfind("startDeluxeLine ", 0) != 0) continue;
    ++strokes;
    EXPECT_EQ(c, styleOne.calls.at(0));
  }
  EXPECT_EQ(strokes, 51);
  ResetTheory();
}

TEST_F(Scenes, ATagGivesOneElementForItsAnchorAndOneForEachPointOfItsStem) {
  Obj** tag = NewTagPlot(Tree("(m 1 3 0 0 (- 1))"), Tree("(m 1 3 0 0 1)"), 5);
  Obj** graph = cubeWith({tag});
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 100); }), 0);
  ASSERT_EQ(gScene.total, 1) << "no stem: the anchor alone";
  EXPECT_EQ(gScene.elements[0].serial, 0);
  // With the stem switched on, the anchor is no longer a lone element: the same tag now yields the
  // points of its stem.
  TagPlotOf(tag)->stempopup.value = 1;
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 100); }), 0);
  ASSERT_EQ(gScene.total, 32) << "2^5 points along the stem";
  // Along a straight stem the depth runs one way: sorted, the points come
  // from one end to the other.
  std::vector<int32_t> order;
  for (int32_t i = 0; i < gScene.total; ++i) order.push_back(gScene.elements[i].serial);
  // Which end is deeper depends on the view, so either direction is accepted, but the order must
  // then be unbroken.
  const bool fromAnchor = order.front() == 0;
  for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(order[i], fromAnchor ? i : 31 - i);
  ResetTheory();
}

// Draws one scene again and again, each time with the interruption set 23 breaths later, until the
// drawing finishes first. The plots cover loops over one and over several ranges as well as a
// curve family, the places where temporary values or caches could be left behind.
TEST_F(Scenes, AnInterruptionAtAnyBreathLeavesNoTemporaryValueAndNothingOfTheScene) {
  given("(V x) (V y) (V k) (V j) (V t) (V u)");
  Obj** graph = cubeWith({
      NewSurfacePlot(Tree("(m 1 3 x y (* x y))"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("x"), 1),
      NewContourPlot(Tree("(m 1 3 x y (- 1))"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("x"), 1),
      NewScatPlot(Tree("(m 1 3 k j 0)"), Tree("(* (= k (: 0 1)) (= j (: 0 1)))"), Tree("4"), 1),
      NewFieldP(Tree("(m 1 3 x y 0)"), Tree("(m 1 3 y (- x) 0)"), Tree("(* (= x (: (- 1) 1)) (= y (: (- 1) 1)))"), 1),
      NewCurvePlot(Tree("(m 1 3 t (* t t) u)"), Tree("(* (= t (: 0 1)) (= u (: 0 1)))"), 1),
  });
  GraphOf(graph)->resolution = 1;
  // Scripted ticks make the breaths independent of the real clock, so a failing breath number can
  // be repeated.
  oSetFakeTicks(1000, 6);
  int breath = 1;
  for (;; breath += 23) {
    mResetBreathClock();
    oScriptInterruption(breath);
    const int16_t code = codeOf([&] { SortNDrawGraph(graph); });
    // The interruption is switched off before the checks, so that it cannot strike outside the
    // drawing.
    oScriptInterruption(0);
    for (const char* name : {"x", "y", "k", "j", "t", "u"}) EXPECT_FALSE(hasTempValue(name)) << name << ", breath " << breath;
    EXPECT_EQ(GetMultiRangeDimensions(), 0) << "the loops over several ranges ended, breath " << breath;
    EXPECT_TRUE(gScene.elements.empty()) << "breath " << breath;
    EXPECT_TRUE(gScene.families.empty()) << "breath " << breath;
    if (code == 0) break;
    // Apart from success, the interruption's own code is the only one accepted; another error
    // would stop the test.
    ASSERT_EQ(code, 13091) << "breath " << breath;
  }
  // Breaths go 1, 24, 47, 70, 93, 116, so passing 100 means that at least five drawings were
  // really interrupted.
  EXPECT_GT(breath, 100);
  ResetTheory();
}

TEST_F(Scenes, TheBarLiesAQuarterUpTheFrameAndOnlyOutsideDragsAndExports) {
  Obj** graph = cube();
  vbounds = {0, 0, 400, 300, 0, 0};
  initBargraph(graph);
  // In a frame of 400 by 300 the bar keeps an eighth of the width, 50, free on each side. Its top
  // is at 225, three quarters of the way down, and it is 4 high.
  EXPECT_EQ(zoneText(gScene.barwhole), "50,225,350,229");
  EXPECT_EQ(gScene.breakbetween, 312);
  EXPECT_FALSE(gScene.drawbar) << "a notebook without views shows none";
  GraphRecord(graph)->smoothDrag = 1;
  initBargraph(graph);
  EXPECT_FALSE(gScene.drawbar);
  GraphRecord(graph)->smoothDrag = 0;
  // The inhibiting flag is global, so it is raised for this one call and lowered before the result
  // is checked.
  gInhibitBarGraph = 1;
  initBargraph(graph);
  gInhibitBarGraph = 0;
  EXPECT_FALSE(gScene.drawbar);
  Obj** loose = NewG3D(Tree("(: 0 1)"), Tree("(: 0 1)"), Tree("(: 0 1)"));
  initBargraph(loose);
  EXPECT_FALSE(gScene.drawbar) << "a graph outside a notebook";
  DispObj(loose);
}
}  // namespace
