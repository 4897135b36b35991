// The graphing macros of menu 152 and Find Root (150/3) as a person runs
// them: a line typed and selected, the item chosen; the graphs they make
// read as outlines of printed trees, their dots counted on the prepared
// scatter plots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/findroot.h"
#include "algebra/graphmacros.h"
#include "base/errordialog.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/predef.h"
#include "graphcommand_fixture.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/scatterplots.h"
#include "graphs/tags.h"
#include "numeric/calc.h"

namespace {
constexpr int16_t kMacros = 152, kIntersection = 1, kInequality1D = 2, kInequality2D = 4, kDoubleInequality = 5;
constexpr int16_t kSolving = 150, kFindRoot = 3;
// Predefined names declared in SetUp; the axes of the two-variable graphs are written with $min
// and $max.
constexpr int32_t kMinimum = 161, kMaximum = 162;
constexpr int16_t kErrorDialog = 803;

// Fixture for the macro tests. It types or selects lines, lets the inherited choose run a menu
// item, and reads the resulting graph in two ways: its own plots through plotsOf, and the notebook
// lines below it through kidsOf.
class MacroGraphs : public GraphCommandTest {
 protected:
  void SetUp() override {
    GraphCommandTest::SetUp();
    // Cleared so that a later dlgcode of 0 means that no message was raised during the test.
    dlgcode = 0;
    for (int32_t id : {kMinimum, kMaximum}) GeneratePreDef(theory(), id);
  }
  // The line typed, selected whole.
  Obj** typeAndSelect(const std::string& text) {
    Obj** line = type(text);
    ZeroTheSel();
    // Slot 0 is the statement inside the line, so this selects the expression and not the line
    // itself, which is a separate case tested further down.
    Select(Slot(line, 0), kSelWhole);
    return line;
  }
  // The plots of the graph of the type, in order.
  static std::vector<Obj**> plotsOf(Obj** graph, char type) {
    std::vector<Obj**> found;
    // Looks at the graph's direct props, without descending into nested theories, and keeps their
    // order, so an index into the result is the plot's rank among those of its type.
    for (int32_t i = FirstProp(graph); i < (*graph)->count; ++i) {
      if ((*Slot(graph, i))->type == static_cast<uint8_t>(type)) found.push_back(Slot(graph, i));
    }
    return found;
  }
  // The points of the scatter plot that lie in the graph's window.
  static int32_t dotsShown(Obj** graph, Obj** scatter) {
    int32_t shown = 0;
    // The limits must be set first, because the points are marked as out of bounds against the
    // graph's window. Preparing runs under oPROTECT so that an error comes back as a code and
    // ResetTheory still undoes SetTheory. After an error the cache is not read and the count stays
    // 0.
    SetLimits(graph);
    SetTheory(graph);
    const int16_t code = oPROTECT(PrepScatPlot(scatter));
    ResetTheory();
    EXPECT_EQ(code, 0);
    cch** cache = ScatPlotOf(scatter)->cache;
    for (int32_t i = 0; !code && i < (*cache)->count; ++i) shown += !GetPD(cache, i)->data.pdata.outofbounds;
    return shown;
  }
  // The prop after the graph and its kids at the graph's level.
  Obj** propAfterKids(Obj** graph) {
    int32_t i = (*graph)->parentindex + 1;
    while (i < (*theory())->count && (*Slot(theory(), i))->level > (*graph)->level) ++i;
    return i < (*theory())->count ? Slot(theory(), i) : nullptr;
  }
  // The kids of the graph, printed.
  std::vector<std::string> kidsOf(Obj** graph) {
    std::vector<std::string> kids;
    // The notebook is a flat list in which depth is a level number: the kids are the props that
    // follow the graph with a higher level, and the first one at its level or above ends them. An
    // entry reads as the relative level, a space and the printed statement.
    for (int32_t i = (*graph)->parentindex + 1; i < (*theory())->count; ++i) {
      Obj** prop = Slot(theory(), i);
      if ((*prop)->level <= (*graph)->level) break;
      kids.push_back(std::to_string((*prop)->level - (*graph)->level) + " " + PrintTree(Slot(prop, 0)));
    }
    return kids;
  }
};

TEST_F(MacroGraphs, AnInequalityInOneVariableIsDotsOnItsAxisInACollapsedGraph) {
  // Read before the command runs, because making the graph takes this number as the subscript of
  // $GrabExp and moves the counter on.
  const int32_t n = TheEngineSettings->arbIndex;
  const std::string grab = "(_ $GrabExp " + std::to_string(n) + ")";
  Obj** line = typeAndSelect("x^2<4");
  ASSERT_EQ(choose(kMacros, kInequality1D), 0);
  EXPECT_EQ(dlgcode, 0);
  const std::vector<Obj**> made = graphs();
  ASSERT_EQ(made.size(), 1u);
  Obj** graph = made[0];
  EXPECT_EQ((*graph)->parentindex, (*line)->parentindex + 1);
  EXPECT_EQ((*graph)->level, (*line)->level + 1);
  EXPECT_TRUE((*graph)->collapsed);
  EXPECT_EQ(range(graph, 0), "(: (- 7) 7)");
  EXPECT_EQ(range(graph, 1), "(: (- 1) 1)");
  // The scatter plot steps $xN from 0 to 500 and $xParse turns it into x = xmin + (xmax -
  // xmin)/200 times the step. A point has the coordinates (x, 0) where the grabbed relation holds
  // and the empty pair (? ?) elsewhere. Steps above 200 lie to the right of the window, so they
  // cannot add to the dots shown.
  const std::vector<std::string> want = {
      "0 collapsed (Q)",
      "1 (V xN)",
      "1 (V xParse)",
      "1 (V xmin)",
      "1 (V xmax)",
      "1 (V ymin)",
      "1 (V ymax)",
      "0 (X (m 1 2 (_ $x 0) 0) (= (_ $x 0) (: $xmin $xmax)) (_ $x 0))",
      "0 (A (= (; $xParse `t) (+ $xmin (* (/ (+ $xmax (- $xmin)) 200) `t))))",
      "0 (S ({ (m 2 2 (m 1 2 (; $xParse $xN) 0) () " + grab +
          " (= $x (; $xParse $xN))) (m 1 2 ? ?) (> 1 0))) (= $xN (: 0 500)) 4)",
  };
  EXPECT_EQ(outline(graph), want);
  EXPECT_EQ(kidsOf(graph), (std::vector<std::string>{"1 (= " + grab + " (< (^ $x 2) 4))"}))
      << "the grabbed line moved under the graph";
  Obj** scatter = plotsOf(graph, 'S').at(0);
  EXPECT_EQ(ScatPlotOf(scatter)->markpopup.value, 21);
  EXPECT_EQ(dotsShown(graph, scatter), 57) << "x = -7 + 0.07 k inside -2 < x < 2: k = 72 to 128";

  typeAndSelect("x>1");
  ASSERT_EQ(choose(kMacros, kInequality1D), 0);
  Obj** second = graphs().back();
  EXPECT_EQ(kidsOf(second).at(0), "1 (= (_ $GrabExp " + std::to_string(n + 1) + ") (> $x 1))")
      << "the next graph takes the next subscript";
}

TEST_F(MacroGraphs, AnInequalityInTwoVariablesIsARedGridOverItsRegion) {
  typeAndSelect("x+y<1");
  ASSERT_EQ(choose(kMacros, kInequality2D), 0);
  EXPECT_EQ(dlgcode, 0);
  Obj** graph = graphs().at(0);
  EXPECT_TRUE((*graph)->collapsed);
  EXPECT_EQ(range(graph, 1), "(: (- 7) 7)");
  // Each axis stands at zero if the window contains it, otherwise at the nearest edge. For y from
  // 2 to 5, min(0, 5) is 0 and max(2, 0) is 2, so the x axis lies along the bottom.
  const std::vector<Obj**> axes = plotsOf(graph, 'X');
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(PrintTree(axes[0]),
            "(X (m 1 2 (_ $x 0) (; $max (m 1 2 $ymin (; $min (m 1 2 0 $ymax))))) (= (_ $x 0) (: $xmin $xmax)) (_ $x 0))");
  EXPECT_EQ(PrintTree(axes[1]),
            "(X (m 1 2 (; $max (m 1 2 $xmin (; $min (m 1 2 0 $xmax)))) (_ $y 0)) (= (_ $y 0) (: $ymin $ymax)) (_ $y 0))");
  const std::vector<Obj**> grids = plotsOf(graph, 'R');
  ASSERT_EQ(grids.size(), 1u);
  // The counter has already moved past the number this graph took, hence the 1 subtracted.
  const std::string grab = "(_ $GrabExp " + std::to_string(TheEngineSettings->arbIndex - 1) + ")";
  // A grid point has the coordinates (x, y) where the grabbed relation holds at that point, and is
  // empty elsewhere. With x from -7 to 7 the increment is 14/50 = 0.28.
  EXPECT_EQ(PrintTree(grids[0]), "(R ({ (m 2 2 (m 1 2 (_ $x 0) (_ $y 0)) () () " + grab +
                                     " (= $x (_ $x 0))) (= $y (_ $y 0))) (m 1 2 ? ?) (> 1 0))) (= (_ $x 0) (: $xmin "
                                     "$xmax)) (= (_ $y 0) (: $ymin $ymax)) (/ (+ $xmax (- $xmin)) 50))")
      << "increment (right - left)/(resolution 5 times 10)";
  EXPECT_EQ(GridPlotOf(grids[0])->colorpopup.value, 0xFF0000);
  EXPECT_EQ(kidsOf(graph).size(), 1u);
}

// The relation mentions t alone, so the horizontal axis falls back on x and t labels the vertical
// one.
TEST_F(MacroGraphs, AnInequalityInOneOtherVariableGoesUpTheVerticalAxis) {
  selectProps("(V t) (A (> t 1))");
  ASSERT_EQ(choose(kMacros, kInequality2D), 0);
  const std::vector<Obj**> axes = plotsOf(graphs().at(0), 'X');
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(PrintTree(Slot(axes[0], 3)), "(_ $x 0)");
  EXPECT_EQ(PrintTree(Slot(axes[1], 3)), "(_ $t 0)");
}

TEST_F(MacroGraphs, TwoInequalitiesAreARedAndABlueGridWithTheirRangesInOppositeOrders) {
  selectProps("(A (> (+ x y) 0)) (A (< (- x y) 1))");
  ASSERT_EQ(choose(kMacros, kDoubleInequality), 0);
  EXPECT_EQ(dlgcode, 0);
  Obj** graph = graphs().at(0);
  const std::vector<Obj**> grids = plotsOf(graph, 'R');
  ASSERT_EQ(grids.size(), 2u);
  // Slot 2 is the first of a grid's two ranges: the red grid starts with x, the blue one with y.
  // If both used the same order, this pair of checks would fail.
  EXPECT_EQ(PrintTree(Slot(grids[0], 2)), "(= (_ $x 0) (: $xmin $xmax))");
  EXPECT_EQ(PrintTree(Slot(grids[1], 2)), "(= (_ $y 0) (: $ymin $ymax))");
  EXPECT_EQ(PrintTree(Slot(grids[1], 4)), "(/ (+ $xmax (- $xmin)) 40)");
  EXPECT_EQ(GridPlotOf(grids[0])->colorpopup.value, 0xFF0000);
  EXPECT_EQ(GridPlotOf(grids[1])->colorpopup.value, 0x0000FF);
  const std::vector<std::string> kids = kidsOf(graph);
  ASSERT_EQ(kids.size(), 2u) << "both grabbed lines under the graph";
  // Searching for the relation inside the printed line leaves out the subscripts of the names it
  // was given.
  EXPECT_NE(kids[0].find("(> (+ $x $y) 0)"), std::string::npos) << kids[0];
  EXPECT_NE(kids[1].find("(< (- $x $y) 1)"), std::string::npos) << kids[1];
}

// The four lines fail for different reasons: an equation is no inequality, one inequality is not
// two, an inequality has no two sides to intersect, and 2 < 3 has no variable to plot. The refusal
// is shown in a dialog and so choose still returns 0; the code has to be read from dlgcode.
TEST_F(MacroGraphs, WhatCannotBeGraphedMakesNoGraph) {
  const struct {
    const char* line;
    int16_t item;
    int16_t message;
  } cases[] = {
      {"(A (= x 2))", kInequality1D, kErrNoInequalityToGraph},
      {"(A (< (+ x y) 1))", kDoubleInequality, kErrNoTwoInequalities},
      {"(A (< x 1))", kIntersection, kErrNoEquationToGraph},
      {"(A (< 2 3))", kInequality2D, kErrNoInequalityToGraph},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    dlgcode = 0;
    selectProps(c.line);
    // The turn has to be queued before choose, which does not return until the dialog has been
    // answered.
    turns.push_back({kErrorDialog, [&] { oQueueEvent(clickOn(kOK)); }});
    EXPECT_EQ(choose(kMacros, c.item), 0);
    EXPECT_EQ(dlgcode, c.message);
    EXPECT_TRUE(graphs().empty());
  }
}

// A click on a line's icon selects the line itself, not its statement:
// each command graphs the relation the line states.
TEST_F(MacroGraphs, ALineSelectedWholeIsGraphedAsTheRelationItStates) {
  const struct {
    const char* lines;
    int16_t item;
    char plot;
    size_t plots;
    // Null for the intersection, whose lines under the graph are not checked here.
    const char* grabbed;
  } cases[] = {
      {"(A (< (^ x 2) 4))", kInequality1D, 'S', 1, "(< (^ $x 2) 4)"},
      {"(A (< (+ x y) 1))", kInequality2D, 'R', 1, "(< (+ $x $y) 1)"},
      {"(A (> (+ x y) 0)) (A (< (- x y) 1))", kDoubleInequality, 'R', 2, "(> (+ $x $y) 0)"},
      {"(A (= (^ x 2) (+ x 2)))", kIntersection, 'L', 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    dlgcode = 0;
    // Graphs from earlier rows stay in the notebook, so the count is compared with the one before
    // the command.
    const size_t before = graphs().size();
    // The second argument selects the lines themselves and not their statements.
    selectProps(c.lines, true);
    ASSERT_EQ(choose(kMacros, c.item), 0);
    EXPECT_EQ(dlgcode, 0) << "no message that nothing fit was selected";
    const std::vector<Obj**> made = graphs();
    ASSERT_EQ(made.size(), before + 1);
    EXPECT_EQ(plotsOf(made.back(), c.plot).size(), c.plots);
    if (c.grabbed) {
      const std::vector<std::string> kids = kidsOf(made.back());
      ASSERT_FALSE(kids.empty());
      EXPECT_NE(kids[0].find(c.grabbed), std::string::npos) << kids[0];
    }
  }
}

TEST_F(MacroGraphs, TheIntersectionOfTwoSidesIsTwoCurvesWithTheirCrossingsMarkedAndTagged) {
  // The two sides are named y with the subscripts that follow the counter's present value: at a
  // counter of 100 the left side would be y_101 and the right side y_102. The right side's curve
  // comes first in the graph, so curves[1] is the left one.
  const int32_t n = TheEngineSettings->arbIndex + 1;
  const std::string yA = "(_ $y " + std::to_string(n) + ")", yB = "(_ $y " + std::to_string(n + 1) + ")";
  typeAndSelect("x^2=x+2");
  ASSERT_EQ(choose(kMacros, kIntersection), 0);
  EXPECT_EQ(dlgcode, 0);
  Obj** graph = graphs().at(0);
  const std::vector<Obj**> curves = plotsOf(graph, 'L');
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(PrintTree(Slot(curves[0], 1)), "(m 1 2 $x " + yB + ")");
  EXPECT_EQ(PrintTree(Slot(curves[1], 1)), "(m 1 2 $x " + yA + ")");
  EXPECT_EQ(CurvePlotOf(curves[1])->colorpopup.value, 0xFF0000) << "the left side's curve red";
  const std::vector<Obj**> scatters = plotsOf(graph, 'S');
  ASSERT_EQ(scatters.size(), 3u) << "crossings, feet, drop lines";
  // x^2 = x + 2 has the roots -1 and 2, which gives two crossings and two feet.
  EXPECT_EQ(dotsShown(graph, scatters[0]), 2) << "near x = -1 and x = 2";
  EXPECT_EQ(dotsShown(graph, scatters[1]), 2);
  // The drop lines need two indices, one over the samples and one over the 7 marks, 0 to 6, that
  // make up a line.
  EXPECT_EQ(PrintTree(Slot(scatters[2], 2)), "(* (= $xN (: 0 500)) (= $xK (: 0 6)))");
  EXPECT_EQ(ScatPlotOf(scatters[0])->markpopup.value, 1);
  EXPECT_EQ(ScatPlotOf(scatters[2])->markpopup.value, 21);
  const std::vector<Obj**> tags = plotsOf(graph, 'Y');
  ASSERT_EQ(tags.size(), 2u);
  // The first vector lies an eighth of the width from the left at the top of the window, the
  // second a quarter of the width in, on the curve itself. In a window from -7 to 7 those x values
  // are -5.25 and -3.5.
  EXPECT_EQ(PrintTree(tags[0]), "(Y (m 1 2 (+ $xmin (/ (+ $xmax (- $xmin)) 8)) $ymax) (m 1 2 (+ $xmin (/ (+ $xmax (- $xmin)) 4)) () " +
                                    yA + " (= $x (+ $xmin (/ (+ $xmax (- $xmin)) 4))))))");
  EXPECT_EQ(TagPlotOf(tags[0])->stempopup.item, MenuItemCode(196, 1));
  // A tag's text is a comment that directly follows the tag one level deeper, so it is found by
  // the tag's index plus 1.
  Obj** label = Slot(graph, (*tags[0])->parentindex + 1);
  EXPECT_EQ((*label)->type, 'Q');
  EXPECT_EQ((*label)->level, 1);
}

// Find Root on graphs made with their constructors in the notebook.
class FindRootOnGraphs : public MacroGraphs {
 protected:
  Obj** graphOf(const char* xrange, const char* yrange, std::vector<Obj**> plots) {
    Obj** graph = NewGraph(Tree(xrange), Tree(yrange));
    for (Obj** plot : plots) AppendProp(plot, graph);
    AppendProp(graph, theory());
    // The graph was appended without going through a command, so the notebook must be marked for
    // compiling again before Find Root works on it.
    ReCompile = 1;
    ZeroTheSel();
    return graph;
  }
  static Obj** curve(const char* f, const char* range) {
    return NewCurvePlot(nList(Tree("x"), Tree(f)), Tree(range), 5);
  }
  static Obj** contour(const char* f) {
    return NewContourPlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 2))"), Tree("(= y (: 0 2))"), Tree(f), 5);
  }
  // The case theory after the graph: each assumption's left side, and its
  // right side's value.
  struct Answer {
    // Parallel lists: sides[i] is the printed left side of the assumption whose right side has the
    // value values[i].
    std::vector<std::string> sides;
    std::vector<double> values;
  };
  Answer answerAfter(Obj** graph) {
    Answer a;
    // The answer must be the prop directly after the graph. EXPECT_TRUE does not stop the helper,
    // so the loop tests IsTheory again and returns empty lists when something else stands there.
    Obj** answer = Slot(theory(), (*graph)->parentindex + 1);
    EXPECT_TRUE(IsTheory(answer));
    for (int32_t i = FirstProp(answer); IsTheory(answer) && i < (*answer)->count; ++i) {
      Obj** equation = Slot(Slot(answer, i), 0);
      a.sides.push_back(PrintTree(Slot(equation, 0)));
      a.values.push_back(CalcToReal(Slot(equation, 1)));
    }
    return a;
  }
};

TEST_F(FindRootOnGraphs, ACurvesRootBecomesACaseTheoryAfterTheGraph) {
  Obj** graph = graphOf("(: 0 3)", "(: (- 3) 9)", {curve("(+ (^ x 2) (- 2))", "(= x (: 0 3))")});
  ASSERT_EQ(choose(kSolving, kFindRoot), 0);
  const Answer answer = answerAfter(graph);
  EXPECT_EQ(answer.sides, (std::vector<std::string>{"$x", "(+ (^ $x 2) (- 2))"}));
  // Compared exactly: the root found is the double just below the square root of 2, and its
  // rounded square is 4.44e-16 short of 2, which is the second value.
  EXPECT_EQ(answer.values, (std::vector<double>{1.414213562373095, -4.440892098500626e-16}));
}

TEST_F(FindRootOnGraphs, TwoContoursMeetWhereBothAreZero) {
  Obj** graph = graphOf("(: 0 2)", "(: 0 2)", {contour("(+ (^ x 2) (^ y 2) (- 1))"), contour("(+ x (- y))")});
  ASSERT_EQ(choose(kSolving, kFindRoot), 0);
  const Answer answer = answerAfter(graph);
  EXPECT_EQ(answer.sides, (std::vector<std::string>{"$x", "$y"}));
  ASSERT_EQ(answer.values.size(), 2u);
  // On the unit circle x = y means 2x^2 = 1, so both coordinates are 1/sqrt(2). The search ends
  // within rounding of it, hence the tolerance.
  for (double v : answer.values) EXPECT_NEAR(v, 0.7071067811865475, 1e-15);
}

// x^2 + 1 is never zero, so the curve offers no root and the search goes on to the contours, where
// a single plot has no partner. The code differs from the one for a contour plot alone.
TEST_F(FindRootOnGraphs, AGraphWithoutASearchablePairIsRefused) {
  const struct {
    const char* what;
    bool withCurve;
    int32_t contours;
    int16_t error;
  } cases[] = {
      {"one contour plot", false, 1, kErrNoGraphToSearch},
      {"a curve without a change of sign, then one contour plot", true, 1, kErrContoursDiffer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Obj**> plots;
    if (c.withCurve) plots.push_back(curve("(+ (^ x 2) 1)", "(= x (: 0 3))"));
    for (int32_t k = 0; k < c.contours; ++k) plots.push_back(contour("(+ x (- y))"));
    Obj** graph = graphOf("(: (- 2) 2)", "(: (- 2) 2)", plots);
    // Counted with the graph already in place, so an unchanged count means that the refused search
    // added no answer.
    const int32_t props = (*theory())->count;
    EXPECT_EQ(choose(kSolving, kFindRoot), c.error);
    EXPECT_EQ((*theory())->count, props) << "no answer";
    // Takes the graph out again so that the next row is searched by itself and the last check
    // finds a notebook with no graph.
    DeleteObj(theory(), (*graph)->parentindex, (*graph)->parentindex + 1);
  }
  EXPECT_EQ(choose(kSolving, kFindRoot), kErrNoGraphToSearch) << "no graph at all";
}
}  // namespace
