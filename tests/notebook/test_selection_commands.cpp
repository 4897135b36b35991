/*
 * Runs commands on a selected expression and checks the line they add, the step code they record,
 * or the error or message they end with. onRightSide puts the expression on the right of a new
 * assumption, selects it there, runs the command and gathers the outcome. Lines from earlier calls
 * stay in the notebook, so the tests find theirs by position.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/commands.h"
#include "expr/predef.h"
#include "notebook/manipulation_fixture.h"
#include "rewrite/commands.h"
#include "rewrite/commuting.h"

namespace {
class SelectionCommands : public ManipulatingTest {
 protected:
  // Runs the command on the right side of y = the expression; the new line's
  // right side and the code of its last step, or the error.
  struct Outcome {
    int16_t error;
    std::string result;
    int32_t opcode;
  };
  Outcome onRightSide(void (*command)(), const std::string& expression) {
    given("(A (= y " + expression + "))");
    const int32_t source = lineCount() - 1;
    // A selection left by an earlier call is dropped before the new one is made.
    ZeroTheSel();
    selectWhole(Slot(expr(source), 1));
    Outcome outcome{run(command), "", 0};
    // source is an index, so source + 2 lines mean that exactly one line was added; otherwise the
    // result stays empty and the code 0.
    if (lineCount() == source + 2) {
      outcome.result = PrintTree(Slot(expr(source + 1), 1));
      outcome.opcode = steps(line(source + 1)).back().opcode;
    }
    return outcome;
  }
};

TEST_F(SelectionCommands, EachCommandRecordsItsStepCode) {
  // DoCollect splits x^(a + b) into a product of powers, DoCommute reverses all three operands,
  // and 360 is 8 * 9 * 5.
  const struct {
    void (*command)();
    const char* expression;
    const char* result;
    int32_t opcode;
  } cases[] = {
      {DoSimplify, "(+ x x)", "(* 2 $x)", 1},
      {DoSuperExpand, "(^ (+ x 1) 2)", "(+ (^ $x 2) (* 2 $x) 1)", 2},
      {DoCalculate, "(+ x (* 2 3))", "(+ $x 6)", 4},
      {DoExpand, "(* (+ x 1) (+ y 1))", "(+ $x (* $x $y) $y 1)", 5},
      {DoCollect, "(^ x (+ a b))", "(* (^ $x $a) (^ $x $b))", 6},
      {DoFactor, "360", "(* (^ 2 3) (^ 3 2) 5)", 7},
      {DoCommute, "(+ a b c)", "(+ $c $b $a)", 11},
      {DoUnCalculate, "0.5", "(/ 1 2)", 14},
  };
  for (const auto& c : cases) {
    const Outcome outcome = onRightSide(c.command, c.expression);
    EXPECT_EQ(outcome.error, 0) << c.expression;
    EXPECT_EQ(outcome.result, c.result) << c.expression;
    EXPECT_EQ(outcome.opcode, c.opcode) << c.expression;
  }
}

TEST_F(SelectionCommands, FactorWorksWithAutoSimplifyOff) {
  AutoSimplifyMode = 1;
  ASSERT_EQ(onRightSide(DoFactor, "360").opcode, 7);
  EXPECT_EQ(steps(line(1)).size(), 2u);
  // The Factor step holds 0 although the global was 1 before and after, so the command switches
  // the mode while it works.
  EXPECT_EQ(static_cast<const ManipStep*>(ConclusionOf(line(1))->steps)->next->autoSimplify, 0);
  EXPECT_EQ(AutoSimplifyMode, 1) << "restored afterwards";
}

TEST_F(SelectionCommands, CommuteRefusesWhatCannotChangePlaces) {
  given("(V F 4) (V G 4)");
  const struct {
    const char* expression;
    int16_t error;
  } cases[] = {
      {"(^ x 2)", 13253},
      {"(* F G)", 13254},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(onRightSide(DoCommute, c.expression).error, c.error) << c.expression;
  }
  // Two declarations and one assumption for each of the two rows.
  EXPECT_EQ(types(), "VVAA") << "no line is left";
}

TEST_F(SelectionCommands, TransformRecordsTheRuleItUsed) {
  given("(H (+ `p `p) (* 2 `p))");
  Obj** rule = line(0);
  const Outcome outcome = onRightSide(DoTransform, "(+ x x)");
  EXPECT_EQ(outcome.result, "(* 2 $x)");
  EXPECT_EQ(outcome.opcode, 3);
  ASSERT_EQ(ContingCount(line(2)), 2);
  EXPECT_EQ(ContingAt(line(2), 1), rule);
}

TEST_F(SelectionCommands, RationalizingMultipliesByOne) {
  const Outcome outcome = onRightSide(DoRationalizeDenominator, "(/ 1 (% 2))");
  EXPECT_EQ(outcome.error, 0);
  bool multiplied = false;
  // The step with code 20 need not be the last, so the whole chain is searched.
  for (const StepText& step : steps(line(1))) multiplied = multiplied || step.opcode == 20;
  EXPECT_TRUE(multiplied);
}

// Calculate of an integral whose pieces do not settle, where the integral
// diverges, ends with 13231 and its text, showing the integral; one whose
// integrand is singular at an end of its range gives its value.
TEST_F(SelectionCommands, CalculateTellsWhenAnIntegralDoesNotSettle) {
  DeclarePredef("d", kPredefD, MainTheory);
  ++firstLine;  // the declaration goes first
  // From e to 1 the integral of 1/x is -ln e, which grows without bound as e goes to 0; that of
  // 1/sqrt(x) is 2 - 2 sqrt(e), which tends to 2.
  const Outcome diverges = onRightSide(DoCalculate, "(j (* (/ 1 x) d x) 0 1)");
  EXPECT_EQ(diverges.error, 13231);
  ASSERT_NE(ErrorObj, nullptr);
  EXPECT_EQ(PrintTree(ErrorObj), "(j (* (/ 1 $x) $d $x) 0 1)");
  EXPECT_NE(std::string(oErrorString(13231)).find("settles"), std::string::npos);
  // The error and its object are dropped so that the second calculation starts without them.
  oDropError();
  const Outcome singularEnd = onRightSide(DoCalculate, "(j (* (/ 1 (% x)) d x) 0 1)");
  EXPECT_EQ(singularEnd.error, 0);
  EXPECT_NEAR(std::stod(singularEnd.result), 2, 2e-8) << singularEnd.result;
}

TEST_F(SelectionCommands, SimplifyTellsWhenAnIntegralStays) {
  DeclarePredef("d", kPredefD, MainTheory);
  ++firstLine;  // the declaration goes first
  given("(A (j (* (^ x x) d x)))");
  selectWhole(expr(0));
  dialogs.script({827, nullptr, 2});
  const size_t before = dialogs.messages.size();
  // x^x has no elementary antiderivative, so the integral stays; the command still returns 0 and
  // tells it by one message.
  ASSERT_EQ(run(DoSimplify), 0);
  ASSERT_EQ(dialogs.messages.size(), before + 1);
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13222));
}
}  // namespace
