// A graph's ranges: the ends stored rounded to round units, zooming out and
// in, the home command, and the automatic range from samples of the first
// plot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "graph_fixture.h"
#include "graphs/autorange.h"
#include "numeric/calc.h"
#include "graphs/limits.h"
#include "graphs/rangecommands.h"
#include "graphs/surfaces.h"
#include "graphs/graphrecords.h"
#include "support/trees.h"

namespace {
// Adds to the graph fixture the helpers the range tests share: one that stores a pair of ends, one
// that evaluates a bound, and one that builds a graph and gives it its automatic range.
class GraphRanges : public GraphTest {
 protected:
  // The option key is a global that the zooming test sets. Clearing it here, before the base
  // teardown, keeps it from turning later zooms into halvings even when an assertion ends that
  // test early.
  void TearDown() override {
    mOptionModifier = 0;
    GraphTest::TearDown();
  }
  // The two ends of a range after checknSetRange of the ends given.
  std::pair<double, double> stored(const char* low, const char* high) {
    // The ends 0 and 1 are placeholders that checknSetRange replaces.
    Obj** range = Tree("(: 0 1)");
    const int16_t code = oPROTECT(checknSetRange(Tree(low), Tree(high), range));
    EXPECT_EQ(code, 0);
    const std::pair<double, double> ends = {valueOf(Slot(range, 0)), valueOf(Slot(range, 1))};
    DispObj(range);
    return ends;
  }
  // Evaluates a bound to a number. Starting from NAN means that a failed evaluation also fails the
  // comparison made by the caller, rather than passing by chance.
  static double valueOf(Obj** node) {
    double v = NAN;
    EXPECT_EQ(oPROTECT(v = CalcToReal(node)), 0);
    return v;
  }
  // A graph over the range on both axes with a curve of the vector over
  // its horizontal range, given its automatic range.
  Obj** autoRanged(const std::string& range, const std::string& vector) {
    // The limits must be set before the automatic range is asked for, as the curve's own range is
    // written in terms of xmin and xmax.
    Obj** graph = addGraph(range, range);
    addCurve(graph, vector, "(= x (: xmin xmax))");
    EXPECT_EQ(limitsOf(graph), 0);
    SetAutoGraphRange(graph);
    return graph;
  }
  // Prints the k-th range of a graph. The ranges start at a different slot in a 3D graph, whose
  // type is 'Z', so the base is chosen by type.
  static std::string rangeOf(Obj** graph, int32_t k) {
    return PrintTree(Slot(graph, ((*graph)->type == 'Z' ? kG3DFirstSlot : kGraphFirstSlot) + k));
  }
};

// The second case shows the unit at work: the span is 0.6974, a thirtieth of it about 0.023, and
// 0.34 is 17 steps of 0.02, where rounding to hundredths would give 0.35. An empty span keeps its
// ends at 5.
TEST_F(GraphRanges, EndsAreRoundedToAboutAThirtiethOfTheSpan) {
  const struct {
    const char *low, *high;
    double storedLow, storedHigh;
  } cases[] = {
      {"0.3487", "2.7013", 0.35, 2.7},
      {"(- 0.3487)", "0.3487", -0.34, 0.34},
      {"5", "5", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.low) + " " + c.high);
    const auto [low, high] = stored(c.low, c.high);
    EXPECT_NEAR(low, c.storedLow, 1e-12);
    EXPECT_NEAR(high, c.storedHigh, 1e-12);
  }
}

// With units of 0.01 the number 0.1234 becomes 0.12, while the symbolic term and the sum around it
// survive, so an exact bound is not flattened into a decimal.
TEST_F(GraphRanges, OnlyTheNumericTermsOfABoundAreRounded) {
  Obj** bound = DoRoundify(Tree("(+ \xB9 0.1234)"), 0.01);
  ASSERT_EQ((*bound)->type, '+');
  EXPECT_EQ(PrintTree(Slot(bound, 0)), "\xB9");
  EXPECT_NEAR(GetReal(Slot(bound, 1)), 0.12, 1e-12);
  DispObj(bound);
}

TEST_F(GraphRanges, UnitsThatAreNotFiniteAndPositiveLeaveTheBoundAsItIs) {
  // The comparison below is exact, not near: with such units the number has to come back
  // unchanged.
  for (double units : {double(NAN), double(INFINITY), 0.0, -0.5}) {
    Obj** bound = DoRoundify(Tree("0.3487"), units);
    EXPECT_EQ(GetReal(bound), 0.3487) << units;
    DispObj(bound);
  }
}

// The range 0 to 10 has its middle at 5 and a span of 10, which doubles to 20 and gives -5 to 15.
// Two halvings then bring the span to 5, hence 2.5 to 7.5.
TEST_F(GraphRanges, ZoomingOutDoublesTheRangesAboutTheirMiddleAndOptionHalvesThem) {
  given("(V x) (V y)");
  Obj** graph = addGraph("(: 0 10)", "(: 0 10)");
  ASSERT_EQ(limitsOf(graph), 0);
  ASSERT_EQ(oPROTECT(ZoomOut(graph)), 0);
  EXPECT_EQ(rangeOf(graph, 0), "(: (- 5) 15)");
  mOptionModifier = 1;
  ASSERT_EQ(oPROTECT(ZoomOut(graph)), 0);
  ASSERT_EQ(oPROTECT(ZoomOut(graph)), 0);
  EXPECT_EQ(PrintTree(Slot(Slot(graph, kGraphFirstSlot + 1), 0)), "2.5");
  EXPECT_EQ(PrintTree(Slot(Slot(graph, kGraphFirstSlot + 1), 1)), "7.5");
}

// Doubling a span of zero would leave it zero, so the ends must first be moved apart. The limits
// report the empty range as an error, yet zooming succeeds and the new ends lie on either side of
// 5.
TEST_F(GraphRanges, ZoomingAnEmptyRangeStoresItsWidenedEndsFirst) {
  given("(V x) (V y)");
  Obj** graph = addGraph("(: 5 5)", "(: 0 10)");
  ASSERT_EQ(limitsOf(graph), kErrEmptyAxisRange);
  ASSERT_EQ(oPROTECT(ZoomOut(graph)), 0);
  Obj** range = Slot(graph, kGraphFirstSlot);
  EXPECT_LT(valueOf(Slot(range, 0)), 5);
  EXPECT_GT(valueOf(Slot(range, 1)), 5);
}

TEST_F(GraphRanges, TheHomeCommandOfA3DGraphRestoresItsViewAndItsAutomaticRanges) {
  given("(V x) (V y)");
  Obj** graph = addG3D("(: 0 1)", "(: 0 1)", "(: 0 1)");
  Obj** surface = NewSurfacePlot(Tree("(m 1 3 x y (* x y))"), Tree("(= x (: 0 2))"), Tree("(= y (: 0 2))"), Tree("0"), 5);
  InsertObj(graph, (*graph)->count, surface);
  // An untouched graph supplies the expected view matrix, so the test holds no copy of its
  // numbers.
  Obj** fresh = NewG3D(Tree("(: 0 1)"), Tree("(: 0 1)"), Tree("(: 0 1)"));
  // Two entries are spoiled so that the restoring can be seen.
  G3DOf(graph)->matrix[0][0] = 0.5f;
  G3DOf(graph)->matrix[1][2] = 0.5f;
  ASSERT_EQ(limitsOf(graph), 0);
  ASSERT_EQ(oPROTECT(HomeRange(graph)), 0);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(G3DOf(graph)->matrix[r][c], G3DOf(fresh)->matrix[r][c]) << r << c;
  }
  DispObj(fresh);
  EXPECT_EQ(rangeOf(graph, 0), "(: 0 2)");
  EXPECT_EQ(rangeOf(graph, 1), "(: 0 2)");
  // Over 0 to 2 in both variables the product x·y runs from 0 to 4.
  EXPECT_EQ(rangeOf(graph, 2), "(: 0 4)");
}

TEST_F(GraphRanges, AnExtremeFarBeyondItsNeighboursGivesWayToTheHarmonicMean) {
  const struct {
    std::vector<double> values;
    double low, high;
  } cases[] = {
      {{1, 2, 3, 4, 5, 100}, 1, 3 / (1 / 100.0 + 1 / 5.0 + 1 / 4.0)},
      {{-100, -5, -4, -3, -2, -1}, 3 / (1 / -100.0 + 1 / -5.0 + 1 / -4.0), -1},
      {{1, 2, 3, 100}, 1, 100},                // too few samples
      {{-1, 2, 3, 4, 5, 100}, -1, 3 / (1 / 100.0 + 1 / 5.0 + 1 / 4.0)},
      {{2, 2, 2, 2}, 0, 4},                    // a constant: widened by half its size
      {{0, 0, 0}, -1, 1},
      {{}, -3, 3},                             // nothing usable
      {{7}, 0, 7},
  };
  for (const auto& c : cases) {
    // AnalyzeOne is handed a mutable array, so it works on a copy of the table's row.
    std::vector<double> values = c.values;
    double low = 0, high = 0;
    AnalyzeOne(values.data(), static_cast<int>(values.size()), &low, &high);
    EXPECT_DOUBLE_EQ(low, c.low) << values.size();
    EXPECT_DOUBLE_EQ(high, c.high) << values.size();
  }
}

// The plotted y gets its value from the assumption y = 1/x. The pole at 0 lies inside the range,
// so unchecked extremes would swamp the vertical range.
TEST_F(GraphRanges, TheAutomaticRangeSpansTheSampledPoints) {
  given("(V x) (V y) (A (= y (/ 1 x)))");
  Obj** graph = autoRanged("(: (- 3) 3)", "(m 1 2 x y)");
  EXPECT_EQ(rangeOf(graph, 0), "(: (- 3) 3)");
  Obj** vertical = Slot(graph, kGraphFirstSlot + 1);
  EXPECT_GT(valueOf(Slot(vertical, 0)), -100) << "the pole's extreme gave way";
  EXPECT_LT(valueOf(Slot(vertical, 1)), 100);
  EXPECT_FALSE(hasTempValue("x"));
}

TEST_F(GraphRanges, ASamplingErrorIsShownAndTheRangesStay) {
  given("(V x) (V y)");
  // The vector has three components in a graph of two axes, which is what makes the sampling fail.
  Obj** graph = autoRanged("(: 0 1)", "(m 1 3 x x x)");
  EXPECT_EQ(rangeOf(graph, 0), "(: 0 1)");
  EXPECT_EQ(rangeOf(graph, 1), "(: 0 1)");
  EXPECT_EQ(dialogs.messages.size(), 1u) << "the error is shown";
  EXPECT_FALSE(hasTempValue("x")) << "the range variable keeps no temporary value";
}
// A surface samples the corners, edges and middle of its two ranges first:
// x·y reaches 1 only at the corner (1, 1), which no pseudo-random sample
// meets, and 0 only along the low edges.
TEST_F(GraphRanges, ASurfaceSamplesTheGridOfItsRangesEndsAndMiddlesFirst) {
  given("(V x) (V y) (V z)");
  Obj** graph = addG3D("(: 0 1)", "(: 0 1)", "(: 0 1)");
  AppendProp(NewSurfacePlot(Tree("(m 1 3 x y (* x y))"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("1"), 2),
             graph);
  ASSERT_EQ(limitsOf(graph), 0);
  SetAutoGraphRange(graph);
  EXPECT_EQ(rangeOf(graph, 2), "(: 0 1)");
}
}  // namespace
