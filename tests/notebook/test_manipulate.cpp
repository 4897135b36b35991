/*
 * Checks how commands that rewrite a selection change the notebook: which lines they make, what
 * these record, what is selected afterwards and what undo takes back. Normally the result becomes
 * a conclusion right below its source, with steps that tell how it was derived and a link to the
 * line it rests on. With both modifier flags set the assumption itself is rewritten instead. Lines
 * are numbered from the first given one, and an inserted line shifts those below it.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/commands.h"
#include "base/errordialog.h"
#include "expr/outline.h"
#include "expr/steps.h"
#include "notebook/manipulation_fixture.h"
#include "repaint_counter.h"
#include "rewrite/commands.h"
#include "rewrite/rules.h"

namespace {
class Manipulating : public ManipulatingTest {};

TEST_F(Manipulating, SimplifyMakesASelectedConclusionOneLevelDeeper) {
  given("(A (= (+ x x) 4))");
  selectWhole(line(0));
  ASSERT_EQ(run(DoSimplify), 0);
  ASSERT_EQ(lineCount(), 2);
  EXPECT_EQ(types(), "AC");
  EXPECT_EQ(PrintTree(expr(1)), "(= (* 2 $x) 4)");
  EXPECT_EQ(PrintTree(expr(0)), "(= (+ $x $x) 4)") << "the source stays";
  EXPECT_EQ((*line(1))->level, (*line(0))->level + 1);
  // The selection moves on to the new expression, so that a next command works on the result; a
  // null entry ends the list.
  EXPECT_EQ(TheSelection[0].obj, expr(1));
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
  EXPECT_EQ(TheSelection[1].obj, nullptr);
  // The first step copies the source line, the second is the simplification itself.
  const std::vector<StepText> expected = {{1023, {0}}, {1, {15618, -1, 65535, 65535}}};
  EXPECT_EQ(steps(line(1)), expected);
  // The conclusion rests on its source alone, which is how a later change to the source finds it.
  ASSERT_EQ(ContingCount(line(1)), 1);
  EXPECT_EQ(ContingAt(line(1), 0), line(0));
  EXPECT_EQ(std::string(GetStepsDepiction(line(1))), std::string(" ") + oGetString(183));
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(Manipulating, AnExpressionBecomesAnEquationWithItsRightSideWorkedOn) {
  given("(A (+ x x))");
  selectWhole(line(0));
  ASSERT_EQ(run(DoSimplify), 0);
  ASSERT_EQ(lineCount(), 2);
  // x + x is no relation, so it is kept as the left side and only the right side is simplified.
  // The first step is therefore 1022, which builds the equation, and not the plain copy 1023.
  EXPECT_EQ(PrintTree(expr(1)), "(= (+ $x $x) (* 2 $x))");
  const std::vector<StepText> expected = {{1022, {0}}, {1, {15618, 1, 11010, -1, 65535, 65535}}};
  EXPECT_EQ(steps(line(1)), expected);
  EXPECT_EQ(TheSelection[0].obj, Slot(expr(1), 1));
}

TEST_F(Manipulating, TwoPartsOfOneEquationGiveOneConclusion) {
  given("(A (= (+ x x) (+ y y)))");
  selectWhole(Slot(expr(0), 0));
  selectWhole(Slot(expr(0), 1));
  ASSERT_EQ(run(DoSimplify), 0);
  ASSERT_EQ(lineCount(), 2);
  EXPECT_EQ(PrintTree(expr(1)), "(= (* 2 $x) (* 2 $y))");
  // Both entries lie in one line and share one conclusion. Each is carried over to the same slot
  // of the new line.
  EXPECT_EQ(TheSelection[0].obj, Slot(expr(1), 0));
  EXPECT_EQ(TheSelection[1].obj, Slot(expr(1), 1));
  EXPECT_EQ(steps(line(1)).size(), 3u) << "the copy and one step an entry";
}

TEST_F(Manipulating, AnUnchangedResultLeavesNoLineAndNothingToUndo) {
  given("(A (= x 4)) (A (= y 1))");
  selectWhole(line(0));
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(allLines(), "(= $x 4) | (= $y 1)");
  EXPECT_EQ(TheSelection[0].obj, expr(0)) << "the selection back on the source";
  // Had the insertion stayed on record although its line is gone, this undo would change the
  // notebook.
  DoUndo();
  EXPECT_EQ(allLines(), "(= $x 4) | (= $y 1)") << "no insertion is left to undo";
}

// Simplify gathers like terms and like factors but factors nothing, so
// (x^2 - 1)/(x - 1) stays as it is: the person is told why, whether the
// line is selected whole or only its expression, and no line is made.
TEST_F(Manipulating, ASimplifyThatChangesNothingSaysWhy) {
  const struct {
    const char* selected;
    bool wholeLine;
  } cases[] = {{"the whole line", true}, {"its expression", false}};
  for (int32_t k = 0; k < 2; ++k) {
    const auto& c = cases[k];
    // Each case adds one line and the command adds none, so case k works on line k and leaves k +
    // 1 lines.
    given("(A (/ (+ (^ x 2) (- 1)) (+ x (- 1))))");
    ZeroTheSel();
    selectWhole(c.wholeLine ? line(k) : expr(k));
    dialogs.messages.clear();
    ASSERT_EQ(run(DoSimplify), 0) << c.selected;
    EXPECT_EQ(lineCount(), k + 1) << c.selected;
    EXPECT_EQ(PrintTree(expr(k)), "(/ (+ (^ $x 2) (- 1)) (+ $x (- 1)))") << c.selected;
    ASSERT_EQ(dialogs.messages.size(), 1u) << c.selected;
    EXPECT_EQ(dialogs.messages[0].dialogId, kInfoDialogId) << c.selected;
    EXPECT_EQ(dialogs.messages[0].text,
              "Simplify finds nothing to change here: it gathers like terms and like factors but factors nothing, "
              "so to cancel a factor that a top and bottom share, Factor the top or the bottom first.")
        << c.selected;
  }
}

// What that message advises: with its top factored, the quotient shows
// the shared factor x - 1, which Simplify cancels.
TEST_F(Manipulating, FactorThenSimplifyCancelsTheSharedFactor) {
  given("(A (/ (+ (^ x 2) (- 1)) (+ x (- 1))))");
  // Only the top of the quotient is selected, yet the new equation has the whole quotient on both
  // sides, with the top factored on the right.
  selectWhole(Slot(expr(0), 0));
  ASSERT_EQ(run(DoFactor), 0);
  ASSERT_EQ(lineCount(), 2);
  EXPECT_EQ(PrintTree(expr(1)), "(= (/ (+ (^ $x 2) (- 1)) (+ $x (- 1))) (/ (* (+ $x 1) (+ $x (- 1))) (+ $x (- 1))))");
  ZeroTheSel();
  // The right side alone is simplified: (x + 1)(x - 1)/(x - 1) becomes x + 1. A line was made, so
  // the message about nothing to change must not appear.
  selectWhole(Slot(expr(1), 1));
  dialogs.messages.clear();
  ASSERT_EQ(run(DoSimplify), 0);
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(PrintTree(Slot(expr(2), 1)), "(+ $x 1)");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Manipulating, ErrorsBeforeAnyWorkLeaveTheNotebookAsItWas) {
  given("(A (= ? 4)) (A (= (+ x x) 4))");
  // The selection is kept as it was.
  const struct {
    Obj** obj;
    int32_t whole;
    int16_t error;
    const char* why;
  } cases[] = {
      {nullptr, kSelWhole, 13242, "nothing selected"},
      {Slot(expr(0), 0), kSelWhole, 13243, "only an empty slot"},
      {Slot(prop(firstLine - 1), 0), kSelWhole, 13292, "inside a variable definition"},
  };
  // The pointers in the table stay valid over the loop because no case changes the notebook. The
  // last one reaches into the line just ahead of the first given one, a variable definition.
  for (const auto& c : cases) {
    ZeroTheSel();
    if (c.obj) Select(c.obj, c.whole);
    EXPECT_EQ(run(DoSimplify), c.error) << c.why;
    EXPECT_EQ(lineCount(), 2) << c.why;
    EXPECT_EQ(TheSelection[0].obj, c.obj) << c.why;
    EXPECT_TRUE(TreeIsSound(theory())) << c.why;
  }
}

TEST_F(Manipulating, AnErrorAtTheSecondEntryRemovesTheUnchangedLines) {
  given("(A (= (+ x x) 4)) (A (= (+ y y) 4)) (A (= (+ a a) 4))");
  Obj** first = line(0);
  Obj** second = line(1);
  Obj** third = line(2);
  selectWhole(first);
  // A caret is no expression to simplify, so the command fails here, after the first entry has
  // been done. That first conclusion stays, while nothing is left over for the second and third
  // entries: AAA becomes ACAA.
  Select(Slot(expr(1), 1), kSelCaretAfter);
  selectWhole(third);
  EXPECT_EQ(run(DoSimplify), 13244);
  EXPECT_EQ(types(), "ACAA");
  EXPECT_EQ(line(0), first);
  EXPECT_EQ(PrintTree(expr(1)), "(= (* 2 $x) 4)") << "the changed line stays";
  EXPECT_EQ(line(2), second);
  EXPECT_EQ(line(3), third);
  // Each entry left in the selection must still lie in a line of this theory; one pointing into a
  // removed line would be read after its disposal.
  for (int32_t i = 0; TheSelection[i].obj; ++i) {
    EXPECT_NE(GetObjProp(TheSelection[i].obj), nullptr);
    EXPECT_TRUE((*GetObjProp(TheSelection[i].obj))->parent == theory());
  }
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(Manipulating, InPlaceRewritesTheAssumptionAndUndoRestoresIt) {
  given("(A (= (+ x x) 4))");
  selectWhole(line(0));
  // The two flags together ask for rewriting in place. They are globals that the command reads
  // while it runs, so they are set before it and cleared again before the undo.
  mCommandModifier = mOptionModifier = 1;
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(allLines(), "(= (* 2 $x) 4)");
  EXPECT_EQ(types(), "A");
  EXPECT_EQ(ConclusionOf(line(0))->steps, nullptr) << "nothing recorded";
  mCommandModifier = mOptionModifier = 0;
  DoUndo();
  EXPECT_EQ(allLines(), "(= (+ $x $x) 4)");
}

TEST_F(Manipulating, InPlaceTheLinesDerivedFromTheAssumptionAreToBeDerivedAgain) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 1);
  selectWhole(line(0));
  mCommandModifier = mOptionModifier = 1;
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(PrintTree(expr(0)), "(= (* 2 $x) 4)");
  // The derived line is only marked here; deriving it again is left for later.
  EXPECT_TRUE(ConclusionOf(chain[0])->unfounded);
}

TEST_F(Manipulating, UndoRemovesTheConclusionAndRedoBringsItBack) {
  given("(A (= (+ x x) 4))");
  selectWhole(line(0));
  ASSERT_EQ(run(DoSimplify), 0);
  DoUndo();
  EXPECT_EQ(allLines(), "(= (+ $x $x) 4)");
  // There is one level of undo, and undoing twice brings the change back.
  DoUndo();
  EXPECT_EQ(allLines(), "(= (+ $x $x) 4) | (= (* 2 $x) 4)");
  EXPECT_EQ(types(), "AC");
}

TEST_F(Manipulating, ACollapsedSourceRowOpensUnlessItIsLocked) {
  for (const bool locked : {false, true}) {
    given("(A (= (+ x x) 4))");
    Obj** source = line(lineCount() - 1);
    (*source)->collapsed = 1;
    (*source)->locked = locked;
    ZeroTheSel();
    selectWhole(source);
    ASSERT_EQ(run(DoSimplify), 0);
    // The new line takes on the state its source ends up with: both open in the first round, both
    // collapsed when the source is locked.
    Obj** made = line(lineCount() - 1);
    EXPECT_EQ((*source)->collapsed, locked ? 1 : 0) << locked;
    EXPECT_EQ((*made)->collapsed, locked ? 1 : 0) << locked;
  }
}

TEST_F(Manipulating, SeveralSourcesRepaintTheNotebookOnce) {
  given("(A (= (+ x x) 4)) (A (= (+ y y) 4)) (A (= (+ a a) 4))");
  RepaintCounter view;
  document->marry(&view);
  selectWhole(line(0));
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(view.wholeViews, 0) << "one source: only its lines";
  ASSERT_EQ(types(), "ACAA");
  ZeroTheSel();
  for (int32_t i : {0, 2, 3}) selectWhole(line(i));
  ASSERT_EQ(run(DoSimplify), 0);
  EXPECT_EQ(types(), "ACCACAC") << "a new line below each source";
  EXPECT_EQ(view.wholeViews, 1) << "three sources";
  // The counter lives on this test's stack, so the document has to let go of it before the test
  // returns.
  document->views[0] = nullptr;
  document->nviews = 0;
}

// The rule of line i as pattern -> result.
std::string ruleText(Obj** rule) { return PrintTree(Slot(rule, 0)) + " -> " + PrintTree(Slot(rule, 1)); }

TEST_F(Manipulating, NewRuleMakesARuleAfterEachSelectedLineWithItsPatternSelected) {
  // Line 0 holds x = 2, line 1 y + 1; the entries are chosen by what the
  // case selects, the new rules found at the given lines.
  const struct {
    const char* what;
    std::vector<int32_t> selectedLines;  // -1: the 2 of line 0
    char line0Type;
    const char* types;
    std::vector<int32_t> ruleLines;
    std::vector<std::string> rules;
  } cases[] = {
      {"an equality", {0}, 'A', "AHA", {1}, {"$x -> 2"}},
      {"a part of an equality", {-1}, 'A', "AHA", {1}, {"$x -> 2"}},
      {"a conclusion's equality", {0}, 'C', "CHA", {1}, {"$x -> 2"}},
      {"no equality", {1}, 'A', "AAH", {2}, {"? -> ?"}},
      {"nothing", {}, 'A', "AAH", {2}, {"? -> ?"}},
      {"two lines", {0, 1}, 'A', "AHAH", {1, 3}, {"$x -> 2", "? -> ?"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    given("(A (= x 2)) (A (+ y 1))");
    (*line(0))->type = static_cast<uint8_t>(c.line0Type);
    ZeroTheSel();
    for (int32_t i : c.selectedLines) selectWhole(i < 0 ? Slot(expr(0), 1) : line(i));
    ASSERT_EQ(run(DoNewRule), 0);
    EXPECT_EQ(types(), c.types);
    for (size_t k = 0; k < c.rules.size(); ++k) {
      Obj** rule = line(c.ruleLines[k]);
      ASSERT_EQ((*rule)->type, 'H');
      EXPECT_EQ((*rule)->parent, MainTheory);
      EXPECT_EQ(ruleText(rule), c.rules[k]);
      EXPECT_EQ(RuleClass(rule), 3) << "a Transform rule";
      EXPECT_EQ(TheSelection[k].obj, Slot(rule, 0)) << "the pattern selected";
      EXPECT_EQ(TheSelection[k].whole, kSelWhole);
    }
    // There is one selection entry for each rule and none beyond.
    EXPECT_EQ(TheSelection[c.rules.size()].obj, nullptr);
    EXPECT_TRUE(TreeIsSound(theory()));
    // A single undo takes back the rules of the whole command, also when there are two.
    DoUndo();
    EXPECT_EQ(types(), std::string(1, c.line0Type) + "A") << "undo takes the rules away";
    // The undo record is dropped before the lines are deleted behind its back. The notebook is
    // then empty again, so the line numbers in the table hold for the next case.
    ResetUndo();
    DeleteObj(theory(), firstLine, (*theory())->count);
  }
}
}  // namespace
