// A graph animated over a parameter: its frames and their clock, starting
// and stopping, the settings kept consistent as one of them is edited, and
// the export of the frames to an animation writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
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
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/typing.h"
#include "numeric/calc.h"
#include "motion_fixture.h"
#include "notebook/notebook.h"
#include "output/animationfile.h"
#include "documentsupport/recordinganimator.h"
#include "platform/surface.h"
#include "platform/sysmem.h"
#include "platform/ticks.h"
#include "support/trees.h"

namespace {
constexpr double kPi = 3.141592653589793;

// The pixels in which two frames of one zone differ.
int DifferingPixels(oPixMap* one, oPixMap* other) {
  const oSurfacePixels p = oGetSurfacePixels(static_cast<oSurface*>(one->internalport));
  const oSurfacePixels q = oGetSurfacePixels(static_cast<oSurface*>(other->internalport));
  int n = 0;
  for (int32_t y = 0; y < std::min(p.height, q.height); ++y)
    for (int32_t x = 0; x < std::min(p.width, q.width); ++x)
      n += std::memcmp(p.data + y * p.stride + 4 * x, q.data + y * q.stride + 4 * x, 3) != 0;
  return n;
}

class Animating : public GraphInWindow {
 protected:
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

// y = sin(x + a) and a = 1 above a graph of the curve [x, y]: a person
// drags across a in the equation, the press on the gap before it or on it,
// the release on it or just past it, and starts the animation. Each drag
// selects a, alone or as the one operand of the sum, and a is animated:
// its frames differ. A drag past the sum's end selects the whole sum.
TEST_F(Animating, TheVariableDraggedAcrossIsTheOneAnimatedAndItsFramesDiffer) {
  open();
  AddProps(view->notebook->theory, "(V a) (A (= y (; sin (+ x a)))) (A (= a 1))");
  Obj** graph = add2D("(: (- 4) 4)", "(: (- 1.5) 1.5)", "(m 1 2 x y)");
  Obj** line = Slot(view->notebook->theory, (*graph)->parentindex - 2);
  Obj** sum = Slot(Slot(ConclusionOf(line)->equation, 1), 1);
  SetDrawPort(view);
  SettWhere(Slot(sum, 1));
  const oZone a = tWhere;
  const int32_t mid = (a.top + a.bottom) / 2;
  const struct {
    int32_t press, release;  // from a's left edge, from its right edge
    const char* animated;
  } cases[] = {{-3, -2, "$a"}, {-1, -1, "$a"}, {1, -1, "$a"}, {2, -2, "$a"}, {-3, 3, "$x"}};
  for (const auto& c : cases) {
    StopMovingGraphs();
    ZeroTheSel();
    drag({{a.left + c.press, mid}, {(a.left + a.right) / 2, mid}, {a.right + c.release, mid}, {a.right + c.release, mid}});
    ASSERT_NE(TheSelection[0].obj, nullptr);
    const std::string selected = PrintTree(TheSelection[0].obj);
    ASSERT_EQ(oPROTECT(DoStartAnimation()), 0) << selected;
    EXPECT_EQ(PrintTree(Slot(slot(graph, 0), 0)), c.animated) << "pressed at " << c.press << ", released at " << c.release;
  }
  StopMovingGraphs();
  ZeroTheSel();
  drag({{a.left - 3, mid}, {a.right - 2, mid}, {a.right - 2, mid}});
  ASSERT_EQ(oPROTECT(DoStartAnimation()), 0);
  for (int n = 1; n < 3; ++n) {
    oSetFakeTicks(starttime + 10 * n);
    KeepAnimating();
  }
  ASSERT_GE(FrameListSize(), 2);
  ASSERT_NE(FrameAt(0), nullptr);
  ASSERT_NE(FrameAt(1), nullptr);
  EXPECT_GT(DifferingPixels(FrameAt(0), FrameAt(1)), 200) << "the curve moved between frames 0 and 1";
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

// The export over a recording writer: the GIF's file chosen in the
// chooser, each of the 10 frames handed over, the file finished; at the
// graph's 10 ticks a frame it plays 6 frames a second.
TEST_F(Animating, TheExportHandsEveryFrameToTheWriterThenFinishesIt) {
  animatedGraph();
  RecordingAnimators writers;
  dialogs.scriptFile(home.at("Wave.gif"));
  ASSERT_EQ(oPROTECT(DoSaveAnimation(3)), 0);
  ASSERT_EQ(writers.made.size(), 1u);
  const AnimatorLog& writer = writers.made[0];
  EXPECT_EQ(writer.kind, 3);
  EXPECT_EQ(writer.file, "Wave.gif");
  EXPECT_EQ(writer.frames, 10);
  EXPECT_EQ(writer.nullFrames, 0);
  EXPECT_EQ(writer.rate, 6.0f);
  EXPECT_TRUE(writer.finished);
  EXPECT_TRUE(writer.destroyed);
  EXPECT_EQ(gAnimatingGraph, nullptr);
}

struct FrameFailure {
  const char* what;
  int32_t failAt;       // the frame that raises, 0 none
  int32_t frameResult;  // what the frames answer
  int16_t shown;
  int32_t framesHanded;
};

// An error at a frame, or a frame the writer refuses (0 or less), ends the
// export there: the error shown, the writer dropped unfinished.
TEST_F(Animating, AFrameThatFailsAbandonsTheFileAndIsShown) {
  animatedGraph();
  for (const FrameFailure& c : {FrameFailure{"memory runs out", 4, 1, kErrOutOfMemory, 4},
                                {"a frame answers 0", 0, 0, kErrAnimationFrame, 1},
                                {"a frame answers -3", 0, -3, kErrAnimationFrame, 1}}) {
    RecordingAnimators writers;
    writers.failAt = c.failAt;
    writers.failCode = kErrOutOfMemory;
    writers.frameResult = c.frameResult;
    dialogs.scriptFile(home.at("Wave.mng"));
    const int16_t code = oPROTECT(DoSaveAnimation(1));
    if (code) oDropError();
    EXPECT_EQ(code, c.shown) << c.what;
    ASSERT_EQ(writers.made.size(), 1u) << c.what;
    EXPECT_EQ(writers.made[0].frames, c.framesHanded) << c.what;
    EXPECT_FALSE(writers.made[0].finished) << c.what;
    EXPECT_TRUE(writers.made[0].destroyed) << c.what;
    EXPECT_EQ(gAnimatingGraph, nullptr) << c.what;
    EXPECT_FALSE(std::filesystem::exists(home.at("Wave.mng.html"))) << c.what;
  }
}

// A stored frame with no width or no height, or with crossed edges, as a
// record like "~G1 1 321 1" gives it: the animation starts without a word
// and draws nothing; each of the three exports refuses it with its own
// message before a file is asked for, and no writer is made.
TEST_F(Animating, AnEmptyOrReversedFrameStartsSilentlyAndEveryExportRefusesIt) {
  Obj** graph = animatedGraph();
  const struct {
    const char* what;
    oZone frame;  // top, left, bottom, right as the record stores them
  } cases[] = {{"no width", {1, 1, 1, 321, 0, 0}},
               {"right edge left of the left", {321, 1, 1, 321, 0, 0}},
               {"bottom edge above the top", {1, 321, 481, 1, 0, 0}},
               {"no width and no height", {1, 1, 1, 1, 0, 0}}};
  for (const auto& c : cases) {
    StopMovingGraphs();
    InvalidateAnimatedGraph(graph);
    GraphOf(graph)->vbounds = {c.frame.left, c.frame.top, c.frame.right, c.frame.bottom, 0, 0};
    dialogs.messages.clear();
    redraw();
    EXPECT_EQ(start(graph), 0) << c.what;
    for (int n = 1; n < 4; ++n) {
      oSetFakeTicks(starttime + 10 * n);
      KeepAnimating();
    }
    for (const auto& m : dialogs.messages) ADD_FAILURE() << c.what << " shows: " << m.text;
    for (const auto& [kind, file] : {std::pair{kAnimationMNG, "Empty.mng"}, std::pair{kAnimationMovie, "Empty.mov"},
                                     std::pair{kAnimationGIF, "Empty.gif"}}) {
      dialogs.fileRequests.clear();
      dialogs.fileAnswers.clear();
      dialogs.scriptFile(home.at(file));
      const int16_t code = oPROTECT(DoSaveAnimation(kind));
      if (code) oDropError();
      EXPECT_EQ(code, kErrEmptyAnimationFrame) << c.what << ", kind " << kind;
      EXPECT_TRUE(dialogs.fileRequests.empty()) << c.what << ", kind " << kind;
      EXPECT_EQ(gAnimatingGraph, nullptr) << c.what << ", kind " << kind;
      EXPECT_FALSE(std::filesystem::exists(home.at(file))) << c.what;
    }
    dialogs.fileAnswers.clear();
  }
}

TEST_F(Animating, NoAnimatedGraphNoExport) {
  open();
  add2D("(: (- 4) 4)", "(: (- 1.5) 1.5)", "(m 1 2 x (; sin x))");
  RecordingAnimators writers;
  const int16_t code = oPROTECT(DoSaveAnimation(3));
  if (code) oDropError();
  EXPECT_EQ(code, kErrNoAnimatedGraph);
  EXPECT_TRUE(writers.made.empty());
  EXPECT_TRUE(dialogs.fileRequests.empty());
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
