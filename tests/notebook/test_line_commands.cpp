/*
 * Runs the substitute, take and apply commands on lines written as prefix trees and checks the
 * lines they make. given appends lines to the notebook, selectWhole adds entries to TheSelection,
 * and run returns the command's error number, 0 for none. A type of A marks an assumption, C a
 * line derived by a command.
 */
#include <gtest/gtest.h>

#include <string>

#include "expr/predef.h"
#include "layout/usercommand.h"
#include "notebook/manipulation_fixture.h"
#include "notebook/replay.h"
#include "rewrite/commands.h"
#include "rewrite/substitute.h"
#include "rewrite/take.h"

namespace {
class LineCommands : public ManipulatingTest {
 protected:
  // DoOneReManipulate returns false once no idle work is left, so the answer counts only the
  // rounds that had work.
  int32_t idleRounds() {
    int32_t rounds = 0;
    while (DoOneReManipulate(document)) ++rounds;
    return rounds;
  }
};

TEST_F(LineCommands, SubstituteMakesANewLineBelowTheTarget) {
  DeclarePredef("d", kPredefD, MainTheory);
  ++firstLine;  // the declaration goes first
  given("(V f 5)");
  const struct {
    const char* source;
    const char* target;
    const char* result;
    const char* why;
  } cases[] = {
      {"(= (; f `x) (^ `x 2))", "(; f (+ a 1))", "(^ (+ $a 1) 2)", "a wildcard binds the argument"},
      {"(= (+ a b) c)", "(+ a b x)", "(+ $c $x)", "part of a sum"},
      {"(= x 2)", "(+ x (j (* (^ x x) d x) 0 1))", "(+ (j (* (^ $x $x) $d $x) 0 1) 2)", "only the free x"},
  };
  // No rule integrates x^x, and the integral table is not loaded: the
  // simplification after the substitution asks whether to load it once,
  // however many passes it takes.
  dialogs.script({827, nullptr, 2});
  for (const auto& c : cases) {
    given(std::string("(A ") + c.source + ") (A (= y " + c.target + "))");
    const int32_t target = lineCount() - 1;
    ZeroTheSel();
    selectWhole(expr(target - 1));
    selectWhole(Slot(expr(target), 1));
    ASSERT_EQ(run(DoSubstitute), 0) << c.why;
    ASSERT_EQ(lineCount(), target + 2) << c.why;
    EXPECT_EQ((*line(target + 1))->type, 'C') << c.why;
    EXPECT_EQ(PrintTree(Slot(expr(target + 1), 1)), c.result) << c.why;
    EXPECT_EQ(steps(line(target + 1)).back().opcode, 16) << c.why;
  }
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(LineCommands, TakeRestatesEachSelectedLine) {
  given("(A (= x 1)) (A (= y 2))");
  selectWhole(line(0));
  selectWhole(line(1));
  ASSERT_EQ(run(DoTake), 0);
  // Each copy goes right below its source, hence ACAC and not AACC.
  EXPECT_EQ(types(), "ACAC");
  EXPECT_EQ(allLines(), "(= $x 1) | (= $x 1) | (= $y 2) | (= $y 2)");
}

TEST_F(LineCommands, ApplyMakesALineWithTwoPlacesToTypeInto) {
  given("(A (+ x 1)) (A (\\ a b))");
  selectWhole(expr(0));
  ASSERT_EQ(run(DoApply), 0);
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(PrintTree(expr(1)), "(+ $x 1 (( ?) (- (( ?)))") << "blanks that leave the sum's value";
  EXPECT_EQ(TheSelection[0].obj, Slot(Slot(expr(1), 2), 0));
  EXPECT_EQ(TheSelection[1].obj, Slot(Slot(Slot(expr(1), 3), 0), 0));
  // DoApply is a toggle. The line it inserted at 1 has pushed the second assumption down to 2,
  // where it is selected next.
  ASSERT_EQ(run(DoApply), 0) << "ends Apply mode";
  ZeroTheSel();
  selectWhole(expr(2));
  EXPECT_EQ(run(DoApply), 13263) << "no relation to apply to";
}

TEST_F(LineCommands, ApplyingAMultiplicationByANegativeNumberTurnsTheInequality) {
  const struct {
    const char* typed;
    const char* result;
  } cases[] = {
      {"*-2", "(> (* $a (- 2)) (* $b (- 2)))"},
      {"+5", "(< (+ $a 5) (+ $b 5))"},
  };
  for (const auto& c : cases) {
    given("(A (< a b))");
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(expr(source));
    ASSERT_EQ(run(DoApply), 0) << c.typed;
    // The keys go into the line the first DoApply opened. The result stays unfounded until the
    // idle rounds have dealt with it: multiplying by -2 turns < into >, adding 5 keeps it.
    for (const char* k = c.typed; *k; ++k) tUserCommand(*k, 0);
    ASSERT_EQ(run(DoApply), 0) << c.typed;
    ASSERT_EQ(lineCount(), source + 2) << c.typed;
    EXPECT_TRUE(ConclusionOf(line(source + 1))->unfounded) << c.typed << ": to be checked while idle";
    idleRounds();
    ASSERT_EQ(compile(), 0);
    EXPECT_EQ(PrintTree(expr(source + 1)), c.result) << c.typed;
    EXPECT_FALSE(ConclusionOf(line(source + 1))->unfounded) << c.typed;
  }
}
}  // namespace
