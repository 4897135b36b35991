// The new-graph command as a person runs it: in a new notebook, lines
// typed and selected, an item of the Graph menu's New 2D Graph, New 3D
// Graph or template menus chosen, its dialogs answered on the dialog
// runtime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "graphcommand_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "dialogs/varlistbox.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "expr/lookup.h"
#include "expr/predef.h"
#include "graphs/graphrecords.h"
#include "graphs/graphvars.h"
#include "graphs/graphvardialog.h"
#include "graphs/newgraph.h"
#include "layout/engine.h"
#include "numeric/tablebuild.h"
#include "platform/recordport.h"
#include "notebook/nbwindow.h"
#include "notebook/undo.h"
#include "shell/genmenu.h"
#include "shell/startup.h"
#include "support/trees.h"

namespace {
// Fixture for the new-graph command. Its helpers make the mouse events for the variable lists of a
// dialog, find the cell that shows a variable, and queue the turns that answer dialogs. The turns
// are pushed before choose is called, because the dialogs run inside it; what a test wants to know
// about an open dialog must be read within its turn.
class NewGraphs : public GraphCommandTest {
 protected:
  // A click on a cell of a variable list box of the running dialog: the
  // first cell is the empty entry, then the theory's variables.
  static oEventRecord clickOnCell(int16_t item, int cell) {
    // Only the vertical position is changed: the click goes to the middle of the row. With a
    // descent of 2 and a size of 12 a row is 18 high, and cell 1 is hit 27 below the top of the
    // list. The cell is counted from the first row shown, so in a scrolled list it is not the
    // entry's own number.
    oEventRecord e = clickOn(item);
    const oCoord height = 3 * dMainDescent + dMainSize;
    e.where.y = mTheDialog->window->frame.top + mDialogItemOf(item).bounds.top + cell * height + height / 2;
    // The mouse position is set along with the event, so that code asking for the mouse finds it
    // at the same point.
    oMouse().where = e.where;
    return e;
  }
  // A click on an arrow of a variable list box's scroll bar.
  static oEventRecord clickOnArrow(int16_t item, bool up) {
    oEventRecord e = clickOn(item);
    const oZone& bounds = mDialogItemOf(item).bounds;
    const oCoord height = 3 * dMainDescent + dMainSize;
    // The down arrow is aimed at from the end of the rows that fit, not from the bottom of the
    // box, which may be a little lower. Both arrows are hit 2 inside their end and 2 inside the
    // right edge.
    const oCoord rows = (bounds.bottom - bounds.top) / height;
    e.where.x = mTheDialog->window->frame.left + bounds.right - 2;
    e.where.y = mTheDialog->window->frame.top + bounds.top + (up ? 2 : rows * height - 2);
    oMouse().where = e.where;
    return e;
  }
  // A person picks a cell of a list box that may be scrolled anywhere: up
  // to the top, down to the cell, which is then the first row shown (the
  // list holding enough cells below it).
  static void pickCell(int16_t item, int cell) {
    // The clicks are queued blindly, since the scroll position is not read: 64 steps up reach the
    // top from as far as 64 rows down. After the steps down the wanted cell is row 0, and that is
    // where the last click goes.
    for (int i = 0; i < 64; ++i) oQueueEvent(clickOnArrow(item, true));
    for (int i = 0; i < cell; ++i) oQueueEvent(clickOnArrow(item, false));
    oQueueEvent(clickOnCell(item, 0));
  }
  // The cell of the running dialog's variable lists that shows the
  // variable, or -1.
  static int cellOf(const char* variable) {
    // Starts at 1 because cell 0 is the empty entry. A null entry marks the end of the list. The
    // tree returned for a cell belongs to this loop and is released before either way out. Valid
    // while the dialog is running.
    for (int cell = 1; cell < 64; ++cell) {
      Obj** v = GetVarListBox(cell);
      if (!v) return -1;
      const bool found = PrintTree(v) == variable;
      DispObj(v);
      if (found) return cell;
    }
    return -1;
  }
  // The text typed into the last line, which is then selected whole.
  Obj** typeSelected(const std::string& text) {
    Obj** line = type(text);
    ZeroTheSel();
    Select(Slot(line, 0), kSelWhole);
    return line;
  }
  // The turns of a complex function's graph: its rows as they open, then
  // the question naming the imaginary unit answered with the button.
  void answerComplexGraph(int16_t nameButton) {
    // The order of the two turns matters: the variables are asked for first and the name
    // afterwards. The button is captured by value because the turn runs after this function has
    // returned.
    turns.push_back({kGraphVariables4, [] { oQueueEvent(clickOn(kOK)); }});
    turns.push_back({kConfirmPredefinedName, [nameButton] { oQueueEvent(clickOn(nameButton)); }});
  }
  // The turn of an error dialog: its code kept, then OK.
  void answerError(std::vector<int16_t>* codes) {
    // The code is stored before OK is clicked, since a following error would overwrite dlgcode.
    // The vector must outlive the call of choose that runs the turn.
    turns.push_back({kErrorDialog, [codes] {
                       codes->push_back(static_cast<int16_t>(dlgcode));
                       oQueueEvent(clickOn(kOK));
                     }});
  }
  static constexpr int16_t kErrorDialog = 803, kConfirmPredefinedName = 818;
};

TEST_F(NewGraphs, ACurveOfYEqualsXSquaredIsAGraphWithAxesGridsAndRangesFromSampling) {
  Obj** line = typeSelected("y=x^2");
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  EXPECT_TRUE(shown.empty()) << "no dialog";
  EXPECT_TRUE(ConclusionOf(line)->definition) << "y = x^2 became a definition";
  const std::vector<Obj**> made = graphs();
  ASSERT_EQ(made.size(), 1u);
  Obj** graph = made[0];
  EXPECT_EQ((*graph)->parentindex, (*line)->parentindex + 1);
  EXPECT_EQ((*graph)->level, (*line)->level + 1);
  // The leading digit is the level: grids, axes and declarations sit one level below a collapsed
  // comment, and the curve follows at the graph's own level.
  const std::vector<std::string> want = {
      "0 collapsed (Q)",
      "1 (R (m 1 2 $x $y) (= $y (: $ymin $ymax)) (= $x (: $xmin $xmax)) 0)",
      "1 (R (m 1 2 $x $y) (= $x (: $xmin $xmax)) (= $y (: $ymin $ymax)) 0)",
      "1 (X (m 1 2 $xmin $y) (= $y (: $ymin $ymax)) $y)",
      "1 (X (m 1 2 $x $ymin) (= $x (: $xmin $xmax)) $x)",
      "1 (V xmin)",
      "1 (V xmax)",
      "1 (V ymin)",
      "1 (V ymax)",
      "0 (L (m 1 2 $x $y) (= $x (: $xmin $xmax)))",
  };
  EXPECT_EQ(outline(graph), want);
  // x takes the default range from -3 to 3, and sampling x^2 over it gives y from 0 to 9.
  EXPECT_EQ(range(graph, 0), "(: (- 3) 3)");
  EXPECT_EQ(range(graph, 1), "(: 0 9)");
  // The comment comes first and the two grids next, which makes the vertical axis the fourth prop.
  Obj** yAxis = Slot(graph, FirstProp(graph) + 3);
  EXPECT_EQ(AxisPlotOf(yAxis)->sidepopup.item, MenuItemCode(193, 2)) << "the y axis's numbers on its other side";
  EXPECT_EQ(listed(gnDeps), "$y");
  EXPECT_EQ(listed(gnIndeps), "$x");
  EXPECT_EQ(listed(gnSpaces), "$x $y");
}

// Puts one plot at a time into a fresh graph and asks GetMinorType what an addition of the given
// major kind would be. The answer depends on the plot, on the kind asked for and on the graph: the
// same polar curve gives 1157 for kind 3 and 1189 for kind 6, and the vector p gives 177 in a 2D
// graph but 242 in a 3D one.
TEST_F(NewGraphs, AnAdditionTakesTheKindOfTheGraphFromItsFirstPlot) {
  selectProps("(V r) (V \xCF) (V p 3) (V t)");
  GeneratePreDef(theory(), 128);
  ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
  const struct {
    bool threeD;
    const char* plot;  // type, vector
    int32_t major;
    int32_t minor;
  } cases[] = {
      {false, "L (m 1 2 (; log x) y)", 3, 387},
      {false, "L (m 1 2 x (; log y))", 3, 642},
      {false, "L (m 1 2 (; log x) (; log y))", 8, 900},
      {false, "L (; PolToRect (m 1 2 r \xCF))", 3, 1157},
      {false, "L (; PolToRect (m 1 2 r \xCF))", 6, 1189},
      {false, "D (m 1 2 x y)", 7, 21},
      {false, "O (m 1 2 x y)", 10, 22},
      {false, "L p", 3, 177},
      {true, "L p", 3, 242},
      {false, "L (m 1 2 x y)", 5, 22},
      {true, "L (m 1 3 x y z)", 9, 114},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plot);
    const std::string text(c.plot);
    // The first letter of the text chooses the constructor, and the vector starts after the space.
    // A row with a letter other than L, D or O would leave the plot null.
    Obj** vector = Tree(text.substr(2));
    Obj** graph = c.threeD ? NewG3D(Tree("(: 0 1)"), Tree("(: 0 1)"), Tree("(: 0 1)")) : NewGraph(Tree("(: 0 1)"), Tree("(: 0 1)"));
    Obj** range = Tree("(= x (: 0 1))");
    Obj** plot = nullptr;
    if (text[0] == 'L') plot = NewCurvePlot(vector, range, 5);
    if (text[0] == 'D') plot = NewSurfacePlot(vector, range, Tree("(= y (: 0 1))"), Tree("x"), 5);
    if (text[0] == 'O') plot = NewContourPlot(vector, range, Tree("(= y (: 0 1))"), Tree("x"), 5);
    AppendProp(plot, graph);
    AppendProp(graph, theory());
    ASSERT_EQ(oPROTECT(Compile(theory())), 0);
    TheNewGraph = graph;
    // Globals that outlast a case; cleared, they cannot carry a vector or range found for an
    // earlier graph into this one.
    TypicalVector = TypicalRange = TypicalRange2 = nullptr;  // as every command starts
    EXPECT_EQ(GetMinorType(c.major), c.minor);
    // Removes the graph so that the next case is again the only one in the notebook.
    DeleteObj(theory(), (*graph)->parentindex, (*graph)->parentindex + 1);
  }
}

// Additions go to the end of the existing graph, so the newest plot is its last prop. The third
// curve gets style 3 and blue, and the scatter plot, added as the fourth plot, marker 4.
TEST_F(NewGraphs, AddedCurvesTakeTheNextStyleAndColourAndAScatterPlotItsMarker) {
  typeSelected("y=x^2");
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  ASSERT_EQ(choose(kNew2DGraph, 18), 0) << "a second curve";
  ASSERT_EQ(choose(kNew2DGraph, 18), 0) << "a third curve";
  Obj** graph = graphs().at(0);
  Obj** third = Slot(graph, (*graph)->count - 1);
  ASSERT_EQ((*third)->type, 'L');
  EXPECT_EQ(CurvePlotOf(third)->stylepopup.value, 3);
  EXPECT_EQ(CurvePlotOf(third)->colorpopup.value, 0x0000FF);
  EXPECT_EQ(PrintTree(Slot(third, 1)), "(m 1 2 $x $y)");
  GeneratePreDef(theory(), 144);
  // The scatter plot's points come from M, a matrix of 3 rows and 2 columns.
  selectProps("(V M 3) (A (= M (m 3 2 1 2 3 4 5 6)))");
  ASSERT_EQ(choose(kNew2DGraph, 22), 0) << "a scatter plot";
  Obj** scatter = Slot(graph, (*graph)->count - 1);
  ASSERT_EQ((*scatter)->type, 'S');
  EXPECT_EQ(ScatPlotOf(scatter)->markpopup.value, 4);
}

// The command turns the selected equation into a definition before it looks for a graph, so that
// change remains although the addition is refused.
TEST_F(NewGraphs, AnAdditionWithoutAGraphIsRefused) {
  Obj** line = typeSelected("y=x^2");
  EXPECT_EQ(choose(kNew2DGraph, 18), kErrNoGraphToAddTo);
  EXPECT_TRUE(graphs().empty());
  EXPECT_TRUE(ConclusionOf(line)->definition) << "the selected equation is a definition already";
}

// The left side of the equation becomes the dependent variable and the name on its right the
// independent one. In the polar case the space is made of these two names and not of x and y.
TEST_F(NewGraphs, TheVariablesOfANewGraphComeFromTheSelectedEquations) {
  const struct {
    const char* props;
    int16_t menu, item;
    const char *deps, *indeps, *spaces, *others;
  } cases[] = {
      {"(A (= y (^ x 2)))", kNew2DGraph, 1, "$y", "$x", "$x $y", ""},
      {"(V r) (V \xCF) (A (= r (; sin (* 3 \xCF))))", kNew2DGraph, 8, "$r", "$\xCF", "$r $\xCF", ""},
  };
  GeneratePreDef(theory(), 128);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.props);
    selectProps(c.props);
    ASSERT_EQ(choose(c.menu, c.item), 0);
    EXPECT_EQ(listed(gnDeps), c.deps);
    EXPECT_EQ(listed(gnIndeps), c.indeps);
    EXPECT_EQ(listed(gnSpaces), c.spaces);
    EXPECT_EQ(listed(gnAbstracts), c.others);
  }
}

// A bound fixes one end of the range and the other is chosen from it: u > 0 gives 0 to 3 and v <
// -2 gives -4 to -2. Without a bound w gets the plain -3 to 3.
TEST_F(NewGraphs, ARangeDefaultsToTheBoundsOfItsVariable) {
  selectProps("(V u) (V v) (V w) (A (> u 0)) (A (< v (- 2)))");
  // The steps depend on their order: the typed assumptions are compiled first, then the two
  // relations are made definitions, and a second compile takes these in, so that NewDefinedRange
  // can find the bounds.
  ASSERT_EQ(oPROTECT({
              CheckReCompile();
              for (int32_t i = FirstProp(theory()); i < (*theory())->count; ++i) {
                Obj** prop = Slot(theory(), i);
                if ((*prop)->type == 'A' && IsRelational(Slot(prop, 0))) MakeDefinition(prop, true, true);
              }
              Compile(theory());
            }),
            0);
  SetTheory(theory());
  const struct {
    const char* variable;
    const char* range;
  } cases[] = {{"u", "(: 0 3)"}, {"v", "(: (- 4) (- 2))"}, {"w", "(: (- 3) 3)"}};
  for (const auto& c : cases) {
    Obj** v = Tree(c.variable);
    // The variable is placed in the theory before it is encoded, and the range is asked for
    // afterwards. Only the range is released at the end of the row.
    AppendProp(NewAssum(v), theory());
    EncodeObj(v);
    Obj** r = nullptr;
    ASSERT_EQ(oPROTECT(r = NewDefinedRange(v)), 0);
    EXPECT_EQ(PrintTree(r), c.range) << c.variable;
    DispObj(r);
  }
  ResetTheory();
}

// The check boxes of the rows of dialog 853: checked or not, and greyed.
std::string checksOf3Rows() {
  std::string text;
  // A row's check box is the item after its list, at 7, 10 and 13. The value and the greying are
  // independent, so a box can be checked and greyed at once. The items are those of the running
  // dialog, so this must be called from within a turn.
  for (int16_t item : {8, 11, 14}) {
    const mDialogItem& box = mDialogItemOf(item);
    text += std::string(box.value ? "checked" : "unchecked") + (box.hilite == 255 ? " greyed" : "") + (item < 14 ? ", " : "");
  }
  return text;
}

TEST_F(NewGraphs, ASurfaceAsksForItsVariablesWithTheDependentOneChecked) {
  Obj** line = type("z=x*y");
  ZeroTheSel();
  Select(Slot(line, 0), kSelWhole);
  std::string before, after;
  // A click on a check box leaves the dialog open, so the same dialog takes a second turn, which
  // sees the state after the click. Exactly one box is checked both before and after.
  turns.push_back({kGraphVariables3, [&] {
                     before = checksOf3Rows();
                     oQueueEvent(clickOn(8));
                   }});
  turns.push_back({kGraphVariables3, [&] {
                     after = checksOf3Rows();
                     oQueueEvent(clickOn(kCancel));
                   }});
  // Cancelling the variables is not an error: choose returns 0, and the missing graph is the sign
  // that nothing was built.
  ASSERT_EQ(choose(kNew3DGraph, 1), 0);
  EXPECT_EQ(before, "unchecked, unchecked, checked");
  EXPECT_EQ(after, "checked, unchecked, unchecked") << "checking x unchecks the next checked box";
  EXPECT_TRUE(graphs().empty()) << "Cancel builds nothing";

  turns.push_back({kGraphVariables3, [&] { oQueueEvent(clickOn(kOK)); }});
  ASSERT_EQ(choose(kNew3DGraph, 1), 0);
  ASSERT_EQ(graphs().size(), 1u);
  Obj** graph = graphs()[0];
  EXPECT_EQ((*graph)->type, 'Z');
  Obj** surface = Slot(graph, (*graph)->count - 1);
  // The surface has ranges of its own for x and y, written with $umin to $umax and $vmin to $vmax,
  // while the height z runs over $ymin to $ymax.
  EXPECT_EQ(PrintTree(surface), "(D (m 1 3 $x $y $z) (= $x (: $umin $umax)) (= $y (: $vmin $vmax)) (= $z (: $ymin $ymax)))");
}

// Two rows are the coordinates and the third is the index. All three boxes are greyed, so these
// roles cannot be changed by a click.
TEST_F(NewGraphs, AScatterGraphsRowsAreCheckedAndGreyed) {
  typeSelected("y=x^2");
  std::string checks;
  turns.push_back({kGraphVariables3, [&] {
                     checks = checksOf3Rows();
                     oQueueEvent(clickOn(kCancel));
                   }});
  ASSERT_EQ(choose(kNewFromTemplate, 1), 0);
  EXPECT_EQ(checks, "checked greyed, checked greyed, unchecked greyed");
}

// One row for each of four kinds of graph. In the double logarithmic one the axes hold logarithms,
// so the curve's own x runs from 10^xmin to 10^xmax: limits of -1 and 2 would mean 0.1 to 100. In
// the polar one the radius is limited by $gunit, which is therefore declared as well. The last row
// gets nothing but its declarations.
TEST_F(NewGraphs, EachKindOfGraphGetsItsPlotsAxesAndGrids) {
  GeneratePreDef(theory(), 128);
  GeneratePreDef(theory(), 144);
  const struct {
    const char* props;
    int16_t menu, item;
    int16_t asking;  // the dialog that asks for the variables, answered OK
    std::vector<std::string> outline;
  } cases[] = {
      {"(A (= y (^ x 2)))", kNew2DGraph, 6, 0,
       {"0 collapsed (Q)",
        "1 (R (m 1 2 (; $log $x) $y) (= $y (: $ymin $ymax)) (= (; $log $x) (: $xmin $xmax)) 0)",
        "1 (R (m 1 2 $x (; $log $y)) (= $x (: $xmin $xmax)) (= (; $log $y) (: $ymin $ymax)) 0)",
        "1 (X (m 1 2 (; $log $x) $ymin) (= (; $log $x) (: $xmin $xmax)) (; $log $x))",
        "1 (X (m 1 2 $xmin (; $log $y)) (= (; $log $y) (: $ymin $ymax)) (; $log $y))", "1 (V xmin)", "1 (V xmax)",
        "1 (V ymin)", "1 (V ymax)", "0 (L (m 1 2 (; $log $x) (; $log $y)) (= $x (: (^ 10 $xmin) (^ 10 $xmax))))"}},
      {"(V r) (V \xCF) (A (= r (; sin (* 3 \xCF))))", kNew2DGraph, 8, 0,
       {"0 collapsed (Q)", "1 (R (; $PolToRect (m 1 2 $r $\xCF)) (= $\xCF (: 0 (* 2 $\xB9))) (= $r (: 0 $gunit)) 0)",
        "1 (R (; $PolToRect (m 1 2 $r $\xCF)) (= $r (: 0 $gunit)) (= $\xCF (: 0 (* 2 $\xB9))) 0)",
        "1 (X (; $PolToRect (m 1 2 $gunit $\xCF)) (= $\xCF (: 0 (* 2 $\xB9))) $\xCF)",
        "1 (X (; $PolToRect (m 1 2 $r 0)) (= $r (: 0 $gunit)) $r)", "1 (V xmin)", "1 (V xmax)", "1 (V ymin)",
        "1 (V ymax)", "1 (V gunit)", "0 (L (; $PolToRect (m 1 2 $r $\xCF)) (= $\xCF (: 0 (* 2 $\xB9))))"}},
      // The dialog's index row, left on its empty entry, takes the
      // notebook's constant k_100; the points are stepped by the next.
      {"(V P 3) (A (= P (m 3 2 1 2 3 4 5 6)))", kNewFromTemplate, 1, kGraphVariables3,
       {"0 collapsed (Q)", "1 (R (m 1 2 $x $y) (= $y (: $ymin $ymax)) (= $x (: $xmin $xmax)) 0)",
        "1 (R (m 1 2 $x $y) (= $x (: $xmin $xmax)) (= $y (: $ymin $ymax)) 0)",
        "1 (X (m 1 2 $xmin $y) (= $y (: $ymin $ymax)) $y)", "1 (X (m 1 2 $x $ymin) (= $x (: $xmin $xmax)) $x)",
        "1 (V xmin)", "1 (V xmax)", "1 (V ymin)", "1 (V ymax)",
        "0 (S (m 1 2 (_ $P (m 1 2 (_ $k 101) 1)) (_ $P (m 1 2 (_ $k 101) 2))) (= (_ $k 101) (: 1 (; $rows $P))) 5)"}},
      {"(A (= y (^ x 2)))", kNew3DGraph, 7, 0,
       {"0 collapsed (Q)", "1 (V xmin)", "1 (V xmax)", "1 (V ymin)", "1 (V ymax)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.props);
    selectProps(c.props);
    // Of the four rows the scatter graph alone opens a dialog; for the others no turn may be left
    // waiting.
    if (c.asking) turns.push_back({c.asking, [&] { oQueueEvent(clickOn(kOK)); }});
    ASSERT_EQ(choose(c.menu, c.item), 0);
    // Graphs of earlier rows remain, and the new one is the last in the notebook.
    Obj** graph = graphs().back();
    EXPECT_EQ(outline(graph), c.outline);
    if (c.item == 8) {
      EXPECT_EQ(GraphOf(graph)->vbounds.right, GraphOf(graph)->vbounds.bottom) << "a square frame";
    }
  }
}

TEST_F(NewGraphs, ATitleTagAsksForItsTextAndStandsAtTheTopCentre) {
  typeSelected("y=x^2");
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  Obj** graph = graphs().at(0);
  const int32_t props = (*graph)->count;
  std::string preset;
  // Reads the text the field holds on opening, before anything is typed, and then cancels.
  turns.push_back({kTagText, [&] {
                     preset = textOf(kTagTextField);
                     oQueueEvent(clickOn(kCancel));
                   }});
  ASSERT_EQ(choose(kNew2DGraph, 27), 0);
  EXPECT_EQ(preset, "abcd");
  EXPECT_EQ((*graph)->count, props) << "Cancel changes nothing";
  turns.push_back({kTagText, [&] {
                     typeInto(kTagTextField, "Title");
                     oQueueEvent(clickOn(kOK));
                   }});
  ASSERT_EQ(choose(kNew2DGraph, 27), 0);
  // A title is two props, the tag and the comment with its text one level below it.
  ASSERT_EQ((*graph)->count, props + 2);
  Obj** tag = Slot(graph, props);
  // The tag is placed halfway between the x limits at the upper y limit. For this graph, with x
  // from -3 to 3 and y from 0 to 9, that is (0, 9).
  EXPECT_EQ(PrintTree(tag), "(Y (m 1 2 (/ (+ $xmin $xmax) 2) $ymax) (m 1 2 $xmin $ymin))");
  Obj** comment = Slot(graph, props + 1);
  EXPECT_EQ((*comment)->type, 'Q');
  EXPECT_EQ((*comment)->level, (*tag)->level + 1);
}

// The error is returned by choose, after the graph has been taken out again. Undo is then run to
// show that the abandoned graph was not kept as a step that could come back.
TEST_F(NewGraphs, AScatterGraphWithNothingToPlotGoesAgainAndLeavesNothingToUndo) {
  selectProps("(A (= c 2))");
  turns.push_back({kGraphVariables3, [&] { oQueueEvent(clickOn(kOK)); }});
  EXPECT_EQ(choose(kNewFromTemplate, 1), kErrNothingToScatter) << "c is a constant, no matrix of points";
  EXPECT_TRUE(graphs().empty());
  EXPECT_EQ(oPROTECT(DoUndo()), 0);
  EXPECT_TRUE(graphs().empty()) << "undo brings no graph back";
}

TEST_F(NewGraphs, ASelectionOfManyVariablesKeepsTheFirstSeven) {
  selectProps("(V p) (V q) (V r) (V s) (V t) (V u) (V v) (V w) (A (= y (+ p q))) (A (= z (+ r s))) (A (= w (+ t u v)))");
  // Cancel is enough here: the lists checked below are filled before the dialog opens and keep
  // their contents after it closes.
  turns.push_back({852, [&] { oQueueEvent(clickOn(kCancel)); }});
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  EXPECT_EQ(gnNVars, kMaxGraphVars);
  EXPECT_EQ(listed(gnIndeps), "$p $q $r $t") << "each equation adds at most two new independents, s and u are not found";
  EXPECT_TRUE(graphs().empty());
}

// The curve p has no named components, so x and y stand in as its coordinates and are listed as
// dependents before p. The parameter t and the vector p make up the remaining list. The lists are
// copied inside the turn, while the dialog shows them.
TEST_F(NewGraphs, AVectorValuedCurveTakesTheLettersOfTheAxesAsItsCoordinates) {
  selectProps("(V p 3) (V t) (A (= p (m 1 2 (; cos t) (; sin t))))");
  std::string deps, indeps, spaces, others;
  turns.push_back({kGraphVariables4, [&] {
                     deps = listed(gnDeps);
                     indeps = listed(gnIndeps);
                     spaces = listed(gnSpaces);
                     others = listed(gnAbstracts);
                     oQueueEvent(clickOn(kCancel));
                   }});
  ASSERT_EQ(choose(kNew2DGraph, 15), 0);
  EXPECT_EQ(spaces, "$x $y");
  EXPECT_EQ(deps, "$x $y $p");
  EXPECT_EQ(indeps, "$t");
  EXPECT_EQ(others, "$t $p");
  EXPECT_TRUE(graphs().empty());
}

TEST_F(NewGraphs, WithEmptySlotsANewGraphHoldsItsDeclarationsAndEmptyRanges) {
  view->notebook->prefs.blankSlots = 1;
  typeSelected("y=x^2");
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  Obj** graph = graphs().at(0);
  EXPECT_EQ(outline(graph), (std::vector<std::string>{"0 collapsed (Q)", "1 (V xmin)", "1 (V xmax)", "1 (V ymin)", "1 (V ymax)"}));
  EXPECT_EQ(range(graph, 0), "?");
  EXPECT_EQ(range(graph, 1), "?");
  // Unlike the scatter graph without points, the graph made before this error stays in the
  // notebook, so there are two now.
  EXPECT_EQ(choose(kNew2DGraph, 11), kErrImplicitWithoutEquation) << "an implicit curve needs a selected equation";
  EXPECT_EQ(graphs().size(), 2u) << "raised after the graph is inserted";
}

// Every row on the same variable: too few axes, independents or
// dependents are each shown, one after the other, and nothing is built.
TEST_F(NewGraphs, TooFewVariablesShowEachShortListInARowAndBuildNothing) {
  const struct {
    const char* props;
    int16_t menu, item, dialog;
    // The items of the dialog's lists, in the order of its rows; clicking cell 1 in all of them
    // gives the rows the same variable.
    std::vector<int16_t> lists;
    std::vector<int16_t> errors;
  } cases[] = {
      {"(A (= z (* x y)))", kNew3DGraph, 1, kGraphVariables3, {7, 10, 13},
       {13363, 13364}},
      {"(A (= y (+ x z)))", kNew2DGraph, 1, 852, {7, 10}, {13362}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.props);
    selectProps(c.props);
    // A copy of its own for the turn, which is stored and run later.
    const std::vector<int16_t> lists = c.lists;
    turns.push_back({c.dialog, [lists] {
                       for (int16_t list : lists) oQueueEvent(clickOnCell(list, 1));
                       oQueueEvent(clickOn(kOK));
                     }});
    std::vector<int16_t> errors;
    // One answer is queued for each error expected, and the codes must then arrive in the order of
    // the table.
    for (size_t i = 0; i < c.errors.size(); ++i) answerError(&errors);
    // The errors are shown in dialogs of their own and not returned, so the result is 0 even
    // though nothing is built.
    ASSERT_EQ(choose(c.menu, c.item), 0);
    EXPECT_EQ(errors, c.errors);
    EXPECT_TRUE(graphs().empty());
  }
}

// A row left on its empty entry takes a new constant, numbered by the
// notebook's counter.
TEST_F(NewGraphs, ARowLeftOnItsEmptyEntryTakesANewConstantOfTheNotebook) {
  // Fixes the number that the next new constant takes, so that the names below are known.
  view->notebook->prefs.arbIndex = 7;
  selectProps("(V p) (V q) (A (= y (+ p q)))");
  turns.push_back({852, [] {
                     // Cell 0 is the empty entry. The list opens on a proposed variable and may be
                     // scrolled, so it is brought to the top before the click.
                     pickCell(7, 0);
                     oQueueEvent(clickOn(kOK));
                   }});
  std::vector<int16_t> sampling;
  answerError(&sampling);  // y has no value while q has none
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  EXPECT_EQ(listed(gnIndeps), "(_ $k 7)");
  EXPECT_EQ(listed(gnSpaces), "(_ $k 7) $y");
  EXPECT_EQ(view->notebook->prefs.arbIndex, 8) << "the counter moves on";
  Obj** graph = graphs().at(0);
  EXPECT_EQ(PrintTree(Slot(graph, (*graph)->count - 1)), "(L (m 1 2 (_ $k 7) $y) (= (_ $k 7) (: $xmin $xmax)))");
}

// A parametric curve whose vector row names an axis already chosen has one
// dependent too few: only that is shown, once the dialog is answered.
TEST_F(NewGraphs, TooFewDependentsAreShownAfterTheDialogAndNothingIsBuilt) {
  selectProps("(V p 3) (V t) (A (= p (m 1 2 (; cos t) (; sin t))))");
  turns.push_back({kGraphVariables4, [] {
                     // The cell can be looked up only while the dialog is open. A failed ASSERT
                     // here leaves the turn, not the whole test.
                     const int x = cellOf("$x");
                     ASSERT_GT(x, 0);
                     pickCell(16, x);  // the vector's row
                     oQueueEvent(clickOn(kOK));
                   }});
  std::vector<int16_t> errors;
  answerError(&errors);
  ASSERT_EQ(choose(kNew2DGraph, 15), 0);
  EXPECT_EQ(errors, std::vector<int16_t>{kErrTooFewDependents});
  // With x chosen twice the vector p is gone from the dependents, which leaves the two axes.
  EXPECT_EQ(listed(gnDeps), "$x $y");
  EXPECT_TRUE(graphs().empty());
}

// The complex function's plane rows start on the texts of the real and
// imaginary parts and give those names.
TEST_F(NewGraphs, TheRowsOfAComplexPlaneGiveTheRealAndImaginaryParts) {
  // The question about the imaginary unit has to be answered with OK too, or the command would be
  // interrupted before the graph is finished.
  typeSelected("y=x^2");
  answerComplexGraph(kOK);
  ASSERT_EQ(choose(kNew3DGraph, 10), 0);
  EXPECT_EQ(listed(gnIndeps), "$Re $Im");
}

// The complex plane's assumption needs the imaginary unit, a name the new
// notebook lacks: Cancel on its question builds nothing, and Undo still
// undoes the typing.
TEST_F(NewGraphs, CancellingTheImaginaryUnitsNameBuildsNothingAndUndoStillUndoesTheTyping) {
  typeSelected("y=x^2");
  // Both a graph and a declared name would raise this count, so one comparison covers the two.
  const int32_t props = (*theory())->count;
  answerComplexGraph(kCancel);
  // Cancel on the question about the name returns an error, whereas Cancel on the variables dialog
  // returns 0.
  EXPECT_EQ(choose(kNew3DGraph, 10), kErrInterrupted);
  EXPECT_TRUE(graphs().empty());
  EXPECT_EQ((*theory())->count, props) << "no graph, no name";
  // The cancelled command must not leave a step of its own: the first Undo reaches the last
  // character typed, and the exponent goes back to an empty place.
  ASSERT_EQ(oPROTECT(DoUndo()), 0);
  EXPECT_EQ(PrintTree(lastProp(view->notebook)), "(A (= $y (^ $x ?)))") << "the 2 typed last is undone";
}

// The name of polar coordinates, which the new notebook lacks too, is asked
// while the curve is built; Cancel takes the graph out again.
TEST_F(NewGraphs, CancellingThePolarCoordinatesNameBuildsNothing) {
  // The other polar tests declare their predefined name with GeneratePreDef beforehand and get no
  // question; here it is left out, so the question comes up.
  selectProps("(V r) (V \xCF) (A (= r (; sin (* 3 \xCF))))");
  const int32_t props = (*theory())->count;
  turns.push_back({kConfirmPredefinedName, [] { oQueueEvent(clickOn(kCancel)); }});
  EXPECT_EQ(choose(kNew2DGraph, 8), kErrInterrupted);
  EXPECT_TRUE(graphs().empty());
  // The graph is already in the notebook when the question is asked, so the old count shows that
  // it was removed.
  EXPECT_EQ((*theory())->count, props);
}

// Naming the imaginary unit declares it at the top of the notebook, above
// the graph: Undo then takes out the graph, not the line above it.
TEST_F(NewGraphs, UndoTakesOutTheComplexGraphBelowTheNameItsQuestionDeclared) {
  // The declaration goes in above the graph and moves it down by one place. An undo step that kept
  // the old position would remove the typed line instead, which the last check would notice.
  typeSelected("y=x^2");
  answerComplexGraph(kOK);
  ASSERT_EQ(choose(kNew3DGraph, 10), 0);
  ASSERT_EQ(graphs().size(), 1u);
  ASSERT_EQ(oPROTECT(DoUndo()), 0);
  EXPECT_TRUE(graphs().empty());
  EXPECT_EQ(PrintTree(lastProp(view->notebook)), "(A (= $y (^ $x 2)))") << "the line stays";
}

// A contour's third row, the height it shows, has its own label.
TEST_F(NewGraphs, AContoursHeightRowHasItsOwnLabel) {
  selectProps("(A (= z (* x y)))");
  std::vector<std::string> label;
  turns.push_back({kGraphVariables3, [&label] {
                     oRecordingPort port({0, 0, 200, 20, 0, 0}, 16);
                     // Rows are counted from 0, so 2 is the third. The label is drawn into a port
                     // that records its calls as text, and these are copied out because the port
                     // ends with the turn.
                     DrawGraphVarLabel(2, &port);
                     label = port.calls;
                     oQueueEvent(clickOn(kCancel));
                   }});
  ASSERT_EQ(choose(kNew2DGraph, 13), 0);
  ASSERT_FALSE(label.empty());
  EXPECT_NE(label.front().find("\"Height \""), std::string::npos) << label.front();
}
}  // namespace

namespace {
// Adds tables made by the constructors to the notebook in the place of typed lines. A table is
// named in its slot 0, appended and selected there, after which the inherited helpers choose the
// command and read the graph.
class NewGraphsOfTables : public NewGraphs {
 protected:
  // The table of the name, added at the end of the notebook and selected.
  void selectTable(const char* name, Obj** table) {
    activate();
    // RepMe hands back the object that the name has replaced, and it is released at once.
    DispObj(RepMe(Slot(table, 0), Tree(name)));
    AppendProp(table, theory());
    ReCompile = 1;  // as after making it
    ZeroTheSel();
    Select(Slot(table, 0), kSelWhole);
  }
  // A real table from start by incr, holding the values.
  static Obj** realTable(double start, double incr, const std::vector<double>& values) {
    return NewR1Table(start, incr, static_cast<int32_t>(values.size()), values.data());
  }
};

// The five values start at 1 in steps of 0.5, so the last argument is 1 + 4 * 0.5 = 3. The range
// comes from these arguments and not from the default of -3 to 3.
TEST_F(NewGraphsOfTables, ACurveOfATableRunsOverItsDomain) {
  AddProps(theory(), "(V g) (V t)");
  selectTable("(; g t)", realTable(1, 0.5, {1, 2.25, 4, 6.25, 9}));
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  EXPECT_TRUE(shown.empty()) << "no dialog";
  EXPECT_EQ(listed(gnIndeps), "$t");
  EXPECT_EQ(PrintTree(gnSpaces.var(0)), "$t") << "the table's variable is the first axis";
  Obj** graph = graphs().at(0);
  Obj** curve = Slot(graph, (*graph)->count - 1);
  EXPECT_EQ(PrintTree(curve), "(L (m 1 2 $t $g) (= $t (: $xmin $xmax)))");
  EXPECT_EQ(range(graph, 0), "(: 1 3)") << "the table's first and last argument";
}

// Five values are numbered 0 to 4, and t = 0 + 0.5 k turns the index into the argument, from 0 to
// 2. This equation holds for the plot alone, so it stands beside it in a case theory, which is the
// last prop of the graph.
TEST_F(NewGraphsOfTables, AScatterPlotOfATableStepsANewIndexOverItsValuesInACaseTheory) {
  AddProps(theory(), "(V g) (V t)");
  view->notebook->prefs.arbIndex = 7;  // the next new constant is k_7
  selectTable("(; g t)", realTable(0, 0.5, {0, 0.25, 1, 2.25, 4}));
  std::string deps;
  turns.push_back({kGraphVariables3, [&] {
                     deps = listed(gnDeps);
                     oQueueEvent(clickOn(kOK));
                   }});
  ASSERT_EQ(choose(kNewFromTemplate, 1), 0);
  EXPECT_EQ(deps, "$t $g") << "the table's variable is a coordinate, not the index";
  EXPECT_EQ(listed(gnAbstracts), "(_ $k 7)") << "the index is a new constant";
  Obj** graph = graphs().at(0);
  Obj** caseTheory = Slot(graph, (*graph)->count - 1);
  ASSERT_EQ((*caseTheory)->type, 'T');
  std::vector<std::string> props;
  for (int32_t i = FirstProp(caseTheory); i < (*caseTheory)->count; ++i) props.push_back(PrintTree(Slot(caseTheory, i)));
  EXPECT_EQ(props, (std::vector<std::string>{
                       "(A (= $t (+ 0 (* 0.5 (_ $k 7)))))",
                       "(S (m 1 2 $t $g) (= (_ $k 7) (: 0 4)) 5)",
                   }));
}

TEST_F(NewGraphsOfTables, ATableOfNoFunctionIsRefusedBeforeAnythingIsBuilt) {
  selectTable("y", realTable(0, 1, {1, 2}));
  std::vector<int16_t> errors;
  answerError(&errors);
  // The serial number is compared because it changes when an error brings an object to show; the
  // code alone would not tell.
  const uint32_t shownBefore = ErrorObjSerial;
  // Two codes are involved: the dialog shows 13186 for the table, and choose then returns the
  // refusal of the command.
  EXPECT_EQ(choose(kNew2DGraph, 1), kErrUnusableTable) << "a table of a variable, not of a function";
  EXPECT_EQ(errors, std::vector<int16_t>{13186}) << "it defines nothing";
  EXPECT_NE(ErrorObjSerial, shownBefore) << "the table is shown with the error";
  EXPECT_TRUE(graphs().empty());
}

// The message is a notice, not a refusal: after OK the graph is built and choose returns 0. Three
// values from 0 in steps of 1 give the range 0 to 2.
TEST_F(NewGraphsOfTables, ACurveOfAComplexTablePlotsItsRealPartAndSaysSo) {
  AddProps(theory(), "(V g) (V t)");
  // Declared beforehand so that the command has no name to ask about, and the notice remains the
  // one dialog to answer.
  GeneratePreDef(theory(), 33);  // the real part named
  const cx values[] = {{1, 1}, {2, 0}, {3, -1}};
  selectTable("(; g t)", NewC1Table(0, 1, 3, values));
  std::vector<int16_t> errors;
  answerError(&errors);
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  EXPECT_EQ(errors, std::vector<int16_t>{kErrComplexTablePlotted});
  Obj** graph = graphs().at(0);
  Obj** curve = Slot(graph, (*graph)->count - 1);
  EXPECT_EQ(PrintTree(Slot(curve, 1)), "(m 1 2 $t (; $Re $g))");
  EXPECT_EQ(range(graph, 0), "(: 0 2)");
}
}  // namespace
namespace {
// A list of coordinates selected, alone or as the right side of an
// equation with a list of names on its left: the variables dialog proposes
// the name it varies in, no line is made a definition (none defines one
// variable), and the graph draws the list itself: the parametric curve
// over t, the field's arrows at (x, y).
TEST_F(NewGraphs, AListOfCoordinatesSelectedIsWhatTheParametricCurveOrTheFieldDraws) {
  // In the first two rows t is a parameter and no axis, so the curve has the fixed range -3 to 3
  // and not $xmin to $xmax. In the third the independents are listed as y, x, the order in which
  // the list mentions them, while the arrows still stand at (x, y).
  const struct {
    const char* props;
    int16_t item;
    const char *deps, *indeps, *others, *plot;
  } cases[] = {
      {"(V t) (A (= (m 1 2 x y) (m 1 2 (; cos t) (; sin t))))", 15, "$x $y", "$t", "$t",
       "(L (m 1 2 (; $cos $t) (; $sin $t)) (= $t (: (- 3) 3)))"},
      {"(A (m 1 2 (; cos t) (; sin t)))", 15, "$x $y", "$t", "$t",
       "(L (m 1 2 (; $cos $t) (; $sin $t)) (= $t (: (- 3) 3)))"},
      {"(V u) (V v) (A (= (m 1 2 u v) (m 1 2 (- y) x)))", 16, "$u", "$y $x", "$u",
       "(F (m 1 2 $x $y) (m 1 2 (- $y) $x) (* (= $x (: $xmin $xmax)) (= $y (: $ymin $ymax))))"},
  };
  for (const auto& c : cases) {
    selectProps(c.props);
    std::string deps, indeps, others;
    turns.push_back({kGraphVariables3, [&] {
                       deps = listed(gnDeps);
                       indeps = listed(gnIndeps);
                       others = listed(gnAbstracts);
                       oQueueEvent(clickOn(kOK));
                     }});
    const size_t before = graphs().size();
    ASSERT_EQ(choose(kNew2DGraph, c.item), 0) << c.props;
    // An empty queue proves that the dialog did open. It is cleared all the same, so that a turn
    // left over after a failure cannot answer the next row's dialog.
    EXPECT_TRUE(turns.empty()) << c.props;
    turns.clear();
    EXPECT_EQ(deps, c.deps) << c.props;
    EXPECT_EQ(indeps, c.indeps) << c.props;
    EXPECT_EQ(others, c.others) << c.props << ": the parameter proposed";
    ASSERT_EQ(graphs().size(), before + 1) << c.props;
    Obj** graph = graphs().back();
    EXPECT_EQ(PrintTree(Slot(graph, (*graph)->count - 1)), c.plot) << c.props;
    // The graph is inserted directly after the selected line, so the line is the prop before it.
    Obj** line = Slot(theory(), (*graph)->parentindex - 1);
    EXPECT_FALSE(ConclusionOf(line)->definition) << c.props;
  }
}
}  // namespace
