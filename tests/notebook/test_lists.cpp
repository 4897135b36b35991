/*
 * Runs the list commands on notebook lines and turns tables into lists. A list is the tree (m 1 n
 * ...) with its n values after the count, so (m 1 3 1 2 2) holds 1, 2 and 2. A test gives lines,
 * selects them, runs one command and compares what shown returns: the type letter of the line
 * followed by its tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "algebra/commands.h"
#include "algebra/lists.h"
#include "notebook/algebra_lines_fixture.h"
#include "notebook/undo.h"
#include "numeric/tablebuild.h"

namespace {
// The list commands on list lines of the notebook.
class ListCommands : public AlgebraLines {
 protected:
  void SetUp() override {
    // Set again before each test here, because the flatten test turns the mode off: with it on,
    // nested lists are opened down to the innermost level.
    AlgebraLines::SetUp();
    AutoSimplifyMode = 1;
  }
  // Gives the lines, selects each whole and runs the command; the last line.
  std::string combined(const char* lines, void (*command)(), int16_t expected = 0) {
    // Lines of earlier calls stay in the notebook; counting first keeps them out of this
    // selection.
    const int32_t first = lineCount();
    given(lines);
    ZeroTheSel();
    for (int32_t i = first; i < lineCount(); ++i) selectWhole(line(i));
    EXPECT_EQ(run(command), expected) << lines;
    return shown(line(lineCount() - 1));
  }
};

TEST_F(ListCommands, TwoListsCombine) {
  const char* lists = "(A (= a (m 1 3 1 2 2))) (A (= b (m 1 2 2 3)))";
  const struct {
    void (*command)();
    const char* result;
  } cases[] = {
      {DoUnionList, "C(m 1 3 1 2 3)"},
      {DoJoinList, "C(m 1 5 1 2 2 2 3)"},
      {DoIntersectList, "C(m 1 1 2)"},
  };
  // Union keeps one of each value, join puts the second list after the first with its repeats, and
  // intersection gives the shared 2 once.
  for (const auto& c : cases) EXPECT_EQ(combined(lists, c.command), c.result);
  // The repeats of the first list count, those of the second do not: 1 2 2 3 given 2 3 3 leaves 2
  // 2 3. Lists with nothing in common give the empty slot, not a list of length 0.
  EXPECT_EQ(combined("(A (= a (m 1 4 1 2 2 3))) (A (= b (m 1 3 2 3 3)))", DoXGivenYList), "C(m 1 3 2 2 3)");
  EXPECT_EQ(combined("(A (= a (m 1 2 1 2))) (A (= b (m 1 2 3 4)))", DoIntersectList), "C?");
  EXPECT_EQ(combined("(A (= x (m 1 4 1 2 3 4))) (A (> x 2))", DoSelectInList), "C(m 1 2 3 4)");
}

TEST_F(ListCommands, ASelectedVariableTakesTheResult) {
  given("(A (= a (m 1 3 1 2 2))) (A (= b (m 1 2 2 3))) (A (= c 0))");
  ZeroTheSel();
  selectWhole(line(0));
  selectWhole(line(1));
  // Only the left side of c = 0 is selected, so c names the result and the 0 plays no part.
  selectWhole(Slot(expr(2), 0));
  ASSERT_EQ(run(DoUnionList), 0);
  EXPECT_EQ(shown(line(lineCount() - 1)), "C(= $c (m 1 3 1 2 3))");
}

// A line that is the variable alone takes the result as the right side of
// an equation.
TEST_F(ListCommands, ABareVariableLineTakesTheResultAsAnEquation) {
  given("(A (= a (m 1 3 1 2 2))) (A (= b (m 1 2 2 3))) (A c)");
  ZeroTheSel();
  selectWhole(line(0));
  selectWhole(line(1));
  selectWhole(expr(2));
  ASSERT_EQ(run(DoJoinList), 0);
  EXPECT_EQ(shown(line(lineCount() - 1)), "C(= $c (m 1 5 1 2 2 2 3))");
}

TEST_F(ListCommands, TheCombinedLineIsDerivedAgain) {
  combined("(A (= a (m 1 3 1 2 2))) (A (= b (m 1 2 2 3)))", DoUnionList);
  editRightSide(1, "(m 1 2 5 6)");
  while (DoOneReManipulate(document)) {
  }
  EXPECT_EQ(shown(line(2)), "C(m 1 4 1 2 5 6)");
}

TEST_F(ListCommands, OneListIsManipulated) {
  const struct {
    const char* list;
    void (*command)();
    bool wholeLine;
    const char* result;
  } cases[] = {
      {"(m 1 3 1 2 2)", DoUnionList, true, "C(= $y (m 1 2 1 2))"},
      {"(m 1 3 3 (- 1) 2.5)", DoSortList, false, "C(= $y (m 1 3 (- 1) 2.5 3))"},
      {"(m 1 2 3 x)", DoSortList, false, "C(= $y ?)"},
      {"(m 1 3 (m 1 2 1 2) 3 (m 1 1 (m 1 1 4)))", DoFlattenList, false, "C(= $y (m 1 4 1 2 3 4))"},
  };
  // Sorting compares numbers, so a list holding the variable x gives the empty slot. The union of
  // a single list just drops its repeats.
  for (const auto& c : cases) {
    given(std::string("(A (= y ") + c.list + "))");
    ZeroTheSel();
    selectWhole(c.wholeLine ? line(lineCount() - 1) : Slot(expr(lineCount() - 1), 1));
    ASSERT_EQ(run(c.command), 0) << c.list;
    EXPECT_EQ(shown(line(lineCount() - 1)), c.result);
  }
  AutoSimplifyMode = 0;
  given("(A (= y (m 1 3 (m 1 2 1 2) 3 (m 1 1 (m 1 1 4)))))");
  ZeroTheSel();
  selectWhole(Slot(expr(lineCount() - 1), 1));
  ASSERT_EQ(run(DoFlattenList), 0);
  EXPECT_EQ(shown(line(lineCount() - 1)), "C(= $y (m 1 4 1 2 3 (m 1 1 4)))") << "one level";
}
}  // namespace

namespace {
// Convert Table to List: a selected table gives the assumption name = list
// of its values, right after it.
class TableToList : public ListCommands {
 protected:
  // A table of the values named by the tree, appended as a line.
  Obj** tableLine(Obj** table, const char* name) {
    // Slot 0 of a table is its name: the old one is taken out and disposed before the new one goes
    // in. The line is appended directly to the theory, so ReCompile has to be set for compile to
    // take notice. The theory owns the table afterwards.
    DispObj(TakeObj0(table));
    SetObj0(table, Tree(name));
    AppendProp(table, theory());
    ReCompile = 1;
    EXPECT_EQ(compile(), 0);
    return table;
  }
  std::string converted(Obj** table) {
    const int32_t count = lineCount();
    ZeroTheSel();
    selectWhole(table);
    EXPECT_EQ(run(DoConvertTableToList), 0);
    // The list is looked for right behind the table, not at the end of the notebook, and only if
    // exactly one line was added.
    if (lineCount() != count + 1) return "no line";
    return shown(Slot(theory(), (*table)->parentindex + 1));
  }
};

TEST_F(TableToList, TheValuesFollowTheTableAsAList) {
  const double values[] = {1, 2.5, 4};
  Obj** table = tableLine(NewR1Table(0, 0.5, 3, values), "y");
  EXPECT_EQ(converted(table), "A(= $y (m 1 3 1 2.5 4))");
  EXPECT_EQ((*Slot(theory(), (*table)->parentindex))->type, 'N') << "the table stays";
  EXPECT_TRUE(TreeIsSound(theory()));
  DoUndo();
  EXPECT_EQ(shown(line(lineCount() - 1))[0], 'N') << "undo takes the list away";
}

TEST_F(TableToList, ComplexUnnamedAndUndefinedValues) {
  const cx complexValues[] = {{1, 2}, {3, 0}};
  // 3 + 0i comes out as a plain 3, without an imaginary part; a NaN becomes an empty slot within
  // the list.
  EXPECT_EQ(converted(tableLine(NewC1Table(0, 1, 2, complexValues), "y")), "A(= $y (m 1 2 (+ 1 (* 2 $i)) 3))");
  const double undefined[] = {NAN, 1};
  EXPECT_EQ(converted(tableLine(NewR1Table(0, 1, 2, undefined), "?")), "A(= ? (m 1 2 ? 1))");
}

TEST_F(TableToList, WhatIsNoTableGivesNoLine) {
  given("(A (= y (m 1 2 1 2)))");
  EXPECT_EQ(converted(line(lineCount() - 1)), "no line");
  ZeroTheSel();
  EXPECT_EQ(run(DoConvertTableToList), 0) << "nothing selected";
  EXPECT_EQ(lineCount(), 1);
  // The step's replay on what is no longer a table answers the empty slot.
  Obj** replayed = ConvertTableToList(Tree("(m 1 2 1 2)"));
  EXPECT_EQ(PrintTree(replayed), "?");
  // This result belongs to no line, so the test has to dispose of it.
  DispObj(replayed);
}
}  // namespace
