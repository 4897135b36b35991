/*
 * Checks taking an expression into a new line, by command, by drop and by replay. The command
 * copies each selected line below its source, while a drop copies the line under the point and
 * fills the blank there with the selected part. Both record one step whose words locate the
 * expressions by paths, and ReTake follows such words on an existing line. Dragging depends on the
 * global sCanTake, which its fixture switches on and restores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "rewrite/manipulation_fixture.h"
#include "rewrite/take.h"
#include "support/trees.h"

namespace {
constexpr int16_t kErrStepNotFound = 13270;
// The first word of a path, holding the operator in the high byte and its operand count in the low
// one: '=' is 0x3D, so this is 0x3D02.
constexpr int32_t kEquationOfTwo = '=' << 8 | 2;

using Taking = ManipulationTest;

TEST_F(Taking, TwoLinesGiveTwoNewLines) {
  given("(A (= x 1)) (A (= y 2))");
  Select(line(0), kSelWhole);
  Select(line(1), kSelWhole);
  DoTake();
  EXPECT_EQ(allLines(), "(= $x 1) | (= $x 1) | (= $y 2) | (= $y 2)") << "each below its source, unchanged";
  ASSERT_EQ(hooks.steps.size(), 1u);
  EXPECT_EQ(hooks.steps[0].opcode, 17);
  EXPECT_EQ(hooks.steps[0].line, line(1)) << "recorded on the first new line";
  // One step covers both lines. Each path ends with -1 straight after its first word because the
  // whole equation is meant, and -5 closes the list.
  EXPECT_EQ(hooks.steps[0].words,
            (std::vector<int32_t>{kEquationOfTwo, -1, 65535, 65535, kEquationOfTwo, -1, 65535, 65535, -5}));
  EXPECT_EQ(TheSelection[0].obj, line(1)) << "the new lines selected";
  EXPECT_EQ(TheSelection[1].obj, line(3));
  // An entry with a null obj ends the selection, so nothing but the two new lines is selected.
  EXPECT_EQ(TheSelection[2].obj, nullptr);
}

TEST_F(Taking, AFailedRecordingTakesTheNewLinesAway) {
  given("(A (= x 1)) (A (= y 2))");
  Select(line(0), kSelWhole);
  Select(line(1), kSelWhole);
  // The recording fails after the lines were made, so both must be removed again and the step data
  // gathered for them dropped.
  hooks.failingStep = kErrStepNotFound;
  EXPECT_EQ(oPROTECT(DoTake()), kErrStepNotFound);
  EXPECT_EQ(allLines(), "(= $x 1) | (= $y 2)");
  EXPECT_EQ(AdditionalStepDataCount(), 0);
}

// z = 2 * x at the top, y = ? below it with the blank at 40..60 of 30..50.
class TakeDragging : public Taking {
 protected:
  void SetUp() override {
    Taking::SetUp();
    given("(A (= z (* 2 x))) (A (= y ?))");
    place(theory(), 0, 0, 500, 500);
    place(line(0), 0, 0, 200, 20);
    place(expr(0), 0, 0, 200, 20);
    // Rectangles are relative to the parent: the blank at 40..60 by 0..20 in its equation comes
    // out at 30..50 on the page, which is what the highlight is compared with.
    place(line(1), 0, 30, 200, 50);
    place(expr(1), 0, 0, 200, 20);
    place(Slot(expr(1), 0), 0, 0, 20, 20);
    place(Slot(expr(1), 1), 40, 0, 60, 20);
    // sCanTake is a global shared with other tests, so its value is kept here for TearDown to put
    // back.
    savedCanTake = sCanTake;
    sCanTake = 1;
  }
  void TearDown() override {
    sCanTake = savedCanTake;
    Taking::TearDown();
  }
  static int dropAt(int32_t x, bool doIt) {
    const oPoint point = {x, 40};
    return TryTake(&point, doIt);
  }
  uint8_t savedCanTake = 0;
};

TEST_F(TakeDragging, OnlyWhenTakingIsEnabled) {
  Select(Slot(expr(0), 1), kSelWhole);
  sCanTake = 0;
  EXPECT_EQ(dropAt(50, false), 0);
  EXPECT_EQ(dropAt(50, true), 0);
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(TakeDragging, ThePartFillsTheBlank) {
  Select(Slot(expr(0), 1), kSelWhole);
  ASSERT_EQ(dropAt(50, false), 1);
  EXPECT_EQ(hooks.highlight.left, 40);
  EXPECT_EQ(hooks.highlight.top, 30);
  EXPECT_EQ(hooks.highlight.right, 60);
  EXPECT_EQ(hooks.highlight.bottom, 50);
  EXPECT_EQ(lineCount(), 2);

  ASSERT_EQ(dropAt(50, true), 1);
  EXPECT_EQ(allLines(), "(= z (* 2 $x)) | (= $y ?) | (= $y (* 2 $x))");
  ASSERT_EQ(hooks.steps.size(), 1u);
  EXPECT_EQ(hooks.steps[0].opcode, 1041);
  EXPECT_EQ(hooks.steps[0].line, line(2));
  // The blank in the new line, the taken part's line as contingent 1 (0 is
  // the line copied), the part in its line.
  EXPECT_EQ(hooks.steps[0].words,
            (std::vector<int32_t>{kEquationOfTwo, 1, -1, 65535, 65535, 1, kEquationOfTwo, 1, -1, 65535, 65535}));
  EXPECT_EQ(ContingAt(line(2), 1), line(0));
  // The ? was the only blank in the new line, so its conclusion no longer asks for a check for
  // unknowns.
  EXPECT_EQ(ConclusionOf(line(2))->checkForUnknowns, 0);
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(TakeDragging, WhatDoesNotTake) {
  const struct {
    std::vector<Sel> entries;
    int32_t x;
    const char* why;
  } cases[] = {
      {{{Slot(expr(0), 1), kSelWhole}}, 10, "no blank under the point"},
      {{{line(0), kSelWhole}}, 50, "a whole line is nothing to take"},
      {{{Slot(expr(0), 1), kSelCaretAfter}}, 50, "a caret is nothing to take"},
      {{{Slot(expr(1), 1), kSelWhole}}, 50, "the blank itself selected"},
      {{{Slot(expr(0), 1), kSelWhole}, {Slot(expr(0), 0), kSelWhole}}, 50, "two entries"},
  };
  for (const auto& c : cases) {
    // Entries left from the case before would make it a selection of several, which is refused
    // anyway, and the case would prove nothing.
    ZeroTheSel();
    for (const Sel& entry : c.entries) Select(entry.obj, entry.whole);
    // The preview and the real drop must refuse alike, or a place would light up that then does
    // nothing.
    EXPECT_EQ(dropAt(c.x, false), 0) << c.why;
    EXPECT_EQ(dropAt(c.x, true), 0) << c.why;
    EXPECT_EQ(lineCount(), 2) << c.why;
  }
}

class ReplayingTake : public Taking {
 protected:
  void SetUp() override {
    Taking::SetUp();
    given("(A (= z (* 2 x))) (A (= y ?))");
    (*line(1))->type = 'C';
    // The source line is contingent 0 because no copied line comes before it, so the replayed data
    // say 0 where a recorded drop says 1.
    AppendConting(line(1), line(0));
  }
  int16_t replayed(std::vector<int32_t> data) {
    return oPROTECT(ReTake(line(1), data.data(), static_cast<int32_t>(data.size())));
  }
};

TEST_F(ReplayingTake, TheRecordedPartFillsTheRecordedBlank) {
  // Five words lead to the blank, one names the contingent, and five lead to slot 1 of that line,
  // the product 2x.
  ASSERT_EQ(replayed({kEquationOfTwo, 1, -1, 65535, 65535, 0, kEquationOfTwo, 1, -1, 65535, 65535}), 0);
  EXPECT_EQ(PrintTree(expr(1)), "(= $y (* 2 $x))");
}

TEST_F(ReplayingTake, TheCommandsStepChangesNothing) {
  // Here -5 stands where a drop's data have a contingent, so there is no blank to fill and the
  // copied line is already right.
  ASSERT_EQ(replayed({kEquationOfTwo, -1, 65535, 65535, -5}), 0);
  EXPECT_EQ(PrintTree(expr(1)), "(= $y ?)");
}

TEST_F(ReplayingTake, DataThatDoesNotFit) {
  EXPECT_EQ(replayed({kEquationOfTwo, 1, -1, 65535, 65535}), kErrStepNotFound) << "no contingent";
  // The line has a single contingent, at index 0, so 3 points beyond the list.
  EXPECT_EQ(replayed({kEquationOfTwo, 1, -1, 65535, 65535, 3, kEquationOfTwo, -1, 65535, 65535}), kErrStepNotFound)
      << "no such contingent";
  EXPECT_EQ(replayed({kEquationOfTwo, 1, -1, 65535, 65535, 0}), kErrStepNotFound) << "no part";
  EXPECT_EQ(PrintTree(expr(1)), "(= $y ?)");
}
}  // namespace
