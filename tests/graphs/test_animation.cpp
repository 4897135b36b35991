// A graph animated over a parameter: its frames and their clock, starting
// and stopping, the settings kept consistent as one of them is edited, and
// the export of the frames to an animation writer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "base/pixmap.h"
#include "base/reals.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "layout/typing.h"
#include "numeric/calc.h"
#include "motion_fixture.h"
#include "notebook/notebook.h"
#include "output/animationfile.h"
#include "platform/sysmem.h"
#include "platform/ticks.h"
#include "support/trees.h"

namespace {
constexpr double kPi = 3.141592653589793;

// The writer of the tests: what it was handed.
class RecordingWriter final : public oAnimationWriter {
 public:
  bool open(int32_t f, int32_t n, const oZone&, float speed) override {
    format = f;
    frames = n;
    ticks = speed;
    return true;
  }
  void saveFrame(oPixMap* frame) override {
    if (!frame) ++nullFrames;
    ++saved;
    if (saved == failAt) oError(kErrOutOfMemory);
  }
  void close(bool cancelled) override {
    closed = true;
    abandoned = cancelled;
  }
  int32_t format = 0, frames = 0, saved = 0, nullFrames = 0, failAt = 0;
  float ticks = 0;
  bool closed = false, abandoned = false;
};

class Animating : public GraphInWindow {
 protected:
  void TearDown() override {
    oSetAnimationWriter(nullptr);
    GraphInWindow::TearDown();
  }
  // sin(x + t) over x -4:4, y -1.5:1.5, animated over t = 0:2 pi in steps
  // of pi / 5, 10 frames: the defaults of a new graph with t as parameter.
  Obj** animatedGraph() {
    open();
    Obj** graph = add2D("(: (- 4) 4)", "(: (- 1.5) 1.5)", "(m 1 2 x (; sin (+ x t)))");
    SetObj0(Slot(graph, kGraphFirstSlot + 2), Tree("t"));
    GraphRecord(graph)->animated = 1;
    show(graph);
    return graph;
  }
  static Obj** slot(Obj** graph, int k) { return Slot(graph, kGraphFirstSlot + 2 + k); }
  static std::string text(Obj** graph, int k) { return PrintTree(slot(graph, k)); }
  static int16_t start(Obj** graph) {
    const int16_t code = oPROTECT(StartAnimating(graph));
    if (code) oDropError();
    return code;
  }
};

TEST_F(Animating, ANewGraphsDefaultsGiveTenFramesAndUpToItemOneEleven) {
  Obj** graph = animatedGraph();
  ASSERT_EQ(start(graph), 0);
  EXPECT_EQ(animationloop.topIndex, 10);
  EXPECT_NEAR(animationloop.min + animationloop.inc * 9, 9 * oPi / 5, 1e-12);
  StopMovingGraphs();
  GraphRecord(graph)->uptopopup.value = 0;
  InvalidateAnimatedGraph(graph);
  ASSERT_EQ(start(graph), 0);
  EXPECT_EQ(animationloop.topIndex, 11);
  EXPECT_NEAR(animationloop.min + animationloop.inc * 10, 2 * oPi, 1e-12);
}

TEST_F(Animating, AtSpeedTenFrameNShowsFromTenNTicksOnAndNoneIsSkippedWhileComputed) {
  Obj** graph = animatedGraph();
  ASSERT_EQ(start(graph), 0);
  const int64_t t0 = starttime;
  for (int n = 1; n < 10; ++n) {
    oSetFakeTicks(t0 + 10 * n - 1);
    KeepAnimating();
    EXPECT_EQ(animationloop.index, n - 1) << "before " << 10 * n;
    oSetFakeTicks(t0 + 10 * n);
    KeepAnimating();
    EXPECT_EQ(animationloop.index, n) << "from " << 10 * n;
  }
  StopMovingGraphs();
  InvalidateAnimatedGraph(graph);
  ASSERT_EQ(start(graph), 0);
  oSetFakeTicks(starttime + 55);
  DoOneFrame();
  EXPECT_EQ(animationloop.index, 1) << "frame 5 is due, but frame 1 is computed first";
}

// A speed of 0 (which the reader keeps) counts as 10 ticks; the clock
// counts on past 2^31 ticks.
TEST_F(Animating, TheFrameClockWithASpeedOfZeroAndPastThirtyTwoBits) {
  Obj** graph = animatedGraph();
  for (const auto& [speed, from] : {std::pair{0, int64_t{1000}}, std::pair{10, (int64_t{1} << 31) + 5}}) {
    StopMovingGraphs();
    InvalidateAnimatedGraph(graph);
    GraphRecord(graph)->speedpopup.value = speed;
    oSetFakeTicks(from);
    ASSERT_EQ(start(graph), 0);
    for (int n = 1; n < 12; ++n) {
      oSetFakeTicks(starttime + 10 * n);
      DoOneFrame();
      EXPECT_EQ(animationloop.index, n % 10) << "speed " << speed << " from " << from;
    }
  }
}

TEST_F(Animating, ARestartContinuesWhereItStopped) {
  Obj** graph = animatedGraph();
  ASSERT_EQ(start(graph), 0);
  for (int n = 1; n <= 7; ++n) {
    oSetFakeTicks(starttime + 10 * n);
    DoOneFrame();
  }
  ASSERT_EQ(animationloop.index, 7);
  StopMovingGraphs();
  ASSERT_EQ(start(graph), 0);
  EXPECT_EQ(animationloop.index, 7);
  StopMovingGraphs();
  DispObj(RepMe(slot(graph, 0), Tree("(= t (: 0 (* 5 (/ \xB9 5))))")));
  ASSERT_EQ(start(graph), 0);
  EXPECT_EQ(animationloop.topIndex, 5);
  EXPECT_EQ(animationloop.index, 4);
}

TEST_F(Animating, RangesThatGiveNoFramesAreRefused) {
  Obj** graph = animatedGraph();
  const struct {
    const char* range;
    const char* step;
    int16_t code;
  } cases[] = {{"(= t (: 1 1))", "1", kErrAnimationRangeEmpty},
               {"(= t (: 0 1))", "(/ 1 0)", kErrNotAPlainVariable},
               {"(= t (: 0 1))", "0", 13185},
               {"(= t (: 0 1))", "1e-300", kErrAnimationFrames}};
  for (const auto& c : cases) {
    DispObj(RepMe(slot(graph, 0), Tree(c.range)));
    DispObj(RepMe(slot(graph, 1), Tree(c.step)));
    EXPECT_EQ(start(graph), c.code) << c.range << " by " << c.step;
    EXPECT_EQ(gAnimatingGraph, nullptr);
  }
}

TEST_F(Animating, StartingANewGraphWithNothingSelectedHasNoParameter) {
  open();
  Obj** graph = add2D("(: (- 4) 4)", "(: (- 1.5) 1.5)", "(m 1 2 x (; sin x))");
  ZeroTheSel();
  const int16_t code = oPROTECT(DoStartAnimation());
  if (code) oDropError();
  EXPECT_EQ(code, kErrNoAnimatedGraph);
  EXPECT_EQ(gAnimatingGraph, nullptr);
  (void)graph;
}

TEST_F(Animating, LowMemoryWarnsAndTheAnimationStillRuns) {
  Obj** graph = animatedGraph();
  oSetFakeFreeMemory(kMemWarnBelow + 1000);
  const int16_t code = start(graph);
  oClearFakeFreeMemory();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(gAnimatingGraph, graph) << "it runs, computing what memory allows";
  bool warned = false;
  for (const auto& m : dialogs.messages) warned |= m.text.find("not enough memory to keep every frame") != std::string::npos;
  EXPECT_TRUE(warned) << "13312 is shown";
}

TEST_F(Animating, TheStartAfterAStoppingClickIsIgnoredOnce) {
  Obj** graph = animatedGraph();
  ASSERT_EQ(start(graph), 0);
  oPoint inside = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  EXPECT_TRUE(ClickStopMovingGraphs(&inside));
  EXPECT_EQ(gAnimatingGraph, nullptr);
  ASSERT_EQ(start(graph), 0);
  EXPECT_EQ(gAnimatingGraph, nullptr) << "the click's own start";
  ASSERT_EQ(start(graph), 0);
  EXPECT_EQ(gAnimatingGraph, graph);
}

TEST_F(Animating, StoppingAnimationModeRemovesTheParameterDefinition) {
  Obj** graph = animatedGraph();
  ASSERT_EQ(start(graph), 0);
  ASSERT_NE(FindParameterDefinition(graph), nullptr);
  stopanimation(graph);
  EXPECT_EQ(FindParameterDefinition(graph), nullptr);
  EXPECT_FALSE(GraphRecord(graph)->animated);
  EXPECT_EQ(gAnimatingGraph, nullptr);
}

TEST_F(Animating, TheExportHandsEveryFrameToTheWriterThenClosesIt) {
  Obj** graph = animatedGraph();
  RecordingWriter writer;
  oSetAnimationWriter(&writer);
  ASSERT_EQ(oPROTECT(DoSaveAnimation(3)), 0);
  EXPECT_EQ(writer.format, 3);
  EXPECT_EQ(writer.frames, 10);
  EXPECT_EQ(writer.saved, 10);
  EXPECT_EQ(writer.nullFrames, 0);
  EXPECT_EQ(writer.ticks, 10.0f);
  EXPECT_TRUE(writer.closed);
  EXPECT_FALSE(writer.abandoned);
  EXPECT_EQ(gAnimatingGraph, nullptr);
  (void)graph;
}

TEST_F(Animating, AnErrorDuringTheExportAbandonsTheFileAndIsShown) {
  animatedGraph();
  RecordingWriter writer;
  writer.failAt = 4;
  oSetAnimationWriter(&writer);
  const int16_t code = oPROTECT(DoSaveAnimation(1));
  if (code) oDropError();
  EXPECT_EQ(code, kErrOutOfMemory);
  EXPECT_EQ(writer.saved, 4);
  EXPECT_TRUE(writer.closed);
  EXPECT_TRUE(writer.abandoned);
  EXPECT_EQ(gAnimatingGraph, nullptr);
}

TEST_F(Animating, NoAnimatedGraphNoExport) {
  open();
  add2D("(: (- 4) 4)", "(: (- 1.5) 1.5)", "(m 1 2 x (; sin x))");
  RecordingWriter writer;
  oSetAnimationWriter(&writer);
  const int16_t code = oPROTECT(DoSaveAnimation(3));
  if (code) oDropError();
  EXPECT_EQ(code, kErrNoAnimatedGraph);
  EXPECT_FALSE(writer.closed);
}

TEST_F(Animating, AGraphDisposedIsForgottenByTheAnimation) {
  Obj** graph = animatedGraph();
  ASSERT_EQ(start(graph), 0);
  ForgetMovingGraph(graph);
  EXPECT_EQ(gAnimatingGraph, nullptr);
  EXPECT_EQ(MostRecentAnimatingGraph, nullptr);
  EXPECT_EQ(FrameListSize(), 0);
}

// The settings: range, step and frame count of a graph after an edit of
// one of them, circular (the end no frame) or not: the value of the
// setting recomputed.
TEST_F(Animating, AnEditOfOneSettingRecomputesAnother) {
  Obj** graph = animatedGraph();
  const struct {
    int upto;  // the up-to popup's value: 1 circular
    const char *range, *step, *frames;
    int edited;      // 0 range, 1 step, 2 frames
    int recomputed;  // 1 step, 2 frames, 3 the range's end
    double value;
  } cases[] = {
      {1, "(= t (: 0 (* 2 \xB9)))", "(/ \xB9 5)", "20", 2, 1, kPi / 10},
      {1, "(= t (: 0 (* 2 \xB9)))", "(/ \xB9 4)", "10", 1, 2, 8},
      {0, "(= t (: 0 2))", "(/ 1 10)", "11", 0, 1, 0.2},
      {0, "(= t (: 0 1))", "(/ 1 4)", "11", 1, 3, 2.5},
      {0, "(= t (: 0 1))", "(/ 1 10)", "6", 2, 3, 0.5},
      {0, "(= t (: 0 1))", "(/ 1 10)", "#7.9", 2, 3, 0.6},
  };
  for (const auto& c : cases) {
    GraphRecord(graph)->uptopopup.value = c.upto;
    DispObj(RepMe(slot(graph, 0), Tree(c.range)));
    DispObj(RepMe(slot(graph, 1), Tree(c.step)));
    DispObj(RepMe(slot(graph, 2), Tree(c.frames)));
    WasMultiSelection = 0;
    FixAniParms(graph, c.edited == 0 ? Slot(slot(graph, 0), 1) : slot(graph, c.edited));
    Obj** result = c.recomputed == 3 ? Slot(Slot(slot(graph, 0), 1), 1) : slot(graph, c.recomputed);
    double v = 0;
    ASSERT_EQ(oPROTECT(v = CalcToReal(result)), 0);
    EXPECT_NEAR(v, c.value, 1e-12) << c.range << " " << c.step << " " << c.frames << " edited " << c.edited;
  }
}

TEST_F(Animating, ARangeTypedIncompleteIsRepairedAndSeveralCaretsFixNothing) {
  Obj** graph = animatedGraph();
  stopanimation(graph);
  GraphRecord(graph)->animated = 1;
  const struct {
    const char *typed, *repaired;
  } cases[] = {{"t", "(= t (: ? ?))"}, {"(= t 3)", "(= t (: 3 ?))"}};
  for (const auto& c : cases) {
    DispObj(RepMe(slot(graph, 0), Tree(c.typed)));
    WasMultiSelection = 0;
    FixAniParms(graph, slot(graph, 0));
    EXPECT_EQ(text(graph, 0), c.repaired);
    EXPECT_EQ(text(graph, 1), "(/ $\xB9 5)") << "nothing else changes";
  }
  DispObj(RepMe(slot(graph, 0), Tree("(= t (: 0 2))")));
  WasMultiSelection = 1;
  FixAniParms(graph, Slot(slot(graph, 0), 1));
  WasMultiSelection = 0;
  EXPECT_EQ(text(graph, 1), "(/ $\xB9 5)");
}
}  // namespace
