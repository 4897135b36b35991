/*
 * Builds short chains of conclusions on given lines, then edits, deletes, simplifies, diverts or
 * cuts loose a line and checks what becomes of the lines that rest on it. given() enters the lines
 * and ChainOfConclusions derives from one of them, so that chain[0] rests on the source and
 * chain[1] on chain[0]. The checks watch the unfounded mark of a conclusion, the document's
 * remanipsToDo queue and the line types, A for an assumption and C for a conclusion. Commands work
 * on the selection, so selectWhole has to come before run() or tUserCommand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/dependencies.h"
#include "notebook/manipulation_fixture.h"
#include "notebook/replay.h"
#include "rewrite/commands.h"

namespace {
class Dependencies : public ManipulatingTest {
 protected:
  static bool unfounded(Obj** conclusion) { return ConclusionOf(conclusion)->unfounded; }
  // Replaces the right side of line i by a number, as an edit does.
  void editRightSide(int32_t i, const char* number) {
    // Slot 1 of an equation is its right side. The old tree is taken out and disposed of before
    // the new one goes in, and ChangeObj comes last because it is the call that tells the
    // dependent lines of the change.
    DispObj(TakeObj1(expr(i)));
    SetObj1(expr(i), Tree(number));
    ChangeObj(Slot(expr(i), 1));
  }
};

TEST_F(Dependencies, AnEditedAssumptionUnfoundsItsConclusionsAndTheirs) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 2);
  editRightSide(0, "6");
  EXPECT_TRUE(unfounded(chain[0]));
  EXPECT_TRUE(unfounded(chain[1])) << "through the first conclusion";
  // The edit reaches chain[0] directly and chain[1] through it, so both wait to be derived again,
  // with chain[1] at the head of the list.
  const std::vector<Obj**> queued = {chain[1], chain[0]};
  EXPECT_EQ(document->remanipsToDo.latestFirst(), queued) << "the latest first";
}

// A paste gathers the rested-on lines once; an edit of one of them is still
// passed on.
TEST_F(Dependencies, WhileAPasteReadsItsTextAnEditedRestedOnLineStillUnfoundsItsConclusions) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 2);
  {
    // The index lives only in this block. The edit has to happen while it exists, and the checks
    // follow once it is gone.
    RestedOnIndex restedOn;
    editRightSide(0, "6");
  }
  EXPECT_TRUE(unfounded(chain[0]));
  EXPECT_TRUE(unfounded(chain[1])) << "through the first conclusion";
}

TEST_F(Dependencies, NothingIsUnfoundedInApplyModeOrWithoutRecalculation) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 1);
  // ApplyMode is global and has to go back to 0 before the second edit, or that edit would mark
  // nothing either. Since the first edit leaves the conclusion founded, the mark seen after the
  // second comes from the second alone.
  ApplyMode = 1;
  editRightSide(0, "6");
  EXPECT_FALSE(unfounded(chain[0])) << "apply mode";
  ApplyMode = 0;
  document->prefs.immediateRecalc = 0;
  editRightSide(0, "8");
  EXPECT_TRUE(unfounded(chain[0]));
  EXPECT_TRUE(document->remanipsToDo.empty()) << "not queued without immediate recalculation";
}

TEST_F(Dependencies, DeletingAnAssumptionTurnsItsDirectConclusionsIntoAssumptions) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 2);
  // chain[0] loses its steps and its only contingency but keeps its statement. That is why the
  // change stops there: chain[1] still rests on the same equation, stays a conclusion and is not
  // queued.
  PropFuneral(line(0));
  EXPECT_EQ((*chain[0])->type, 'A');
  EXPECT_EQ(ContingCount(chain[0]), 0);
  EXPECT_EQ(ConclusionOf(chain[0])->steps, nullptr);
  EXPECT_EQ(PrintTree(Slot(chain[0], 0)), "(= (+ $x $x) 4)") << "the statement stays";
  EXPECT_EQ((*chain[1])->type, 'C');
  EXPECT_FALSE(unfounded(chain[1])) << "the next one rests on a statement that did not change";
  EXPECT_TRUE(document->remanipsToDo.empty());
}

// Both conclusions wait to be derived again after an edit of the
// assumption; deleting it cuts the first loose, and undo gives it back its
// steps, its dependency on the very assumption and its waiting.
TEST_F(Dependencies, UndoingTheDeletionOfALineGivesBackWhatRestedOnIt) {
  given("(A (= (+ x x) 4))");
  Obj** source = line(0);
  const std::vector<Obj**> chain = ChainOfConclusions(source, 2);
  editRightSide(0, "6");
  // The steps are noted after the edit and before the deletion, since the deletion removes them
  // and undo has to bring back exactly these.
  const std::vector<StepText> derivation = steps(chain[0]);
  ASSERT_EQ(derivation.size(), 2u);
  selectWhole(source);
  tUserCommand(kCmdDeleteBack, 1);
  ASSERT_EQ(types(), "AC");
  EXPECT_FALSE(unfounded(chain[0]));
  // The edit had queued both conclusions. An assumption has nothing to derive again, so the
  // deletion takes chain[0] out of the queue and leaves chain[1] waiting.
  EXPECT_EQ(document->remanipsToDo.latestFirst(), std::vector<Obj**>{chain[1]});
  tUserCommand(kCmdUndo, 1);
  ASSERT_EQ(types(), "ACC");
  // Undo puts back the same handle and not an equal line, which lets the contingency below be
  // compared with source by pointer.
  EXPECT_EQ(line(0), source);
  EXPECT_EQ(steps(chain[0]), derivation);
  ASSERT_EQ(ContingCount(chain[0]), 1);
  EXPECT_EQ(ContingAt(chain[0], 0), source);
  EXPECT_TRUE(unfounded(chain[0]));
  EXPECT_TRUE(unfounded(chain[1]));
  // The order after undo is left open. One entry for chain[0] in a queue of two shows that it was
  // put back without being queued twice.
  const std::vector<Obj**> waiting = document->remanipsToDo.latestFirst();
  EXPECT_EQ(std::count(waiting.begin(), waiting.end(), chain[0]), 1);
  EXPECT_EQ(document->remanipsToDo.size(), 2u);
  // A second undo reverses the first, so the line is deleted again and the queue shrinks to
  // chain[1] once more.
  tUserCommand(kCmdUndo, 1);
  EXPECT_EQ(types(), "AC") << "redone";
  EXPECT_EQ(document->remanipsToDo.latestFirst(), std::vector<Obj**>{chain[1]});
}

TEST_F(Dependencies, DeletingADefinitionTurnsItsReferencesIntoNames) {
  given("(A (= (+ x y) 4))");
  // The definitions stand before the first line, that of x two places before it. A reference to a
  // definition prints with a $, so x becomes a bare name while y, still defined, stays $y.
  PropFuneral(prop(firstLine - 2));
  EXPECT_EQ(PrintTree(expr(0)), "(= (+ x $y) 4)");
}

TEST_F(Dependencies, ARuleThatSimplifyConsultedIsAContingency) {
  // The rule makes a seventh power 0, so y = x^7 simplifies to y = 0. The new line must list the
  // rule among its contingencies although only the equation was selected.
  given("(H (^ `p 7) 0 1) (A (= y (^ x 7)))");
  Obj** rule = line(0);
  selectWhole(line(1));
  ASSERT_EQ(run(DoSimplify), 0);
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(PrintTree(expr(2)), "(= $y 0)");
  ASSERT_EQ(ContingCount(line(2)), 2);
  EXPECT_EQ(ContingAt(line(2), 1), rule);
  // The rule's text stays as it is; the notice of a change is enough to unfound the conclusion.
  ChangeObj(Slot(rule, 0));
  EXPECT_TRUE(unfounded(line(2))) << "a change of the rule";
}

TEST_F(Dependencies, DeDependentCutsLooseWhatRestsOnTheSelectedLine) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 2);
  // The source is selected, not the conclusion: chain[0] turns into an assumption, and chain[1]
  // stays a founded conclusion because the statement under it is the same.
  selectWhole(line(0));
  ASSERT_EQ(run(DoDeDependent), 0);
  EXPECT_EQ(types(), "AAC");
  EXPECT_EQ(PrintTree(Slot(chain[0], 0)), "(= (+ $x $x) 4)");
  EXPECT_FALSE(unfounded(chain[1]));
}

TEST_F(Dependencies, DeContingentTurnsConclusionsIntoAssumptions) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 1);
  EXPECT_EQ(run(DoDeContingent), kErrNotAConclusion) << "nothing selected";
  // selectWhole adds to the selection, so the command meets an assumption and a conclusion in one
  // run. The first costs one message and must not keep the second from being turned.
  selectWhole(line(0));
  selectWhole(chain[0]);
  const size_t before = dialogs.messages.size();
  EXPECT_EQ(run(DoDeContingent), 0);
  EXPECT_EQ(dialogs.messages.size(), before + 1) << "the assumption is shown and the loop goes on";
  EXPECT_EQ(types(), "AA");
}

TEST_F(Dependencies, DivertRefusesWhatCannotBeExchanged) {
  given("(A (= x 1)) (A (= (+ x x) 4)) (T (A (= y 2)))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(1), 1);
  Obj** inner = Slot(line(2), 1);
  const struct {
    std::vector<Obj**> selected;
    int16_t error;
    const char* why;
  } cases[] = {
      {{line(0)}, kErrDivertNeedsTwo, "one line"},
      {{Slot(expr(0), 0), Slot(expr(0), 1)}, kErrDivertNeedsTwo, "twice the same line"},
      {{line(0), prop(firstLine - 1)}, kErrDivertNeedsTwo, "a variable definition"},
      {{line(0), inner}, kErrDivertNeedsTwo, "two theories"},
      {{line(1), chain[0]}, kErrDivertLoopsBack, "one rests on the other"},
  };
  for (const auto& c : cases) {
    // Selections add up and an error stays set, so each case starts from an empty selection and
    // ends by resetting the error.
    ZeroTheSel();
    for (Obj** obj : c.selected) selectWhole(obj);
    EXPECT_EQ(run(DoDivertCascade), c.error) << c.why;
    ResetErrorNObj();
  }
  // After the refusals the lines must be as they were, with nothing half exchanged.
  EXPECT_EQ(PrintTree(expr(0)), "(= $x 1)");
  EXPECT_EQ((*chain[0])->type, 'C');
}

TEST_F(Dependencies, DivertMovesADerivationToAnotherStatement) {
  given("(A (= (+ x x) 4)) (A (= (+ y y) 6))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 1);
  Obj** first = line(0);
  Obj** second = line(1);
  selectWhole(chain[0]);
  selectWhole(second);
  // The two statements change places. The second line now reads x + x = 4 as a conclusion resting
  // on the first, and the old conclusion's place reads y + y = 6 as an assumption.
  ASSERT_EQ(run(DoDivertCascade), 0);
  EXPECT_EQ((*second)->type, 'C') << "the derivation now ends in the second line";
  EXPECT_EQ(PrintTree(Slot(second, 0)), "(= (+ $x $x) 4)");
  EXPECT_EQ((*chain[0])->type, 'A') << "the conclusion's place holds the other statement";
  EXPECT_EQ(PrintTree(Slot(chain[0], 0)), "(= (+ $y $y) 6)");
  EXPECT_EQ(ContingAt(second, 0), first);
}
}  // namespace
