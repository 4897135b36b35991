/*
 * Checks the decorations of a graph (axis ticks, number text, grid lines, tags) by building small
 * plots from textual trees and comparing computed values, cached lines and points, or pixels. The
 * range tests share one path: a plot is inserted in a graph, the graph is entered, SetAxisRange
 * prepares a loop, PutAxisRange moves it to an index, and EndRange closes it. Calls expected to
 * raise run inside oPROTECT, which yields the error code, 0 meaning success, and oDropError then
 * discards the error before the test goes on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/pixmap.h"
#include "expr/compile.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graph_fixture.h"
#include "graphs/axes.h"
#include "graphs/graphcursor.h"
#include "graphs/graphlayout.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/tags.h"
#include "layout/engine.h"
#include "layout/image_fixture.h"
#include "layout/ports.h"
#include "numeric/calc.h"
#include "support/trees.h"

namespace {
class Ornaments : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    DeclarePredef("log10", 32, MainTheory);
    given("(V x) (V y)");
  }
  // The values of the tick loop over the range, and where the name goes.
  std::vector<double> ticks(const std::string& range, double increment = 0, double* name = nullptr) {
    // An increment of 0 leaves the step to SetAxisRange. The index -999 is no tick: it moves the
    // loop to the place for the axis name, so it is read after the ticks are collected and before
    // EndRange. A raised error is reported by EXPECT_EQ but does not stop the caller, which then
    // gets whatever was collected.
    std::vector<double> values;
    Obj** graph = addGraph("(: 0 10)", "(: 0 10)");
    Obj** axis = NewAxis(Tree("(m 1 2 x 0)"), Tree(range), Tree("x"), 5);
    InsertObj(graph, (*graph)->count, axis);
    enterGraph(graph);
    Obj** r = Slot(axis, 2);
    AxisRangeLoop loop;
    const int16_t code = oPROTECT({
      SetAxisRange(r, &loop, increment);
      for (int32_t i = 0; i <= loop.rangeloop.topIndex; ++i) {
        PutAxisRange(&loop, i);
        values.push_back(loop.rangeloop.current);
      }
      PutAxisRange(&loop, -999);
      if (name) *name = loop.rangeloop.current;
      EndRange(&loop.rangeloop);
    });
    EXPECT_EQ(code, 0);
    if (code) oDropError();
    return values;
  }
  static void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
    // The size check must be fatal, since the loop below indexes both vectors by the length of
    // want.
    ASSERT_EQ(got.size(), want.size());
    // The relative part follows the size of the tick, and the 1e-12 keeps a tolerance when the
    // wanted value is 0.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * std::fabs(want[i]) + 1e-12) << i;
  }
  static std::string shown(double value, int digits) {
    char text[128], raised[16];
    // FormatValue splits its result: the exponent goes to raised, which stays empty when there is
    // none. For 15000000 the parts "1.5x10" and "+07" are joined here with ^.
    FormatValue(value, digits, text, raised);
    return std::string(text) + (raised[0] ? std::string("^") + raised : "");
  }
};

TEST_F(Ornaments, AxisTicksFallOnTidyValuesOfLinearAndLogarithmicRanges) {
  double name = 0;
  expectNear(ticks("(= x (: 0 10))", 0, &name), {2, 4, 6, 8});
  EXPECT_DOUBLE_EQ(name, 3) << "the name sits halfway between the first two ticks";
  expectNear(ticks("(= x (: (- 1) 1))"), {-0.5, 0, 0.5});
  // With an explicit increment of 2 both ends, 0 and 10, get ticks; the automatic step above left
  // them out.
  expectNear(ticks("(= x (: 0 10))", 2), {0, 2, 4, 6, 8, 10});
  // The range limits the logarithm, so 0 to 2 means x from 1 to 100, while the ticks come back as
  // values of x. The name lands at (1 + 2) / 2 = 1.5.
  expectNear(ticks("(= (; log10 x) (: 0 2))", 0, &name), {1, 2, 5, 10, 20, 50});
  EXPECT_DOUBLE_EQ(name, 1.5);
  expectNear(ticks("(= (; log10 x) (: 0 6))"), {100, 10000});
  // This range covers less than a decade, x from 1 to about 1.585, so the ticks are evenly spaced
  // in x.
  expectNear(ticks("(= (; log10 x) (: 0 0.2))"), {1.1, 1.2, 1.3, 1.4, 1.5});
  expectNear(ticks("(= (; log10 x) (: 2 0))"), {100, 50, 20, 10, 5, 2});
}

TEST_F(Ornaments, AMalformedAxisRangeIs13177AndTheLoopLeavesNoTemporaryValue) {
  Obj** r = Tree("(; sin x)");
  OwnedTree owned{r};
  AxisRangeLoop loop;
  const int16_t code = oPROTECT(SetAxisRange(r, &loop, 0));
  oDropError();
  EXPECT_EQ(code, 13177);
  // Run only for its side effect: the loop gives x a temporary value at each tick, and none may
  // remain after EndRange.
  ticks("(= x (: 0 10))");
  EXPECT_FALSE(hasTempValue("x"));
}

TEST_F(Ornaments, NumbersAreSpacedByThousandsAndRaiseTheirPowerOfTen) {
  EXPECT_EQ(shown(15000000, 3), "1.5x10^+07");
  EXPECT_EQ(shown(0, 3), "0");
  EXPECT_EQ(shown(1e-309, 3), "0");
  EXPECT_EQ(shown(INFINITY, 3), "\xB0");
  EXPECT_EQ(shown(NAN, 3), "?");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"1234", "1 234"},         {"1234567", "1 234 567"},       {"12345.6789", "12 345.678 9"},
               {"0.12345", "0.123 45"},   {"1.23457e+06", "1.234 57e+06"}, {"1.5e-07", "1.5e-07"}};
  for (const auto& c : cases) {
    char text[128];
    // thousandsSpace edits its argument in place and lengthens it, so the literal is copied to a
    // buffer with room to spare. Digits are grouped outwards from the decimal point in both
    // directions, and an exponent is left alone.
    std::snprintf(text, sizeof text, "%s", c.in);
    thousandsSpace(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

TEST_F(Ornaments, GridLinesStepAcrossTheRangeWithMilestonesAtTens) {
  Obj** graph = addGraph("(: 0 10)", "(: 0 10)");
  Obj** grid = NewGrid(Tree("(m 1 2 x y)"), Tree("(= y (: 0 10))"), Tree("(= x (: 0 10))"), Tree("1"));
  InsertObj(graph, (*graph)->count, grid);
  GridPlotOf(grid)->color = {0, 0, 0, 255};
  enterGraph(graph);
  auto image = NewImage({0, 0, 400, 200, 0, 0}, 16);
  SetDrawPort(image.get());
  ASSERT_EQ(oPROTECT(PlotGrid(grid)), 0);
  gch** lines = GridPlotOf(grid)->cache;
  int32_t made = 0;
  // Entries of the cache can be null, so lines are counted by their pointers rather than by count.
  // Step 1 over 0 to 10 gives 11 lines.
  for (int32_t i = 0; i < (*lines)->count; ++i) made += (*lines)->line[i] != nullptr;
  EXPECT_EQ(made, 11);
  AxisRangeLoop loop;
  ASSERT_EQ(oPROTECT({
              SetAxisRange(Slot(grid, 3), &loop, 1);
              for (int32_t i : {0, 5, 10}) {
                // PrepGLine takes its line from the loop's current position, so PutAxisRange comes
                // first. Indices 0 and 10 are milestones and keep red at 0; index 5 is lightened
                // to 0 / 2 + 128 = 128.
                PutAxisRange(&loop, i);
                PrepGLine(grid, lines, &loop);
                EXPECT_EQ(color2d.red, i == 5 ? 128 : 0) << "line " << i << ": c / 2 + 128 unless a milestone";
              }
              EndRange(&loop.rangeloop);
            }),
            0);
  // Slot 4 holds the step. Replotting works on the same cache, so lines stays usable and shows the
  // new number of lines.
  SetObj(grid, 4, Tree("0"));
  ASSERT_EQ(oPROTECT(PlotGrid(grid)), 0);
  made = 0;
  for (int32_t i = 0; i < (*lines)->count; ++i) made += (*lines)->line[i] != nullptr;
  EXPECT_EQ(made, 4) << "step 0: lines at 2, 4, 6, 8, the surplus caches freed";
  // A step of 0.01 over a length of 10 asks for about 1000 lines, which PlotGrid refuses. The last
  // check requires that the failure leaves no temporary x either.
  SetObj(grid, 4, Tree("0.01"));
  EXPECT_EQ(oPROTECT(PlotGrid(grid)), kErrTooManyGridLines);
  oDropError();
  EXPECT_FALSE(hasTempValue("x"));
}

TEST_F(Ornaments, ATagIsCentredWithoutAStemAndAStemEndsAtItsTarget) {
  Obj** graph = addGraph("(: 0 10)", "(: 0 10)");
  Obj** tag = NewTagPlot(Tree("(m 1 2 1 1)"), Tree("(m 1 2 9 9)"), 5);
  InsertObj(graph, (*graph)->count, tag);
  EXPECT_EQ(TagPlotOf(tag)->alignpopup.value, 22);
  EXPECT_EQ(TagPlotOf(tag)->stempopup.value, 0);
  enterGraph(graph);
  ASSERT_EQ(oPROTECT(PrepTagPlot(tag)), 0);
  EXPECT_EQ((*TagPlotOf(tag)->cache)->count, 1);
  TagPlotOf(tag)->stempopup.value = 1;
  ASSERT_EQ(oPROTECT(PrepTagPlot(tag)), 0);
  cch** cache = TagPlotOf(tag)->cache;
  // With the stem on, the cache grows from the single point to 32, and the last one, index 31,
  // must equal the target exactly.
  ASSERT_EQ((*cache)->count, 32);
  Point3D target;
  std::memset(&target, 0, sizeof target);
  ASSERT_EQ(oPROTECT(CalcToP3D(Slot(tag, 2), &target)), 0);
  EXPECT_EQ(GetPD(cache, 31)->x, target.x);
  EXPECT_EQ(GetPD(cache, 31)->y, target.y);
  EXPECT_NE(GetPD(cache, 1)->x, GetPD(cache, 0)->x);
}

TEST_F(Ornaments, TheAlignmentPlacesTheTextsCornerOrMiddleAtTheAnchor) {
  const oPoint anchor = {100, 50};
  EXPECT_EQ(TagTextOrigin(11, anchor, 40, 20).x, 100);
  EXPECT_EQ(TagTextOrigin(11, anchor, 40, 20).y, 50);
  // Each digit runs from 1 to 3 and moves the origin back by none, half or all of the text size:
  // 22 gives 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40. Both digits are equal in these cases, so they
  // do not tell which one is horizontal.
  EXPECT_EQ(TagTextOrigin(22, anchor, 40, 20).x, 80);
  EXPECT_EQ(TagTextOrigin(22, anchor, 40, 20).y, 40);
  EXPECT_EQ(TagTextOrigin(33, anchor, 40, 20).x, 60);
  EXPECT_EQ(TagTextOrigin(33, anchor, 40, 20).y, 30);
}

TEST_F(Ornaments, ATagWithoutACommentOneLevelDeeperIs13316) {
  Obj** graph = addGraph("(: 0 10)", "(: 0 10)");
  Obj** tag = NewTagPlot(Tree("(m 1 2 1 1)"), Tree("(m 1 2 9 9)"), 5);
  InsertObj(graph, (*graph)->count, tag);
  EXPECT_EQ(oPROTECT(GetTextComment(tag)), kErrTagWithoutComment);
  oDropError();
  Obj** comment = NewObj('Q', kSlotSize);
  // The lookup is judged by the object it returns, so the comment needs no contents.
  ObjWord(comment, 0) = nullptr;
  (*comment)->level = (*tag)->level;
  InsertObj(graph, (*graph)->count, comment);
  EXPECT_EQ(oPROTECT(GetTextComment(tag)), kErrTagWithoutComment) << "a comment at the tag's own level";
  oDropError();
  (*comment)->level = (*tag)->level + 1;
  Obj** found = nullptr;
  // Only the level changed since the failed lookup; the comment kept its place behind the tag.
  EXPECT_EQ(oPROTECT(found = GetTextComment(tag)), 0);
  EXPECT_EQ(found, comment);
}

// Grids under axes under data, whatever their order among the plots.
TEST_F(Ornaments, PlotsDrawGridsThenAxesThenDataWhateverTheirOrder) {
  Obj** graph = addGraph("(: (- 4) 4)", "(: (- 1.5) 1.5)");
  GraphOf(graph)->vbounds = {1, 1, 481, 321, 0, 0};
  // Curve, axis and grid are inserted in the reverse of the expected drawing order, so plain list
  // order would put the grid on top.
  Obj** curve = addCurve(graph, "(m 1 2 x (; sin x))", "(= x (: (- 4) 4))");
  CurvePlotOf(curve)->color = {255, 0, 0, 255};
  Obj** axis = NewAxis(Tree("(m 1 2 x 0)"), Tree("(= x (: (- 4) 4))"), Tree("x"), 5);
  AxisPlotOf(axis)->color = {0, 0, 0, 255};
  InsertObj(graph, (*graph)->count, axis);
  Obj** grid = NewGrid(Tree("(m 1 2 x y)"), Tree("(= y (: (- 1.5) 1.5))"), Tree("(= x (: (- 4) 4))"), Tree("1"));
  GridPlotOf(grid)->color = {0, 0, 255, 255};
  InsertObj(graph, (*graph)->count, grid);
  auto image = NewImage({0, 0, 482, 322, 0, 0}, 16);
  SetDrawPort(image.get());
  // Setting the flag makes CheckReCompile handle the new expressions before anything is drawn.
  ReCompile = 1;
  CheckReCompile();
  tWhere = {};
  VisDrawArea = {0, 0, 482, 322, 0, 0};
  DrawGraphNFrame(graph);
  EXPECT_TRUE(WritePng(image.get(), "graph_passes.png"));
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(image->internalport));
  // Where the curve crosses the axis (x = 0) and the grid line x = 0 runs
  // under both: the curve's red is on top.
  const int32_t h = (gbounds.left + gbounds.right) / 2, v = (gbounds.top + gbounds.bottom) / 2;
  // A pixel takes 4 bytes, with blue at offset 0 and red at offset 2. Both ranges are symmetric
  // about 0, so the centre of gbounds is the origin, where sin x also passes.
  const uint8_t* p = px.data + v * px.stride + 4 * h;
  EXPECT_EQ(p[2], 255) << "red on top";
  EXPECT_EQ(p[0], 0);
  // Forty rows lower in the same column is clear of both the axis and the curve.
  const uint8_t* below = px.data + (v + 40) * px.stride + 4 * h;
  EXPECT_EQ(below[0], 255) << "the grid line where nothing covers it";
}
}  // namespace
