// Equivalence of graphs and plots: a copy is the same thing as its
// original; a copy that differs in one field the comparison reads is not,
// and one that differs only in a field it leaves out still is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/fields.h"
#include "graphs/graph_fixture.h"
#include "graphs/grids.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "rewrite/equiv.h"
#include "support/trees.h"

namespace {
// One row of the table: make builds a free-standing object, change alters a duplicate of it in
// place, and same is the answer IsSameThing must then give. The text in what only labels a
// failure.
struct FieldCase {
  const char* what;
  std::function<Obj**()> make;
  std::function<void(Obj**)> change;
  bool same;
};

// Another item of the popup's menu.
void otherItem(popm* p) { p->item += 1; }

// The makers from here to tag return a new tree at each call, and the loop that calls them
// disposes it. Building afresh for each row keeps one row's change from reaching the next.
Obj** graph2D() { return NewGraph(Tree("(: 0 1)"), Tree("(: 0 1)")); }
// A 3D graph is reached through two accessors: the rows change its resolution and view popup
// through GraphRecord, as for a 2D graph, and its perspective popup and matrix through G3DOf.
Obj** graph3D() { return NewG3D(Tree("(: 0 1)"), Tree("(: 0 1)"), Tree("(: 0 1)")); }
// The range x = 0:1 sits one slot after the first subobject. The row "curve: its range" puts 0:2
// there, so that row tests a difference in an expression and not in a record field.
Obj** curve() { return NewCurvePlot(Tree("(m 1 2 x x)"), Tree("(= x (: 0 1))"), 5); }
Obj** scatter() { return NewScatPlot(Tree("(m 1 2 1 2)"), Tree("?"), Tree("1"), 5); }
Obj** field() { return NewFieldP(Tree("(m 1 2 x y)"), Tree("(m 1 2 1 1)"), Tree("?"), 5); }
Obj** surface() { return NewSurfacePlot(Tree("(m 1 3 x y 0)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("1"), 5); }
Obj** contour() { return NewContourPlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("(+ x y)"), 5); }
Obj** grid() { return NewGrid(Tree("(m 1 2 x y)"), Tree("(= x (: 0 1))"), Tree("(= y (: 0 1))"), Tree("1")); }
Obj** axis() { return NewAxis(Tree("(m 1 2 x 0)"), Tree("(= x (: 0 1))"), Tree("?"), 5); }
Obj** tag() { return NewTagPlot(Tree("(m 1 2 0 0)"), Tree("?"), 5); }

// Adds nothing to GraphTest. The objects compared are not put into a theory, so the test owns
// them.
class GraphEquivalence : public GraphTest {};

// Each row compares an object with a duplicate that differs by one change, so a wrong answer
// points at a single field. A field newly read by the comparison needs a row here with false, and
// one deliberately left out needs a row with true.
TEST_F(GraphEquivalence, GraphsAndPlotsDifferingInAFieldReadAreNotTheSameThing) {
  // The changes are relative, so they hold whatever value a new object starts with: flags are
  // flipped with ^= 1, and items, sizes and matrix entries are added to. The matrix rows bracket
  // the tolerance: 0.00005 added at row 2 column 2 still counts as the same, 0.01 at that place
  // does not. Row 0 column 0 may move by as much as 0.5 without effect, since the comparison does
  // not read it.
  const FieldCase cases[] = {
      {"2D: a copy", graph2D, [](Obj**) {}, true},
      {"2D: speed", graph2D, [](Obj** g) { otherItem(&GraphRecord(g)->speedpopup); }, false},
      {"2D: up to", graph2D, [](Obj** g) { otherItem(&GraphRecord(g)->uptopopup); }, false},
      {"2D: aspect", graph2D, [](Obj** g) { otherItem(&GraphRecord(g)->aspectpopup); }, false},
      {"2D: view", graph2D, [](Obj** g) { otherItem(&GraphRecord(g)->viewpopup); }, false},
      {"2D: details shown", graph2D, [](Obj** g) { GraphRecord(g)->showdetails ^= 1; }, false},
      {"2D: knife", graph2D, [](Obj** g) { GraphRecord(g)->knifemode ^= 1; }, false},
      {"2D: animated", graph2D, [](Obj** g) { GraphRecord(g)->animated ^= 1; }, false},
      {"2D: resolution", graph2D, [](Obj** g) { GraphRecord(g)->resolution += 1; }, false},
      {"2D: frame width", graph2D, [](Obj** g) { GraphRecord(g)->vbounds.right += 10; }, false},
      {"2D: frame height", graph2D, [](Obj** g) { GraphRecord(g)->vbounds.bottom += 10; }, false},
      {"2D: frame moved, not resized", graph2D, [](Obj** g) { GraphRecord(g)->vbounds.left += 10; }, true},
      {"2D: a popup's box", graph2D, [](Obj** g) { GraphRecord(g)->speedpopup.zone.left += 3; }, true},
      {"2D: to be redrawn", graph2D, [](Obj** g) { GraphRecord(g)->redrawme ^= 1; }, true},
      {"2D: a plot more", graph2D, [](Obj** g) { InsertObj(g, (*g)->count, curve()); }, false},
      {"3D: a copy", graph3D, [](Obj**) {}, true},
      {"3D: resolution", graph3D, [](Obj** g) { GraphRecord(g)->resolution += 1; }, false},
      {"3D: view", graph3D, [](Obj** g) { otherItem(&GraphRecord(g)->viewpopup); }, false},
      {"3D: perspective", graph3D, [](Obj** g) { otherItem(&G3DOf(g)->persppopup); }, false},
      {"3D: view row 0 column 1", graph3D, [](Obj** g) { G3DOf(g)->matrix[0][1] += 0.01f; }, false},
      {"3D: view row 1 column 2", graph3D, [](Obj** g) { G3DOf(g)->matrix[1][2] += 0.01f; }, false},
      {"3D: view row 2 column 1", graph3D, [](Obj** g) { G3DOf(g)->matrix[2][1] += 0.01f; }, false},
      {"3D: view row 2 column 2", graph3D, [](Obj** g) { G3DOf(g)->matrix[2][2] += 0.01f; }, false},
      {"3D: view row 2 column 2 within 0.0001", graph3D, [](Obj** g) { G3DOf(g)->matrix[2][2] += 0.00005f; }, true},
      {"3D: view row 0 column 0, not read", graph3D, [](Obj** g) { G3DOf(g)->matrix[0][0] += 0.5f; }, true},
      {"curve: style", curve, [](Obj** p) { otherItem(&CurvePlotOf(p)->stylepopup); }, false},
      {"curve: colour", curve, [](Obj** p) { otherItem(&CurvePlotOf(p)->colorpopup); }, false},
      {"curve: its range", curve, [](Obj** p) { SetObj(p, FirstSubObj(p) + 1, Tree("(= x (: 0 2))")); }, false},
      {"scatter: mark", scatter, [](Obj** p) { otherItem(&ScatPlotOf(p)->markpopup); }, false},
      {"scatter: colour", scatter, [](Obj** p) { otherItem(&ScatPlotOf(p)->colorpopup); }, false},
      {"field: arms", field, [](Obj** p) { otherItem(&FieldPOf(p)->armspopup); }, false},
      {"field: head", field, [](Obj** p) { otherItem(&FieldPOf(p)->headpopup); }, false},
      {"field: density", field, [](Obj** p) { otherItem(&FieldPOf(p)->densitypopup); }, false},
      {"field: size", field, [](Obj** p) { otherItem(&FieldPOf(p)->sizepopup); }, false},
      {"field: colour", field, [](Obj** p) { otherItem(&FieldPOf(p)->colorpopup); }, false},
      {"surface: filling", surface, [](Obj** p) { otherItem(&SurfacePlotOf(p)->transpopup); }, false},
      {"surface: mesh", surface, [](Obj** p) { otherItem(&SurfacePlotOf(p)->meshpopup); }, false},
      {"surface: colouring", surface, [](Obj** p) { otherItem(&SurfacePlotOf(p)->interppopup); }, false},
      {"surface: low colour", surface, [](Obj** p) { otherItem(&SurfacePlotOf(p)->lowpopup); }, false},
      {"surface: high colour", surface, [](Obj** p) { otherItem(&SurfacePlotOf(p)->highpopup); }, false},
      {"contour: spacing", contour, [](Obj** p) { otherItem(&ContourPlotOf(p)->spacepopup); }, false},
      {"contour: colour, not read", contour, [](Obj** p) { otherItem(&ContourPlotOf(p)->colorpopup); }, true},
      {"contour: style, not read", contour, [](Obj** p) { otherItem(&ContourPlotOf(p)->stylepopup); }, true},
      {"grid: colour", grid, [](Obj** p) { otherItem(&GridPlotOf(p)->colorpopup); }, false},
      {"axis: side", axis, [](Obj** p) { otherItem(&AxisPlotOf(p)->sidepopup); }, false},
      {"axis: colour", axis, [](Obj** p) { otherItem(&AxisPlotOf(p)->colorpopup); }, false},
      {"tag: alignment", tag, [](Obj** p) { otherItem(&TagPlotOf(p)->alignpopup); }, false},
      {"tag: stem", tag, [](Obj** p) { otherItem(&TagPlotOf(p)->stempopup); }, false},
      {"tag: colour", tag, [](Obj** p) { otherItem(&TagPlotOf(p)->colorpopup); }, false},
  };
  // The checks in the loop are EXPECTs, so a failing row is reported under its label, its trees
  // are still disposed, and the remaining rows run.
  for (const FieldCase& c : cases) {
    Obj** original = c.make();
    // Duplicated before the change, so original and copy agree in all but what change touches. The
    // rows with an empty change test the duplication itself.
    Obj** copy = DupObj(original);
    c.change(copy);
    // IsSameThing answers with a number; comparing it with 0 first makes it a bool that can be
    // matched against same.
    EXPECT_EQ(IsSameThing(original, copy) != 0, c.same) << c.what;
    // The graphs' empty slots are never plainly equivalent, so plain
    // equivalence can only agree that they differ.
    if (!c.same) {
      // The operands are swapped here, copy first, so a difference has to be noticed from the
      // other side as well.
      EXPECT_FALSE(Equivalent(copy, original)) << c.what;
    }
    // Original and copy are separate trees, so both are disposed, whether or not the row held.
    DispObj(original);
    DispObj(copy);
  }
}
}  // namespace
