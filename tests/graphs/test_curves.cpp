/*
 * Checks how the sample points of a curve are laid out over its range, evaluated, and kept between
 * calls. A test declares its variables with given, adds graphs and plots, enters the graph and
 * then calls prepare, whose error code and cache it examines. Point positions are integers from 0
 * to 65535, standing for the way from the range's start to its end. Counting evaluations shows
 * which points were computed and which were reused. The curve's variable holds a temporary value
 * while points are computed, and it must be gone afterwards, also after an error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/breath.h"
#include "graph_fixture.h"
#include "graphs/curvecache.h"
#include "graphs/refine.h"
#include "output/printstate.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "support/trees.h"

namespace {
using CurveCaches = GraphTest;

// Curves prepared from their first layout: the unrefined points.
class FirstLayouts : public GraphTest {
 protected:
  // The flag is global and keeps prepare at the first layout, so TearDown clears it again for the
  // tests that follow.
  void SetUp() override {
    GraphTest::SetUp();
    makeEPSFile = 1;
  }
  void TearDown() override {
    makeEPSFile = 0;
    GraphTest::TearDown();
  }
};

TEST_F(CurveCaches, ANewCacheLiesOnAJitteredGridWithNoPointComputed) {
  cch** four = NewCurveCache(4);
  // An even grid would be 0, 21845, 43690, 65535. The inner points are moved by 2730, an eighth of
  // the spacing, one up and one down; the ends stay exact.
  EXPECT_EQ(valuesOf(four), (std::vector<int32_t>{0, 24575, 40960, 65535}));
  EXPECT_EQ((*four)->linear, -1);
  for (int32_t i = 0; i < 4; ++i) {
    const Point3D* p = GetPD(four, i);
    EXPECT_FALSE(p->data.pdata.locOK);
    EXPECT_FALSE(p->data.pdata.outofbounds);
    EXPECT_EQ(p->x, -32768);
    EXPECT_EQ(p->y, -32768);
    EXPECT_EQ(p->z, -32768);
  }
  DisposeCurveCache(four);

  cch** one = NewCurveCache(1);
  EXPECT_EQ(valuesOf(one), (std::vector<int32_t>{0})) << "a single point sits at the start";
  DisposeCurveCache(one);
  cch** big = NewCurveCache(40000);
  EXPECT_EQ((*big)->point[20000].value, 32768) << "i * 65535 in 64 bits";
  // 39999 * 65535 is 2621334465, more than a signed 32-bit integer holds.
  EXPECT_EQ((*big)->point[39999].value, 65535);
  DisposeCurveCache(big);
}

TEST_F(FirstLayouts, ABudgetForEachKindOfCurve) {
  given("(V x)");
  Obj** flat = addGraph("(: 0 1)", "(: 0 2)");
  Obj** line = addCurve(flat, "(m 1 2 x (* 2 x))", "(= x (: 0 1))");
  Obj** parabola = addCurve(flat, "(m 1 2 x (^ x 2))", "(= x (: 0 1))");
  Obj** space = addG3D("(: 0 1)", "(: 0 1)", "(: 0 1)");
  Obj** line3 = addCurve(space, "(m 1 3 x x x)", "(= x (: 0 1))");
  enterGraph(flat);
  // Two evaluations are enough for a curve found to be straight, and linear goes from the -1 of a
  // new cache to 1. The parabola needs all 128 points and gets 0.
  EXPECT_EQ(evaluationsBy([&] { EXPECT_EQ(prepare(line), 0); }), 2u);
  EXPECT_EQ((*cacheOf(line))->linear, 1);
  EXPECT_EQ(evaluationsBy([&] { EXPECT_EQ(prepare(parabola), 0); }), 128u);
  EXPECT_EQ((*cacheOf(parabola))->linear, 0);
  EXPECT_EQ(valuesOf(cacheOf(parabola))[1], 580) << "516 and a jog of 64";
  EXPECT_EQ(evaluationsBy([&] { EXPECT_EQ(prepare(parabola), 0); }), 0u) << "computed points are kept";
  EXPECT_FALSE(hasTempValue("x"));
  ResetTheory();
  enterGraph(space);
  EXPECT_EQ(evaluationsBy([&] { EXPECT_EQ(prepare(line3), 0); }), 18u);
  EXPECT_EQ(countOf(line3), 18);
}

TEST_F(FirstLayouts, RangesOfTwoDecadesOrMoreAreLaidOutGeometrically) {
  given("(V x)");
  Obj** graph = addGraph("(: 0 1000)", "(: 0 10)");
  // The end must be at least 100 times a positive start, so 1:99 just fails. The ratio alone does
  // not decide: 10 to the power pi is about 1385, yet that range is laid out evenly.
  const struct {
    const char* range;
    bool geometric;
  } cases[] = {{"(= x (: 1 1000))", true},
               {"(= x (: 1 99))", false},
               {"(= x (: (- 1) 1000))", false},
               {"(= x (: 1 (^ 10 \xB9)))", false},
               {"(= x (: 1 (^ 10 3)))", true}};
  for (const auto& c : cases) {
    Obj** plot = addCurve(graph, "(m 1 2 x (^ x 2))", c.range);
    enterGraph(graph);
    ASSERT_EQ(prepare(plot), 0) << c.range;
    const std::vector<int32_t> values = valuesOf(cacheOf(plot));
    ASSERT_EQ(values.size(), 128u);
    if (c.geometric) {
      EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + 6), (std::vector<int32_t>{0, 4, 8, 12, 16, 21}))
          << c.range << ": the first raised to one more than the one before";
      // 1000 to the power 64/127 is about 32.5, and 31.5 / 999 of 65535 is 2066: half the points
      // lie in the first 3 percent of the range.
      EXPECT_EQ(values[64], 2066) << c.range;
      EXPECT_EQ(values[127], 65535) << c.range;
    } else {
      EXPECT_EQ(values[1], 580) << c.range;
      EXPECT_EQ(values[64], 32961) << c.range << ": 33025 jogged down";
    }
    ResetTheory();
  }
}

TEST_F(FirstLayouts, BadRangesAndVectorsThatCannotVary) {
  given("(V x) (V t) (V a) (V b) (V s) (A (= a 1)) (A (= b 2)) (I s 2) (I (m 1 3 t a b))");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  // 13177 answers a range without the form variable = start : end, 13304 a vector of constants
  // that t cannot move. One component that varies, as in (a, t), is enough.
  const struct {
    const char* vector;
    const char* range;
    int16_t code;
  } cases[] = {
      {"(m 1 2 x x)", "(: 0 1)", 13177},
      {"(m 1 2 x x)", "(= 2 (: 0 1))", 13177},
      {"(m 1 2 s (* 2 s))", "(= s (: 0 1))", 13303},
      {"(m 1 2 a b)", "(= t (: 0 1))", 13304},
      {"(m 1 2 a t)", "(= t (: 0 1))", 0},
      {"(m 1 2 a x)", "(= t (: 0 1))", 13248},  // x may vary with t, so it is evaluated
      {"(m 1 2 x (^ x 2))", "(= x 3)", 13177},
  };
  std::vector<Obj**> plots;
  for (const auto& c : cases) plots.push_back(addCurve(graph, c.vector, c.range));
  enterGraph(graph);
  for (size_t i = 0; i < plots.size(); ++i) {
    EXPECT_EQ(prepare(plots[i]), cases[i].code) << cases[i].vector << " over " << cases[i].range;
  }
  EXPECT_FALSE(hasTempValue("t"));
}

TEST_F(FirstLayouts, AKeptCacheTooSmallOrOutOfOrderIsLaidOutAfresh) {
  given("(V x)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** single = addCurve(graph, "(m 1 2 x (^ x 2))", "(= x (: 0 1))");
  Obj** disordered = addCurve(graph, "(m 1 2 x (^ x 2))", "(= x (: 0 1))");
  // With linear at 0 both caches look like those of a curve already examined, so only the count of
  // 1, or the 0 planted after point 4, can give them away.
  ResizeCurveCache(cacheOf(single), 1);
  (*cacheOf(single))->linear = 0;
  (*cacheOf(disordered))->linear = 0;
  (*cacheOf(disordered))->point[5].value = 0;
  enterGraph(graph);
  for (Obj** plot : {single, disordered}) {
    EXPECT_EQ(prepare(plot), 0);
    EXPECT_EQ(countOf(plot), 128);
    EXPECT_EQ(valuesOf(cacheOf(plot))[5], 2580);
  }
}

TEST_F(FirstLayouts, AnErrorOrInterruptionLeavesNoTemporaryValueAndKeepsThePointsComputed) {
  given("(V x) (V z)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** unknown = addCurve(graph, "(m 1 2 x (^ z 2))", "(= x (: 0 1))");
  Obj** parabola = addCurve(graph, "(m 1 2 x (^ x 2))", "(= x (: 0 1))");
  enterGraph(graph);
  // z is declared without a value, so the evaluation fails while x holds its temporary value.
  EXPECT_EQ(prepare(unknown), 13248);
  EXPECT_FALSE(hasTempValue("x"));

  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(40);
  EXPECT_EQ(prepare(parabola), 13091);
  // Ends the scripted interruption, so that the second prepare can run through and compute just
  // the points still lacking.
  oScriptInterruption(0);
  EXPECT_FALSE(hasTempValue("x"));
  const uint64_t again = evaluationsBy([&] { EXPECT_EQ(prepare(parabola), 0); });
  EXPECT_GT(again, 0u);
  EXPECT_LT(again, 128u) << "the points computed before the interruption are kept";
  EXPECT_FALSE(hasTempValue("x"));
}
}  // namespace
