// Solving selected differential equations into tables: the range and
// method asked in dialog 825, each start value in 826.
#include <gtest/gtest.h>

#include <cmath>

#include "base/error.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/odecommand.h"
#include "notebook/tablecommands.h"
#include "numeric/ode.h"
#include "numeric/tablebuild.h"
#include "platform/events.h"
#include "platform/headlessmenus.h"
#include "platform/ticks.h"
#include "support/trees.h"
#include "table_dialogs_fixture.h"

namespace {
// Solves equations end to end with the dialogs answered from a script. A test selects one or more
// equation lines, queues one entry in turns for each turn a dialog will take, then calls solve(),
// which compiles, runs the command and returns its error code, 0 also after a cancel. The
// resulting tables are looked up by their place under the equation's line. Entries are used in the
// order queued, so the range comes before the start values.
class SolvingEquations : public TableDialogsTest {
 protected:
  void SetUp() override {
    TableDialogsTest::SetUp();
    // The range and the variable list are globals that a solve changes, so each test sets them
    // afresh. The tests type only the end and the number of points and rely on the start 0 given
    // here.
    odeRange = RangeLoop(0.0, 6.3, 64);
    VarList.clear();
    AddProps(theory(), "(V x) (V y) (V z)");
  }
  void TearDown() override {
    // A popup choice scripted by one test must not reach the next.
    oScriptPopupChoice(0);
    TableDialogsTest::TearDown();
  }
  // The line of the equation given, selected whole.
  Obj** selectedEquation(const std::string& equation) {
    // The new line is the theory's last, hence count - 1. Select adds to what is already selected:
    // two calls in a row select a system of two equations, and selecting a line afresh needs
    // ZeroTheSel first.
    AddProps(theory(), "(A " + equation + ")");
    Obj** line = prop((*theory())->count - 1);
    Select(line, kSelWhole);
    return line;
  }
  int16_t solve() {
    EXPECT_EQ(compile(), 0);
    // oPROTECT turns an error raised by the command into its code, which is kept before the error
    // is dropped.
    const int16_t code = oPROTECT(DoODE());
    if (code) oDropError();
    return code;
  }
  // The range turn of dialog 825: the end and the points typed, then OK
  // (with Euler chosen from the popup when asked).
  void answerRange(const std::string& points, const std::string& end, bool euler = false) {
    // Choosing from the popup leaves the dialog open, so Euler takes a turn of its own, queued
    // ahead of the one that presses OK.
    if (euler) {
      turns.push_back({825, [] {
                         oScriptPopupChoice(179 << 16 | 2);
                         oQueueEvent(clickOn(kODEMethod));
                       }});
    }
    // Captured by value: the turn runs inside solve(), when the arguments of this call are gone.
    turns.push_back({825, [=]() {
                       typeInto(kODEEnd, end);
                       typeInto(kODEPoints, points);
                       oQueueEvent(clickOn(kODEIndepOK));
                     }});
  }
  // Call once for each selected equation, in the order of the equations.
  void answerStart(const std::string& value) {
    turns.push_back({826, [=]() {
                       typeInto(kODEDepStart, value);
                       oQueueEvent(clickOn(kODEDepOK));
                     }});
  }
  // Call after solve(): parentindex is read at that moment, and tables put in above the line have
  // moved it down.
  Obj** tableBelow(Obj** line) { return Slot(theory(), (*line)->parentindex + 1); }
  static double value(Obj** table, int32_t i) { return TableValues(table)[i]; }
};

// Breaths the closing dialog and the first points take, so that the
// interruption comes after some points were stored.
constexpr int kBreathsBeforeTheFifthPoint = 40;
// dy/dx = y, which from y(0) = 1 gives e^x.
constexpr const char* kExponential = "(= (/ (* d y) (* d x)) y)";

TEST_F(SolvingEquations, TheExponentialByRungeKuttaAndByEuler) {
  Obj** line = selectedEquation(kExponential);
  answerRange("11", "1");
  answerStart("1");
  ASSERT_EQ(solve(), 0);
  Obj** table = tableBelow(line);
  ASSERT_EQ((*table)->type, 'N');
  EXPECT_EQ((*table)->level, (*line)->level + 1);
  EXPECT_EQ(PrintTree(TableOf(table)->funcname), "(; $y $x)");
  EXPECT_TRUE(TableOf(table)->definition) << "the table defines y(x)";
  ASSERT_EQ(TableOf(table)->domain1.nvalues, 11);
  // Eleven points from 0 to 1 are 0.1 apart. A classical fourth-order step of that size ends about
  // 2.1e-6 from e, just within the bound.
  for (int32_t i = 0; i < 11; ++i) EXPECT_NEAR(value(table, i), std::exp(0.1 * i), 3e-6) << i;

  ZeroTheSel();
  Select(line, kSelWhole);
  answerRange("11", "1", true);
  answerStart("1");
  ASSERT_EQ(solve(), 0);
  Obj** euler = Slot(theory(), (*line)->parentindex + 2);
  ASSERT_EQ((*euler)->type, 'N') << "below the first one";
  // An Euler step multiplies y by 1 + 0.1, so the last value is 1.1^10 = 2.594 against e = 2.718;
  // the close bound shows that the popup's choice was used.
  for (int32_t i = 0; i < 11; ++i) EXPECT_NEAR(value(euler, i), std::pow(1.1, i), 1e-12) << i;
}

// y' = z and z' = -y from y = 0, z = 1. Each right side needs the other's unknown, so both must be
// solved together. With 21 points the step is 0.05 and index 20 is x = 1.
TEST_F(SolvingEquations, TwoEquationsGiveSineAndCosineEachBelowItsOwn) {
  Obj** first = selectedEquation("(= (/ (* d y) (* d x)) z)");
  Obj** second = selectedEquation("(= (* (p x) z) (- y))");
  answerRange("21", "1");
  answerStart("0");
  answerStart("1");
  ASSERT_EQ(solve(), 0);
  Obj** sine = tableBelow(first);
  Obj** cosine = tableBelow(second);
  ASSERT_EQ((*sine)->type, 'N');
  ASSERT_EQ((*cosine)->type, 'N');
  EXPECT_NEAR(value(sine, 20), std::sin(1.0), 1e-7);
  EXPECT_NEAR(value(cosine, 20), std::cos(1.0), 1e-7);
}

TEST_F(SolvingEquations, TheNumberOfPointsIsRoundedAndTheSeparationFollows) {
  selectedEquation(kExponential);
  std::string points, separation;
  turns.push_back({825, [&]() {
                     typeInto(kODEEnd, "1");
                     typeInto(kODEPoints, "10.6");
                   }});
  // The fields are read one turn later, once the dialog has handled the typed text: 10.6 becomes
  // 11 points, and 1 / (11 - 1) = 0.1.
  turns.push_back({825, [&]() {
                     points = textOf(kODEPoints);
                     separation = textOf(kODESeparation);
                     oQueueEvent(clickOn(kODEIndepCancel));
                   }});
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ(points, "11");
  EXPECT_EQ(separation, "0.1");
}

TEST_F(SolvingEquations, CancellingASecondStartValueKeepsTheRangeAndTheFirst) {
  Obj** first = selectedEquation("(= (/ (* d y) (* d x)) z)");
  selectedEquation("(= (/ (* d z) (* d x)) (- y))");
  const int32_t lines = (*theory())->count;
  answerRange("5", "1");
  answerStart("3");
  turns.push_back({826, [] { oQueueEvent(clickOn(kODEDepCancel)); }});
  ASSERT_EQ(solve(), 0);
  EXPECT_EQ((*theory())->count, lines) << "no table";
  EXPECT_EQ(odeRange.topIndex, 5);
  // 1 / (5 - 1), exact in binary, so it can be compared without a tolerance.
  EXPECT_EQ(odeRange.inc, 0.25);
  EXPECT_EQ(VarList[0].starty, 3);
  (void)first;
}

TEST_F(SolvingEquations, ACountThatIsNoNumberOfPointsIsRefused) {
  selectedEquation(kExponential);
  const int32_t lines = (*theory())->count;
  answerRange("0", "1");
  EXPECT_EQ(solve(), kErrBadCount);
  EXPECT_EQ((*theory())->count, lines);
  EXPECT_EQ(shown, std::vector<int16_t>{825}) << "no start value is asked";
}

TEST_F(SolvingEquations, WhatIsNotADerivativeIsRefusedBeforeAnyDialog) {
  selectedEquation("(= (+ y 1) y)");
  EXPECT_EQ(solve(), kErrNotADerivative);
  ZeroTheSel();
  // The theory's first line is a declaration, not an equation.
  Select(prop(FirstProp(theory())), kSelWhole);
  EXPECT_EQ(solve(), kErrNotAnEquation) << "a declaration";
  EXPECT_TRUE(shown.empty());
}

// Both dialogs are accepted and the right side fails only when evaluated, before a step is
// complete; the line count must then be what it was before the command.
TEST_F(SolvingEquations, AnErrorInTheFirstStepRemovesTheTables) {
  Obj** line = selectedEquation("(= (/ (* d y) (* d x)) (m 1 2 y y))");
  const int32_t lines = (*theory())->count;
  answerRange("11", "1");
  answerStart("1");
  EXPECT_NE(solve(), 0);
  EXPECT_EQ((*theory())->count, lines);
  (void)line;
}
TEST_F(SolvingEquations, AnErrorAfterSomePointsKeepsTheTablesDefinedWithNaNAfterThem) {
  Obj** line = selectedEquation(kExponential);
  answerRange("11", "1");
  turns.push_back({826, [] {
                     typeInto(kODEDepStart, "1");
                     oQueueEvent(clickOn(kODEDepOK));
                     oSetFakeTicks(1000, 6);
                     mResetBreathClock();
                     // Scripted in the last dialog's turn, so that breaths taken by the range
                     // dialog are not counted.
                     oScriptInterruption(kBreathsBeforeTheFifthPoint);
                   }});
  EXPECT_EQ(solve(), kErrInterrupted);
  Obj** table = tableBelow(line);
  ASSERT_EQ((*table)->type, 'N') << "the table stays";
  EXPECT_TRUE(TableOf(table)->definition);
  // Only index 1 and the last index, 10, are checked; where exactly the points stop depends on the
  // breaths taken.
  EXPECT_FALSE(std::isnan(TableValues(table)[1]));
  EXPECT_TRUE(std::isnan(TableValues(table)[10])) << "the points not reached";
}
}  // namespace
