#include <gtest/gtest.h>

#include <string>

#include "algebra/commands.h"
#include "algebra/multistep.h"
#include "algebra/partfrac.h"
#include "algebra/polyroots.h"
#include "base/dialoghost.h"
#include "platform/events.h"
#include "platform/ticks.h"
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

// Equations already factored, with a polynomial on the right, or with a
// parameter in a factor: each root has its line.
TEST_F(MultiStepCommands, SolvingByFactoringFindsEveryRoot) {
  const struct {
    const char* line;
    const char* lines;
  } cases[] = {
      {"(A (= (* x (+ x (- 1)) (+ x 2)) 0))",
       "C(= (* $x (+ $x 2) (+ $x (- 1))) 0) | C(= $x 0) | C(= (+ $x 2) 0) | C(= $x (- 2)) | C(= (+ $x (- 1)) 0) | C(= $x 1)"},
      {"(A (= (* (^ (+ x (- 1)) 2) (+ x 3)) 0))",
       "C(= (* (+ $x 3) (^ (+ $x (- 1)) 2)) 0) | C(= (+ $x 3) 0) | C(= $x (- 3)) | C(= (^ (+ $x (- 1)) 2) 0) | "
       "C(= (+ $x (- 1)) 0) | C(= $x 1)"},
      {"(A (= (^ x 2) (+ (* 5 x) (- 6))))",
       "C(= (+ (^ $x 2) (- (* 5 $x)) 6) 0) | C(= (* (+ $x (- 3)) (+ $x (- 2))) 0) | C(= (+ $x (- 3)) 0) | C(= $x 3) | "
       "C(= (+ $x (- 2)) 0) | C(= $x 2)"},
      {"(V p) (A (= (+ (^ x 2) (* p x)) 0))", "C(= (* $x (+ $p $x)) 0) | C(= $x 0) | C(= (+ $p $x) 0) | C(= $x (- $p))"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(after(c.line, {{}}, DoSolveByFactoring), c.lines) << c.line;
    EXPECT_TRUE(dialogs.messages.empty()) << c.line;
  }
}

// A factor of degree 3 has its line, and the message says it is left.
TEST_F(MultiStepCommands, AFactorOfHigherDegreeIsLeftWithAMessage) {
  EXPECT_EQ(after("(A (= (* x (+ (^ x 3) x 1)) 0))", {{}}, DoSolveByFactoring), "C(= $x 0) | C(= (+ (^ $x 3) $x 1) 0)");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text.rfind("The factor on the last line is left unsolved", 0), 0u) << dialogs.messages[0].text;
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
// Eight factors, each solved in a line of its own, x by its line x = 0:
// their roots are small, so no large-result question comes.
TEST_F(MultiStepCommands, EightFactorsAreSolvedOneByOne) {
  after("(A (= (+ (^ x 8) (- (* 4 (^ x 7))) (- (* 14 (^ x 6))) (* 56 (^ x 5)) (* 49 (^ x 4)) (- (* 196 (^ x 3))) "
        "(- (* 36 (^ x 2))) (* 144 x)) 0))",
        {{}}, DoSolveByFactoring);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(lineCount(), 1 + 1 + 1 + 14);
}
}  // namespace

namespace {
// Reduce Root: the radicand factored, the root of the product expanded into
// roots of its factors, twice, and the result simplified, each step a line.
TEST_F(MultiStepCommands, ReducingARootFactorsExpandsAndSimplifies) {
  EXPECT_EQ(after("(A (= y (% 12)))", {{1}}, DoReduceRoot),
            "C(= $y (% (* (^ 2 2) 3))) | C(= $y (* (% (^ 2 2)) (% 3))) | C(= $y (* 2 (% 3)))");
  const int32_t last = lineCount() - 1;
  EXPECT_EQ(steps(line(last - 2)).back().opcode, 19);
  EXPECT_EQ(steps(line(last - 1)).back().opcode, 2);
  EXPECT_EQ(steps(line(last)).back().opcode, 2);
}

TEST_F(MultiStepCommands, RootsReduceToTheirSimplestForm) {
  const struct {
    const char* line;
    const char* reduced;
  } cases[] = {
      {"(A (= y (% 50)))", "C(= $y (* 5 (% 2)))"},
      {"(A (= y (% 8)))", "C(= $y (* 2 (% 2)))"},
      {"(A (= y (* 3 (% 18))))", "C(= $y (* 9 (% 2)))"},
      {"(A (= y ($ 54 3)))", "C(= $y (* 3 ($ 2 3)))"},
      {"(A (= y (% (* 12 x))))", "C(= $y (* 2 (% (* 3 $x))))"},
      {"(A (= y (% (* 8 (^ x 2)))))", "C(= $y (* 2 (% 2) (| $x)))"},
  };
  for (const auto& c : cases) {
    after(c.line, {{1}}, DoReduceRoot);
    EXPECT_EQ(lastLine(), c.reduced) << c.line;
  }
}

// A root with no square factor, and what holds no root, are left as they
// are: no step changes them, so no line is made.
TEST_F(MultiStepCommands, NothingToReduceMakesNoLine) {
  EXPECT_EQ(after("(A (= y (% 7)))", {{1}}, DoReduceRoot), "");
  EXPECT_EQ(after("(A (+ (% 12) (% 27)))", {{}}, DoReduceRoot), "");
  EXPECT_EQ(after("(A x)", {{}}, DoReduceRoot), "");
}

// With two roots selected, each step applies to each of them.
TEST_F(MultiStepCommands, TwoSelectedRootsAreReducedSideBySide) {
  given("(A (= y (% 12))) (A (= x (% 8)))");
  ZeroTheSel();
  selectWhole(at(0, {1}));
  selectWhole(at(1, {1}));
  ASSERT_EQ(run(DoReduceRoot), 0);
  EXPECT_EQ(linesFrom(0),
            "A(= $y (% 12)) | C(= $y (% (* (^ 2 2) 3))) | C(= $y (* (% (^ 2 2)) (% 3))) | C(= $y (* 2 (% 3))) | "
            "A(= $x (% 8)) | C(= $x (% (^ 2 3))) | C(= $x (* 2 (% 2)))");
}

// Each line is derived again by its own step: the last, an expansion, takes
// the root of the square in place.
TEST_F(MultiStepCommands, AReducedRootIsDerivedAgain) {
  after("(A (= y (% 12)))", {{1}}, DoReduceRoot);
  editRightSide(0, "(% 18)");
  replayWhileIdle();
  EXPECT_EQ(linesFrom(1), "C(= $y (% (* 2 (^ 3 2)))) | C(= $y (* (% 2) (% (^ 3 2)))) | C(= $y (* (% 2) 3))");
}
}  // namespace

namespace {
// Solving by factoring writes no line holding the empty slot: a side with
// no unknown left is refused before any line, a constant factor is no
// equation to solve, and a line selected whole by its icon is solved as
// its equation is.
class SolvingByFactoring : public MultiStepCommands {
 protected:
  std::string solvedWith(const char* line, std::vector<std::vector<int32_t>> paths) {
    return after(line, paths, DoSolveByFactoring);
  }
  void selectLine(int32_t index) {
    ZeroTheSel();
    Select(line(index), kSelWhole);
  }
};

TEST_F(SolvingByFactoring, ASideWithNoUnknownLeftIsRefusedBeforeAnyLine) {
  for (const char* line : {"(A (= (+ (^ x 2) (- (^ x 2)) 5) 0))", "(A (= (+ (* 2 x) (- (* 2 x))) 0))"}) {
    after(line, {{}}, DoSolveByFactoring, kErrNoUnknownToSolveFor);
    EXPECT_EQ(linesFrom(lineCount() - 1).find('?'), std::string::npos) << line;
  }
  EXPECT_EQ(lineCount(), 2) << "no line made";
}

TEST_F(SolvingByFactoring, AConstantFactorGivesNoEquation) {
  const std::string lines = solvedWith("(A (= (+ (* 2 (^ x 2)) (- 2)) 0))", {{}});
  EXPECT_EQ(lines.find('?'), std::string::npos) << lines;
  EXPECT_EQ(lines, "C(= (* 2 (+ $x 1) (+ $x (- 1))) 0) | C(= (+ $x 1) 0) | C(= $x (- 1)) | C(= (+ $x (- 1)) 0) | C(= $x 1)");
}

TEST_F(SolvingByFactoring, ALineSelectedWholeIsSolvedAsItsEquation) {
  given("(A (= (+ (^ x 2) (- 1)) 0))");
  const int32_t source = lineCount() - 1;
  selectLine(source);
  ASSERT_EQ(run(DoSolveByFactoring), 0);
  EXPECT_EQ(linesFrom(source + 1),
            "C(= (* (+ $x 1) (+ $x (- 1))) 0) | C(= (+ $x 1) 0) | C(= $x (- 1)) | C(= (+ $x (- 1)) 0) | C(= $x 1)");
}

// A factor that is the unknown itself, or a power of it, is solved by the
// line x = 0 with x the declared variable, and no line repeats it.
TEST_F(SolvingByFactoring, AFactorThatIsTheUnknownItselfIsSolvedByOneLine) {
  declare("q", 1);
  ++firstLine;
  ReCompile = 1;
  const struct {
    const char* line;
    const char* lines;
  } cases[] = {
      {"(A (= (+ (^ x 2) (* q x)) 0))", "C(= (* $x (+ $x $q)) 0) | C(= $x 0) | C(= (+ $x $q) 0) | C(= $x (- $q))"},
      {"(A (= (+ (^ x 3) (- x)) 0))",
       "C(= (* $x (+ $x 1) (+ $x (- 1))) 0) | C(= $x 0) | C(= (+ $x 1) 0) | C(= $x (- 1)) | C(= (+ $x (- 1)) 0) | "
       "C(= $x 1)"},
      {"(A (= (+ (^ x 3) (* 2 (^ x 2))) 0))",
       "C(= (* (^ $x 2) (+ $x 2)) 0) | C(= (^ $x 2) 0) | C(= $x 0) | C(= (+ $x 2) 0) | C(= $x (- 2))"},
  };
  for (const auto& c : cases) EXPECT_EQ(solvedWith(c.line, {{}}), c.lines) << c.line;
}

// The cube roots of 2 are a result of a few terms: no question before it.
TEST_F(SolvingByFactoring, ASmallCubicResultAsksNothing) {
  const std::string lines = solvedWith("(A (= (+ (^ x 3) (- 2)) 0))", {{}});
  EXPECT_TRUE(dialogs.shown.empty()) << "no large-result question";
  EXPECT_EQ(lines.find('?'), std::string::npos) << lines;
  EXPECT_NE(lines.find("C(= $x (^ 2 (/ 1 3)))"), std::string::npos) << lines;
}

TEST(LargeRootResults, AreThoseOfMoreThan150NodesBeyondTheFactor) {
  const struct {
    int32_t before, after;
    bool large;
  } cases[] = {{4, 154, false}, {4, 155, true}, {0, 150, false}, {0, 151, true}, {10, 12, false}};
  for (const auto& c : cases) EXPECT_EQ(IsLargeRootResult(c.before, c.after), c.large) << c.before << " " << c.after;
}

// The walk from a large prime down to its square root can be interrupted.
TEST_F(MultiStepCommands, FactorPairsOfALargePrimeCanBeInterrupted) {
  given("(A 2147483647)");
  ZeroTheSel();
  selectWhole(expr(lineCount() - 1));
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(3);
  EXPECT_EQ(run(DoFactorPairs), kErrInterrupted);
  oScriptInterruption(0);
  after("(A 12)", {{}}, DoFactorPairs);
  EXPECT_EQ(lastLine(), "C(= 12 (* 4 3))") << "the pairs of the next number start afresh";
}
}  // namespace
