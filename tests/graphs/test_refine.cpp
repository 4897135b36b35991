/*
 * Checks how a curve's cached points are refined and thinned. KinkAngle measures the bend at a
 * point in pixels, BuildBetterCurve uses such bends to add points or drop them, and
 * BuildFasterCurve halves a cache for a lower resolution. Points carry a parameter value from 0 to
 * 65535, which places them within the plot's range. The tests either fill a cache by hand against
 * a plotting box set through globals, or prepare a real plot and look at the cache it ends up
 * with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graph_fixture.h"
#include "graphs/curvecache.h"
#include "graphs/refine.h"
#include "output/printstate.h"
#include "support/trees.h"

namespace {
using Refinement = GraphTest;

// A 2D plotting box in which a point's pixel is (h, v) for the plot values
// (h, -v) and the normalised coordinates scaled by the box; a pixel of -1
// stands for a point without position.
void setBox(int32_t scale) {
  // These globals define the mapping that ValuesToP3D and the pixel distances rely on, so the box
  // has to be set before any point is made with at(). One plot unit covers as many pixels as the
  // scale says.
  threeD = false;
  hmin = vmin = -4096;
  hspan = vspan = 8192;
  gbounds = {-4096 * scale, -4096 * scale, 4096 * scale, 4096 * scale, 0, 0};
}

// The value 1e9 lies so far out that the point counts as having no position. The divisions are
// between integers, so pixels should be multiples of the scale: 100000 at scale 10 becomes the
// plot value 10000. The vertical sign flips because pixels count downwards.
Point3D at(int32_t h, int32_t v, int32_t scale = 1) {
  Point3D p = {};
  if (h < 0) {
    ValuesToP3D(1e9, 0, 0, &p);
  } else {
    ValuesToP3D(h / scale, -v / scale, 0, &p);
  }
  return p;
}

// The angles fit a straight-line estimate rather than the arctangent: a rise of 6 over 10 gives 45
// · 6 / 10 = 27, where the true angle is about 31. The tolerances fit 29 divided by the length of
// the legs and cut to a whole number: 29, 14, 9 and 2 for lengths 1, 2, 3 and 10. Two coincident
// points give no angle, and missing positions are reported as negative results.
TEST_F(Refinement, TheBendAtAPointInWholeDegrees) {
  const struct {
    int32_t pixels[6];
    int32_t scale;
    int angle, tolerance;
  } cases[] = {
      {{0, 0, 10, 0, 20, 0}, 1, 0, 2},
      {{0, 0, 10, 0, 10, 10}, 1, 90, 2},
      {{0, 0, 10, 0, 20, 6}, 1, 27, 2},
      {{0, 0, 10, 0, 0, 0}, 1, 180, 2},
      {{0, 0, 10, 0, 20, 10}, 1, 45, 2},
      {{0, 0, 0, 0, 5, 5}, 1, 0, 0},
      {{0, 0, 10, 0, 20, 1}, 1, 4, 2},
      {{0, 0, 100, 0, 200, 1}, 1, 0, 0},
      {{0, 0, 1, 0, 1, 1}, 1, 90, 29},
      {{0, 0, 2, 0, 2, 2}, 1, 90, 14},
      {{0, 0, 3, 0, 3, 3}, 1, 90, 9},
      {{0, 0, 30, 0, 30, 30}, 1, 90, 0},
      {{0, 0, 100000, 0, 100000, 100000}, 10, 90, 0},
      {{-1, 0, 10, 0, 20, 0}, 1, -2, 0},
      {{-1, 0, -1, 0, -1, 0}, 1, -3, 0},
  };
  for (const auto& c : cases) {
    setBox(c.scale);
    const Point3D p1 = at(c.pixels[0], c.pixels[1], c.scale);
    const Point3D p2 = at(c.pixels[2], c.pixels[3], c.scale);
    const Point3D p3 = at(c.pixels[4], c.pixels[5], c.scale);
    // Starting at -1 shows that the tolerance is written in every case, also when the result is
    // negative.
    int tolerance = -1;
    int32_t d12 = 0, d23 = 0;
    EXPECT_EQ(KinkAngle(&p1, &p2, &p3, &tolerance, &d12, &d23), c.angle) << c.pixels[2] << "," << c.pixels[5];
    EXPECT_EQ(tolerance, c.tolerance) << c.pixels[2] << "," << c.pixels[5];
  }
}

TEST_F(Refinement, ASharpBendGetsPointsAtFiveAndThreeEighthsOfItsGaps) {
  // New points all fall on the pixel (5, 5), off both legs of the bend.
  Obj** plot = curveOfX("(: (- 4096) 4096)", "(: (- 4096) 4096)", "(m 1 2 5 (- 5))", "(= x (: 0 1))");
  ASSERT_EQ(prepare(plot), 0);
  // The hand-made box replaces the mapping of the prepared plot, so the pixels below are exact.
  setBox(1);
  cch** bend = NewCurveCache(3);
  const int32_t pixels[3][2] = {{0, 0}, {10, 0}, {10, 10}};
  const uint16_t values[3] = {0, 32768, 65535};
  for (int i = 0; i < 3; ++i) {
    (*bend)->point[i].value = values[i];
    (*bend)->point[i].point = at(pixels[i][0], pixels[i][1]);
  }
  cch** better = nullptr;
  EXPECT_EQ(evaluationsBy([&] { better = BuildBetterCurve(bend, 2); }), 6u);
  rangeloop.end();
  // The new points lie on the sides nearer the bend: 5/8 of the first gap is 20480, and 3/8 of the
  // second is 12287, which added to 32768 gives 45055.
  EXPECT_EQ(valuesOf(better), (std::vector<int32_t>{0, 20480, 32768, 45055, 65535}));
  EXPECT_EQ(valuesOf(bend), (std::vector<int32_t>{0, 32768, 65535})) << "the input is left as it is";
  DisposeCurveCache(better);

  // The pixels become 0, 20 and 20 on one level, so no bend is left to justify the middle point.
  for (int i = 0; i < 3; ++i) (*bend)->point[i].point = at(pixels[i][0] * 2, 0);
  better = BuildBetterCurve(bend, 2);
  EXPECT_EQ(valuesOf(better), (std::vector<int32_t>{0, 65535})) << "straight on: the middle is dropped";
  DisposeCurveCache(better);
  DisposeCurveCache(bend);
}

TEST_F(Refinement, PointsWithoutPositionsAreDroppedAndTheirEdgeIsFound) {
  cch** nowhere = NewCurveCache(5);
  setBox(1);
  for (int i = 0; i < 5; ++i) (*nowhere)->point[i].point = at(-1, 0);
  cch** kept = BuildBetterCurve(nowhere, 2);
  EXPECT_EQ(valuesOf(kept), (std::vector<int32_t>{0, 65535})) << "the first and last stay";
  DisposeCurveCache(kept);
  DisposeCurveCache(nowhere);

  // The curve has positions only from x = 0 upwards, so refinement has to close in on the place
  // where it begins.
  Obj** root = curveOfX("(: (- 1) 1)", "(: (- 1) 1)", "(m 1 2 x (% x))", "(= x (: (- 1) 1))");
  ASSERT_EQ(prepare(root), 0);
  cch** c = cacheOf(root);
  // The points lie in order of value, so the last one missing and the first one seen enclose the
  // edge. Values 0 to 65535 cover -1 to 1, which puts x = 0 at half of 65535; a gap of 5 is about
  // 0.00015 in x.
  int32_t lastMissing = -1, firstSeen = -1;
  for (int32_t i = 0; i < (*c)->count; ++i) {
    const bool seen = !(*c)->point[i].point.data.pdata.outofbounds;
    if (!seen) lastMissing = (*c)->point[i].value;
    if (seen && firstSeen < 0) firstSeen = (*c)->point[i].value;
  }
  EXPECT_LE(lastMissing, 32767) << "x = 0 lies at 32767.5";
  EXPECT_GE(firstSeen, 32768);
  EXPECT_LE(firstSeen - lastMissing, 5);
}

TEST_F(Refinement, ThinningKeepsTheOddPointsAndTheEnds) {
  cch** full = NewCurveCache(128);
  cch** thin = BuildFasterCurve(full);
  std::vector<int32_t> want = {(*full)->point[0].value};
  // Indices 1 to 125 give 63 odd points. The first point and the last, index 127, are added
  // separately, which makes 65.
  for (int i = 1; i <= 125; i += 2) want.push_back((*full)->point[i].value);
  want.push_back(65535);
  EXPECT_EQ(valuesOf(thin), want);
  EXPECT_EQ((*thin)->count, 65);
  DisposeCurveCache(thin);
  DisposeCurveCache(full);

  given("(V x)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** parabola = addCurve(graph, "(m 1 2 x (^ x 2))", "(= x (: 0 1))");
  Obj** line = addCurve(graph, "(m 1 2 x (* 2 x))", "(= x (: 0 1))");
  enterGraph(graph);
  // The flag is raised for the parabola's layout alone and lowered before the line is prepared, so
  // that only the parabola starts from the dense cache.
  makeEPSFile = 1;
  ASSERT_EQ(prepare(parabola), 0);
  makeEPSFile = 0;
  ASSERT_EQ(prepare(line), 0);
  ResolveCurvePlot(parabola, 1);
  EXPECT_EQ(countOf(parabola), 128) << "a higher resolution refines later";
  ResolveCurvePlot(parabola, -1);
  EXPECT_EQ(countOf(parabola), 65);
  cch** linear = cacheOf(line);
  ResolveCurvePlot(line, -1);
  // Comparing the handles, not just the counts, shows that the cache was not even rebuilt.
  EXPECT_EQ(cacheOf(line), linear) << "a linear curve is left alone";
}

// The evaluations are those of the two ends and of one midpoint, which turns out to lie on the
// line and is not kept.
TEST_F(Refinement, AStraightTwoPointCurveCostsThreeEvaluations) {
  Obj** line = curveOfX("(: 0 1)", "(: 0 2)", "(m 1 2 x (* 2 x))", "(= x (: 0 1))");
  EXPECT_EQ(evaluationsBy([&] { EXPECT_EQ(prepare(line), 0); }), 3u);
  EXPECT_EQ(countOf(line), 2) << "the tested midpoint is dropped";
  double min = -1, max = -1;
  StealMinMax(&min, &max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 1);
}

// One evaluation for each of the 18 points: unlike in 2D, no midpoint is tried and none is dropped
// as superfluous.
TEST_F(Refinement, InA3DGraphALinearCurvesPointsPassThrough) {
  given("(V x)");
  Obj** space = addG3D("(: 0 1)", "(: 0 1)", "(: 0 1)");
  Obj** line = addCurve(space, "(m 1 3 x (* 2 x) 0)", "(= x (: 0 1))");
  enterGraph(space);
  EXPECT_EQ(evaluationsBy([&] { EXPECT_EQ(prepare(line), 0); }), 18u);
  EXPECT_EQ(countOf(line), 18) << "not refined";
  EXPECT_EQ((*cacheOf(line))->linear, 1);
}
}  // namespace
