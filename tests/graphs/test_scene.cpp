#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "expr/theory.h"
#include "graph_fixture.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/limits.h"
#include "graphs/scatterplots.h"
#include "graphs/scene.h"
#include "graphs/surfaces.h"
#include "layout/ports.h"
#include "output/printstate.h"
#include "platform/recordport.h"
#include "support/trees.h"

namespace {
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

  template <class Call>
  static int16_t codeOf(Call call) {
    const int16_t code = oPROTECT(call());
    if (code) oDropError();
    return code;
  }

  // The graph's elements filled into a capacity, then sorted.
  static void fillAndSort(Obj** graph, int32_t capacity) {
    gScene.total = capacity;
    gScene.elements.assign(static_cast<size_t>(capacity), Element{});
    gScene.index = 0;
    FillElements(graph);
    gScene.total = gScene.index;
    SortElements(0, gScene.total);
  }

  oRecordingPort port{{0, 0, 400, 300, 0, 0}, 16};
};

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
    for (size_t i = 0; i < c.z.size(); ++i) gScene.elements.push_back({nullptr, static_cast<int32_t>(i), c.z[i]});
    SortElements(0, static_cast<int32_t>(c.z.size()));
    std::vector<int32_t> order;
    for (const Element& e : gScene.elements) order.push_back(e.serial);
    EXPECT_EQ(order, c.order) << "depths starting " << c.z[0];
  }
}

TEST_F(Scenes, AContourCellIsDrawnAfterTheSurfacePaneOfItsSheetCell) {
  given("(V x) (V y)");
  Obj** graph = cube();
  // Both sheets at one point: equal depths, whatever the sampling.
  Obj** contour = NewContourPlot(Tree("(m 1 3 0 0 0)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("x"), 0);
  Obj** surface = NewSurfacePlot(Tree("(m 1 3 0 0 0)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("1"), 0);
  InsertObj(graph, (*graph)->count, contour);
  InsertObj(graph, (*graph)->count, surface);
  enterGraph(graph);
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 10); }), 0);
  ASSERT_EQ(gScene.total, 2);
  EXPECT_EQ(gScene.elements[0].plot, surface);
  EXPECT_EQ(gScene.elements[1].plot, contour);
  EXPECT_EQ(gScene.elements[0].z - gScene.elements[1].z, 2);
  ResetTheory();
}

TEST_F(Scenes, AnAxisAlwaysYieldsItsLabel) {
  given("(V x)");
  Obj** graph = cube();
  Obj** axis = NewAxis(Tree("(m 1 3 x 0 0)"), Tree("(= x (: (- 1) 1))"), Tree("x"), 5);
  InsertObj(graph, (*graph)->count, axis);
  enterGraph(graph);
  ASSERT_EQ(codeOf([&] { fillAndSort(graph, 400); }), 0);
  int labels = 0, ticks = 0;
  for (int32_t i = 0; i < gScene.total; ++i) {
    labels += gScene.elements[i].serial == 0x20000;
    ticks += gScene.elements[i].serial >= 0x10000 && gScene.elements[i].serial < 0x20000;
  }
  EXPECT_EQ(labels, 1);
  EXPECT_GT(ticks, 0);
  ResetTheory();
}

TEST_F(Scenes, TheBarLiesAQuarterUpTheFrameAndOnlyOutsideDragsAndExports) {
  Obj** graph = cube();
  vbounds = {0, 0, 400, 300, 0, 0};
  initBargraph(graph);
  EXPECT_EQ(zoneText(gScene.barwhole), "50,225,350,229");
  EXPECT_EQ(gScene.breakbetween, 312);
  EXPECT_FALSE(gScene.drawbar) << "a notebook without views shows none";
  GraphRecord(graph)->smoothDrag = 1;
  initBargraph(graph);
  EXPECT_FALSE(gScene.drawbar);
  GraphRecord(graph)->smoothDrag = 0;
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
