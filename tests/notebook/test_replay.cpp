/*
 * Checks that conclusions are derived again when a line they rest on changes. A test builds a
 * small notebook with given, derives lines by a command or by ChainOfConclusions, then changes a
 * source, so that its conclusions are marked unfounded and stand in document->remanipsToDo.
 * DoOneReManipulate works on that queue, returning 1 for a round that did work and 0 when nothing
 * can be done; a derivation that fails leaves its code on the line. The globals ReManipulating and
 * BigExpandAnswerBits steer a replay and outlive a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pane.h"
#include "algebra/symmatrix.h"
#include "notebook/commands.h"
#include "notebook/dependencies.h"
#include "notebook/manipulate.h"
#include "notebook/manipulation_fixture.h"
#include "notebook/replay.h"
#include "rewrite/commands.h"
#include "rewrite/confirm.h"

namespace {
class Replaying : public ManipulatingTest {
 protected:
  // Both globals are put back here because a test that stops at a failed ASSERT skips its own
  // resetting at the end.
  void TearDown() override {
    ReManipulating = 0;
    BigExpandAnswerBits = kNoAnswers;
    ManipulatingTest::TearDown();
  }
  static bool unfounded(Obj** conclusion) { return ConclusionOf(conclusion)->unfounded; }
  static int16_t errorcode(Obj** conclusion) { return ConclusionOf(conclusion)->errorcode; }
  void editRightSide(int32_t i, const char* number) {
    // The old operand is taken out of its slot before it is disposed of. ChangeObj comes last,
    // with the new tree in place, since that call marks the dependent conclusions unfounded and
    // queues them.
    DispObj(TakeObj1(expr(i)));
    SetObj1(expr(i), Tree(number));
    ChangeObj(Slot(expr(i), 1));
  }
  // Idle rounds until one does no work; their number.
  int32_t idleRounds() {
    // The loop ends at the first round that returns 0, which a conclusion still waiting in the
    // queue does not prevent.
    int32_t rounds = 0;
    while (DoOneReManipulate(document)) ++rounds;
    return rounds;
  }
};

TEST_F(Replaying, AChangedAssumptionIsDerivedAgainWhileIdle) {
  given("(A (= (+ x x) 4))");
  selectWhole(line(0));
  ASSERT_EQ(run(DoSimplify), 0);
  editRightSide(0, "6");
  ASSERT_TRUE(unfounded(line(1)));
  EXPECT_EQ(idleRounds(), 1);
  EXPECT_EQ(PrintTree(expr(1)), "(= (* 2 $x) 6)");
  EXPECT_FALSE(unfounded(line(1)));
  EXPECT_EQ(errorcode(line(1)), 0);
  EXPECT_EQ(steps(line(1)).size(), 2u) << "the chain stays as recorded";
  EXPECT_TRUE(TreeIsSound(theory()));
}

// Counts the requests to repaint the whole view.
class RepaintCounter : public oPane {
 public:
  void invalidate(const oZone* zone) override {
    // A null zone stands for the whole view, so requests for part of it are not counted.
    if (!zone) ++wholeViews;
  }
  int32_t wholeViews = 0;
};

TEST_F(Replaying, TheViewIsPaintedAfreshOnceTheQueueIsEmpty) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 2);
  RepaintCounter view;
  document->marry(&view);
  ActiveView = &view;
  // The edit queues both conclusions of the chain: the first round leaves one and asks for no
  // whole repaint, the second empties the queue and asks for exactly one.
  editRightSide(0, "6");
  const int32_t before = view.wholeViews;
  ASSERT_EQ(DoOneReManipulate(document), 1);
  EXPECT_EQ(view.wholeViews, before) << "one line is still queued";
  ASSERT_EQ(DoOneReManipulate(document), 1);
  EXPECT_EQ(view.wholeViews, before + 1);
  // The view lives on the stack, so the global and the document must both let go of it before the
  // test returns.
  ActiveView = nullptr;
  document->views[0] = nullptr;
  document->nviews = 0;
}

TEST_F(Replaying, TheDeepestUnfoundedConclusionGoesFirst) {
  given("(A (= (+ x x) 4))");
  const std::vector<Obj**> chain = ChainOfConclusions(line(0), 3);
  editRightSide(0, "6");
  // Each row holds the unfounded flags expected after one more round: {false, true, true} means
  // that the conclusion nearest to the edited line is derived and the two resting on it still
  // wait. In another order a conclusion would be derived from a source that still says 4.
  const std::vector<bool> expected[] = {{false, true, true}, {false, false, true}, {false, false, false}};
  for (const auto& founded : expected) {
    ASSERT_EQ(DoOneReManipulate(document), 1);
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(unfounded(chain[i]), founded[i]) << i;
  }
  EXPECT_EQ(DoOneReManipulate(document), 0);
  for (Obj** c : chain) EXPECT_EQ(PrintTree(Slot(c, 0)), "(= (* 2 $x) 6)");
}

TEST_F(Replaying, AConclusionWaitingForAnEmptySlotIsNoWork) {
  given("(A (= (+ x ?) 4)) (A (= (+ y y) 4))");
  const std::vector<Obj**> waiting = ChainOfConclusions(line(0), 1);
  const std::vector<Obj**> ready = ChainOfConclusions(line(1), 1);
  editRightSide(1, "6");
  editRightSide(0, "6");
  ASSERT_EQ(document->remanipsToDo.latestFirst().front(), waiting[0]);
  EXPECT_EQ(DoOneReManipulate(document), 1) << "the next queued line is derived";
  EXPECT_FALSE(unfounded(ready[0]));
  // A result of 0 tells that no work could be done, not that the queue is empty.
  EXPECT_EQ(DoOneReManipulate(document), 0) << "only the waiting line is left";
  EXPECT_TRUE(unfounded(waiting[0]));
  EXPECT_EQ(document->remanipsToDo.size(), 1u);
}

TEST_F(Replaying, ACycleEndsWithAnErrorOnEveryLineOfIt) {
  given("(A (= x 1)) (A (= y 2))");
  Obj** one = line(0);
  Obj** two = line(1);
  // Each assumption becomes a conclusion with the other as its source, a loop that no order of
  // derivation resolves. The flags and the queue are set by hand, as no line is edited.
  TxConclusion(one, nullptr);
  TxConclusion(two, nullptr);
  AppendConting(one, two);
  AppendConting(two, one);
  for (Obj** c : {one, two}) {
    ConclusionOf(c)->unfounded = 1;
    QueueReManipulate(c);
  }
  // One round settles the whole cycle: both lines get the error, lose the unfounded flag and leave
  // the queue, so they are not tried again.
  EXPECT_EQ(DoOneReManipulate(document), 1);
  for (Obj** c : {one, two}) {
    EXPECT_EQ(errorcode(c), kErrDerivationCycle);
    EXPECT_FALSE(unfounded(c));
  }
  EXPECT_TRUE(document->remanipsToDo.empty());
}

TEST_F(Replaying, AFailingStepLeavesItsErrorOnTheLine) {
  given("(A (= (+ x y) 4))");
  selectWhole(Slot(expr(0), 0));
  ASSERT_EQ(run(DoCommute), 0);
  ASSERT_EQ(PrintTree(expr(1)), "(= (+ $y $x) 4)");
  // The sum that the recorded step commuted becomes a power, so the step still finds its selection
  // but cannot do its work there.
  DispObj(TakeObj0(expr(0)));
  SetObj0(expr(0), Tree("(^ x 2)"));
  ChangeObj(Slot(expr(0), 0));
  // A failed derivation counts as a round of work and clears the flag; a line left unfounded in
  // the queue would be retried in idle time without end.
  EXPECT_EQ(idleRounds(), 1);
  EXPECT_EQ(errorcode(line(1)), 13253) << "a power has no operands to commute";
  EXPECT_FALSE(unfounded(line(1)));
  EXPECT_TRUE(dialogs.messages.empty()) << "no dialog";
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(Replaying, ARecordedPathIsFoundAgainInAChangedTree) {
  // Operand indices count from zero. In the second row the recorded index 1 would be x in (* 2 x
  // y), yet y is found, moved to index 2 by the new coefficient. In the third row index 1 leads to
  // x, now at index 0. A path that fits as it stands leaves fuzziness at 0, a shifted one leaves
  // more.
  const struct {
    const char* tree;
    std::vector<int32_t> words;
    const char* found;
    int32_t fuzziness;
    int16_t error;
    const char* why;
  } cases[] = {
      {"(* x y)", {10754, 1, 30208, -1, 65535, 65535}, "$y", 0, 0, "the same tree"},
      {"(* 2 x y)", {10754, 1, 30208, -1, 65535, 65535}, "$y", 2, 0, "a coefficient came in front"},
      {"(* x y)", {10755, 1, 30208, -1, 65535, 65535}, "$x", 8, 0, "a coefficient went"},
      {"x", {12034, 3, 24066, 3, 30208, -1, 65535, 65535}, "", 0, 13270, "two levels lost"},
      {"(* x y)", {10754, 1}, "", 0, 13270, "the words end inside the path"},
      {"(* x y)", {10754, 5, 30208, -1, 65535, 65535}, "", 0, 13270, "an index beyond the operands"},
      {"(* x y)", {-1, 1, -1, -1, 65535, 65535}, "$y", 0, 0, "an old file's path: any node type"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.tree + ")");
    Obj** conclusion = line(lineCount() - 1);
    (*conclusion)->type = 'C';
    Sel sel{nullptr, 0};
    const int32_t* end = c.words.data() + c.words.size();
    const int32_t* after = nullptr;
    EXPECT_EQ(oPROTECT(after = GetStepSelection(conclusion, c.words.data(), end, &sel)), c.error) << c.why;
    // The raised error is cleared before the next row; the selection is looked at just for rows
    // that succeed.
    ResetErrorNObj();
    if (c.error) continue;
    EXPECT_EQ(PrintTree(sel.obj), c.found) << c.why;
    EXPECT_EQ(sel.whole, kSelWhole) << c.why;
    EXPECT_EQ(fuzziness, c.fuzziness) << c.why;
    EXPECT_EQ(after, end) << c.why;
  }
}

TEST_F(Replaying, ConfirmationAnswersAreRecordedAndGivenBackWithoutADialog) {
  given("(A (= x 1))");
  Obj** conclusion = line(0);
  (*conclusion)->type = 'C';
  dialogs.script({820, nullptr, 1});
  // Item 3 of the dialog is reported by AskConfirmation as answer 2.
  dialogs.script({820, nullptr, 3});
  uint8_t remembered = 0;
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 1), 1);
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 1), 2);
  RememberStep(1, conclusion);
  ASSERT_EQ(steps(conclusion).size(), 1u);
  // Each answer takes two bits, the earliest lowest: 1 and then 2 pack to 1 + 4 * 2 = 9, and the
  // replay below hands them back in that order.
  const int32_t answers = static_cast<const ManipStep*>(ConclusionOf(conclusion)->steps)->bigExpandAnswerBits;
  EXPECT_EQ(answers, 1 + 4 * 2);

  const size_t shown = dialogs.shown.size();
  ReManipulating = 1;
  BigExpandAnswerBits = answers;
  EXPECT_FALSE(NeedConfirmation(&remembered));
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 1), 1);
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 1), 2);
  EXPECT_EQ(dialogs.shown.size(), shown);
  ReManipulating = 0;

  BigExpandAnswerBits = kNoAnswers;
  // No dialog is scripted for this call, so the 2 comes from remembered, and the next step records
  // it like an answer given by hand.
  remembered = 2;
  EXPECT_EQ(AskConfirmation(nullptr, &remembered, 1), 2) << "a remembered answer";
  RememberStep(1, conclusion);
  EXPECT_EQ(static_cast<const ManipStep*>(ConclusionOf(conclusion)->steps)->next->bigExpandAnswerBits, 2)
      << "is recorded too";
}

TEST_F(Replaying, ALineThatGoesLeavesTheQueue) {
  given("(A (= (+ x x) 4)) (T (A (= (+ y y) 4)))");
  const std::vector<Obj**> outer = ChainOfConclusions(line(0), 1);
  const std::vector<Obj**> inner = ChainOfConclusions(Slot(line(1), 1), 1);
  editRightSide(0, "6");
  ASSERT_EQ(document->remanipsToDo.size(), 1u);
  PropFuneral(line(0));
  EXPECT_TRUE(document->remanipsToDo.empty()) << "its conclusion rests on nothing any more";
  ConclusionOf(inner[0])->unfounded = 1;
  QueueReManipulate(inner[0]);
  DeleteObj(theory(), firstLine + 1, firstLine + 2);
  EXPECT_TRUE(document->remanipsToDo.empty()) << "disposed of with its theory";
  EXPECT_EQ(DoOneReManipulate(document), 0);
}

TEST_F(Replaying, ReManipulateAllQueuesEveryUnfoundedConclusion) {
  given("(A (= (+ x x) 4)) (T (A (= (+ y y) 4)))");
  const std::vector<Obj**> outer = ChainOfConclusions(line(0), 1);
  Obj** innerSource = Slot(line(1), 1);
  const std::vector<Obj**> inner = ChainOfConclusions(innerSource, 1);
  // The flags are set without queueing, so both entries must come from DoReManipulateAll, which
  // has to look inside the nested theory as well.
  for (Obj** c : {outer[0], inner[0]}) ConclusionOf(c)->unfounded = 1;
  DoReManipulateAll();
  EXPECT_EQ(document->remanipsToDo.size(), 2u);
  EXPECT_EQ(idleRounds(), 2);
  EXPECT_EQ(PrintTree(Slot(inner[0], 0)), "(= (* 2 $y) 4)");
}
// A row echelon step (recorded with its code, as stored notebooks hold
// it) is derived again: the changed matrix reduced, worked out by hand.
Obj** rowEchelonOnCopy(Obj** m) {
  // The function disposes of the tree it is given and hands the caller a new one.
  Obj** reduced = MatrixRowReduce(m);
  DispObj(m);
  return reduced;
}

TEST_F(Replaying, ARowEchelonStepIsDerivedAgain) {
  given("(A (= a (m 2 2 1 2 3 4)))");
  selectWhole(Slot(expr(0), 1));
  ASSERT_EQ(run([] { SingleManipulate(rowEchelonOnCopy, kOpRowEchelon); }), 0);
  // After m come the numbers of rows and columns, then the entries row by row. Row two less three
  // times row one gives 0 and 4 - 6 = -2; the pivot is not scaled to 1.
  ASSERT_EQ(PrintTree(expr(1)), "(= $a (m 2 2 1 2 0 (- 2)))");
  ASSERT_EQ(steps(line(1)).back().opcode, kOpRowEchelon);
  DispObj(TakeObj1(expr(0)));
  // The first entry is now 0 and cannot be a pivot, so 0 1 over 2 6 becomes 2 6 over 0 1 with no
  // further reduction.
  SetObj1(expr(0), Tree("(m 2 2 0 1 2 6)"));
  ChangeObj(Slot(expr(0), 1));
  EXPECT_EQ(idleRounds(), 1);
  EXPECT_EQ(errorcode(line(1)), 0);
  EXPECT_EQ(PrintTree(expr(1)), "(= $a (m 2 2 2 6 0 1))") << "the rows exchanged";
  EXPECT_FALSE(unfounded(line(1)));
  EXPECT_TRUE(TreeIsSound(theory()));
}
}  // namespace
