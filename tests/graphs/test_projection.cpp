/*
 * Checks the fixed-point numbers behind plotted points, the way from plot values through
 * normalised positions to pixels in 2D and 3D, and the lighting of panes. Most tests fill the
 * view's globals directly through set2D or set3D instead of entering a graph, so these must be set
 * before a point is computed or projected. ValuesToP3D stores the normalised position and its
 * flags, and P3DToPix turns that into a pixel or refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "graph_fixture.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "numeric/calc.h"
#include "support/trees.h"

namespace {
using FixedPoint = GraphTest;
using Projection = GraphTest;

TEST_F(FixedPoint, ConversionsProductsAndBounds) {
  // One is 4096, and -32768 is kept for no value. 1/8192 is half a unit and rounds up to 1. 7.9998
  // * 4096 is 32767.18, past the largest number, so it has no value, as do NaN and the infinities.
  const struct {
    double real;
    SFixed fixed;
  } toFixed[] = {{1.0, 4096},       {-0.5, -2048},    {0.0, 0},         {7.9997, 32767},
                 {7.9998, -32768},  {-8.0, -32768},   {NAN, -32768},    {INFINITY, -32768},
                 {-INFINITY, -32768}, {1.0 / 8192, 1}};
  for (const auto& c : toFixed) EXPECT_EQ(RealToSFixed(c.real), c.fixed) << c.real;

  // Positions are kept up to 3 either way, 3 * 4096 = 12288; one unit more has no value.
  const struct {
    SFixed in, out;
  } bounded[] = {{12288, 12288}, {-12288, -12288}, {12289, -32768}, {-12289, -32768}, {0, 0}};
  for (const auto& c : bounded) EXPECT_EQ(BoundSFixed(c.in), c.out) << c.in;

  // The product of -2048 and 1 is half a unit below zero and gives 0, where a plain shift right by
  // 12 would give -1.
  const struct {
    SFixed a, b, product;
  } products[] = {{4096, 4096, 4096}, {-2048, 1, 0}, {2048, 2048, 1024}, {-4096, 4096, -4096}};
  for (const auto& c : products) EXPECT_EQ(MultSFixed(c.a, c.b), c.product) << c.a << " " << c.b;

  EXPECT_EQ(SFixedToReal(6144), 1.5);
  EXPECT_EQ(SFixedToReal(-2048), -0.5);
  EXPECT_TRUE(std::isnan(SFixedToReal(-32768)));
}

// A 2D graph with the ranges 0:10 and 0:10 and the plotting box 10..110
// across and down.
void set2D() {
  threeD = false;
  hmin = vmin = 0;
  hspan = vspan = 10;
  gbounds = {10, 10, 110, 110, 0, 0};
}

Point3D computed(double x, double y) {
  Point3D p = {};
  ValuesToP3D(x, y, 0, &p);
  return p;
}

TEST_F(Projection, PlotValuesMapOntoTheBoxAndFarOnesHaveNoPosition) {
  set2D();
  const Point3D kept = computed(15, 5);
  EXPECT_EQ(kept.x, 8192) << "normalised 2.0 is kept";
  EXPECT_EQ(kept.y, 0);
  EXPECT_TRUE(kept.data.pdata.locOK);
  EXPECT_FALSE(kept.data.pdata.outofbounds);
  // 25 normalises to 25 / 10 * 2 - 1 = 4, beyond the limit of 3. The point still counts as
  // computed, so locOK and outofbounds are set together.
  const Point3D far = computed(25, 5);
  EXPECT_EQ(far.x, -32768);
  EXPECT_TRUE(far.data.pdata.locOK);
  EXPECT_TRUE(far.data.pdata.outofbounds);
  oPoint pixel;
  EXPECT_FALSE(P3DToPix(&far, &pixel, 0));
  EXPECT_TRUE(computed(NAN, 5).data.pdata.outofbounds);

  const struct {
    double value;
    int32_t h, v;
  } pixels[] = {{0, 10, 110}, {5, 60, 60}, {10, 110, 10}, {15, 160, -39}};  // -39.5 truncated toward zero
  // Half a unit is added before the fraction is cut off. At 15, v is 110 - 150 = -40, then -39.5,
  // and so -39.
  for (const auto& c : pixels) {
    const Point3D p = computed(c.value, c.value);
    ASSERT_TRUE(P3DToPix(&p, &pixel, 0)) << c.value;
    EXPECT_EQ(pixel.x, c.h) << c.value;
    EXPECT_EQ(pixel.y, c.v) << c.value;
  }
  EXPECT_EQ(GetPDZ(&kept), 0);
}

TEST_F(Projection, APrinterSizedBoxProjectsWithoutOverflow) {
  set2D();
  gbounds = {0, 0, 400000, 400000, 0, 0};
  // The fixed 1.5 is 6144, and 6144 * 400000 is about 2.46 * 10^9, past a signed 32-bit integer.
  const Point3D p = computed(25.0 / 2, 25.0 / 2);
  oPoint pixel;
  ASSERT_TRUE(P3DToPix(&p, &pixel, 0));
  EXPECT_EQ(pixel.x, 500000) << "normalised 1.5";
  EXPECT_EQ(pixel.y, -99999) << "truncated toward zero";
}

TEST_F(Projection, AComputedPointIsNotEvaluatedAgain) {
  given("(V x) (V y)");
  Obj** graph = addGraph("(: 0 10)", "(: 0 10)");
  enterGraph(graph);
  Obj** vector = Tree("(m 1 2 x 3)");
  EncodeObj(vector);
  SetTempValue(Slot(vector, 0), 5.0);
  Point3D p = {};
  const uint64_t before = P3DEvaluationCount;
  CalcToP3D(vector, &p);
  EXPECT_EQ(P3DEvaluationCount, before + 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, -1638);
  // With x = 10 a new evaluation would give 4096, so an x still at 0 shows that the stored
  // position was used.
  SetTempValue(Slot(vector, 0), 10.0);
  CalcToP3D(vector, &p);
  EXPECT_EQ(P3DEvaluationCount, before + 1);
  EXPECT_EQ(p.x, 0) << "locOK keeps the position";
  Obj** bad = Tree("(m 1 2 y 3)");
  EncodeObj(bad);
  Point3D q = {};
  EXPECT_EQ(oPROTECT(CalcToP3D(bad, &q)), 13248);
  oDropError();
  EXPECT_FALSE(q.data.pdata.locOK);
  // The slot belongs to the vector, so its temporary value is reset before the vector is disposed
  // of.
  ResetTempValue(Slot(vector, 0));
  DispObj(vector);
  DispObj(bad);
}

// A 3D view along the z axis: right is x, up is y, depth is z.
void set3D(int32_t distance) {
  threeD = true;
  mxx = myy = mzz = 1;
  mxy = mxz = myx = myz = mzx = mzy = 0;
  // This replaces the 1 set above: device y grows downward, so y must be turned over to point up.
  // It has to precede SetupSFMatrix, which works from these entries.
  myy = -1;
  SetupSFMatrix();
  gbounds = {0, 0, 200, 200, 0, 0};
  iFactor = 100;
  iMagnification = 13;
  rMagnification = 13;
  // The distance is held both in fixed point and as a real, and the two must agree.
  iDistance = distance * 4096;
  rDistance = distance;
  xcenter = ycenter = zcenter = 0;
  xratio = yratio = zratio = 1;
}

TEST_F(Projection, ThreeDPointsBehindTheEyeHaveNoPixelButKeepTheirCorners) {
  set3D(1);
  Point3D p = {};
  ValuesToP3D(0.5, 0.25, -0.75, &p);
  oPoint pixel;
  EXPECT_FALSE(P3DToPix(&p, &pixel, 2)) << "depth -0.75 + distance 1 is 0.25 from the eye";
  // The last argument of P3DToPix picks the column of corners to fill, and it is filled even when
  // there is no pixel.
  EXPECT_EQ(corners[0][2], 2048);
  EXPECT_EQ(corners[1][2], 1024);
  EXPECT_EQ(corners[2][2], -3072);
  ValuesToP3D(0.5, 0.25, 0, &p);
  ASSERT_TRUE(P3DToPix(&p, &pixel, 0));
  // 100 + 0.5 * 100 * 13 / (0 + 1) = 750: the centre plus the magnified offset over the distance
  // from the eye.
  EXPECT_EQ(pixel.x, 750);
  EXPECT_EQ(pixel.y, -224) << "truncated toward zero";
  EXPECT_EQ(GetPDZ(&p), 0);
  double h = 0, v = 0;
  Norm3DToPix(0.5, 0.25, 0, &h, &v);
  EXPECT_DOUBLE_EQ(h, 750);
  EXPECT_DOUBLE_EQ(v, -225);
  xcenter = 1;
  xratio = 0.5;
  ThreeDToPix(2, 0.25, 0, &h, &v);
  EXPECT_DOUBLE_EQ(h, 750) << "in range units";
  Norm3DToPix(0, 0, -0.8, &h, &v);
  EXPECT_TRUE(std::isnan(h) && std::isnan(v));
  Obj** vector = Tree("(m 1 3 5 0 (/ 1 2))");
  int32_t z = 0;
  VectorToZ(vector, &z);
  EXPECT_EQ(z, 2048) << "the depth of the normalised point";
  DispObj(vector);
  // Distance 0 means no perspective, so the point refused above now has a pixel.
  set3D(0);
  ValuesToP3D(0.5, 0.25, -0.75, &p);
  ASSERT_TRUE(P3DToPix(&p, &pixel, 0));
  EXPECT_EQ(pixel.x, 133);
  EXPECT_EQ(GetPDZ(&p), -3072);
}

TEST_F(Projection, PanesAreLitByTheirOrientation) {
  set3D(0);
  // Corners 0 and 3, 1 and 2 opposite, all in the screen plane: the
  // normal points at the viewer, (0, 0, 256) once scaled.
  const SFixed square[3][4] = {{100, -100, 100, -100}, {100, 100, -100, -100}, {0, 0, 0, 0}};
  const SFixed line[3][4] = {{0, 100, 200, 300}, {0, 100, 200, 300}, {0, 0, 0, 0}};
  const struct {
    const SFixed (*corners)[4];
    int scheme;
    oColor in, out;
  } cases[] = {
      {square, 4, {64, 128, 200, 255}, {49, 98, 153, 255}},
      {square, 5, {64, 64, 64, 7}, {49, 49, 49, 7}},
      {line, 4, {64, 128, 200, 255}, {64, 128, 200, 255}},
  };
  for (const auto& c : cases) {
    // Lighting reads the global corners, so they are filled here without projecting. The points of
    // line are collinear and have no normal, so their colour stays as it was.
    std::memcpy(corners, c.corners, sizeof corners);
    oColor color = c.in;
    IlluminateColor(&color, c.scheme);
    EXPECT_EQ(color.red, c.out.red) << c.scheme;
    EXPECT_EQ(color.green, c.out.green) << c.scheme;
    EXPECT_EQ(color.blue, c.out.blue) << c.scheme;
    EXPECT_EQ(color.alpha, c.out.alpha) << c.scheme;
  }
  threeD = false;
  std::memcpy(corners, square, sizeof corners);
  oColor flat = {64, 64, 64, 255};
  IlluminateColor(&flat, 4);
  EXPECT_EQ(flat.red, 64) << "2D leaves colours alone";
}
}  // namespace
