/*
 * Pins down the records behind 2D and 3D graphs: the slots and default settings a new graph starts
 * with, how a node finds the resolution of the graph around it, and what a copy owns. The subtrees
 * follow a block of leading slots, and plots are appended after them, so the slot numbers checked
 * for a new graph are those at which its plots later appear. The last test builds, copies and
 * disposes of both kinds of graph and counts the memory blocks left over.
 */
#include <gtest/gtest.h>

#include "expr/conclusion.h"
#include "expr/theory.h"
#include "graph_fixture.h"
#include "support/trees.h"

namespace {
using GraphRecords = GraphTest;

TEST_F(GraphRecords, ANew2DGraphHasItsSlotsFrameAndPopups) {
  Obj** graph = addGraph("(: 0 1)", "(: 0 2)");
  EXPECT_EQ((*graph)->count, 87);
  // Slots 82 to 86 hold the five subtrees. Without plots the first plot's slot equals the count,
  // so the first one added lands in slot 87.
  EXPECT_EQ(FirstSubObj(graph), 82);
  EXPECT_EQ(FirstProp(graph), 87);
  EXPECT_EQ(PrintTree(Slot(graph, 82)), "(: 0 1)");
  EXPECT_EQ(PrintTree(Slot(graph, 83)), "(: 0 2)");
  EXPECT_EQ(PrintTree(Slot(graph, 84)), "(= ? (: 0 (* 2 \xB9)))");
  EXPECT_EQ(PrintTree(Slot(graph, 85)), "(/ \xB9 5)");
  EXPECT_EQ(PrintTree(Slot(graph, 86)), "10");
  EXPECT_TRUE(TreeIsSound(graph));
  const Graph* g = GraphOf(graph);
  EXPECT_EQ(zoneText(g->vbounds), "1,1,352,160") << "on a screen port";
  EXPECT_EQ(g->vbounds.math + g->vbounds.base, 0);
  EXPECT_EQ(g->redrawme, 1);
  // Adding the flags checks in one comparison that none of them is set.
  EXPECT_EQ(g->showdetails + g->knifemode + g->superknifemode + g->animated + g->smoothDrag, 0);
  EXPECT_EQ(g->resolution, 5);
  EXPECT_EQ(g->speedpopup.item, 0xC604);
  EXPECT_EQ(g->speedpopup.value, 10);
  EXPECT_EQ(g->uptopopup.item, 0xC702);
  EXPECT_EQ(g->uptopopup.value, 1);
  EXPECT_EQ(g->aspectpopup.item, 0xBA01);
  EXPECT_EQ(g->viewpopup.item, 0xB904);
  EXPECT_EQ(g->viewpopup.value, 4);
  EXPECT_NE(g->contings, nullptr);
  EXPECT_EQ(ContingCount(graph), 0);
  EXPECT_EQ(g->knowledge, nullptr) << "not compiled yet";
}

TEST_F(GraphRecords, ANew3DGraphHasItsSlotsFrameAndViewMatrix) {
  Obj** graph = addG3D("(: 0 1)", "(: 0 2)", "(: 0 3)");
  EXPECT_EQ((*graph)->count, 116);
  // There is one subtree more than in 2D, for the third range: slots 110 to 115.
  EXPECT_EQ(FirstSubObj(graph), 110);
  EXPECT_EQ(FirstProp(graph), 116);
  EXPECT_EQ(PrintTree(Slot(graph, 112)), "(: 0 3)");
  EXPECT_EQ(PrintTree(Slot(graph, 113)), "(= ? (: 0 (* 2 \xB9)))");
  EXPECT_EQ(PrintTree(Slot(graph, 114)), "(/ \xB9 5)");
  EXPECT_EQ(PrintTree(Slot(graph, 115)), "10");
  const G3D* g = G3DOf(graph);
  EXPECT_EQ(zoneText(g->vbounds), "1,1,208,208");
  EXPECT_EQ(g->persppopup.item, 0xB804);
  EXPECT_EQ(g->persppopup.value, 4);
  EXPECT_EQ(g->resolution, 5);
  // The rows are unit vectors at right angles to each other, for instance 0.9073² + 0.4205² = 1,
  // so the starting view turns the scene without stretching it. The comparison is exact, so even a
  // change in the last digit of a constant shows.
  const float want[3][3] = {{0.9073061f, 0.4204796f, 0.0f},
                            {0.0428826f, -0.09253023f, -0.9947823f},
                            {-0.4182852f, 0.9025714f, -0.1019805f}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g->matrix[r][c], want[r][c]) << r << "," << c;
  }
}

// A node inside a plot and the graph itself must give the same answer. Stored values above 10,
// such as 12 or 255, are cut to 10, while 0 is kept; a tree outside any graph gets 8.
TEST_F(GraphRecords, TheResolutionOfTheEnclosingGraphKeptToItsRange) {
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** plot = addCurve(graph, "(m 1 2 x x)", "(= x (: 0 1))");
  Obj** inside = Slot(Slot(plot, 1), 0);
  const struct {
    uint8_t stored;
    int32_t want;
  } cases[] = {{3, 3}, {0, 0}, {10, 10}, {12, 10}, {255, 10}};
  for (const auto& c : cases) {
    GraphOf(graph)->resolution = c.stored;
    EXPECT_EQ(GetGraphResolution(inside), c.want) << int(c.stored);
    EXPECT_EQ(GetGraphResolution(graph), c.want) << int(c.stored);
  }
  Obj** outside = Tree("(m 1 2 x x)");
  EXPECT_EQ(GetGraphResolution(outside), 8);
  DispObj(outside);
}

TEST_F(GraphRecords, ACopyOwnsItsContingenciesAndCacheAndDisposalLeavesNoBlock) {
  given("(V x) (A (= x 1))");
  Obj** graph = addGraph("(: 0 1)", "(: 0 1)");
  Obj** plot = addCurve(graph, "(m 1 2 x x)", "(= x (: 0 1))");
  Obj** copy = DupObj(graph);
  EXPECT_NE(GraphOf(copy)->contings, GraphOf(graph)->contings);
  EXPECT_NE(cacheOf(Slot(copy, 87)), cacheOf(plot));
  // A contingency added to the copy must not show up in the original, which proves that the lists
  // are separate and not just reached through different handles.
  AppendConting(copy, prop((*theory())->count - 2));
  EXPECT_EQ(ContingCount(copy), 1);
  EXPECT_EQ(ContingCount(graph), 0);
  DispObj(copy);

  // Each copy is disposed of before its original, so a block shared by the two would be released
  // twice and one forgotten by either would be counted. The 2D graph carries a curve so that a
  // plot's cache is covered too.
  const int32_t left = blocksLeftBy([] {
    Obj** g = NewGraph(Tree("(: 0 1)"), Tree("(: 0 1)"));
    Obj** g3 = NewG3D(Tree("(: 0 1)"), Tree("(: 0 1)"), Tree("(: 0 1)"));
    InsertObj(g, (*g)->count, NewCurvePlot(Tree("(m 1 2 x x)"), Tree("(= x (: 0 1))"), 5));
    DispObj(DupObj(g));
    DispObj(DupObj(g3));
    DispObj(g);
    DispObj(g3);
  });
  EXPECT_EQ(left, 0);
}
}  // namespace
