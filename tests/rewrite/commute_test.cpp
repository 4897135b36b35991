/*
 * Checks that operands of sums and products can be reordered, and that a refused reordering leaves
 * the tree as it was. The command reverses a whole node, dragging moves a selected run and adds a
 * new line, replay repeats a recorded move on an existing line, and two direct calls test and
 * perform a move. Expressions go in as prefix text and are compared as printed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "rewrite/commands.h"
#include "rewrite/commuting.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/manipulation_fixture.h"
#include "support/trees.h"

namespace {
constexpr int16_t kErrCannotCommute = 13253;
constexpr int16_t kErrDoNotCommute = 13254;
constexpr int16_t kErrStepNotFound = 13270;

using Commuting = ManipulationTest;

TEST_F(Commuting, TheCommandReversesTheOperands) {
  const struct {
    const char* line;
    const char* result;
    const char* why;
  } cases[] = {
      {"(+ a b c)", "(+ $c $b $a)", "a sum"},
      {"(* 2 a b)", "(* $b $a 2)", "a product of commuting factors"},
      {"(+ a (- b))", "(+ (- $b) $a)", "a negated term moves whole"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.line + ")");
    // Each round adds a line to the same document, so the newest expression sits at lineCount() -
    // 1. The command gets a duplicate and the document keeps its own tree.
    Obj** tree = DupObj(expr(lineCount() - 1));
    EXPECT_EQ(printed(CommuteManip(tree)), c.result) << c.why;
  }
}

TEST_F(Commuting, TheCommandRefusesWhatCannotBeReordered) {
  const struct {
    const char* line;
    int16_t error;
    const char* why;
  } cases[] = {
      {"(/ a b)", kErrCannotCommute, "a quotient"},
      {"a", kErrCannotCommute, "a single variable"},
      {"(* F G)", kErrDoNotCommute, "factors that do not commute"},
      {"(* a b F)", kErrDoNotCommute, "an operator last must stay last"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.line + ")");
    SetTheory(theory());
    Obj** tree = DupObj(expr(lineCount() - 1));
    const std::string before = PrintTree(tree);
    // A refused command leaves the tree with the caller, which can still print it and disposes of
    // it at the end of the round.
    EXPECT_EQ(oPROTECT(CommuteManip(tree)), c.error) << c.why;
    EXPECT_EQ(PrintTree(tree), before) << c.why << ": nothing changed";
    EXPECT_EQ(PrintTree(ErrorObj), before) << c.why << ": the error shows the node";
    ResetErrorNObj();
    DispObj(tree);
  }
}

TEST_F(Commuting, TheCommandGoesThroughTheFramework) {
  given("(A (+ a b c))");
  Select(expr(0), kSelWhole);
  DoCommute();
  EXPECT_EQ(hooks.opcode, 11);
  ASSERT_EQ(hooks.manipulated.size(), 1u);
  EXPECT_EQ(PrintTree(hooks.manipulated[0]), "(+ $c $b $a)");

  InstallManipulationHooks(nullptr);
  EXPECT_EQ(oPROTECT(DoCommute()), kErrUnimplemented) << "without a document layer";
}

TEST_F(Commuting, MovingARun) {
  const struct {
    int32_t fromindex, fromend, toindex;
    const char* result;
  } cases[] = {
      {0, 1, 4, "(+ b c d a)"}, {3, 4, 0, "(+ d a b c)"}, {0, 2, 3, "(+ c a b d)"},
      {2, 4, 1, "(+ a c d b)"}, {1, 2, 3, "(+ a c b d)"},
  };
  for (const auto& c : cases) {
    Obj** sum = Tree("(+ a b c d)");
    // The run is half open, and toindex names a gap counted before the run is taken out. For 0, 2,
    // 3 the run a b goes into the gap before d, giving c a b d; 4 is the gap after the last
    // operand.
    MoveAStretch(sum, c.fromindex, c.fromend, c.toindex);
    EXPECT_TRUE(TreeIsSound(sum));
    EXPECT_EQ(printed(sum), c.result) << c.fromindex << ".." << c.fromend << " to " << c.toindex;
  }
}

TEST_F(Commuting, WhichMovesAreAllowed) {
  const struct {
    const char* node;
    int32_t fromindex, fromend, toindex;
    bool allowed;
    const char* why;
  } cases[] = {
      {"(+ a b c)", 0, 1, 0, false, "to its own start"},
      {"(+ a b c)", 0, 1, 1, false, "to its own end"},
      {"(+ F G)", 0, 1, 2, true, "terms always commute"},
      {"(* F G)", 0, 1, 2, false, "undeclared factors do not"},
      {"(* 2 3 F)", 0, 1, 2, true, "the last factor stays"},
      {"(* 2 F)", 0, 1, 2, false, "a number would become last instead of an operator"},
      {"(* F 2)", 0, 1, 2, false, "an operator would become last instead of a number"},
      {"(* a b 2)", 2, 3, 0, true, "scalars and numbers commute"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.node + ")");
    SetTheory(theory());
    // A gap at either end of the run moves nothing and is refused. For a product it matters what
    // ends up last: (* 2 3 F) becomes 3 2 F with F still last, while (* 2 F) would become F 2.
    EXPECT_EQ(CanCommute(expr(lineCount() - 1), c.fromindex, c.fromend, c.toindex), c.allowed) << c.why;
  }
}

// y = a + b + c laid out with the sum at 20..120 and its operands 20 wide
// at 20, 60 and 100, all 20 high.
class CommuteDragging : public Commuting {
 protected:
  void SetUp() override {
    Commuting::SetUp();
    given("(A (= y (+ a b c)))");
    place(theory(), 0, 0, 500, 500);
    place(line(0), 0, 0, 200, 20);
    place(expr(0), 0, 0, 200, 20);
    place(sum(), 20, 0, 120, 20);
    // Positions are relative to the parent: the sum starts at 20, so the offsets 0, 40 and 80 give
    // 20, 60 and 100.
    for (int32_t i = 0; i < 3; ++i) place(Slot(sum(), i), 40 * i, 0, 40 * i + 20, 20);
  }
  Obj** sum() { return Slot(expr(0), 1); }
  static bool dragTo(int32_t x, bool doit) {
    // The height 10 is the middle of the 20 high line, so a test varies just x. With doit false
    // the drop place is merely shown.
    const oPoint point = {x, 10};
    return TryCommute(&point, doit);
  }
};

TEST_F(CommuteDragging, OperandZeroDroppedAfterTheLast) {
  Select(Slot(sum(), 0), kSelWhole);
  ASSERT_TRUE(dragTo(120, false));
  EXPECT_EQ(hooks.highlight.left, 117);
  EXPECT_EQ(hooks.highlight.right, 128) << "the node's right edge and one icon";
  EXPECT_EQ(hooks.highlightRow, 0);
  EXPECT_EQ(hooks.highlightCol, 2);
  EXPECT_EQ(lineCount(), 1) << "showing the place changes nothing";

  ASSERT_TRUE(dragTo(120, true));
  ASSERT_EQ(lineCount(), 2);
  EXPECT_EQ(PrintTree(expr(0)), "(= $y (+ $a $b $c))");
  EXPECT_EQ(PrintTree(expr(1)), "(= $y (+ $b $c $a))");
  EXPECT_EQ(TheSelection[0].obj, Slot(expr(1), 1));
  // The high half is the start of the selected run and the low half its end, so a is now the last
  // of three operands, 2..3.
  EXPECT_EQ(TheSelection[0].whole, 2 << 16 | 3) << "the moved operand selected";
  EXPECT_EQ(TheSelection[1].obj, nullptr);
  ASSERT_EQ(hooks.steps.size(), 1u);
  EXPECT_EQ(hooks.steps[0].opcode, 1035);
  EXPECT_EQ(hooks.steps[0].line, line(1));
  // The recorded destination is 3, the gap counted before the move, although a then stands at
  // index 2. Replay counts the same way.
  EXPECT_EQ(hooks.steps[0].words, (std::vector<int32_t>{0x3D02, 1, -1, 0, 1, 3})) << "= at the root, path, range 0..1, toindex";
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(CommuteDragging, NoMoveIsNotOffered) {
  Select(Slot(sum(), 0), kSelWhole);
  // Gaps 0 and 1 are the two ends of the run 0..1, so a drop there changes nothing. The point 90
  // lies between b, which ends at 80, and c, which starts at 100, and gives gap 2.
  EXPECT_FALSE(dragTo(15, false)) << "slot 0";
  EXPECT_FALSE(dragTo(50, false)) << "slot 1";
  EXPECT_FALSE(dragTo(50, true));
  EXPECT_FALSE(dragTo(300, false)) << "outside the node";
  EXPECT_TRUE(dragTo(90, false)) << "slot 2";
  EXPECT_EQ(lineCount(), 1);
}

TEST_F(CommuteDragging, ARangeOfOperandsMovesTogether) {
  SelectStr(sum(), 1, 3);
  ASSERT_TRUE(dragTo(15, true));
  EXPECT_EQ(PrintTree(expr(1)), "(= $y (+ $b $c $a))");
  EXPECT_EQ(TheSelection[0].whole, 0 << 16 | 2);
}

TEST_F(CommuteDragging, OnlyOneSelectedEntryDrags) {
  Select(Slot(sum(), 0), kSelWhole);
  Select(Slot(expr(0), 0), kSelWhole);
  EXPECT_FALSE(dragTo(120, false));
  ZeroTheSel();
  Select(Slot(expr(0), 0), kSelWhole);
  EXPECT_FALSE(dragTo(120, false)) << "an operand of an equation";
}

TEST_F(Commuting, ReplayMovesTheRecordedRun) {
  given("(A (+ a b c))");
  Sel sel;
  SetStrSel(&sel, expr(0), 0, 1);
  const int32_t toindex[] = {3};
  // Replay reorders the given line in place, so the result is read from the same expression 0; a
  // drop would have added a line.
  ReCommute(line(0), &sel, toindex, 1);
  EXPECT_EQ(PrintTree(expr(0)), "(+ $b $c $a)");
}

TEST_F(Commuting, ReplayThatNoLongerFits) {
  const struct {
    const char* line;
    int32_t toindex;
    int32_t nwords;
    int16_t error;
    const char* why;
  } cases[] = {
      {"(+ a b c)", 3, 0, kErrStepNotFound, "the step lacks its destination"},
      {"(+ a b c)", 4, 1, kErrStepNotFound, "the destination beyond the operands"},
      {"(+ a b c)", -1, 1, kErrStepNotFound, "a negative destination"},
      {"(/ a b)", 1, 1, kErrStepNotFound, "no longer a sum"},
      {"(* F G)", 2, 1, kErrDoNotCommute, "the factors do not commute"},
      {"(+ a b c)", 1, 1, kErrDoNotCommute, "nothing moves"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.line + ")");
    Obj** node = expr(lineCount() - 1);
    Sel sel;
    SetStrSel(&sel, node, 0, 1);
    const std::string before = PrintTree(node);
    // nwords is the number of recorded words: in the first row it is 0, so the step fails although
    // toindex holds a usable 3. With three operands 3 is the last valid gap, so 4 is refused.
    EXPECT_EQ(oPROTECT(ReCommute(line(lineCount() - 1), &sel, &c.toindex, c.nwords)), c.error) << c.why;
    EXPECT_EQ(PrintTree(node), before) << c.why;
    ResetErrorNObj();
  }
}
}  // namespace
