/*
 * Runs Isolate and Move Over on lines given as text and compares the printed lines they make. Most
 * tests hand a line, the path of the target operand and a command to after(), which returns the
 * new lines; bound names print with a $, and results stay unsimplified unless AutoSimplifyMode is
 * set. A layer with several solutions prints as bracketed case theories joined by bars. The
 * conclusions in them record their steps and case, so the replay tests can edit the first line,
 * call replayWhileIdle and read the same lines derived again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "algebra/commands.h"
#include "algebra/isolate.h"
#include "algebra/unwrap.h"
#include "expr/lookup.h"
#include "expr/variables.h"
#include "notebook/algebra_lines_fixture.h"

namespace {
// Isolate and Move Over on lines of the notebook: the rearranged lines, the
// case theories of the layers with several solutions, and the replay of
// their steps.
using IsolateCommands = AlgebraLines;

TEST_F(IsolateCommands, IsolateAndMoveOverRearrangeTheLine) {
  // A target is a path of slots from the relation down: in 2x + 3 = 7, {0, 0, 1} is the left side,
  // its product, then x. Isolate peels every layer around the target, while Move Over takes the
  // outermost term holding it to the other side, so from sin x + 2 = 5 with x selected it leaves 2
  // alone. The dimensions of a matrix are not slots: {0, 2} is the third entry of a 2 by 2 matrix,
  // row 2 and column 1, which gives the index (2, 1).
  const struct {
    const char* line;
    std::vector<int32_t> target;
    void (*command)();
    const char* made;
  } cases[] = {
      {"(A (= (+ (* 2 x) 3) 7))", {0, 0, 1}, DoIsolate, "C(= $x (* (/ 1 2) (+ 7 (- 3))))"},
      {"(A (= 7 (+ (* 2 x) 3)))", {1, 0, 1}, DoIsolate, "C(= $x (* (/ 1 2) (+ 7 (- 3))))"},
      {"(A (= (+ x 3) 7))", {0}, DoIsolate, "C(= (+ $x 3) 7)"},
      {"(A (= (+ x 3) 7))", {0}, DoMoveOver, "C(= 0 (+ 7 (- (+ $x 3))))"},
      {"(A (= (+ x 3) 7))", {0, 1}, DoMoveOver, "C(= $x (+ 7 (- 3)))"},
      {"(A (= 7 (+ x 3)))", {1, 1}, DoMoveOver, "C(= (+ 7 (- 3)) $x)"},
      {"(A (= (+ (; sin x) 2) 5))", {0, 0, 1}, DoMoveOver, "C(= 2 (+ 5 (- (; $sin $x))))"},
      {"(A (= (; (_ log 3) x) 2))", {0, 1}, DoIsolate, "C(= $x (^ 3 2))"},
      {"(A (= (m 2 2 a b x c) y))", {0, 2}, DoIsolate, "C(= $x (_ $y (m 1 2 2 1)))"},
  };
  for (const auto& c : cases) EXPECT_EQ(after(c.line, {c.target}, c.command), c.made) << c.line;
  // Checked once at the end, over the lines of all the cases together.
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(IsolateCommands, AFactorThatDoesNotCommuteStaysWhereItIs) {
  Declare("q", 4, MainTheory);
  ++firstLine;
  EXPECT_EQ(after("(A (= (* a q b) c))", {{0, 1}}, DoMoveOver), "C(= (* $a $q $b) $c)");
}

TEST_F(IsolateCommands, TwoOperandsOfASumAreOneTarget) {
  given("(A (= (+ x 3 a) 7))");
  ZeroTheSel();
  // Selects a run of operands within the sum: the high half is the first operand, 0, and the low
  // half is 2, so x and 3 are covered and only a moves.
  Select(Slot(expr(0), 0), 0 << 16 | 2);
  ASSERT_EQ(run(DoIsolate), 0);
  EXPECT_EQ(linesFrom(1), "C(= (+ $x 3) (+ 7 (- $a)))");
}

TEST_F(IsolateCommands, AutoSimplifySolves) {
  // The result 1/2 * (7 - 3) is then worked out to 2.
  AutoSimplifyMode = 1;
  EXPECT_EQ(after("(A (= (+ (* 2 x) 3) 7))", {{0, 0, 1}}, DoIsolate), "C(= $x 2)");
}

TEST_F(IsolateCommands, ADefinitionLosesItsMark) {
  given("(A (= (+ x 3) 7))");
  markDefinition(line(0));
  ZeroTheSel();
  selectWhole(at(0, {0, 0}));
  mCommandModifier = mOptionModifier = 1;
  ASSERT_EQ(run(DoIsolate), 0);
  EXPECT_EQ(linesFrom(0), "A(= $x (+ 7 (- 3)))");
  EXPECT_FALSE(ConclusionOf(line(0))->definition);
}

TEST_F(IsolateCommands, LayersWithSeveralSolutionsSplitIntoCases) {
  // Roots give one case for each complex root: a cube has the real root times 1 and times -1/2
  // plus or minus i√3/2. Dividing by an unknown a splits on a being 0 for an equation, and on its
  // sign for an inequality, where a < 0 reverses the relation. Each such case starts with its
  // assumption. x^2 < 4 needs no split, since one chain from -√4 to √4 holds it.
  const struct {
    const char* line;
    std::vector<int32_t> target;
    const char* made;
  } cases[] = {
      {"(A (= (^ x 3) 8))", {0, 0},
       "[C(= $x (^ 8 (/ 1 3)))] | [C(= $x (* (+ (- (/ 1 2)) (/ (* $i (% 3)) 2)) (^ 8 (/ 1 3))))] | "
       "[C(= $x (* (+ (- (/ 1 2)) (- (/ (* $i (% 3)) 2))) (^ 8 (/ 1 3))))]"},
      {"(A (= (^ x 4) 16))", {0, 0},
       "[C(= $x (^ 16 (/ 1 4)))] | [C(= $x (* $i (^ 16 (/ 1 4))))] | [C(= $x (- (^ 16 (/ 1 4))))] | "
       "[C(= $x (- (* $i (^ 16 (/ 1 4)))))]"},
      {"(A (= (^ 2 x) 8))", {0, 1}, "C(= $x (; (_ $log 2) 8))"},
      {"(A (= (^ e x) 5))", {0, 1}, "C(= $x (; $ln 5))"},
      {"(A (= (/ a x) b))", {0, 1}, "[A(\\ $b 0) C(= $x (/ $a $b))] | [A(= $b 0) C(= $x $inf)]"},
      {"(A (= (* a x) b))", {0, 1}, "[A(\\ $a 0) C(= $x (* (/ 1 $a) $b))] | [A(= $a 0) C(= 0 $b)]"},
      {"(A (< (* a x) b))", {0, 1}, "[A(< $a 0) C(> $x (* (/ 1 $a) $b))] | [A(> $a 0) C(< $x (* (/ 1 $a) $b))]"},
      {"(A (< (^ x 2) 4))", {0, 0}, "C(* (< (- (^ 4 (/ 1 2))) $x) (< $x (^ 4 (/ 1 2))))"},
  };
  for (const auto& c : cases) EXPECT_EQ(after(c.line, {c.target}, DoIsolate), c.made) << c.line;
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(IsolateCommands, SineGetsBothBranchesWithTheirPeriods) {
  // Solutions are arcsin a and π - arcsin a, each plus a multiple of 2π. Each branch gets an
  // arbitrary integer of its own, n with index 101 and n with index 100, so that the two can vary
  // independently.
  const std::string made = after("(V n) (A (= (; sin x) a))", {{0, 1}}, DoIsolate);
  EXPECT_EQ(made,
            "[C(= $x (+ (; $arcsin $a) (* 2 $pi (_ $n 101))))] | "
            "[C(= $x (+ (+ $pi (- (; $arcsin $a))) (* 2 $pi (_ $n 100))))]");
}

// An absolute value splits into its two cases, and each case is solved
// for the unknown selected inside it.
TEST_F(IsolateCommands, EachCaseOfAnAbsoluteValueIsSolved) {
  // The second case negates the other side and reverses an inequality: |x| < 3 gives x < 3 and x >
  // -3. The depth of the target decides where peeling stops: {0, 0} leaves x - 1 whole, and {0, 0,
  // 0} goes on to x.
  const struct {
    const char* line;
    std::vector<int32_t> target;
    const char* made;
  } cases[] = {
      {"(A (= (| x) 3))", {0, 0}, "[C(= $x 3)] | [C(= $x (- 3))]"},
      {"(A (= (| (+ x (- 1))) 2))", {0, 0}, "[C(= (+ $x (- 1)) 2)] | [C(= (+ $x (- 1)) (- 2))]"},
      {"(A (= (| (+ x (- 1))) 2))", {0, 0, 0}, "[C(= $x (+ 2 1))] | [C(= $x (+ (- 2) 1))]"},
      {"(A (= 5 (| (* 2 x))))", {1, 0, 1}, "[C(= $x (* (/ 1 2) 5))] | [C(= $x (* (/ 1 2) (- 5)))]"},
      {"(A (< (| x) 3))", {0, 0}, "[C(< $x 3)] | [C(> $x (- 3))]"},
      {"(A (> (| (+ x (- 1))) 2))", {0, 0, 0}, "[C(> $x (+ 2 1))] | [C(< $x (+ (- 2) 1))]"},
  };
  for (const auto& c : cases) EXPECT_EQ(after(c.line, {c.target}, DoIsolate), c.made) << c.line;
}

TEST_F(IsolateCommands, ASquareOfANegativeUnknownHasOneRoot) {
  // The path is taken in the last line given. The assumption y < 0 before it excludes the positive
  // root, so no cases are made.
  EXPECT_EQ(after("(A (< y 0)) (A (= (^ y 2) c))", {{0, 0}}, DoIsolate), "C(= $y (- (^ $c (/ 1 2))))");
}

TEST_F(IsolateCommands, WithoutAutoCasingAnEquationTakesTheFirstCase) {
  // The square has two roots; with casing off only the first, the positive one, is kept, and as a
  // plain line without a case theory.
  TheEngineSettings->autoCasing = 0;
  EXPECT_EQ(after("(A (= (^ x 2) 9))", {{0, 0}}, DoIsolate), "C(= $x (^ 9 (/ 1 2)))");
}

// Mended: inequalities follow the handlers' reversal of the relation.
TEST_F(IsolateCommands, InequalitiesFollowTheReversalOfEachLayer) {
  EXPECT_EQ(after("(A (< (- x) 3))", {{0, 0}}, DoIsolate), "C(> $x (- 3))");
  EXPECT_EQ(after("(A (> (^ x 2) 4))", {{0, 0}}, DoIsolate),
            "[C(> $x (^ 4 (/ 1 2)))] | [C(< $x (- (^ 4 (/ 1 2))))]");
  // The sign of -2 is known, so the relation is reversed at once without the split that an unknown
  // factor needs.
  EXPECT_EQ(after("(A (< (* (- 2) x) 4))", {{0, 1}}, DoIsolate), "C(> $x (* (/ 1 (- 2)) 4))");
}

TEST_F(IsolateCommands, TheCasePairsAreRecorded) {
  after("(A (= (* a x) b))", {{0, 1}}, DoIsolate);
  // The first prop of each case is its assumption about a, so the conclusion is the one after it.
  Obj** first = Slot(line(1), FirstProp(line(1)) + 1);
  Obj** second = Slot(line(2), FirstProp(line(2)) + 1);
  // The last four words are two pairs. The first is the case, counted from 0, and the number of
  // cases: 0 of 2 here and 1 of 2 in the second theory. The pair (0, 1) after it is the same in
  // both.
  const auto tail = [](Obj** conc) {
    const auto words = steps(conc).back().words;
    return std::vector<int32_t>(words.end() - 4, words.end());
  };
  EXPECT_EQ(steps(first).back().opcode, 9);
  EXPECT_EQ(tail(first), (std::vector<int32_t>{0, 2, 0, 1}));
  EXPECT_EQ(tail(second), (std::vector<int32_t>{1, 2, 0, 1}));
}

TEST_F(IsolateCommands, TheCasesReplayInTheirTheories) {
  after("(A (= (^ x 2) 9))", {{0, 0}}, DoIsolate);
  editRightSide(0, "16");
  replayWhileIdle();
  AutoSimplifyMode = 1;
  EXPECT_EQ(linesFrom(1), "[C(= $x (^ 16 (/ 1 2)))] | [C(= $x (- (^ 16 (/ 1 2))))]");
}

TEST_F(IsolateCommands, AReplayedCaseKeepsItsDirection) {
  after("(A (< (* a x) b))", {{0, 1}}, DoIsolate);
  // Replay has to use the recorded case to know the direction: with a < 0 the relation stays
  // reversed, and with a > 0 it does not.
  editRightSide(0, "c");
  replayWhileIdle();
  EXPECT_EQ(linesFrom(1), "[A(< $a 0) C(> $x (* (/ 1 $a) $c))] | [A(> $a 0) C(< $x (* (/ 1 $a) $c))]");
}

TEST_F(IsolateCommands, ACasePastTheCasesIsAnError) {
  after("(A (= (^ x 3) 8))", {{0, 0}}, DoIsolate);
  // Changes the exponent from 3 to 2: the old one is taken out and disposed, the new one put in
  // its slot, and the change announced so that replay sees it. Two cases are left, so the third
  // conclusion, recorded as case 2 counted from 0, has none to follow.
  DispObj(TakeObj1(Slot(expr(0), 0)));
  SetObj1(Slot(expr(0), 0), Tree("2"));
  ChangeObj(Slot(expr(0), 0));
  replayWhileIdle();
  Obj** third = Slot(line(3), FirstProp(line(3)));
  EXPECT_EQ(ConclusionOf(third)->errorcode, kErrCaseOutOfRange);
}

TEST_F(IsolateCommands, AQuadraticPairGivesTheFormulaCasesAndMovesNothing) {
  given("(A (= (+ (^ x 2) (* 3 x)) 4))");
  ZeroTheSel();
  // Both occurrences of x are selected, the one in 3x and the base of x^2. Move Over makes no line
  // from such a pair, while Isolate adds two case theories.
  selectWhole(at(0, {0, 1, 1}));
  selectWhole(at(0, {0, 0, 0}));
  ASSERT_EQ(run(DoMoveOver), 0);
  EXPECT_EQ(lineCount(), 1);
  ASSERT_EQ(run(DoIsolate), 0);
  EXPECT_EQ(lineCount(), 3);
  EXPECT_EQ((*line(1))->type, 'T');
  EXPECT_EQ((*line(2))->type, 'T');
  // The casing setting has to be the same after the command as before it.
  EXPECT_EQ(TheEngineSettings->autoCasing, 1);
}

TEST_F(IsolateCommands, ATwentiethFrontierIsRefused) {
  given("(A (= (^ (^ (^ x 3) 3) 3) 8))");
  ZeroTheSel();
  selectWhole(at(0, {0, 0, 0, 0}));
  EXPECT_EQ(run(DoIsolate), 0);
  // The command itself returns 0, so this error code is the only sign that the limit was reached.
  EXPECT_EQ(Unwrap.wrapErrorCode, kErrTooManyCases);
  int32_t cases = 0;
  int32_t recorded = 0;
  // Walks the nested case theories; a lambda cannot name itself, so it is handed itself as its
  // first argument.
  const auto count = [&](auto& self, Obj** theory) -> void {
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      Obj** prop = Slot(theory, i);
      if ((*prop)->type == 'T') {
        ++cases;
        self(self, prop);
      }
      if ((*prop)->type == 'C' && !steps(prop).empty() && steps(prop).back().opcode == kOpIsolate) ++recorded;
    }
  };
  count(count, theory());
  // Three cubes one inside the other give 3 + 9 + 27 = 39 theories, but only 19 conclusions end
  // with an Isolate step, as the twentieth is refused.
  EXPECT_EQ(cases, 39);
  EXPECT_EQ(recorded, 19);
}
}  // namespace

namespace {
// A derivative written over its operand holds that operand itself: a
// factor or denominator beside it is peeled, where an operator standing
// alone (which applies to what follows it) keeps the line as it is.
TEST_F(IsolateCommands, BesideADerivativeOverItsOperandTheTargetIsPeeled) {
  const struct {
    char form;
    const char* line;
    const char* made;
  } cases[] = {
      {'u', "(A (= (* (p x b) y) c))",
       "[A(\\ (p $x $b) 0) C(= $y (* (^ (p $x $b) (- 1)) $c))] | [A(= (p $x $b) 0) C(= 0 $c)]"},
      {'v', "(A (= (* (p x b) y) c))",
       "[A(\\ (p $x $b) 0) C(= $y (* (^ (p $x $b) (- 1)) $c))] | [A(= (p $x $b) 0) C(= 0 $c)]"},
      {'u', "(A (< (* (p x b) y) c))",
       "[A(< (p $x $b) 0) C(> $y (* (^ (p $x $b) (- 1)) $c))] | [A(> (p $x $b) 0) C(< $y (* (^ (p $x $b) (- 1)) $c))]"},
      {'u', "(A (< (/ (p x b) y) c))",
       "[A(< (p $x $b) 0) C(> (/ 1 $y) (/ $c (p $x $b)))] | [A(> (p $x $b) 0) C(< (/ 1 $y) (/ $c (p $x $b)))]"},
      {'p', "(A (= (* (p x b) y) c))", "C(= (* (p $x $b) $y) $c)"},
      {'p', "(A (< (/ (p x b) y) c))", "C(< (/ (p $x $b) $y) $c)"},
  };
  for (const auto& c : cases) {
    given(c.line);
    Obj** side = Slot(expr(lineCount() - 1), 0);
    Obj** derivative = TakeObj(side, 0);
    // The text gives the plain operator, so the other two forms are made on the tree: the
    // derivative is taken out, given its style word and put back in the same slot. The line then
    // has to be compiled again before the command runs.
    if (c.form != 'p') derivative = WithStyleWord(derivative, c.form);
    SetObj(side, 0, derivative);
    ReCompile = 1;
    ASSERT_EQ(compile(), 0);
    // Lines of earlier cases stay in the notebook, so each case works on the last line and reads
    // just what follows it.
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(Slot(side, 1));
    EXPECT_EQ(run(DoIsolate), 0) << c.line << " " << c.form;
    EXPECT_EQ(linesFrom(source + 1), c.made) << c.line << " " << c.form;
  }
}
}  // namespace

namespace {
// Moving over a term under a square splits the line at the square: each
// case moves the term over in its own line and records its own case, so
// that each is derived again in its case.
class MovingOverPastASplit : public IsolateCommands {
 protected:
  void SetUp() override {
    IsolateCommands::SetUp();
    made = after("(A (= (^ (+ x a) 2) 9))", {{0, 0, 1}}, DoMoveOver);
  }
  // The last words of the step of a case's line: the mode (1, plain) and
  // the case pairs.
  std::vector<int32_t> modeAndCasePairs(int32_t caseLine) {
    // The root needs no assumption, so the conclusion is the first prop of its case, unlike in the
    // split on a factor.
    Obj** conclusion = Slot(line(caseLine), FirstProp(line(caseLine)));
    const auto& all = steps(conclusion);
    // Gives an empty list when the last step is no move, so the comparison fails instead of
    // reading words that are not there.
    if (all.empty() || all.back().opcode != kOpMoveOver) return {};
    const auto& words = all.back().words;
    return std::vector<int32_t>(words.end() - 5, words.end());
  }
  std::string made;
};

TEST_F(MovingOverPastASplit, EachCaseMovesTheTermOver) {
  EXPECT_EQ(made, "[C(= $x (+ (^ 9 (/ 1 2)) (- $a)))] | [C(= $x (+ (- (^ 9 (/ 1 2))) (- $a)))]");
  EXPECT_EQ(modeAndCasePairs(1), (std::vector<int32_t>{1, 0, 2, 0, 1}));
  EXPECT_EQ(modeAndCasePairs(2), (std::vector<int32_t>{1, 1, 2, 0, 1}));
}

TEST_F(MovingOverPastASplit, EachCaseIsDerivedAgainInItsCase) {
  editRightSide(0, "16");
  replayWhileIdle();
  EXPECT_EQ(linesFrom(1), "[C(= $x (+ (^ 16 (/ 1 2)) (- $a)))] | [C(= $x (+ (- (^ 16 (/ 1 2))) (- $a)))]");
}
}  // namespace

namespace {
// A factor that does not commute blocks the move in every case of the
// split: each case keeps its line, with the case that made it.
TEST_F(MovingOverPastASplit, ABlockedMoveKeepsEachCaseWithItsPath) {
  Declare("q", 4, MainTheory);
  // The line and cases from SetUp are already there, so the index of the new source is taken
  // before it is added.
  const int32_t source = lineCount();
  given("(A (= (^ (* a q b) 2) 9))");
  ZeroTheSel();
  selectWhole(at(source, {0, 0, 2}));
  ASSERT_EQ(run(DoMoveOver), 0);
  EXPECT_EQ(linesFrom(source + 1), "[C(= (* $a $q $b) (^ 9 (/ 1 2)))] | [C(= (* $a $q $b) (- (^ 9 (/ 1 2))))]");
  EXPECT_EQ(modeAndCasePairs(source + 1), (std::vector<int32_t>{1, 0, 2, 0, 1}));
  EXPECT_EQ(modeAndCasePairs(source + 2), (std::vector<int32_t>{1, 1, 2, 0, 1}));
}
}  // namespace
