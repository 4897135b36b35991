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
