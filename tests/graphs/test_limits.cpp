/*
 * Checks how a graph's record is turned into the globals that describe its drawing: frame and plot
 * boxes, data ranges, units per pixel and the 3D centre, ratios and magnification. A test builds a
 * graph, changes popup values in its record, runs limitsOf and then reads the globals, so what it
 * sees belongs to the latest call. Failures come back as the returned code, and the failing cases
 * call ResetTheory before going on.
 */
#include <gtest/gtest.h>

#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/theory.h"
#include "graph_fixture.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "layout/engine.h"
#include "numeric/calc.h"
#include "support/trees.h"

namespace {
using GraphLimits = GraphTest;

// Zones print as left, top, right, bottom. View 1 has no margins; view 4 takes 40, 10, 20 and 25
// off the frame 1,1,352,160, which leaves 41,11,332,135. Views 0 and 9 give the same box as 4.
TEST_F(GraphLimits, ThePlotAreaIsTheFrameLessTheMarginsOfTheViewRow) {
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  const struct {
    int32_t view;
    const char* fbounds;
  } cases[] = {{4, "41,11,332,135"}, {1, "1,1,352,160"}, {7, "81,51,272,95"}, {9, "41,11,332,135"},
               {0, "41,11,332,135"}};
  for (const auto& c : cases) {
    GraphOf(graph)->viewpopup.value = c.view;
    ASSERT_EQ(limitsOf(graph), 0);
    EXPECT_EQ(zoneText(vbounds), "1,1,352,160") << c.view;
    EXPECT_EQ(zoneText(fbounds), c.fbounds) << c.view;
    EXPECT_EQ(zoneText(gbounds), c.fbounds) << c.view;
  }
  EXPECT_FALSE(threeD);
  // The place shifts the whole frame: 1 + 100 and 1 + 200 at the top left, 352 + 100 and 160 + 200
  // at the bottom right.
  tWhere = {100, 200, 0, 0, 0, 0};
  SetBounds(graph);
  EXPECT_EQ(zoneText(vbounds), "101,201,452,360") << "at the graph's laid-out place";
}

TEST_F(GraphLimits, AThreeDGraphIsInsetAndScaled) {
  Obj** graph = addG3D("(: 0 1)", "(: (- 2) 2)", "(: 0 10)");
  ASSERT_EQ(limitsOf(graph), 0);
  EXPECT_TRUE(threeD);
  EXPECT_EQ(zoneText(fbounds), "21,21,188,188");
  EXPECT_EQ(iFactor, 83);
  EXPECT_DOUBLE_EQ(ycenter, 0);
  EXPECT_DOUBLE_EQ(yratio, 0.5);
  EXPECT_DOUBLE_EQ(zcenter, 5);
  EXPECT_EQ(iDistance, 16 * 4096);
  EXPECT_EQ(iMagnification, 13) << "the default distance keeps the size";
  const struct {
    int32_t persp, view, distance, magnification;
  } cases[] = {{1, 4, 2, 3}, {7, 4, 0, 13}, {7, 1, 0, 25}, {4, 7, 16, 6}, {0, 4, 16, 13}};
  for (const auto& c : cases) {
    G3DOf(graph)->persppopup.value = c.persp;
    G3DOf(graph)->viewpopup.value = c.view;
    ASSERT_EQ(limitsOf(graph), 0);
    EXPECT_EQ(iDistance, c.distance * 4096) << c.persp << " " << c.view;
    EXPECT_EQ(iMagnification, c.magnification) << c.persp << " " << c.view;
    EXPECT_DOUBLE_EQ(rMagnification, c.magnification);
  }
  // With this aspect the axes share one scale: the spans 1, 4 and 10 add up to 15, and 6/15 = 0.4.
  G3DOf(graph)->aspectpopup.value = 2;
  ASSERT_EQ(limitsOf(graph), 0);
  EXPECT_DOUBLE_EQ(xratio, 6.0 / 15) << "6 over the summed spans";
  EXPECT_DOUBLE_EQ(zratio, 6.0 / 15);
}

// In a frame of 200 by 200, ranges of 10 and 5 need 10/200 = 0.05 units per pixel, so the shorter
// one fills 5/0.05 = 100 pixels, centred from 50 to 150. A reversed range keeps the box and turns
// the sign of its units per pixel.
TEST_F(GraphLimits, EqualScalesCentreABoxOfTheSameUnitsPerPixel) {
  const struct {
    const char* x;
    const char* y;
    const char* gbounds;
    double hperpixel, vperpixel;
  } cases[] = {
      {"(: 0 10)", "(: 0 5)", "0,50,200,150", 0.05, 0.05},
      {"(: 10 0)", "(: 0 5)", "0,50,200,150", -0.05, 0.05},
      {"(: 0 5)", "(: 0 (- 10))", "50,0,150,200", 0.05, -0.05},
  };
  for (const auto& c : cases) {
    Obj** graph = addGraph(c.x, c.y);
    GraphOf(graph)->vbounds = {0, 0, 200, 200, 0, 0};
    GraphOf(graph)->viewpopup.value = 1;
    GraphOf(graph)->aspectpopup.value = 2;
    ASSERT_EQ(limitsOf(graph), 0);
    EXPECT_EQ(zoneText(fbounds), "0,0,200,200");
    EXPECT_EQ(zoneText(gbounds), c.gbounds) << c.x << " " << c.y;
    EXPECT_DOUBLE_EQ(hperpixel, c.hperpixel) << c.x << " " << c.y;
    EXPECT_DOUBLE_EQ(vperpixel, c.vperpixel) << c.x << " " << c.y;
  }
}

TEST_F(GraphLimits, AnEmptyRangeIsWidenedAndReportedOnceTheLimitsAreSet) {
  Obj** graph = addGraph("(: 3 3)", "(: 0 0)");
  EXPECT_EQ(limitsOf(graph), 13305);
  EXPECT_NEAR(hmin, 2 - 6e-13, 1e-15);
  EXPECT_NEAR(hmax, 4 + 6e-13, 1e-15);
  EXPECT_DOUBLE_EQ(vmin, -1 - 1e-13);
  EXPECT_DOUBLE_EQ(vmax, 1 + 1e-13);
  EXPECT_EQ(oPROTECT(SetLimits(graph)), 13305);
  EXPECT_EQ(PrintTree(ErrorObj), "(: 0 0)") << "the error shows the last empty range met";
  oDropError();
  ResetTheory();

  Obj** ordinary = addGraph("(: 1 (+ 1 (* 1e-14 1)))", "(: 0 1)");
  EXPECT_EQ(limitsOf(ordinary), 13305) << "a relative width below 1e-13";
  ResetTheory();
}

TEST_F(GraphLimits, RangesThatAreNotFiniteOrNoRangesAreErrors) {
  Obj** graph = addGraph("(: 0 inf)", "(: 0 1)");
  EXPECT_EQ(limitsOf(graph), 13184);
  ResetTheory();
  SetObj(graph, 82, Tree("5"));
  EXPECT_EQ(limitsOf(graph), 13179);
  ResetTheory();
}

// The component of largest size picks the axis and its sign the side: x gives 0 or 1, y 2 or 3, z
// 4 or 5. In the tie of 0.6 and 0.6, y wins over z.
TEST_F(GraphLimits, TheDepthRowChoosesTheOrientation) {
  const struct {
    double x, y, z;
    uint8_t orientation;
  } cases[] = {{0, 0, -1, 5}, {1, 0, 0, 0}, {0, 0.6, 0.6, 2}, {-1, 0, 0, 1}, {0, -1, 0, 3}, {0, 0, 1, 4},
               {0.5, 0.2, 0.7, 4}};
  for (const auto& c : cases) {
    mzx = c.x;
    mzy = c.y;
    mzz = c.z;
    SetupSFMatrix();
    EXPECT_EQ(orientation, c.orientation) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(sfmzz, RealToSFixed(c.z));
  }
}

// The expected gunit is the mean of the two half spans, (4 + 1.5)/2 = 2.75.
TEST_F(GraphLimits, TheGraphLimitConstantsGiveTheRangesOfTheGraph) {
  Obj** graph = addGraph("(: (- 4) 4)", "(: (- 1.5) 1.5)");
  enterGraph(graph);
  const struct {
    const char* name;
    double value;
  } cases[] = {{"xmin", -4}, {"xmax", 4}, {"ymin", -1.5}, {"ymax", 1.5}, {"gunit", 2.75}};
  for (const auto& c : cases) {
    Obj** constant = Tree(c.name);
    EncodeObj(constant);
    EXPECT_DOUBLE_EQ(CalcToReal(constant), c.value) << c.name;
    DispObj(constant);
  }
  EXPECT_DOUBLE_EQ(hmin, -4);
  EXPECT_DOUBLE_EQ(vmax, 1.5);
}
}  // namespace
