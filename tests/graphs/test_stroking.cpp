/*
 * Strokes curves onto a port that records each drawing call as a line of text, then reads those
 * lines back. The fixture makes its port the draw port before a test body runs, so a plot leaves
 * its trace in port.calls in drawing order. The tests pick calls by their first word or turn them
 * into pen positions, and compare these with the graph's bounds. Several also check what a plot
 * leaves behind, such as the cache and temporary values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "graph_fixture.h"
#include "graphs/limits.h"
#include "layout/ports.h"
#include "output/printstate.h"
#include "platform/events.h"
#include "platform/recordport.h"
#include "platform/ticks.h"
#include "support/trees.h"

namespace {
// Curves stroked on a recording port at screen resolution.
class Stroking : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    SetDrawPort(&port);
  }

  // The calls recorded that begin with the word.
  std::vector<std::string> callsOf(const std::string& word) const {
    std::vector<std::string> found;
    for (const std::string& c : port.calls) {
      // The blank ends the word, so a longer word with the same start is not taken. A call without
      // arguments, such as endLine, is not found this way.
      if (c.compare(0, word.size() + 1, word + " ") == 0) found.push_back(c);
    }
    return found;
  }

  int16_t plot(Obj** p) {
    const int16_t code = oPROTECT(PlotCurvePlot(p));
    // The error is dropped so that a test can go on and plot again, as the interruption test does.
    if (code) oDropError();
    return code;
  }

  oRecordingPort port{{0, 0, 400, 200, 0, 0}, 16};
};

struct Pen {
  int32_t h, v;
  bool move;
};

std::vector<Pen> pensOf(const std::vector<std::string>& calls) {
  std::vector<Pen> pens;
  for (const std::string& c : calls) {
    Pen p{0, 0, c.rfind("moveTo", 0) == 0};
    // Calls that are neither moves nor lines fail the scan and are left out: lineTo 12,30 gives
    // {12, 30, false}, endLine gives nothing.
    if (std::sscanf(c.c_str(), p.move ? "moveTo %d,%d" : "lineTo %d,%d", &p.h, &p.v) == 2) pens.push_back(p);
  }
  return pens;
}

TEST_F(Stroking, NoLineJoinsAcrossAPointWithoutPixel) {
  Obj** hyperbola = curveOfX("(: (- 1) 1)", "(: (- 1) 1)", "(m 1 2 x (/ 1 x))", "(= x (: (- 1) 1))");
  ASSERT_EQ(plot(hyperbola), 0);
  const std::vector<Pen> pens = pensOf(port.calls);
  ASSERT_GT(pens.size(), 10u);
  const int32_t pole = (gbounds.left + gbounds.right) / 2;
  int moves = 0;
  // Starting at the second pen leaves out the move that opens the stroke, so the one move counted
  // is the one past the pole.
  for (size_t i = 1; i < pens.size(); ++i) {
    if (pens[i].move) {
      ++moves;
      continue;
    }
    EXPECT_EQ(pens[i - 1].h < pole, pens[i].h < pole) << "a line from " << pens[i - 1].h << " to " << pens[i].h;
  }
  EXPECT_EQ(moves, 1) << "the stroke resumes with a move past the pole";
  EXPECT_EQ(port.calls.back(), "endLine");
}

TEST_F(Stroking, ALinearCurveOutOfReachIsComputedAgainAtTheFullBudget) {
  Obj** steep = curveOfX("(: 0 1)", "(: (- 1) 1)", "(m 1 2 x (* 10 x))", "(= x (: 0 1))");
  const uint64_t evaluations = evaluationsBy([&] { ASSERT_EQ(plot(steep), 0); });
  EXPECT_EQ((*cacheOf(steep))->linear, 0);
  EXPECT_GE(evaluations, 128u);
  EXPECT_EQ(callsOf("moveTo").size(), 2u) << "the linear stroke, then the stroke again";
  const std::vector<Pen> pens = pensOf(port.calls);
  // v grows downwards, so the reach lies one box height above the top: top 10 and bottom 110 would
  // give -90. On the y range -1 to 1 that is y = 3, which 10x passes at x = 0.3.
  const int32_t reach = gbounds.top - (gbounds.bottom - gbounds.top);  // normalised 3
  for (const Pen& p : pens) EXPECT_GE(p.v, reach - 1);
  EXPECT_LE(pens.back().v, reach + 2) << "drawn up to where it leaves the reach of the graph";
  EXPECT_FALSE(hasTempValue("x"));
}

TEST_F(Stroking, AFamilyOfCurvesDrawsSixMembersPerResolutionStep) {
  given("(V t) (V u)");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** family = addCurve(graph, "(m 1 2 t u)", "(* (= t (: 0 1)) (= u (: 0 1)))");
  enterGraph(graph);
  ASSERT_EQ(plot(family), 0);
  EXPECT_EQ(callsOf("startDeluxeLine").size(), 30u);
  std::set<int32_t> heights;
  for (const Pen& p : pensOf(callsOf("moveTo"))) heights.insert(p.v);
  // Equal heights would collapse in the set, so 30 entries mean that no two members share a u. The
  // largest v is the lowest line, hence rbegin for u = 0.
  EXPECT_EQ(heights.size(), 30u);
  EXPECT_EQ(*heights.rbegin(), gbounds.bottom) << "u = 0";
  EXPECT_GT(*heights.begin(), gbounds.top) << "u = 1 is not drawn";
  EXPECT_EQ((*cacheOf(family))->linear, -1) << "invalidated after each member";
  EXPECT_FALSE(hasTempValue("t"));
  EXPECT_FALSE(hasTempValue("u"));
}

TEST_F(Stroking, DotsAreSquaresTwoPointsAcrossInTheCurvesColour) {
  Obj** dots = curveOfX("(: 0 1)", "(: 0 1)", "(m 1 2 x x)", "(= x (: 0 1))");
  oInitPopup(&CurvePlotOf(dots)->stylepopup, 200, MenuItemCode(200, 6));
  ASSERT_EQ(CurvePlotOf(dots)->stylepopup.value, 9);
  CurvePlotOf(dots)->color = {255, 0, 0, 255};
  const int32_t blocks = ObjBlocksInUse();
  ASSERT_EQ(plot(dots), 0);
  const std::vector<std::string> squares = callsOf("paintZone");
  EXPECT_EQ(squares.size(), 401u) << "80 dots a resolution step and the end";
  for (const std::string& s : squares) {
    int left, top, right, bottom;
    ASSERT_EQ(std::sscanf(s.c_str(), "paintZone %d,%d,%d,%d", &left, &top, &right, &bottom), 4) << s;
    EXPECT_EQ(right - left, 2) << s;
    EXPECT_EQ(bottom - top, 2) << s;
    EXPECT_NE(s.find("color 255,0,0,255"), std::string::npos) << s;
  }
  EXPECT_EQ(ObjBlocksInUse(), blocks) << "what was built for the dots is disposed";
}

TEST_F(Stroking, WhileAnEPSFileIsWrittenTheUnrefinedPointsAreDrawn) {
  Obj** parabola = curveOfX("(: 0 1)", "(: 0 1)", "(m 1 2 x (^ x 2))", "(= x (: 0 1))");
  makeEPSFile = 1;
  ASSERT_EQ(plot(parabola), 0);
  makeEPSFile = 0;
  EXPECT_EQ(callsOf("moveTo").size(), 1u);
  // One move and 127 lines make 128 points, with none added where the parabola bends.
  EXPECT_EQ(callsOf("lineTo").size(), 127u);
  EXPECT_EQ(port.calls.front(), "startDeluxeLine 1 color 0,0,0,255 style 0 mode 1");
}

TEST_F(Stroking, AnInterruptionAtAnyBreathLeavesNoTemporaryValueAndASoundCache) {
  Obj** steep = curveOfX("(: 0 1)", "(: (- 1) 1)", "(m 1 2 x (* 10 x))", "(= x (: 0 1))");
  oSetFakeTicks(1000, 6);
  int breath = 1;
  for (;; breath += 7) {
    // Each round starts alike: without old calls, which the endLine check would take for its own,
    // and with an invalid cache, so that no points are reused from the round before.
    port.calls.clear();
    InvalLCache(cacheOf(steep));
    mResetBreathClock();
    oScriptInterruption(breath);
    const int16_t code = plot(steep);
    oScriptInterruption(0);
    EXPECT_FALSE(hasTempValue("x")) << "breath " << breath;
    cch** c = cacheOf(steep);
    ASSERT_GE((*c)->count, 2) << "breath " << breath;
    for (int32_t i = 1; i < (*c)->count; ++i) ASSERT_LE((*c)->point[i - 1].value, (*c)->point[i].value);
    if (!port.calls.empty() && port.calls.front().rfind("startDeluxeLine", 0) == 0) {
      EXPECT_EQ(port.calls.back(), "endLine") << "breath " << breath;
    }
    // Breaths 1, 8, 15 and so on are tried until a plot ends uninterrupted. Ending above 100 means
    // at 106 or later, after at least 15 interrupted rounds.
    if (code == 0) break;
    EXPECT_EQ(code, 13091) << "breath " << breath;
  }
  EXPECT_GT(breath, 100);
}

TEST_F(Stroking, LineStylesAtTwoResolutions) {
  const struct {
    int32_t sixteenPoints;
    const char* widths;  // width and line style of styles 1 to 9
  } cases[] = {
      {16, "1 0, 2 0, 1 1, 1 2, 1 3, 1 1, 1 0, 4 0, 2 0"},
      {64, "2 0, 4 0, 2 1, 2 2, 1 1, 2 0, 1 0, 8 0, 4 0"},
  };
  const oColor red = {255, 0, 0, 255};
  for (const auto& c : cases) {
    oRecordingPort styled({0, 0, 100, 100, 0, 0}, c.sixteenPoints);
    SetDrawPort(&styled);
    std::string seen;
    for (int style = 1; style <= 9; ++style) {
      gStartCurve(&red, style);
      int32_t width = 0, dashes = 0;
      // The colour is part of the format, so another colour stops the scan there and leaves dashes
      // at 0.
      std::sscanf(styled.calls.back().c_str(), "startDeluxeLine %d color 255,0,0,255 style %d mode 1", &width, &dashes);
      seen += (style > 1 ? ", " : "") + std::to_string(width) + " " + std::to_string(dashes);
    }
    EXPECT_EQ(seen, c.widths) << c.sixteenPoints;
  }
  // The ports of the loop are locals that no longer exist here, so the draw port must not stay set
  // to one of them.
  SetDrawPort(&port);
}
}  // namespace
