#include <gtest/gtest.h>

#include <string>

#include "algebra/commands.h"
#include "algebra/multistep.h"
#include "algebra/partfrac.h"
#include "algebra/polyroots.h"
#include "base/dialoghost.h"
#include "rewrite/expand.h"
#include "notebook/algebra_lines_fixture.h"

namespace {
// The multi-step commands: each step a line of its own.
class MultiStepCommands : public AlgebraLines {
 protected:
  // The expression of the last line, or of the last line in a case theory.
  std::string lastLine() { return shown(line(lineCount() - 1)); }
};

TEST_F(MultiStepCommands, CompletingTheSquareFactorsAndMovesTheConstantOver) {
  after("(A (= y (+ (^ x 2) (* 6 x) 5)))", {{}}, DoCompleteSquare);
  ReCompile = 1;
  ASSERT_EQ(compile(), 0);
  EXPECT_EQ(linesFrom(1),
            "C(= (+ (+ $y (- 5)) 9) (+ (+ (^ $x 2) (* 6 $x)) 9)) | C(= (+ $y 4) (+ (^ $x 2) (* 6 $x) 9)) | "
            "C(= (+ $y 4) (^ (+ $x 3) 2)) | C(= $y (+ (^ (+ $x 3) 2) (- 4)))");
}

TEST_F(MultiStepCommands, ASquareOnTheLeftIsCompletedAndFactoredInPlace) {
  after("(A (= (+ (^ x 2) (* 4 x)) 1))", {{}}, DoCompleteSquare);
  ReCompile = 1;
  ASSERT_EQ(compile(), 0);
  EXPECT_EQ(shown(line(lineCount() - 1)), "C(= (^ (+ $x 2) 2) 5)") << "nothing moves over";
}

TEST_F(MultiStepCommands, ACubicSideCannotBeCompleted) {
  after("(A (= y (+ (^ x 3) x)))", {{}}, DoCompleteSquare, kErrNotQuadratic);
  EXPECT_EQ(lineCount(), 1);
}

TEST_F(MultiStepCommands, SolvingByFactoringSolvesEachFactor) {
  EXPECT_EQ(after("(A (= (+ (^ x 2) (- (* 5 x)) 6) 0))", {{}}, DoSolveByFactoring),
            "C(= (* (+ $x (- 3)) (+ $x (- 2))) 0) | C(= (+ $x (- 3)) 0) | C(= $x 3) | C(= (+ $x (- 2)) 0) | C(= $x 2)");
}

TEST_F(MultiStepCommands, APowerFactorIsIsolatedTwice) {
  EXPECT_EQ(after("(A (= (+ (^ x 2) (- (* 2 x)) 1) 0))", {{}}, DoSolveByFactoring),
            "C(= (^ (+ $x (- 1)) 2) 0) | C(= (+ $x (- 1)) 0) | C(= $x 1)");
}

TEST_F(MultiStepCommands, FactorPairsListEveryPair) {
  const struct {
    const char* number;
    const char* pairs;
  } cases[] = {
      {"12", "C(= 12 (* 12 1)) | C(= 12 (* 6 2)) | C(= 12 (* 4 3))"},
      {"16", "C(= 16 (* 16 1)) | C(= 16 (* 8 2)) | C(= 16 (* 4 4))"},
      {"1", "C(= 1 (* 1 1))"},
  };
  for (const auto& c : cases) EXPECT_EQ(after((std::string("(A ") + c.number + ")").c_str(), {{}}, DoFactorPairs), c.pairs);
}

// Mended: every integer divides 0, so 0 has no pairs to list.
TEST_F(MultiStepCommands, FactorPairsOfZeroOrANegativeNumberAreRefused) {
  after("(A 0)", {{}}, DoFactorPairs, kErrNotNonNegativeInteger);
  after("(A (- 4))", {{}}, DoFactorPairs, kErrNotNonNegativeInteger);
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(MultiStepCommands, NewtonSolvesFromASeed) {
  after("(A (= (+ (^ x 3) (- 2)) 0))", {{}}, DoSolveByNewton);
  const int32_t last = lineCount() - 1;
  EXPECT_EQ(shown(line(last - 2)), "A(= $NewtonSeed 1)");
  EXPECT_EQ(shown(line(last - 1)), "C(= (_ $x 0) (; $N (m 1 3 (+ (^ $x 3) (- 2)) $NewtonSeed 20)))");
  EXPECT_EQ(shown(line(last)), "C(= (_ $x 0) 1.2599210498948732)");
  EXPECT_TRUE(ConclusionOf(line(last))->definition);
}
}  // namespace

namespace {
// One step's result is large: the question is answered once, with "do not
// ask again", which the run remembers until it starts anew.
TEST_F(MultiStepCommands, EightFactorsAreSolvedOneByOne) {
  struct Remembered {
    Remembered() { clear(); }
    ~Remembered() { clear(); }
    static void clear() { UseCubicFormula = UseQuarticFormula = ExpandBigThings = AlwaysPartialFractions = 0; }
  } remembered;
  dialogs.script({820, [](oDialogItems& items) { items.value[6] = 1; }, 1});
  after("(A (= (+ (^ x 8) (- (* 4 (^ x 7))) (- (* 14 (^ x 6))) (* 56 (^ x 5)) (* 49 (^ x 4)) (- (* 196 (^ x 3))) "
        "(- (* 36 (^ x 2))) (* 144 x)) 0))",
        {{}}, DoSolveByFactoring);
  EXPECT_EQ(lineCount(), 1 + 1 + 16);
}
}  // namespace
