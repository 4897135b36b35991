/*
 * Runs factoring, integration and simplify commands on lines given in tree notation and compares
 * the printed tree of the line each one makes. A test selects a node, runs the command under error
 * protection and reads the result from the new last line, usually an equation with the answer in
 * slot 1. The replay tests then edit the source line and run idle rounds, which must derive the
 * made line again from its recorded step. Others check refusals by error code, the in-place form
 * and the dialogs shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "algebra/commands.h"
#include "algebra/intcommands.h"
#include "base/errordialog.h"
#include "rewrite/commands.h"
#include "expr/predef.h"
#include "notebook/manipulation_fixture.h"
#include "notebook/replay.h"

namespace {
// The algebra commands on lines of the notebook, and the replay of their
// steps once the source line changes.
class AlgebraCommands : public ManipulatingTest {
 protected:
  // The predefined names the answers use, declared first.
  void SetUp() override {
    ManipulatingTest::SetUp();
    const std::pair<const char*, int32_t> names[] = {{"i", kPredefI}, {"d", kPredefD},   {"e", kPredefE},
                                                     {"sin", 256},    {"cos", 257},      {"ln", kPredefLn}};
    // Each declaration puts one more prop ahead of the test's lines, so firstLine advances with it
    // and line(0) stays the first line a test gives.
    for (const auto& [name, id] : names) {
      DeclarePredef(name, id, MainTheory);
      ++firstLine;
    }
  }
};

// The first case turns 2x² + 3x + 1 into (x + 1)(2x + 1), and after the edit to 2x² + 5x + 2 the
// replay must give (x + 2)(2x + 1). In the second, x² + 1 stays whole because it has no real
// roots.
TEST_F(AlgebraCommands, FactorNicelyAndOverTheRealsRecordTheirStepsAndReplay) {
  const struct {
    void (*command)();
    const char* polynomial;
    const char* factored;
    int32_t opcode;
    const char* changed;
    const char* refactored;
  } cases[] = {
      {DoFactorNice, "(+ (* 2 (^ x 2)) (* 3 x) 1)", "(* (+ $x 1) (+ (* 2 $x) 1))", 18,
       "(+ (* 2 (^ x 2)) (* 5 x) 2)", "(* (+ $x 2) (+ (* 2 $x) 1))"},
      {DoFactorOverReal, "(+ (^ x 3) (- (^ x 2)) x (- 1))", "(* (+ $x (- 1)) (+ (^ $x 2) 1))", 21,
       "(+ (^ x 3) (^ x 2) x 1)", "(* (+ $x 1) (+ (^ $x 2) 1))"},
  };
  for (const auto& c : cases) {
    given(std::string("(A (= y ") + c.polynomial + "))");
    // Lines pile up over the cases: the first has its source at index 0 and its answer at 1, the
    // second its source at 2.
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(Slot(expr(source), 1));
    ASSERT_EQ(run(c.command), 0) << c.polynomial;
    ASSERT_EQ(lineCount(), source + 2) << c.polynomial;
    EXPECT_EQ(PrintTree(Slot(expr(source + 1), 1)), c.factored);
    EXPECT_EQ(steps(line(source + 1)).back().opcode, c.opcode);
    // The command is not run again from here on; the made line can only change through the replay
    // of its step.
    editRightSide(source, c.changed);
    replayWhileIdle();
    EXPECT_EQ(PrintTree(Slot(expr(source + 1), 1)), c.refactored) << "replayed";
    EXPECT_EQ(ConclusionOf(line(source + 1))->errorcode, 0);
  }
  EXPECT_TRUE(TreeIsSound(theory()));
}
}  // namespace

namespace {
class IntegrationCommands : public AlgebraCommands {
 protected:
  // The line's integral, its integrand and the integrand's factor k.
  Obj** integral(int32_t line) { return expr(line); }
  // The integrand is slot 0 of the integral and must be a product: in (j (* x (; cos x) d x))
  // factor 0 is x and factor 1 the cosine.
  Obj** factor(int32_t line, int32_t k) { return Slot(Slot(integral(line), 0), k); }
  std::string rightSide(int32_t line) { return PrintTree(Slot(expr(line), 1)); }
};

// The answer is u·∫dv − ∫(∫dv)·du, with the inner integrals left unevaluated. Bounds go both to
// the product term, as x = a and x = b, and to the remaining integral; a single bound gives one
// equation. With x and eˣ both selected, u is their product and du has the two terms of the
// product rule.
TEST_F(IntegrationCommands, ByPartsWithTheSelectedFactorsAsU) {
  const struct {
    const char* integral;
    std::vector<int32_t> factors;
    const char* answer;
  } cases[] = {
      {"(j (* x (; cos x) d x))", {0},
       "(+ (* $x (j (* (; $cos $x) $d $x))) (- (j (* (j (* (; $cos $x) $d $x)) (* $d $x)))))"},
      {"(j (* x (; cos x) d x) a b)", {0},
       "(+ () (* $x (j (* (; $cos $x) $d $x))) (= $x $a) (= $x $b)) "
       "(- (j (* (j (* (; $cos $x) $d $x)) (* $d $x)) $a $b)))"},
      {"(j (* x (; cos x) d x) a)", {0},
       "(+ () (* $x (j (* (; $cos $x) $d $x))) (= $x $a)) (- (j (* (j (* (; $cos $x) $d $x)) (* $d $x)) $a)))"},
      {"(j (* x (^ e x) (; sin x) d x))", {0, 1},
       "(+ (* (* (^ $e $x) $x) (j (* (; $sin $x) $d $x))) "
       "(- (j (* (j (* (; $sin $x) $d $x)) (+ (* (^ $e $x) $d $x) (* (^ $e $x) $x $d $x))))))"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.integral + ")");
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    // Selecting adds to what is already selected, which is how two factors become one u; without
    // the emptying above, nodes of the previous case could still count.
    for (int32_t k : c.factors) selectWhole(factor(source, k));
    ASSERT_EQ(run(DoIntegrateByParts), 0) << c.integral;
    ASSERT_EQ(lineCount(), source + 2);
    EXPECT_EQ(rightSide(source + 1), c.answer);
    EXPECT_EQ(steps(line(source + 1)).back().opcode, 15);
  }
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(IntegrationCommands, ByPartsSimplifiesToTheAntiderivative) {
  TheEngineSettings->autoCasing = 0;
  given("(A (j (* x (; cos x) d x)))");
  selectWhole(factor(0, 0));
  ASSERT_EQ(run(DoIntegrateByParts), 0);
  ZeroTheSel();
  // Only the answer's side is selected, so the integral on the left of the equation is not part of
  // what is simplified. By hand: x·sin x − ∫sin x dx = x·sin x + cos x.
  selectWhole(Slot(expr(1), 1));
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(rightSide(2), "(+ (; $cos $x) (* $x (; $sin $x)))");
}

// x is a factor of x·eˣ: u = x, and the line simplifies to (x − 1)·eˣ.
TEST_F(IntegrationCommands, ByPartsOfXTimesAnExponential) {
  TheEngineSettings->autoCasing = 0;
  given("(A (j (* x (^ e x) d x)))");
  selectWhole(factor(0, 0));
  ASSERT_EQ(run(DoIntegrateByParts), 0);
  EXPECT_EQ(rightSide(1), "(+ (* $x (j (* (^ $e $x) $d $x))) (- (j (* (j (* (^ $e $x) $d $x)) (* $d $x)))))");
  ZeroTheSel();
  selectWhole(Slot(expr(1), 1));
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(rightSide(2), "(+ (- (^ $e $x)) (* (^ $e $x) $x))");
  // Both inner integrals could be evaluated, so there is nothing to tell the person.
  EXPECT_TRUE(dialogs.messages.empty());
}

// An integral that stays as it is makes no line: the person is told why,
// also with its line selected whole by its icon.
TEST_F(IntegrationCommands, ASimplifyThatLeavesTheIntegralSaysWhy) {
  dialogs.script({827, nullptr, 2});
  given("(A (j (* x (; sin (^ x 2)) d x)))");
  ZeroTheSel();
  Select(line(0), kSelWhole);
  // Leaving the integral alone is not an error: the command returns 0 and the explanation comes
  // only as a message.
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(lineCount(), 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, kInfoDialogId);
  EXPECT_EQ(dialogs.messages[0].text, "Zelkovar could not evaluate this integral, so it is left as it is.");
}

TEST_F(IntegrationCommands, ByPartsRefusesWhatIsNoFactorOfTheIntegrand) {
  given("(A (j (* (+ x 1) (; cos x) d x))) (A (+ x 1))");
  // This picks the x inside x + 1. The sum is a factor of the integrand, but its term is not.
  selectWhole(Slot(factor(0, 0), 0));
  EXPECT_EQ(run(DoIntegrateByParts), kErrPartsNotFactors) << "a term of a sum";
  ZeroTheSel();
  selectWhole(expr(1));
  EXPECT_EQ(run(DoIntegrateByParts), kErrNotInAnIntegral);
  // The two lines are the given ones; neither refusal made another.
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(IntegrationCommands, ByPartsInPlaceWithCommandAndOption) {
  given("(A (j (* x (; cos x) d x)))");
  selectWhole(factor(0, 0));
  // With both modifiers set the answer replaces the integral in its own line, so the expression is
  // the bare answer and not an equation. TearDown clears the modifiers again.
  mCommandModifier = mOptionModifier = 1;
  ASSERT_EQ(run(DoIntegrateByParts), 0);
  EXPECT_EQ(lineCount(), 1);
  EXPECT_EQ(PrintTree(expr(0)),
            "(+ (* $x (j (* (; $cos $x) $d $x))) (- (j (* (j (* (; $cos $x) $d $x)) (* $d $x)))))");
}

TEST_F(IntegrationCommands, ByPartsReplaysOnTheChangedSource) {
  given("(A (j (* x (; cos x) d x)))");
  selectWhole(factor(0, 0));
  ASSERT_EQ(run(DoIntegrateByParts), 0);
  // The cosine is taken out and disposed before the sine goes into its slot; ChangeObj then gets
  // the new node, fetched again from the slot. The selected factor x is untouched, so the replay
  // still uses it as u.
  DispObj(TakeObj(Slot(expr(0), 0), 1));
  SetObj(Slot(expr(0), 0), 1, Tree("(; sin x)"));
  ChangeObj(Slot(Slot(expr(0), 0), 1));
  replayWhileIdle();
  EXPECT_EQ(ConclusionOf(line(1))->errorcode, 0);
  EXPECT_EQ(rightSide(1), "(+ (* $x (j (* (; $sin $x) $d $x))) (- (j (* (j (* (; $sin $x) $d $x)) (* $d $x)))))");
}

// The letter depends on what the integrand contains, not on what is declared: u is declared here
// and still used, and v is taken only where u is itself a factor. With u = x² + 1, du = 2x dx, so
// 2x(x² + 1)³ dx becomes u³ du. Bounds remain values of x, placed outside the equation for u.
TEST_F(IntegrationCommands, SubstitutionInTheFirstFreeLetter) {
  AutoSimplifyMode = 0;
  given("(V u)");
  const struct {
    const char* integral;
    const char* answer;
  } cases[] = {
      {"(j (* 2 x (^ (+ (^ x 2) 1) 3) d x))", "() (j (* (^ $u 3) $d $u)) (= $u (+ (^ $x 2) 1)))"},
      {"(j (* 2 x (^ (+ (^ x 2) 1) 3) u d x))", "() (j (* $u (^ $v 3) $d $v)) (= $v (+ (^ $x 2) 1)))"},
      {"(j (* 2 x (^ (+ (^ x 2) 1) 3) d x) 0 1)",
       "() () (j (* (^ $u 3) $d $u)) (= $u (+ (^ $x 2) 1))) (= $x 0) (= $x 1))"},
      {"(j (* 2 x (^ (+ (^ x 2) 1) 3) d x) 0)", "() () (j (* (^ $u 3) $d $u)) (= $u (+ (^ $x 2) 1))) (= $x 0))"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.integral + ")");
    ZeroTheSel();
    // Factor 2 is the power, and its slot 0 is the base x² + 1 that u is to stand for.
    selectWhole(Slot(factor(lineCount() - 1, 2), 0));
    ASSERT_EQ(run(DoIntegrateByUSub), 0) << c.integral;
    EXPECT_EQ(rightSide(lineCount() - 1), c.answer);
    EXPECT_EQ(steps(line(lineCount() - 1)).back().opcode, 46);
  }
}

TEST_F(IntegrationCommands, SubstitutionThatLeavesTheVariableShowsTheEquation) {
  given("(A (j (* x (; sin x) d x)))");
  selectWhole(factor(lineCount() - 1, 1));
  // With u = sin x, du is cos x dx, which does not absorb the factor x. The attempted equation is
  // left in ErrorObj.
  EXPECT_EQ(run(DoIntegrateByUSub), kErrCannotSubstitute);
  EXPECT_EQ(PrintTree(ErrorObj), "(= $u (; $sin $x))");
  // Cleared so that the null check below speaks for the second refusal alone, where no equation
  // could be formed.
  ResetErrorNObj();
  given("(V v) (V w) (V r) (V s) (V U) (V V) (V W) (V R) (V S)");
  given("(A (j (* x u v w r s U V W R S d x)))");
  ZeroTheSel();
  selectWhole(factor(lineCount() - 1, 0));
  EXPECT_EQ(run(DoIntegrateByUSub), kErrCannotSubstitute) << "no letter left for u";
  EXPECT_EQ(ErrorObj, nullptr);
}

TEST_F(IntegrationCommands, SubstitutionReplaysOnTheChangedSource) {
  AutoSimplifyMode = 0;
  given("(A (j (* 2 x (^ (+ (^ x 2) 1) 3) d x)))");
  selectWhole(Slot(factor(lineCount() - 1, 2), 0));
  ASSERT_EQ(run(DoIntegrateByUSub), 0);
  // The command has already added its line at the end, so the source is the last but one.
  const int32_t source = lineCount() - 2;
  Obj** power = factor(source, 2);
  DispObj(TakeObj(power, 1));
  SetObj(power, 1, Tree("4"));
  ChangeObj(Slot(power, 1));
  replayWhileIdle();
  EXPECT_EQ(ConclusionOf(line(source + 1))->errorcode, 0);
  EXPECT_EQ(rightSide(source + 1), "() (j (* (^ $u 4) $d $u)) (= $u (+ (^ $x 2) 1)))");
}
}  // namespace

namespace {
// One Not Now counts for the whole command that asked, however many passes
// its simplification takes (x·e^(x³) is put in order first, and looked up
// in each pass): the next command that needs the table is left without a
// question, and the one after asks again.
TEST_F(IntegrationCommands, OneNotNowLeavesTheNextCommandUnaskedAndTheOneAfterAsks) {
  given("(A (j (* x (^ e (^ x 3)) d x)))");
  std::vector<size_t> questionsPerCommand;
  for (int command = 0; command < 3; ++command) {
    // Not Now, should the command ask; an answer it did not need goes.
    dialogs.script({827, nullptr, 2});
    // Counting from here takes in the idle rounds as well, so a question raised by them would also
    // show.
    const size_t before = dialogs.shown.size();
    ZeroTheSel();
    Select(line(0), kSelWhole);
    ASSERT_EQ(run(DoSimplify), 0);
    replayWhileIdle();
    questionsPerCommand.push_back(dialogs.shown.size() - before);
    // The second command asks nothing and leaves its scripted answer unused; dropping it keeps it
    // from being taken by the third.
    dialogs.answers.clear();
  }
  EXPECT_EQ(questionsPerCommand, (std::vector<size_t>{1, 0, 1}));
  // The source and three made lines: even the command that was not asked makes one, because
  // putting the factors in order already changes the integral.
  ASSERT_EQ(lineCount(), 4) << "a line for each command";
  for (int32_t made = 1; made < 4; ++made)
    EXPECT_EQ(rightSide(made), "(j (* (^ $e (^ $x 3)) $x $d $x))") << "the integral stays, in order";
}
}  // namespace
