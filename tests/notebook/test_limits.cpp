#include <gtest/gtest.h>

#include <string>

#include "algebra/commands.h"
#include "algebra/limits.h"
#include "notebook/algebra_lines_fixture.h"

namespace {
// The limit commands, each step a line of its own.
class LimitCommands : public AlgebraLines {
 protected:
  void SetUp() override {
    AlgebraLines::SetUp();
    AutoSimplifyMode = 1;
  }
  std::string lastLine() { return shown(line(lineCount() - 1)); }
};

TEST_F(LimitCommands, FactoringCancelsTheCommonFactor) {
  after("(A (l x 2 (/ (+ (^ x 2) (- 4)) (+ x (- 2)))))", {{}}, DoLimitViaFactor);
  EXPECT_EQ(lastLine(), "C(= (l $x 2 (/ (+ (^ $x 2) (- 4)) (+ $x (- 2)))) 4)");
}

TEST_F(LimitCommands, LHopitalDifferentiatesAZeroOverZeroQuotient) {
  after("(A (l x 0 (/ (; sin x) x)))", {{}}, DoLimitViaLHopital);
  EXPECT_EQ(lastLine(), "C(= (l $x 0 (/ (; $sin $x) $x)) 1)");
}

// Either sign of infinity starts a round: both parts run off to −∞ here.
TEST_F(LimitCommands, LHopitalAtMinusInfinity) {
  after("(A (l x (- inf) (/ (+ (* 3 x) 1) (+ x 2))))", {{}}, DoLimitViaLHopital);
  EXPECT_EQ(lastLine(), "C(= (l $x (- $inf) (/ (+ (* 3 $x) 1) (+ $x 2))) 3)");
}

TEST_F(LimitCommands, LHopitalAtPlusInfinity) {
  after("(A (l x inf (/ (+ (* 2 (^ x 2)) x) (+ (^ x 2) 5))))", {{}}, DoLimitViaLHopital);
  EXPECT_EQ(lastLine(), "C(= (l $x $inf (/ (+ (* 2 (^ $x 2)) $x) (+ (^ $x 2) 5))) 2)");
}

// Quotients at ±∞ whose top is a difference, and quotients whose parts
// need several rounds: each ends with its value.
TEST_F(LimitCommands, LHopitalEndsWithTheValue) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"(A (l x inf (/ (+ (* 3 (^ x 2)) (- x)) (+ (* 5 (^ x 2)) 2))))", "(/ 3 5)"},
      {"(A (l x (- inf) (/ (+ (* 3 (^ x 2)) (- x)) (+ (* 5 (^ x 2)) 2))))", "(/ 3 5)"},
      {"(A (l x inf (/ (+ (* 2 (^ x 3)) 1) (+ (^ x 3) (- x)))))", "2"},
      {"(A (l x (- inf) (/ (+ (* 2 (^ x 3)) 1) (+ (^ x 3) (- x)))))", "2"},
      {"(A (l x inf (/ (; ln x) (% x))))", "0"},
      {"(A (l x inf (/ (^ e x) (^ x 3))))", "$inf"},
  };
  for (const auto& c : cases) {
    after(c.line, {{}}, DoLimitViaLHopital);
    EXPECT_EQ(PrintTree(Slot(expr(lineCount() - 1), 1)), c.value) << c.line << ": " << lastLine();
  }
}

// Where the rule does not apply, the command says which of its conditions
// failed and makes no line.
TEST_F(LimitCommands, LHopitalSaysWhyTheRuleDoesNotApply) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"(A (l x 0 (+ x 1)))", "L'H\x99pital's rule applies to the limit of a quotient"},
      {"(A (l x 0 (/ (+ x 1) (+ x 2))))", "L'H\x99pital's rule needs a quotient whose top and bottom both tend to 0"},
      {"(A (l x inf (/ 1 x)))", "L'H\x99pital's rule needs a quotient whose top and bottom both tend to 0"},
  };
  for (const auto& c : cases) {
    dialogs.messages.clear();
    EXPECT_EQ(after(c.line, {{}}, DoLimitViaLHopital), "") << c.line;
    ASSERT_EQ(dialogs.messages.size(), 1u) << c.line;
    EXPECT_EQ(dialogs.messages[0].text.rfind(c.message, 0), 0u) << dialogs.messages[0].text;
  }
}

// Substituting where the value gives 0/0, ∞/∞ or ∞ − ∞ is an error, never a
// number or an empty slot.
TEST_F(LimitCommands, SubstitutionIntoAFormWithoutValueIsAnError) {
  const char* const lines[] = {
      "(A (l x (- inf) (/ (+ (* 3 x) 1) (+ x 2))))",
      "(A (l x inf (/ (+ (* 3 x) 1) (+ x 2))))",
      "(A (l x 0 (/ (; sin x) x)))",
      "(A (l x inf (+ x (- (^ x 2)))))",
  };
  for (const char* text : lines) {
    EXPECT_EQ(after(text, {{}}, DoSimpleLimitViaFactor, kErrLimitIndeterminate), "") << text;
  }
  EXPECT_EQ(after("(A (l x inf (/ 1 (+ x 2))))", {{}}, DoSimpleLimitViaFactor),
            "C(= (l $x $inf (/ 1 (+ $x 2))) (/ 1 (+ $inf 2)))");
}

// 1^∞, 0⁰ and ∞⁰ have no value either, though the evaluator gives such a
// power the value 1: both commands decline them, neither answers 1.
TEST_F(LimitCommands, PowersWithoutAValueAreDeclined) {
  struct Case {
    const char* line;
    int16_t byFactoring;  // what Limit via Factoring raises once it has factored
  };
  const Case cases[] = {
      {"(A (l x 0 (^ (+ 1 x) (/ 1 x))))", kErrLimitIndeterminate},          // e
      {"(A (l x 0 (^ (+ 1 (* 2 x)) (/ 1 x))))", kErrLimitIndeterminate},    // e²
      {"(A (l x 0 (^ (+ 1 (; sin x)) (/ 1 x))))", kErrLimitIndeterminate},  // e
      {"(A (l x inf (^ (+ 1 (/ 1 x)) x)))", kErrLimitIndeterminate},        // e
      {"(A (l x 0 (^ x x)))", 0},            // 1, from 0⁰: nothing to factor, no line
      {"(A (l x inf (^ x (/ 1 x))))", 0},    // 1, from ∞⁰: likewise
  };
  for (const Case& c : cases) {
    EXPECT_EQ(after(c.line, {{}}, DoSimpleLimitViaFactor, kErrLimitIndeterminate), "") << c.line;
    const std::string made = after(c.line, {{}}, DoLimitViaFactor, c.byFactoring);
    EXPECT_EQ(made.find(")) 1)"), std::string::npos) << c.line << ": " << made;
  }
  EXPECT_EQ(after("(A (l x 2 (^ (+ x (- 1)) (/ 1 x))))", {{}}, DoSimpleLimitViaFactor),
            "C(= (l $x 2 (^ (+ $x (- 1)) (/ 1 $x))) (^ (+ 2 (- 1)) (/ 1 2)))");
}

// Limit via Factoring at ±∞ ends after simplifying when the denominator
// runs off, and writes no line holding an empty slot.
TEST_F(LimitCommands, FactoringAtInfinityWritesNoEmptySlot) {
  for (const char* text : {"(A (l x (- inf) (/ (+ x 1) (+ x (- 1)))))", "(A (l x inf (/ (+ (^ x 2) (- 1)) (+ x 1))))"}) {
    const std::string lines = after(text, {{}}, DoLimitViaFactor);
    EXPECT_EQ(lines.find('?'), std::string::npos) << text << ": " << lines;
  }
}

TEST_F(LimitCommands, SubstitutionOnANonLimitMakesNoLine) {
  after("(A (+ x 1))", {{}}, DoSimpleLimitViaFactor);
  EXPECT_EQ(lineCount(), 1);
}

TEST_F(LimitCommands, LHopitalStopsAfterFiveRounds) {
  after("(A (l x 0 (/ (^ x 6) (+ (^ x 6) (^ x 7)))))", {{}}, DoLimitViaLHopital);
  int32_t rounds = 0;
  for (int32_t i = 1; i < lineCount(); ++i) rounds += steps(line(i)).back().opcode == kOpLimitViaLHopital;
  EXPECT_EQ(rounds, 5);
  EXPECT_EQ((*Slot(expr(lineCount() - 1), 1))->type, 'l');
}
}  // namespace
