/*
 * Tests two lookups on graphs in a theory: which graph the selection refers to, and which cursor,
 * help number and zone belong to a point over a graph. The first group builds a theory, moves the
 * selection and asks for the graph. The second sets the graph's frame and the global tWhere by
 * hand in place of a layout, then calls CursorGraph. Both rest on global state, so the selection
 * is cleared before each new one.
 */
#include <gtest/gtest.h>

#include "expr/selection.h"
#include "expr/theory.h"
#include "graph_fixture.h"
#include "graphs/graphcursor.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "layout/engine.h"
#include "support/trees.h"

namespace {
using FindingGraphs = GraphTest;

TEST_F(FindingGraphs, TheSelectionNamesTheGraphItHoldsOrTheOneAfterIt) {
  given("(V x) (A (= x 1))");
  // given appends to the theory, so the last slot now holds the assumption x = 1 and not the
  // declaration of x.
  Obj** before = Slot(theory(), (*theory())->count - 1);
  Obj** first = addGraph("(: 0 1)", "(: 0 1)");
  given("(A (= x 2))");
  Obj** between = Slot(theory(), (*theory())->count - 1);
  Obj** second = addGraph("(: 0 1)", "(: 0 1)");
  Obj** curve = addCurve(second, "(m 1 2 x x)", "(= x (: 0 1))");
  ZeroTheSel();
  EXPECT_EQ(GetNearestGraph(), first) << "nothing selected: the first graph";
  // Selects a part of the curve, two levels below the graph, so the search has to climb from the
  // selection to the graph around it.
  Select(Slot(curve, 1), kSelWhole);
  EXPECT_EQ(GetNearestGraph(), second) << "a selected curve gives its graph";
  ZeroTheSel();
  Select(between, kSelWhole);
  EXPECT_EQ(GetSelectedGraph(), second) << "the graph after the assumption";
  ZeroTheSel();
  Select(before, kSelWhole);
  EXPECT_EQ(GetSelectedGraph(), first);
  ZeroTheSel();
}

TEST_F(FindingGraphs, AGraphInsideACaseTheoryIsFoundWithNothingSelected) {
  // The graph lies one theory deeper than the others, so a search through the top level alone
  // would miss it.
  Obj** cases = NewTheory();
  AppendProp(cases, theory());
  Obj** graph = NewGraph(Tree("(: 0 1)"), Tree("(: 0 1)"));
  AppendProp(graph, cases);
  ZeroTheSel();
  EXPECT_EQ(GetNearestGraph(), graph);
}

TEST_F(FindingGraphs, TheCursorOverTheKnifePlotAreaIsTheKnifeAndItsHelp) {
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  GraphOf(graph)->vbounds = {1, 1, 241, 161, 0, 0};
  tWhere = {0, 0, 300, 200, 0, 0};
  // Sets help to 440 before each call, so reading 440 afterwards means CursorGraph left the number
  // alone.
  const auto cursorAt = [&](oPoint p, int32_t* help, oZone* zone) {
    int cursor = -1;
    *help = 440;
    CursorGraph(graph, &p, &cursor, help, zone);
    return cursor;
  };
  int32_t help;
  oZone zone;
  EXPECT_EQ(cursorAt({120, 80}, &help, &zone), 6);
  EXPECT_EQ(help, 440) << "the graph's own help";
  GraphOf(graph)->knifemode = 1;
  EXPECT_EQ(cursorAt({120, 80}, &help, &zone), 7);
  EXPECT_EQ(help, 448);
  GraphOf(graph)->superknifemode = 1;
  EXPECT_EQ(cursorAt({120, 80}, &help, &zone), 8);
  // The point lies 5 pixels inside the frame's corner at 241, 161. The resize box wins there
  // although both knife modes are still on.
  EXPECT_EQ(cursorAt({236, 156}, &help, &zone), 0) << "the resize box";
  EXPECT_EQ(help, 446);
  EXPECT_EQ(cursorAt({4, 4}, &help, &zone), 0) << "the graph icon";
  EXPECT_EQ(help, 419);
}

TEST_F(FindingGraphs, TheAnimationRowHasItsHelpAndAZoneEndingWithIt) {
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  GraphOf(graph)->vbounds = {1, 1, 241, 161, 0, 0};
  GraphOf(graph)->animated = 1;
  GraphOf(graph)->speedpopup.zone = {100, 170, 140, 186, 0, 0};
  tWhere = {0, 0, 300, 220, 0, 0};
  // Row 175 lies below the frame, which ends at 161, and above 186, where the speed popup ends.
  oPoint p = {50, 175};
  int cursor = -1;
  int32_t help = 440;
  oZone zone;
  CursorGraph(graph, &p, &cursor, &help, &zone);
  EXPECT_EQ(cursor, 0);
  EXPECT_EQ(help, 450);
  EXPECT_EQ(zone.bottom, 186);
}
}  // namespace
