/*
 * Builds scatter plots, vector fields, surfaces and contours from small expression trees, then
 * checks their cached points and the text of the drawing calls. Most tests declare variables, put
 * a plot in a graph and enter it, run the prepare or plot step under error protection, and read
 * the cache or the port. Where one calculation is tested alone, cached points and bounds are
 * filled in by hand. The current port, the bounds, temporary values and row sizes are shared
 * state, so a test that borrows another port puts the usual one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "expr/errors.h"
#include "expr/selection.h"
#include "graph_fixture.h"
#include "graphs/colormaps.h"
#include "graphs/contours.h"
#include "graphs/fields.h"
#include "graphs/limits.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/axes.h"
#include "graphs/grids.h"
#include "graphs/tags.h"
#include "layout/engine.h"
#include "layout/image_fixture.h"
#include "layout/plotrows.h"
#include "layout/propclicks.h"
#include "layout/ports.h"
#include "numeric/calc.h"
#include "platform/recordport.h"
#include "support/trees.h"

namespace {
// Plots of the other kinds prepared and drawn on a recording port at 16
// device units to 16 points.
class PlotKinds : public GraphTest {
 protected:
  // From here on, drawing lands in port.calls as text. A test that switches ports has to set this
  // one again, since later checks read its calls.
  void SetUp() override {
    GraphTest::SetUp();
    SetDrawPort(&port);
  }

  std::vector<std::string> callsOf(const std::string& word) const {
    std::vector<std::string> found;
    for (const std::string& c : port.calls) {
      if (c.compare(0, word.size() + 1, word + " ") == 0) found.push_back(c);
    }
    return found;
  }

  // A graph over the ranges with the plot appended, compiled, its theory
  // current.
  Obj** inGraph(const std::string& xrange, const std::string& yrange, Obj** plot) {
    Obj** graph = addGraph(xrange, yrange);
    // Inserting at the current count puts the plot last. This comes before enterGraph, so that the
    // graph is entered with the plot already in it.
    InsertObj(graph, (*graph)->count, plot);
    enterGraph(graph);
    return plot;
  }

  // Zero means the call ran through. After a failure the error is dropped before returning, so one
  // test can provoke several failures in a row.
  template <class Call>
  static int16_t codeOf(Call call) {
    const int16_t code = oPROTECT(call());
    if (code) oDropError();
    return code;
  }

  // The plot values of a point: the inverse of the 2D normalisation.
  static double xOf(const Point3D* p) { return (SFixedToReal(p->x) + 1) / 2 * hspan + hmin; }
  // Both conversions use the spans of the graph entered last. A fixed y of 0 over the range 0 to
  // 30 gives (0 + 1) / 2 * 30 + 0 = 15.
  static double yOf(const Point3D* p) { return (SFixedToReal(p->y) + 1) / 2 * vspan + vmin; }

  oRecordingPort port{{0, 0, 400, 300, 0, 0}, 16};
};

// --- Scatter plots and the iteration over several ranges ---------------------

TEST_F(PlotKinds, ScatterPointsFollowTheirRangesWithTheLastVaryingFastest) {
  given("(V k) (V j)");
  // The second case pins the order: k stays at 1 while j runs through 1, 2 and 3, then k moves to
  // 2. In the third, the fractional bounds 0.5 and 3.7 give the whole numbers 1, 2 and 3. In the
  // last, the range ? stands for a single point.
  struct Case {
    const char* values;
    const char* range;
    std::vector<std::pair<double, double>> points;
  } cases[] = {
      {"(m 1 2 k (^ k 2))", "(= k (: 1 5))", {{1, 1}, {2, 4}, {3, 9}, {4, 16}, {5, 25}}},
      {"(m 1 2 k j)", "(* (= k (: 1 2)) (= j (: 1 3)))", {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
      {"(m 1 2 k 1)", "(= k (: 0.5 3.7))", {{1, 1}, {2, 1}, {3, 1}}},
      {"(m 1 2 2 3)", "?", {{2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    Obj** plot = inGraph("(: 0 10)", "(: 0 30)", NewScatPlot(Tree(c.values), Tree(c.range), Tree("4"), 5));
    ASSERT_EQ(codeOf([&] { PrepScatPlot(plot); }), 0);
    cch** cache = ScatPlotOf(plot)->cache;
    // A mismatch has to stop the test here, because the loop below indexes the expected points by
    // the cache's count.
    ASSERT_EQ((*cache)->count, static_cast<int32_t>(c.points.size()));
    for (int32_t i = 0; i < (*cache)->count; ++i) {
      // One fixed unit is 1/4096 of half the span, about 0.004 for the range of 30, so 0.01 leaves
      // room for rounding but not for a wrong point.
      EXPECT_NEAR(xOf(GetPD(cache, i)), c.points[i].first, 0.01) << "point " << i;
      EXPECT_NEAR(yOf(GetPD(cache, i)), c.points[i].second, 0.01) << "point " << i;
      EXPECT_EQ(GetPD(cache, i)->data.elevation, 4) << "4 points across";
    }
  }
  Obj** fifteen = inGraph("(: 0 10)", "(: 0 30)",
                          NewScatPlot(Tree("(m 1 2 k j)"), Tree("(* (= k (: 1 5)) (= j (: 1 3)))"), Tree("4"), 5));
  ASSERT_EQ(codeOf([&] { PrepScatPlot(fifteen); }), 0);
  EXPECT_EQ((*ScatPlotOf(fifteen)->cache)->count, 15);
  EXPECT_FALSE(hasTempValue("k"));
  EXPECT_FALSE(hasTempValue("j"));
}

TEST_F(PlotKinds, MarkerSizesAreMagnitudesInPointsAndNoneForNaN) {
  given("(V k)");
  // The size is made storable first: -3 becomes 3, 0 times infinity is NaN and becomes 0, and
  // 100000 is cut to 32767.
  struct Case {
    const char* size;
    int32_t stored;
  } cases[] = {{"(- 3)", 3}, {"(* 0 inf)", 0}, {"1", 1}, {"0", 0}, {"100000", 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Obj** plot = inGraph("(: 0 10)", "(: 0 10)", NewScatPlot(Tree("(m 1 2 k k)"), Tree("(= k (: 1 2))"), Tree(c.size), 5));
    port.calls.clear();
    ASSERT_EQ(codeOf([&] { PlotScatPlot(plot); }), 0);
    EXPECT_EQ(GetPD(ScatPlotOf(plot)->cache, 0)->data.elevation, c.stored);
    // Size 0 must not even start a line, whereas size 1 gives a dot for each of the two points.
    if (c.stored == 0) EXPECT_TRUE(callsOf("startDeluxeLine").empty()) << "nothing drawn";
    if (c.stored == 1) {
      EXPECT_EQ(callsOf("dotAt").size(), 2u);
      EXPECT_EQ(callsOf("startDeluxeLine").front(), "startDeluxeLine " + std::to_string(dQuarter) + " color 0,0,255,255 style 0 mode 1")
          << "a quarter point wide";
    }
  }
}

TEST_F(PlotKinds, MarkerShapesStrokeFromTheirCentre) {
  // Half of 9 in whole numbers is 4, so shapes 4 and 2 reach 4 units from the centre; shape 6
  // reaches half as far again, 6 units. Comparing the whole call list also rules out extra strokes
  // and a changed order.
  struct Case {
    int shape;
    std::vector<std::string> strokes;
  } cases[] = {
      {4, {"moveTo 100,100", "lineTo 100,96", "lineTo 96,104", "lineTo 104,104", "lineTo 100,96"}},
      {2, {"moveTo 104,100", "lineTo 96,100", "moveTo 100,104", "lineTo 100,96"}},
      {6, {"moveTo 100,100", "lineTo 100,94", "lineTo 94,100", "lineTo 100,106", "lineTo 106,100", "lineTo 100,94"}},
  };
  for (const Case& c : cases) {
    port.calls.clear();
    DrawLineMarker({100, 100}, c.shape, 9);
    EXPECT_EQ(port.calls, c.strokes) << "shape " << c.shape << ", size 9 drawn as 8";
  }
  port.calls.clear();
  DrawSolidMarker({100, 100}, 21, 8, &oBlack);
  EXPECT_EQ(port.calls.front(), "paintZone 96,96,104,104 color 0,0,0,255");
}

TEST_F(PlotKinds, AnInnerRangeWhoseCountChangesIs13178AndLeavesNoTemporaryValues) {
  // The assumption k = 1 gives the inner bound a value of its own, with which j has one step. Once
  // the iteration sets k to 2, j has two, and the counts disagree. Both variables must be released
  // on this error path too.
  given("(V k) (V j) (A (= k 1))");
  Obj** plot = inGraph("(: 0 10)", "(: 0 10)",
                       NewScatPlot(Tree("(m 1 2 k j)"), Tree("(* (= k (: 1 3)) (= j (: 1 k)))"), Tree("4"), 5));
  EXPECT_EQ(codeOf([&] { PrepScatPlot(plot); }), 13178);
  EXPECT_FALSE(hasTempValue("k"));
  EXPECT_FALSE(hasTempValue("j"));
}

TEST_F(PlotKinds, AScatterCacheGrowsToItsPointsAndKeepsItsRoom) {
  given("(V k)");
  Obj** plot = inGraph("(: 0 300)", "(: 0 300)", NewScatPlot(Tree("(m 1 2 k k)"), Tree("(= k (: 1 200))"), Tree("4"), 5));
  // Before preparing, the count is the room of a new cache, 96 points; afterwards it is the number
  // of points computed, so 200 needs the cache to grow.
  EXPECT_EQ((*ScatPlotOf(plot)->cache)->count, 96);
  ASSERT_EQ(codeOf([&] { PrepScatPlot(plot); }), 0);
  EXPECT_EQ((*ScatPlotOf(plot)->cache)->count, 200);
}

// More points than one block of the cache holds (about 14.9 million at 18
// bytes a point) are out of memory, -108, and the plot keeps the cache it
// had: 2 * 10^7 points, 10^9, and 10^7 by 10^7.
TEST_F(PlotKinds, AScatterOfMorePointsThanACacheHoldsIsOutOfMemoryAndKeepsItsCache) {
  given("(V k) (V j)");
  for (const char* range : {"(= k (: 1 20000000))", "(= k (: 1 1000000000))",
                            "(* (= k (: 1 10000000)) (= j (: 1 10000000)))"}) {
    Obj** plot = inGraph("(: 0 300)", "(: 0 300)", NewScatPlot(Tree("(m 1 2 k k)"), Tree(range), Tree("4"), 5));
    // 10^7 by 10^7 is 10^14, far past 32 bits, so the total has to be judged without wrapping. A
    // count still at 96 shows that the failed attempt left the cache alone.
    EXPECT_EQ(codeOf([&] { PlotScatPlot(plot); }), kErrOutOfMemory) << range;
    EXPECT_EQ((*ScatPlotOf(plot)->cache)->count, 96) << range;
    EXPECT_FALSE(hasTempValue("k")) << range;
    EXPECT_FALSE(hasTempValue("j")) << range;
  }
}

// --- Vector fields ------------------------------------------------------------

TEST_F(PlotKinds, AFieldsGridStepHalvesWithEachDensityStep) {
  given("(V x) (V y)");
  EXPECT_DOUBLE_EQ(FieldGridStep(2, 2, 3), 0.25);
  EXPECT_DOUBLE_EQ(FieldGridStep(2, 2, 4), 0.125);
  Obj** plot = inGraph("(: (- 1) 1)", "(: (- 1) 1)",
                       NewFieldP(Tree("(m 1 2 x y)"), Tree("(m 1 2 y (- x))"),
                                 Tree("(* (= x (: (- 1) 1)) (= y (: (- 1) 1)))"), 5));
  ASSERT_EQ(codeOf([&] { PrepFieldP(plot); }), 0);
  // A step of 0.25 from -1 to 1 has nine positions counting both ends, and 9 * 9 = 81.
  EXPECT_EQ((*FieldPOf(plot)->cache)->count, 81);
  EXPECT_FALSE(hasTempValue("x"));
}

TEST_F(PlotKinds, AFullLengthArrowIsSixteenPointsAtTheDefaults) {
  given("(V x)");
  // The length doubles with a step up in size and halves with a step up in density: 16 at density
  // 3 and size 2, 32 at size 3, 8 at density 4.
  struct Case {
    int density, size;
    const char* shaft;
  } cases[] = {{3, 2, "line 16,0"}, {4, 2, "line 8,0"}, {2, 2, "line 32,0"}, {3, 3, "line 32,0"}, {3, 1, "line 8,0"}};
  Obj** plot = inGraph("(: (- 1) 1)", "(: (- 1) 1)", NewFieldP(Tree("(m 1 2 0 0)"), Tree("(m 1 2 1 0)"), Tree("?"), 5));
  for (const Case& c : cases) {
    FieldP* f = FieldPOf(plot);
    oInitPopupValue(&f->densitypopup, 209, c.density);
    oInitPopupValue(&f->sizepopup, 210, c.size);
    // Writing straight into the cache avoids evaluating the field. ValuesToP3D comes first because
    // it also sets flags in the point's data. Byte 255 is the full positive component and 128 is
    // zero, so the arrow is horizontal.
    Point3D* p = GetPD(f->cache, 0);
    ValuesToP3D(0, 0, 0, p);
    p->data.fdata.dx = 255;
    p->data.fdata.dy = 128;
    port.calls.clear();
    DrawArrow(plot, 0);
    const std::vector<std::string> shafts = callsOf("line");
    ASSERT_FALSE(shafts.empty());
    EXPECT_EQ(shafts.front(), c.shaft) << "density " << c.density << " size " << c.size;
  }
}

TEST_F(PlotKinds, A3DArrowAtPrinterResolutionIsTheScreensArrowScaledUp) {
  Obj** graph = addG3D("(: (- 1) 1)", "(: (- 1) 1)", "(: (- 1) 1)");
  Obj** plot = NewFieldP(Tree("(m 1 3 0 0 0)"), Tree("(m 1 3 1 1 1)"), Tree("?"), 5);
  InsertObj(graph, (*graph)->count, plot);
  enterGraph(graph);
  // The arrow of a full-length field vector along every axis, drawn on the
  // screen and at 1200 dots an inch (16 points are 267 dots).
  const auto shaftOn = [&](oRecordingPort& on) {
    // Both ports get the same bytes, so the shafts differ through the port alone. The usual port
    // is put back before the search, and a shaft left at 0, 0 means that no line was found.
    Point3D* p = GetPD(FieldPOf(plot)->cache, 0);
    ValuesToP3D(0, 0, 0, p);
    p->data.fdata.dx = p->data.fdata.dy = p->data.fdata.dz = 255;
    SetDrawPort(&on);
    DrawArrow(plot, 0);
    SetDrawPort(&port);
    oPoint shaft = {};
    for (const std::string& c : on.calls)
      if (std::sscanf(c.c_str(), "line %d,%d", &shaft.x, &shaft.y) == 2) break;
    return shaft;
  };
  oRecordingPort screen{{0, 0, 400, 300, 0, 0}, 16}, printer{{0, 0, 6667, 5000, 0, 0}, 267};
  const oPoint small = shaftOn(screen), large = shaftOn(printer);
  ASSERT_TRUE(small.x != 0 || small.y != 0);
  const double scale = 267.0 / 16;
  // Rounding on the screen can hide up to one screen unit, about 16.7 printer dots; two more dots
  // are allowed for rounding on the printer.
  EXPECT_NEAR(large.x, small.x * scale, scale + 2) << small.x;
  EXPECT_NEAR(large.y, small.y * scale, scale + 2) << small.y;
}

TEST_F(PlotKinds, ASelectedVectorOfNumbersMakesATrueVector) {
  given("(V v) (V x) (A (= v (m 1 2 3 4))) (A (= v (+ 3 4)))");
  Obj** graph = addGraph("(: (- 5) 5)", "(: (- 5) 5)");
  enterGraph(graph);
  // With the graph last in the theory, count - 3 is the assumption with the plain vector and count
  // - 2 the one with the sum. Selecting must come first, because NewFieldP looks at the selection
  // when it is called.
  Select(prop((*theory())->count - 3), kSelWhole);
  Obj** vector = NewFieldP(Tree("(m 1 2 x x)"), Tree("(m 1 2 3 4)"), Tree("(= x (: 0 1))"), 5);
  InsertObj(graph, (*graph)->count, vector);
  // The selection overrides the arguments: the location becomes the origin and the range ?, which
  // leaves one arrow instead of a grid.
  EXPECT_EQ(FieldPOf(vector)->sizepopup.value, 5);
  EXPECT_EQ(PrintTree(FieldPOf(vector)->location), "(m 1 2 0 0)");
  EXPECT_EQ(PrintTree(FieldPOf(vector)->range), "?");
  enterGraph(graph);
  ASSERT_EQ(codeOf([&] { PlotFieldP(vector); }), 0);
  EXPECT_EQ((*FieldPOf(vector)->cache)->count, 1);
  const auto lines = callsOf("startDeluxeLine");
  ASSERT_FALSE(lines.empty()) << "the vector is drawn";
  // The 18 characters end with the space after the 2, so a width of 20 would not pass.
  EXPECT_EQ(lines.front().substr(0, 18), "startDeluxeLine 2 ") << "two points wide";
  ZeroTheSel();
  Select(prop((*theory())->count - 2), kSelWhole);
  // The sum 3 + 4 is no vector of numbers, so this stays an ordinary field of size 2. It is never
  // put in a graph, so the test disposes of it.
  Obj** sum = NewFieldP(Tree("(m 1 2 x x)"), Tree("(m 1 2 3 4)"), Tree("(= x (: 0 1))"), 5);
  EXPECT_EQ(FieldPOf(sum)->sizepopup.value, 2);
  DispObj(sum);
  ZeroTheSel();
}

TEST_F(PlotKinds, TheByteCodingKeepsTheSignAndNoValue) {
  // A component v at scale 1 becomes 128 + 127v with the fraction cut off: 0.5 gives 191.5 and so
  // 191. Finite values past 1 are held at 255. Byte 0 is kept free for NaN and infinity, which is
  // why -1 is coded as 1.
  struct Case {
    double v;
    uint8_t byte;
  } cases[] = {{1, 255}, {-1, 1}, {0, 128}, {5, 255}, {0.5, 191}, {std::nan(""), 0}, {HUGE_VAL, 0}};
  for (const Case& c : cases) EXPECT_EQ(FloatToByte(c.v, 1), c.byte) << c.v;
  int32_t component = 0;
  EXPECT_FALSE(ByteToPix(0, &component));
  EXPECT_TRUE(ByteToPix(1, &component));
  EXPECT_EQ(component, -127);
  // Halves round upward: 1.5 to 2, but -1.5 to -1.
  EXPECT_EQ(half(3), 2);
  EXPECT_EQ(half(-3), -1);
}

TEST_F(PlotKinds, SmallFieldsScaleByTheirLargestExponent) {
  ResetAutoscale();
  EXPECT_EQ(AutoscaleOf(3), 1) << "nothing collected";
  for (double v : {3.0, 0.5, 1e-200}) collectAutoscale(v);
  EXPECT_EQ(AutoscaleOf(3), 4) << "3 is 0.75 times 2^2";
  ResetAutoscale();
  // The argument sets how many outliers are dropped, one for every sixteen. Here 100 is 0.78 times
  // 2^7 and goes; 1.5 is 0.75 times 2^1 and gives the scale 2.
  for (int i = 0; i < 16; ++i) collectAutoscale(i < 1 ? 100.0 : 1.5);
  EXPECT_EQ(AutoscaleOf(16), 2) << "one outlier dropped, the next exponent kept";
  ResetAutoscale();
  for (double v : {100.0, 1.5}) collectAutoscale(v);
  EXPECT_EQ(AutoscaleOf(48), 2) << "three spent of two entries: past them, the last exponent serves";
}

// --- Surfaces -----------------------------------------------------------------

TEST_F(PlotKinds, AtResolutionZeroASurfaceIsOnePane) {
  given("(V x) (V y)");
  Obj** plot = inGraph("(: (- 1) 1)", "(: (- 1) 1)",
                       NewSurfacePlot(Tree("(m 1 2 x y)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("1"), 0));
  EXPECT_EQ((*SurfacePlotOf(plot)->cache)->nrows, 2);
  ASSERT_EQ(codeOf([&] { PlotSurface(plot); }), 0);
  EXPECT_EQ(callsOf("paintPolygon").size(), 1u);
  EXPECT_FALSE(hasTempValue("x"));
}

TEST_F(PlotKinds, ResolvingASheetKeepsThePositionsBothShare) {
  given("(V x) (V y)");
  // Point (i, j) of the coarser sheet is (2i, 2j) of the finer one. From 3 by 3 down to 2 by 2 the
  // four corners survive; from 33 by 33 up to 65 by 65 the 1089 old points do.
  struct Case {
    int resolution, direction, side;
    int kept;
  } cases[] = {{1, -1, 2, 4}, {5, 1, 65, 33 * 33}, {0, 1, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    Obj** plot = NewSurfacePlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("1"), c.resolution);
    sch** old = SurfacePlotOf(plot)->cache;
    // The old points are marked as done and carry their own index in x, so a survivor tells where
    // it came from.
    for (int32_t i = 0; i < (*old)->nrows * (*old)->ncols; ++i) {
      (*old)->points[i].data.pdata.locOK = 1;
      (*old)->points[i].data.pdata.colorOK = 1;
      (*old)->points[i].x = static_cast<SFixed>(i);
    }
    ResolveSurfacePlot(plot, c.direction);
    sch** fresh = SurfacePlotOf(plot)->cache;
    ASSERT_EQ((*fresh)->nrows, c.side);
    int kept = 0;
    for (int32_t i = 0; i < (*fresh)->nrows * (*fresh)->ncols; ++i) {
      kept += (*fresh)->points[i].data.pdata.locOK;
      EXPECT_FALSE((*fresh)->points[i].data.pdata.colorOK);
    }
    EXPECT_EQ(kept, c.kept);
    if (c.direction < 0) EXPECT_EQ(SheetPoint(fresh, 1, 1)->x, 8) << "the far corner of the 3 by 3 sheet";
    DispObj(plot);
  }
  // With a side of 2, taking every second point would lose the far edge, so no position is carried
  // over.
  Obj** even = NewSurfacePlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("1"), 0);
  (*SurfacePlotOf(even)->cache)->points[0].data.pdata.locOK = 1;
  ResolveSurfacePlot(even, -1);
  EXPECT_FALSE((*SurfacePlotOf(even)->cache)->points[0].data.pdata.locOK) << "halving an even sheet keeps nothing";
  DispObj(even);
}

TEST_F(PlotKinds, ASingleColourNeverEvaluatesTheShading) {
  given("(V x) (V y)");
  // A 2 by 2 matrix cannot serve as a shade, so a plot that succeeds has not evaluated it.
  Obj** plot = inGraph("(: (- 1) 1)", "(: (- 1) 1)",
                       NewSurfacePlot(Tree("(m 1 2 x y)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"),
                                      Tree("(m 2 2 1 2 3 4)"), 1));
  EXPECT_EQ(codeOf([&] { PlotSurface(plot); }), 0);
  // The first plot left its results in the sheet. They are invalidated so that the second plot has
  // to work out colours, now from the shading.
  InvalSCache(SurfacePlotOf(plot)->cache);
  SetSurfaceColoring(plot, 2);
  oInitPopupValue(&SurfacePlotOf(plot)->interppopup, 190, 2);
  EXPECT_NE(codeOf([&] { PlotSurface(plot); }), 0) << "a matrix is no real shade";
}

TEST_F(PlotKinds, AnExplicitScaleMapsItsEndsToTheEndsOfTheColours) {
  given("(V x)");
  Obj** plot = NewSurfacePlot(Tree("(m 1 2 x x)"), Tree("(= x (: 0 1))"), Tree("(= x (: 0 1))"), Tree("x"), 0);
  SetSurfaceColoring(plot, 2);
  oInitPopupValue(&SurfacePlotOf(plot)->interppopup, 190, 2);
  enterGraph(addGraph("(: 0 1)", "(: 0 1)"));
  // Over 2 to 4, the value 3 lies at 0.5, and 0.5 * 255 cut off is 127; 5 lies at 1.5 and is held
  // at 1. A plain 7 is no span, so 0.5 is used unscaled. The empty span 2 to 2 divides by zero: 2
  // itself has no colour, 3 goes to the top end and 1 to the bottom.
  struct Case {
    const char* shade;
    double x;
    int grey;  // -1: transparent
  } cases[] = {{"(= x (: 2 4))", 3, 127}, {"(= x (: 2 4))", 5, 255}, {"(= x 7)", 0.5, 127},
               {"(= x (: 2 2))", 2, -1},  {"(= x (: 2 2))", 3, 255}, {"(= x (: 2 2))", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shade);
    Obj** shade = Tree(c.shade);
    EncodeObj(shade);
    Point3D p = {};
    const int16_t code = codeOf([&] {
      const ShadeScale s = GetShadeScale(shade);
      // The shade is evaluated from this temporary value, so it has to be in place before
      // CalcColor and is taken away afterwards, ahead of the next case.
      SetTempValue(s.shade, c.x);
      CalcColor(plot, s.shade, &p, s.scaled, s.mini, s.maxi);
      ResetTempValue(s.shade);
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(p.data.pdata.colorOK);
    if (c.grey < 0) EXPECT_TRUE(p.data.pdata.transparent);
    else EXPECT_EQ(p.data.pdata.red, c.grey) << "at " << c.x;
    DispObj(shade);
  }
  DispObj(plot);
}

// --- Colour maps --------------------------------------------------------------

TEST(ColourMaps, LimitsGradientsMapsHuesAndSpaces) {
  const double inf = std::numeric_limits<double>::infinity();
  // NaN is limited to 1, just like a value that is too large, so a caller that wants no colour for
  // NaN has to test for it before limiting.
  const double limits[][2] = {{-0.5, 0}, {0, 0}, {0.25, 0.25}, {1, 1}, {7, 1}, {inf, 1}, {-inf, 0}, {std::nan(""), 1}};
  for (const auto& l : limits) EXPECT_EQ(Limit01(l[0]), l[1]) << l[0];
  oColor grey = {};
  MapGradient(0.5, &oBlack, &oWhite, &grey);
  EXPECT_EQ(grey.red, 127);
  const struct {
    double v;
    uint32_t rgb;
  } map1[] = {{0, 0x000000}, {0.25, 0x404000}, {0.5, 0xFF0000}, {1, 0xFFFFFF}};
  for (const auto& m : map1) {
    uint8_t r, g, b;
    CustomColorMap(m.v, 0, &r, &g, &b);
    EXPECT_EQ(uint32_t{r} << 16 | g << 8 | b, m.rgb) << m.v;
  }
  const double pi = 3.14159265358979;
  // A third of pi is a sixth of the circle: it leads from red to yellow, and with a negative angle
  // the other way round to magenta.
  const struct {
    double angle;
    uint32_t rgb;
  } hues[] = {{0, 0xFF0000}, {pi / 3, 0xFFFF00}, {-pi / 3, 0xFF00FF}};
  for (const auto& h : hues) {
    oColor c = {};
    ASSERT_TRUE(GetHueColor(h.angle, &c));
    EXPECT_EQ(uint32_t{c.red} << 16 | c.green << 8 | c.blue, h.rgb) << h.angle;
  }
  oColor none = {1, 2, 3, 255};
  EXPECT_FALSE(GetHueColor(inf, &none)) << "an infinite angle has no hue";
  EXPECT_FALSE(MapDirect(3, inf, 0.5, 1, &none));
  oColor direct = {};
  ASSERT_TRUE(MapDirect(1, 1, 0.5, 0, &direct));
  EXPECT_EQ(direct.red, 255);
  EXPECT_EQ(direct.green, 127);
  EXPECT_EQ(direct.blue, 0);
  oColor unit = {}, expected = {};
  SetComplexColoring({0, 1}, &expected, 0);
  ComplexColorMap({0, 1}, &unit);
  EXPECT_EQ(unit.red, expected.red);
  EXPECT_EQ(unit.green, expected.green);
  EXPECT_EQ(unit.blue, expected.blue);
  // Starting from 9 shows that black is really written. The components are unsigned, so their sum
  // is 0 only when the three of them are.
  oColor zero = {9, 9, 9, 255};
  ComplexColorMap({0, 0}, &zero);
  EXPECT_EQ(zero.red + zero.green + zero.blue, 0);
}

TEST_F(PlotKinds, PointFlagsSurviveTheColouring) {
  Obj** plot = NewSurfacePlot(Tree("(m 1 2 0 0)"), Tree("(= x (: 0 1))"), Tree("(= x (: 0 1))"), Tree("1"), 0);
  Point3D p = {};
  // The flags are set by hand, as if the position had been computed and found out of bounds.
  // Colouring adds the colour and colorOK beside them and must not clear them.
  p.data.pdata.locOK = 1;
  p.data.pdata.outofbounds = 1;
  CalcColor(plot, SurfacePlotOf(plot)->shade, &p, false, 0, 0);
  EXPECT_TRUE(p.data.pdata.locOK);
  EXPECT_TRUE(p.data.pdata.outofbounds);
  EXPECT_TRUE(p.data.pdata.colorOK);
  EXPECT_EQ(p.data.pdata.red, 255) << "white, the colour of a new surface";
  DispObj(plot);
}

// --- Contours -----------------------------------------------------------------

TEST(ContourLevels, SpacingsGiveRoundStepsAndTheZeroLevel) {
  // A code holds the level in its high byte: the start is 16 * 256 = 4096 and an interval adds
  // 256, so 0.5 in steps of 0.1 lies five intervals up, at 5376.
  const ContourLevels eight = Reckoning(0, 1, 4);
  EXPECT_DOUBLE_EQ(eight.inc, 0.1);
  EXPECT_DOUBLE_EQ(eight.start, 0);
  EXPECT_DOUBLE_EQ(eight.top, 1);
  EXPECT_EQ(EncodeElevation(0, eight.start, eight.inc, eight.start, eight.top), 4096);
  EXPECT_EQ(EncodeElevation(0.5, eight.start, eight.inc, eight.start, eight.top), 4096 + 5 * 256);
  // With spacing 1 the step is 1.1 times the larger magnitude, 1.1 * 3 = 3.3. Starting at -3.3,
  // the next level is exactly the zero level.
  const ContourLevels zero = Reckoning(-3, 2, 1);
  EXPECT_NEAR(zero.start, -3.3, 1e-12);
  EXPECT_NEAR(zero.inc, 3.3, 1e-12);
  // When the step is 0, NaN or negative, the start value 2 keeps its code 4096, while the other
  // values tried get 0xFFFF, the code for no level.
  struct Case {
    double e, inc;
    uint16_t code;
  } flat[] = {{2, 0, 4096}, {3, 0, 0xFFFF}, {2, std::nan(""), 4096}, {2.5, -1, 0xFFFF}};
  for (const Case& c : flat) EXPECT_EQ(EncodeElevation(c.e, 2, c.inc, 2, 2), c.code) << c.e << " at " << c.inc;
  EXPECT_EQ(EncodeElevation(2 + 17 * 0.1, 0, 0.1, 0, 2), 0xFFFF) << "beyond 16 intervals above";
}

TEST_F(PlotKinds, AContourCellLabelsLevelsBelowAHundredOnly) {
  Obj** plot = NewContourPlot(Tree("(m 1 2 0 0)"), Tree("(= x (: 0 1))"), Tree("(= x (: 0 1))"), Tree("1"), 0);
  // No graph is entered, so the view is set by hand. Fixed -4096 and 4096 are -1 and 1, the edges
  // of the 40 by 40 box.
  threeD = false;
  gbounds = {0, 0, 40, 40, 0, 0};
  // A cell whose far corner lies a level above the other three: one line
  // across it, at that level. Codes carry the level in their high byte, up
  // to 255 in a sheet read from a file.
  struct Case {
    int level;
    uint16_t label;
  } cases[] = {{20, 20}, {99, 99}, {100, kNoLabel}, {255, kNoLabel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Labels are remembered between panels, so those of the previous case are cleared first.
    ForgetContourLabels();
    Point3D corners[4] = {};
    const SFixed xs[4] = {-4096, -4096, 4096, 4096}, ys[4] = {-4096, 4096, 4096, -4096};
    for (int i = 0; i < 4; ++i) {
      corners[i].x = xs[i];
      corners[i].y = ys[i];
      // Three corners sit half an interval below the level and the fourth 16/256 above it, so one
      // level is crossed. At level 255 the fourth code is 0xFF10, still below 0xFFFF.
      corners[i].data.elevation = static_cast<uint16_t>((c.level - 1) << 8 | 0x80);
    }
    corners[2].data.elevation = static_cast<uint16_t>(c.level << 8 | 0x10);
    port.calls.clear();
    EXPECT_EQ(ContourPanel(plot, &corners[0], &corners[1], &corners[2], &corners[3], true, &oBlack, 1), c.label);
    EXPECT_EQ(callsOf("lineTo").size(), 1u) << "the line is drawn all the same";
  }
  ForgetContourLabels();
  DispObj(plot);
}

TEST_F(PlotKinds, AtPrinterResolutionEveryContourLineOfACellEndsOnItsEdges) {
  Obj** plot = NewContourPlot(Tree("(m 1 2 0 0)"), Tree("(= x (: 0 1))"), Tree("(= x (: 0 1))"), Tree("1"), 0);
  threeD = false;
  // A side of 200000 units times the code difference 0x3090 = 12432 is about 2.49 * 10^9, past a
  // signed 32-bit integer, so interpolating in that width would put line ends off the edges.
  constexpr int kSide = 200000;
  gbounds = {0, 0, kSide, kSide, 0, 0};
  // The cell's corners a, b, c, d at the bottom left, top left, top right
  // and bottom right; c lies 49 levels above the other three, so the lines
  // run from the top edge to the right edge, far apart in device units.
  Point3D corners[4] = {};
  const SFixed xs[4] = {-4096, -4096, 4096, 4096}, ys[4] = {-4096, 4096, 4096, -4096};
  for (int i = 0; i < 4; ++i) {
    corners[i].x = xs[i];
    corners[i].y = ys[i];
    corners[i].data.elevation = 0x1080;
  }
  corners[2].data.elevation = 0x4110;
  ContourPanel(plot, &corners[0], &corners[1], &corners[2], &corners[3], false, &oBlack, 1);
  int ends = 0;
  for (const std::string& c : port.calls) {
    oPoint at;
    if (std::sscanf(c.c_str(), "moveTo %d,%d", &at.x, &at.y) != 2 && std::sscanf(c.c_str(), "lineTo %d,%d", &at.x, &at.y) != 2)
      continue;
    ++ends;
    // Device y grows downward, so the top edge lies at y = 0 and the right edge at x = kSide. One
    // unit is allowed for rounding.
    const bool top = std::abs(at.y) <= 1 && at.x >= 0 && at.x <= kSide;
    const bool right = std::abs(at.x - kSide) <= 1 && at.y >= 0 && at.y <= kSide;
    EXPECT_TRUE(top || right) << c;
  }
  // The high bytes 0x11 to 0x41 are 49 levels, and a line has two ends.
  EXPECT_EQ(ends, 98) << "a line for each level";
  ForgetContourLabels();
  DispObj(plot);
}

TEST_F(PlotKinds, AReversedSpanIsUsedTheRightWayRound) {
  given("(V x) (V y)");
  Obj** plot = inGraph("(: 0 1)", "(: 0 1)",
                       NewContourPlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"),
                                      Tree("(= x (: 5 1))"), 2));
  ASSERT_EQ(codeOf([&] { PrepContour(plot); }), 0);
  EXPECT_DOUBLE_EQ((*ContourPlotOf(plot)->cache)->startval, 1);
  EXPECT_DOUBLE_EQ((*ContourPlotOf(plot)->cache)->incval, 0.2) << "a round step below 4 / 8";
}

TEST_F(PlotKinds, ContourLabelsComeOncePerLevelAndNeverForTheZeroSpacing) {
  given("(V x) (V y)");
  Obj** plot = inGraph("(: 0 1)", "(: 0 1)",
                       NewContourPlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("x"), 5));
  ASSERT_EQ(codeOf([&] { PlotContour(plot); }), 0);
  // Levels cross between rows; labels start only in the cells of rows and
  // columns 3, 7, 11 ... (every fourth of 33), once a level: 0.1 crosses in
  // row 3, 0.5 on row 16 (cell 15), 0.6 in row 19, 1 on row 32 (cell 31),
  // each in column 3 at the same height.
  std::vector<std::string> texts;
  // Equal heights collapse in the set. An entry is the text between the first comma and " color"
  // in the call, so one entry means that the labels line up.
  std::set<std::string> heights;
  for (const std::string& c : callsOf("drawDeluxeString")) {
    texts.push_back(c.substr(c.find('"'), c.find(" font") - c.find('"')));
    heights.insert(c.substr(c.find(",") + 1, c.find(" color") - c.find(",") - 1));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"\"0.1\"", "\"0.5\"", "\"0.6\"", "\"1\""}));
  EXPECT_EQ(heights.size(), 1u);
  EXPECT_FALSE(hasTempValue("x"));
  port.calls.clear();
  oInitPopupValue(&ContourPlotOf(plot)->spacepopup, 201, 1);
  ASSERT_EQ(codeOf([&] { PlotContour(plot); }), 0);
  EXPECT_TRUE(callsOf("drawDeluxeString").empty());
}
}  // namespace

namespace {
// --- Details rows -------------------------------------------------------------

using PlotRows = PlotKinds;

TEST_F(PlotRows, ASurfacesSecondSentenceFollowsItsColouring) {
  given("(V x) (V y)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** plot = NewSurfacePlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("x"), 1);
  InsertObj(graph, (*graph)->count, plot);
  oInitPopupValue(&SurfacePlotOf(plot)->interppopup, 190, 4);
  sSurfacePlot(plot);
  const oCoord oneSentence = tHeight;
  struct Case {
    int mode;
    bool low, high;
  } cases[] = {{1, true, false}, {2, true, true}, {3, true, false}, {5, false, false}, {6, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Going through colouring 2 first shows both popups, so a mode that lacks one has to hide it
    // again; it cannot pass because the popup was hidden from the start.
    SetSurfaceColoring(plot, 2);
    sSurfacePlot(plot);
    SetSurfaceColoring(plot, c.mode);
    oInitPopupValue(&SurfacePlotOf(plot)->interppopup, 190, c.mode);
    sSurfacePlot(plot);
    EXPECT_GT(tHeight, oneSentence) << "a second sentence below the first";
    EXPECT_EQ(!PopupHidden(&SurfacePlotOf(plot)->lowpopup), c.low);
    EXPECT_EQ(!PopupHidden(&SurfacePlotOf(plot)->highpopup), c.high);
  }
}

TEST_F(PlotRows, EveryPlotKindIsASentenceWithItsIcon) {
  given("(V x) (V y)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** plots[] = {
      NewCurvePlot(Tree("(m 1 2 x x)"), Tree("(= x (: 0 1))"), 1),
      NewScatPlot(Tree("(m 1 2 x x)"), Tree("(= x (: 0 1))"), Tree("4"), 1),
      NewFieldP(Tree("(m 1 2 x y)"), Tree("(m 1 2 1 0)"), Tree("(= x (: 0 1))"), 1),
      NewAxis(Tree("(m 1 2 x 0)"), Tree("(= x (: 0 1))"), Tree("x"), 1),
      NewGrid(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("1")),
      NewContourPlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("x"), 1),
      NewSurfacePlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("x"), 1),
      NewTagPlot(Tree("(m 1 2 0 0)"), Tree("(m 1 2 1 1)"), 1),
  };
  for (Obj** plot : plots) {
    InsertObj(graph, (*graph)->count, plot);
    // The plot's type picks the sizing function from a table. The result is left in tWidth and
    // tHeight, which the next plot overwrites, so they are read at once.
    SizeMsg[TypeIndex(plot)](plot);
    EXPECT_GT(tWidth, dIconSize) << (*plot)->type;
    EXPECT_GE(tHeight, dIconSize) << (*plot)->type;
    EXPECT_GT((*Slot(plot, 1))->where.right, (*Slot(plot, 1))->where.left) << "the first expression placed";
  }
}
}  // namespace

namespace {
TEST_F(PlotRows, AContoursResolutionPopupResizesItsSheetAStepAtATime) {
  given("(V x) (V y)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  GraphOf(graph)->resolution = 4;
  // A sheet of resolution r has 2^r + 1 points a side. Going from 3 to 1 takes resolution 8 down
  // to 4, or 17 points; 1 to 3 takes 4 up to 8, or 257. Going from 5 to 4 takes 6 up to 7, or 129,
  // so a lower popup value does not always mean a coarser sheet.
  struct Case {
    int32_t before, after, sheetResolution, side;
  } cases[] = {{3, 1, 8, 17}, {1, 3, 4, 257}, {5, 4, 6, 129}};
  for (const Case& c : cases) {
    Obj** plot = NewContourPlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("x"),
                                c.sheetResolution);
    InsertObj(graph, (*graph)->count, plot);
    // The popup gets its new value first and the old one is passed along, so the change can be
    // worked out from the two.
    oInitPopupValue(&ContourPlotOf(plot)->respopup, 203, c.after);
    ContourResolutionChanged(plot, c.before);
    EXPECT_EQ((*ContourPlotOf(plot)->cache)->nrows, c.side) << c.before << " to " << c.after;
  }
}
}  // namespace

namespace {
// A pane painted over a known colour on a pixel map.
TEST_F(PlotKinds, DarkeningAndBlendedPanesMixWithWhatLiesUnder) {
  // The pane is (200, 100, 50) over (100, 150, 200). Fill 1 adds the two and subtracts 255,
  // stopping at 0: red is 200 + 100 - 255 = 45, the others 0. Fill 2 takes three quarters of the
  // pane and one of the ground: red is 150 + 25 = 175. Fill 3 covers the ground.
  struct Case {
    int fill;
    uint32_t expected;
  } cases[] = {{1, 0x2D0000}, {2, 0xAF7057}, {3, 0xC86432}};
  const oColor under = {100, 150, 200, 255};
  for (const Case& c : cases) {
    std::unique_ptr<oPixMap> map = NewImage({0, 0, 40, 40, 0, 0}, 16);
    map->paintZone(&map->portzone, &under);
    SetDrawPort(map.get());
    threeD = false;
    gbounds = {0, 0, 40, 40, 0, 0};
    Point3D corners[4] = {};
    const SFixed xs[4] = {-4096, -4096, 4096, 4096}, ys[4] = {-4096, 4096, 4096, -4096};
    for (int i = 0; i < 4; ++i) {
      corners[i].x = xs[i];
      corners[i].y = ys[i];
      corners[i].z = 0;
      corners[i].data.pdata.locOK = 1;
    }
    // The other three corners stay black, yet no black enters the expected colours: the pane takes
    // its colour from the first corner.
    corners[0].data.pdata.red = 200;
    corners[0].data.pdata.green = 100;
    corners[0].data.pdata.blue = 50;
    gDrawPane(&corners[0], &corners[1], &corners[2], &corners[3], 0, c.fill);
    const uint32_t seen = PixelOf(map.get(), 20, 20);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((seen >> shift) & 255), static_cast<int>((c.expected >> shift) & 255), 1)
          << "fill " << c.fill << ": " << std::hex << seen;
    // The map is freed at the end of this turn of the loop, so it must not remain the current
    // port.
    SetDrawPort(&port);
  }
}
}  // namespace
