// The New Table command: the selected expression tabulated over the range
// of dialog 824.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/error.h"
#include "expr/conclusion.h"
#include "expr/knowledge.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "expr/lookup.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "notebook/newtable.h"
#include "notebook/tablecommands.h"
#include "numeric/tablebuild.h"
#include "support/trees.h"
#include "table_dialogs_fixture.h"

namespace {
// Runs the New Table command against a scripted dialog and checks the table it leaves in the
// theory. A test first puts the expression in the theory and selects it, then queues its answers
// in turns, and only then calls tabulate(), because the dialog runs inside that call. What the
// dialog showed is copied into locals by the queued lambdas and compared once the command has
// returned. The starting range is shared state, set anew before each test so that the outcome does
// not depend on what ran before. The curve tests reuse all this with a graph added to the theory.
class NewTables : public TableDialogsTest {
 protected:
  void SetUp() override {
    TableDialogsTest::SetUp();
    ntRange = RangeLoop(0.0, 6.3, 64);
    AddProps(theory(), "(V x) (V y)");
  }
  // Appends the equation as an assumption and selects that whole line; it is found as the last
  // one, so nothing may be added in between.
  Obj** selectedLine(const std::string& equation) {
    AddProps(theory(), "(A " + equation + ")");
    Obj** line = prop((*theory())->count - 1);
    Select(line, kSelWhole);
    return line;
  }
  // Hands back the code the command raised, or 0. A raised error is dropped here so that it does
  // not stay pending after the test has compared the code.
  int16_t tabulate() {
    EXPECT_EQ(compile(), 0);
    const int16_t code = oPROTECT(DoNewTable());
    if (code) oDropError();
    return code;
  }
  Obj** lastLine() { return prop((*theory())->count - 1); }
  // A press on the first row of the variable list.
  static oEventRecord clickOnFirstVariable() {
    // Reads the open dialog's window, so it may be called only from within a turn. The mouse is
    // moved to the same point as the event so that the two agree.
    oEventRecord e = clickOn(kNTVariables);
    e.where.y = mTheDialog->window->frame.top + mDialogItemOf(kNTVariables).bounds.top + 4;
    oMouse().where = e.where;
    return e;
  }
};

TEST_F(NewTables, TheFirstDialogShowsTheStartingRangeAndOKTabulatesIt) {
  selectedLine("(= y (; sin x))");
  std::string start, end, count, increment;
  turns.push_back({824, [&] {
                     start = textOf(kNTStart);
                     end = textOf(kNTEnd);
                     count = textOf(kNTCount);
                     increment = textOf(kNTIncrement);
                     oQueueEvent(clickOn(kNTOK));
                   }});
  ASSERT_EQ(tabulate(), 0);
  EXPECT_EQ(start + " " + end + " " + count + " " + increment, "0 6.3 64 0.0984375");
  Obj** table = lastLine();
  ASSERT_EQ((*table)->type, 'N');
  const TableDomain& d = TableOf(table)->domain1;
  EXPECT_EQ(d.nvalues, 64);
  // The increment is 6.3 / 64 = 0.0984375, so the last of the 64 values is 63 * 0.0984375 =
  // 6.2015625, one step short of the end.
  EXPECT_DOUBLE_EQ(d.start + (d.nvalues - 1) * d.incr, 6.2015625);
  EXPECT_EQ(PrintTree(TableOf(table)->funcname), "?") << "an equation's right side is tabulated unnamed";
  // Value 10 belongs to x = 10 * 0.0984375 = 0.984375.
  EXPECT_NEAR(TableValues(table)[10], std::sin(0.984375), 1e-15);
  EXPECT_EQ(TheSelection[0].obj, TableOf(table)->funcname);
  SetTheory(theory());
  Obj** x = Tree("x");
  EncodeObj(x);
  EXPECT_FALSE(FindVarKnowledge(x) && FindVarKnowledge(x)->usetempval) << "x keeps no temporary value";
  DispObj(x);
}

TEST_F(NewTables, ACountAndAnEndGiveTheIncrementAndACountIsRounded) {
  selectedLine("(= y (^ x 2))");
  std::string increment, count;
  // Typed in one turn and read in the next: 11 values from 0 to 1 leave 10 steps, hence the
  // increment 0.1.
  turns.push_back({824, [&] {
                     typeInto(kNTCount, "11");
                     typeInto(kNTEnd, "1");
                   }});
  turns.push_back({824, [&] {
                     increment = textOf(kNTIncrement);
                     typeInto(kNTCount, "10.4");
                   }});
  turns.push_back({824, [&] {
                     count = textOf(kNTCount);
                     oQueueEvent(clickOn(kNTOK));
                   }});
  ASSERT_EQ(tabulate(), 0);
  EXPECT_EQ(increment, "0.1");
  EXPECT_EQ(count, "10");
  EXPECT_EQ(TableOf(lastLine())->domain1.nvalues, 10);
}

TEST_F(NewTables, AVariableTabulatedAgainstAnotherIsNamedAsItsFunction) {
  AddProps(theory(), "(A (= y (^ x 2)))");
  // Must come before the next line is added, while lastLine() is still the equation that defines
  // y.
  ConclusionOf(lastLine())->definition = 1;
  AddProps(theory(), "(A y)");
  Select(Slot(lastLine(), 0), kSelWhole);
  turns.push_back({824, [&] { oQueueEvent(clickOnFirstVariable()); }});
  turns.push_back({824, [&] { oQueueEvent(clickOn(kNTOK)); }});
  ASSERT_EQ(tabulate(), 0);
  Obj** table = lastLine();
  ASSERT_EQ((*table)->type, 'N');
  EXPECT_EQ(PrintTree(TableOf(table)->funcname), "(; $y $x)");
}

TEST_F(NewTables, AnExpressionComplexInsideTheRangeIsOfferedAsComplex) {
  selectedLine("(= y (% (+ x (- 1))))");
  // Stays -1, and fails the check below, if the dialog's turn never runs.
  int32_t complex = -1;
  turns.push_back({824, [&] {
                     complex = oGetRadio(kNTReal, kNTComplex);
                     oQueueEvent(clickOn(kNTOK));
                   }});
  ASSERT_EQ(tabulate(), 0);
  EXPECT_EQ(complex, 1) << "at 0.9387 the root is imaginary";
  EXPECT_TRUE(TableOf(lastLine())->iscomplex);
}

TEST_F(NewTables, ACountThatNoTableHoldsIsRefused) {
  selectedLine("(= y x)");
  // Counted after the equation went in, so that only a line added by the refused command would
  // show.
  const int32_t lines = (*theory())->count;
  turns.push_back({824, [&] {
                     typeInto(kNTCount, "-3");
                     oQueueEvent(clickOn(kNTOK));
                   }});
  EXPECT_EQ(tabulate(), kErrBadCount);
  EXPECT_EQ((*theory())->count, lines);
}
// A curve plot of y against x over x = 0:2 (a cache of 3 * 2^5 = 96
// points) tabulated: selected, or with nothing selected as the nearest
// graph's first curve. The dialog opens on the curve's range with twice
// the cache's points; the table named y(x) goes one level below the graph.
class CurveTables : public NewTables {
 protected:
  void SetUp() override {
    NewTables::SetUp();
    DeclarePredef("\xB9", 1, MainTheory);  // pi, which a graph's settings name
    AddProps(theory(), "(A (= y (^ x 2)))");
    ConclusionOf(lastLine())->definition = 1;
    graph = NewGraph(Tree("(: 0 2)"), Tree("(: 0 4)"));
    // The plot goes in as the graph's last part, before the graph itself joins the theory.
    InsertObj(graph, (*graph)->count, NewCurvePlot(Tree("(m 1 2 x y)"), Tree("(= x (: 0 2))"), 5));
    AppendProp(graph, theory());
  }
  Obj** graph = nullptr;
};

TEST_F(CurveTables, ACurvePlotIsTabulatedOverItsRangeBelowTheGraph) {
  const struct {
    const char* what;
    bool selectPlot;
  } cases[] = {
      {"the plot selected", true},
      {"nothing selected: the nearest graph's first curve", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The command moves the selection to the new table, so it is cleared for the case that needs
    // nothing selected.
    ZeroTheSel();
    if (c.selectPlot) Select(GetGraphCurvePlot(graph), kSelWhole);
    std::string range;
    turns.push_back({824, [&] {
                       range = textOf(kNTStart) + " " + textOf(kNTEnd) + " " + textOf(kNTCount);
                       oQueueEvent(clickOn(kNTOK));
                     }});
    const int32_t graphAt = (*graph)->parentindex;
    ASSERT_EQ(tabulate(), 0);
    // Twice the 96 cached points gives 192.
    EXPECT_EQ(range, "0 2 192");
    Obj** table = prop(graphAt + 1);
    ASSERT_EQ((*table)->type, 'N');
    EXPECT_EQ((*table)->level, (*graph)->level + 1);
    EXPECT_EQ(PrintTree(TableOf(table)->funcname), "(; $y $x)");
    const TableDomain& d = TableOf(table)->domain1;
    EXPECT_EQ(d.nvalues, 192);
    EXPECT_DOUBLE_EQ(d.start, 0);
    // Here both ends are tabulated: 192 values make 191 steps, so value 191 falls on x = 2, where
    // y = 4.
    EXPECT_DOUBLE_EQ(d.incr, 2.0 / 191);
    EXPECT_NEAR(TableValues(table)[191], 4, 1e-12) << "y = x^2 at x = 2";
    EXPECT_NEAR(TableValues(table)[0], 0, 1e-12);
    const int32_t at = (*table)->parentindex;
    // Takes the table out again so that the second case starts from the same theory, with the
    // graph's next line free.
    DeleteObj(theory(), at, at + 1);
  }
}

TEST(GraphCurvePlots, TheFirstCurvePlotOfAGraphOrNone) {
  Obj** g = NewGraph(Tree("(: 0 1)"), Tree("(: 0 1)"));
  EXPECT_EQ(GetGraphCurvePlot(g), nullptr);
  InsertObj(g, (*g)->count, NewCurvePlot(Tree("(m 1 2 x x)"), Tree("(= x (: 0 1))"), 5));
  InsertObj(g, (*g)->count, NewCurvePlot(Tree("(m 1 2 x 1)"), Tree("(= x (: 0 1))"), 5));
  // With two plots appended, the first stands at count - 2 and the second at count - 1.
  EXPECT_EQ(GetGraphCurvePlot(g), Slot(g, (*g)->count - 2));
  // This graph never joined a theory, so the test disposes of it itself.
  DispObj(g);
}
}  // namespace
