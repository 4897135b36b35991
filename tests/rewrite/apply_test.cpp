/*
 * Checks the mode in which the user applies an operation to both sides of a relation, or to blanks
 * added to an expression without changing its value. Starting the mode adds a line and selects the
 * places to type into; the codes passed to ApplyCommand are gathered and become one recorded step
 * when the mode ends. ReApply takes the words of such a step and types them again. The tests share
 * the globals ApplyMode, ApplyProp and TheSelection, and watch recorded steps, queued lines and
 * typed codes through the fixture's hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "rewrite/apply.h"
#include "rewrite/commands.h"
#include "rewrite/manipulation_fixture.h"
#include "support/trees.h"

namespace {
constexpr int16_t kErrCannotApply = 13263;
constexpr int16_t kErrStepNotFound = 13270;

using Applying = ManipulationTest;

// The selection ends at the first entry without an object. The trees are joined by single blanks.
std::string selectedNodes() {
  std::string text;
  for (int32_t i = 0; TheSelection[i].obj; ++i) text += (i ? " " : "") + PrintTree(TheSelection[i].obj);
  return text;
}

// The blanks come in pairs that cancel: what is added is also subtracted, and what multiplies also
// divides. In a relation no blanks are needed, since both sides are selected whole.
TEST_F(Applying, PlacesToTypeIntoThatKeepTheValue) {
  const struct {
    const char* line;
    std::vector<int32_t> path;  // to the object applied to
    const char* result;
    const char* selected;
    const char* why;
  } cases[] = {
      {"(= a b)", {}, "(= $a $b)", "$a $b", "both sides of a relation"},
      {"(< a b)", {}, "(< $a $b)", "$a $b", "both sides of an inequality"},
      {"(+ x 1)", {}, "(+ $x 1 (( ?) (- (( ?)))", "? ?", "a sum: plus a blank, minus a blank"},
      {"(* x 2)", {}, "(* $x 2 (( ?) (/ 1 (( ?)))", "? ?", "a product: times a blank, over a blank"},
      {"(/ a b)", {}, "(/ (* ? $a) (* ? $b))", "? ?", "a quotient: a blank above and below"},
      {"(= y (- x))", {1}, "(= $y (+ (- $x) (( ?) (- (( ?))))", "? ?", "a negation becomes a sum"},
      {"(+ x (- y))", {1}, "(+ $x (- $y) (( ?) (- (( ?)))", "? ?", "a negation in a sum prepares the sum"},
  };
  for (const auto& c : cases) {
    given(std::string("(A ") + c.line + ")");
    Obj** obj = expr(lineCount() - 1);
    // Each index goes one level down, so {1} in (= y (- x)) reaches (- x). An empty path applies
    // to the entire entry.
    for (int32_t i : c.path) obj = Slot(obj, i);
    BeginApply(obj);
    // The line count is read again, because starting the mode has added a line and the result
    // stands in that one.
    EXPECT_EQ(PrintTree(expr(lineCount() - 1)), c.result) << c.why;
    EXPECT_EQ(selectedNodes(), c.selected) << c.why;
    EXPECT_TRUE(TreeIsSound(line(lineCount() - 1))) << c.why;
    EXPECT_EQ(ApplyMode, 1);
    // Cleared by hand so that the next case starts outside the mode.
    ApplyMode = 0;
  }
}

TEST_F(Applying, WhatTheCommandRefuses) {
  // Five lines, so a count of five after each refusal shows that no line was added.
  given("(A (\\ a b)) (A (= y (< a b))) (A x) (A (= a b)) (A (= a c))");
  const struct {
    std::vector<Obj**> entries;
    const char* why;
  } cases[] = {
      {{expr(0)}, "a relation of not equal"},
      {{Slot(expr(1), 1)}, "a relation that does not stand in a line"},
      {{expr(2)}, "a variable"},
      {{expr(3), expr(4)}, "two entries"},
      {{}, "nothing selected"},
  };
  for (const auto& c : cases) {
    ZeroTheSel();
    for (Obj** entry : c.entries) Select(entry, kSelWhole);
    EXPECT_EQ(oPROTECT(DoApply()), kErrCannotApply) << c.why;
    EXPECT_EQ(lineCount(), 5) << c.why;
    EXPECT_EQ(ApplyMode, 0) << c.why;
  }
  // The check sits behind the command too: calling BeginApply directly on the object is refused in
  // the same way.
  EXPECT_EQ(oPROTECT(BeginApply(expr(0))), kErrCannotApply) << "not equal";
}

TEST_F(Applying, TheTypedCommandsAreRecordedUntilTheModeEnds) {
  given("(A (< a b))");
  Select(expr(0), kSelWhole);
  DoApply();
  ASSERT_EQ(lineCount(), 2);
  EXPECT_EQ(ApplyProp, line(1));
  EXPECT_EQ(ApplyMode, 1);
  // The selection has moved from the old line to the two sides of the new one.
  EXPECT_EQ(TheSelection[0].obj, Slot(expr(1), 0));
  EXPECT_EQ(TheSelection[1].obj, Slot(expr(1), 1));
  for (int32_t code : {0x2A, 0x2D, 0x7003, 0x32}) ApplyCommand(code);
  // Codes are held back while the mode lasts; a step appears only when it ends.
  EXPECT_TRUE(hooks.steps.empty());
  DoApply();  // again: ends the mode
  EXPECT_EQ(ApplyMode, 0);
  ASSERT_EQ(hooks.steps.size(), 1u);
  EXPECT_EQ(hooks.steps[0].opcode, 13);
  EXPECT_EQ(hooks.steps[0].line, line(1));
  // Of the four codes sent, 0x7003 is missing here. The selection words describe what was selected
  // before the mode began, so a replay can start from the same place.
  EXPECT_EQ(hooks.steps[0].words, (std::vector<int32_t>{0x8001, 0x3C02, -1, 65535, 65535, 0x2A, 0x2D, 0x32, 0}))
      << "the mode word, the selection, the codes but the algebra command's, 0";
  EXPECT_EQ(ConclusionOf(line(1))->unfounded, 1) << "an inequality is derived again";
  EXPECT_EQ(hooks.queued, std::vector<Obj**>{line(1)});
  EXPECT_EQ(lineCount(), 2);
}

// However the line of Apply mode goes, the mode ends with it and nothing
// is recorded into it: its typed codes are dropped.
TEST_F(Applying, TheModeEndsWithItsLineUnrecorded) {
  for (const char* kind : {"a conclusion", "an assumption worked in place"}) {
    given("(A (= a b))");
    const int32_t first = lineCount() - 1;
    Select(expr(first), kSelWhole);
    DoApply();
    ASSERT_EQ(ApplyMode, 1) << kind;
    // Makes the original line the one worked on, in place of the line the mode added.
    if (std::string(kind) == "an assumption worked in place") ApplyProp = line(first);
    for (int32_t code : {0x2A, 0x32}) ApplyCommand(code);
    // Kept in a local variable because the deletion resets ApplyProp to null.
    Obj** going = ApplyProp;
    // The selection points into the line about to go, so it is emptied first.
    ZeroTheSel();
    DeleteObj((*going)->parent, (*going)->parentindex, (*going)->parentindex + 1);
    EXPECT_EQ(ApplyMode, 0) << kind;
    EXPECT_EQ(ApplyProp, nullptr) << kind;
    EXPECT_EQ(AdditionalStepDataCount(), 0) << kind << ": the typed codes dropped";
    EXPECT_TRUE(hooks.steps.empty()) << kind;
    StopApplying();
    EXPECT_TRUE(hooks.steps.empty()) << kind << ": a later end records nothing";
    hooks.lines.clear();
  }
}

// The counterpart of the inequality above. The same operation on both sides of an equation leaves
// nothing to derive again, so the line is neither marked nor queued.
TEST_F(Applying, AnEquationIsNotQueued) {
  given("(A (= a b))");
  Select(expr(0), kSelWhole);
  DoApply();
  StopApplying();
  EXPECT_EQ(ConclusionOf(line(1))->unfounded, 0);
  EXPECT_TRUE(hooks.queued.empty());
}

TEST_F(Applying, CommandsThatEndTheMode) {
  for (int32_t code : {0x6101, 0x6605, 0x7410, 0x7560, 0x5401}) {
    // The mode is set up by hand instead of through DoApply, so no mode word or selection is
    // recorded, and a step holds just its closing 0 when the command itself is left out.
    ApplyMode = 1;
    ApplyProp = nullptr;
    given("(A (= a b))");
    ApplyProp = line(lineCount() - 1);
    (*ApplyProp)->type = 'C';
    ApplyCommand(code);
    EXPECT_EQ(ApplyMode, 0) << std::hex << code;
    ASSERT_FALSE(hooks.steps.empty());
    // Steps pile up over the loop, so the last one belongs to this code.
    EXPECT_EQ(hooks.steps.back().words, std::vector<int32_t>{0}) << "not recorded: " << std::hex << code;
  }
}

TEST_F(Applying, SuspendedAroundAManipulation) {
  given("(A (= a b))");
  Select(expr(0), kSelWhole);
  DoApply();
  ApplyCommand(0x2B);
  // Interrupting closes the step recorded so far. Resuming starts a second one on the same line
  // instead of continuing the first.
  InterruptApplying();
  EXPECT_EQ(ApplyMode, 0);
  EXPECT_EQ(ApplyModeInterrupted, 1);
  ASSERT_EQ(hooks.steps.size(), 1u);
  EXPECT_EQ(hooks.steps[0].words, (std::vector<int32_t>{0x8001, 0x3D02, -1, 65535, 65535, 0x2B, 0}));
  ResumeApplying();
  EXPECT_EQ(ApplyMode, 1);
  EXPECT_EQ(ApplyModeInterrupted, 0);
  ApplyCommand(0x33);
  StopApplying();
  ASSERT_EQ(hooks.steps.size(), 2u);
  // The second step starts with 0x8002 and lists two selections. The 0 and 1 before each -1 are
  // the slots of the left and right side, where the first step, made on the entire entry, has an
  // empty path.
  EXPECT_EQ(hooks.steps[1].words, (std::vector<int32_t>{0x8002, 0x3D02, 0, -1, 65535, 65535, 0x3D02, 1, -1, 65535, 65535, 0x33, 0}))
      << "resumed on the two places selected";
}

// An apply step on the conclusion a < b replayed; each typed code stands
// for an operation typed into both sides.
class ReplayingApply : public Applying {
 protected:
  // The three codes have a meaning only in typeIntoBothSides, which plays the part of the editor.
  static constexpr int32_t kTimesMinusTwo = 0x0101;
  static constexpr int32_t kTimesTwo = 0x0102;
  static constexpr int32_t kPlusFive = 0x0103;

  void SetUp() override {
    Applying::SetUp();
    given("(A (< a b))");
    (*line(0))->type = 'C';
    hooks.keystroke = [this](int32_t code) { typeIntoBothSides(code); };
  }

  void typeIntoBothSides(int32_t code) {
    std::vector<Obj**> places;
    // The places are copied out first, because the loop below empties and rebuilds the selection
    // while it replaces them.
    for (int32_t i = 0; TheSelection[i].obj; ++i) places.push_back(TheSelection[i].obj);
    ZeroTheSel();
    for (Obj** place : places) {
      // The old side is duplicated into the new expression, since the original is what SetMe
      // replaces.
      Obj** typed = code == kPlusFive ? nPlus(DupObj(place), Tree("5"))
                                       : nTimes(Tree(code == kTimesTwo ? "2" : "(- 2)"), DupObj(place));
      SetMe(place, typed);
      // Selecting the results lets a further code apply to them in turn.
      Select(typed, kSelWhole);
    }
    // Reports which operator was typed. The tests expect the sign of a factor to matter after '*'
    // and no check after '+'.
    hooks.lastOperator = code == kPlusFive ? '+' : '*';
  }

  int16_t replayed(std::vector<int32_t> data) {
    // Gives the error code of the replay, 0 when it went through.
    return oPROTECT(ReApply(line(0), data.data(), static_cast<int32_t>(data.size())));
  }
};

// Multiplying a < b by -2 reverses it, so the replay has to change the relation as well as both
// sides. Afterwards both modes are off and nothing stays selected.
TEST_F(ReplayingApply, ANegativeFactorFlipsTheInequality) {
  ASSERT_EQ(replayed({0x8001, 0x3C02, -1, 65535, 65535, kTimesMinusTwo, 0}), 0);
  EXPECT_EQ(PrintTree(expr(0)), "(> (* (- 2) $a) (* (- 2) $b))");
  EXPECT_EQ(ApplyMode, 0);
  EXPECT_EQ(ReApplyingMode, 0);
  EXPECT_EQ(TheSelection[0].obj, nullptr);
}

TEST_F(ReplayingApply, OtherOperationsKeepIt) {
  const struct {
    int32_t code;
    const char* result;
    const char* why;
  } cases[] = {
      {kPlusFive, "(< (+ $a 5) (+ $b 5))", "an addition is never checked"},
      {kTimesTwo, "(< (* 2 $a) (* 2 $b))", "a positive factor"},
  };
  for (const auto& c : cases) {
    // Puts back a fresh a < b, since the case before has changed the line, and compiles it again
    // before the replay.
    SetObj0(line(0), Tree("(< a b)"));
    ReCompile = 1;
    ASSERT_EQ(compile(), 0);
    ASSERT_EQ(replayed({0x8001, 0x3C02, -1, 65535, 65535, c.code, 0}), 0) << c.why;
    EXPECT_EQ(PrintTree(expr(0)), c.result) << c.why;
  }
}

TEST_F(ReplayingApply, AnOldRecordingWithoutTheModeWord) {
  // The same words as the first replay without the leading 0x8001, and the same result: a first
  // word that is a selection is read as one.
  ASSERT_EQ(replayed({0x3C02, -1, 65535, 65535, kTimesMinusTwo, 0}), 0);
  EXPECT_EQ(PrintTree(expr(0)), "(> (* (- 2) $a) (* (- 2) $b))");
}

// The words are checked as a whole before anything is typed. Several cases have the valid
// kTimesTwo ahead of the fault, and still no code is typed and the line is unchanged.
TEST_F(ReplayingApply, OnlyTheStepsOwnRecordedCodesAreTyped) {
  const struct {
    std::vector<int32_t> data;
    const char* why;
  } cases[] = {
      {{0x8001, 0x3C02, -1, 65535, 65535, kTimesTwo}, "no 0 word ends the codes"},
      {{0x8001, 0x3C02, -1, 65535}, "the selection runs past the words"},
      {{}, "no words"},
      {{0x8003, 0x3C02, -1, 65535, 65535, 0}, "an unknown mode"},
      {{0x8001, 0x3C02, -1, 65535, 65535, kTimesTwo, 0x6103, 0}, "a clipboard or undo command"},
      {{0x8001, 0x3C02, -1, 65535, 65535, 0x6601, 0}, "a line editing command"},
      {{0x8001, 0x3C02, -1, 65535, 65535, 0x7001, 0}, "an algebra command"},
      {{0x8001, 0x3C02, -1, 65535, 65535, 0x7402, 0}, "a notebook command"},
      {{0x8001, 0x3C02, -1, 65535, 65535, 0x7565, 0}, "quit"},
      {{0x8001, 0x3C02, -1, 65535, 65535, 0x5401, 0}, "inserting indices"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replayed(c.data), kErrStepNotFound) << c.why;
    EXPECT_TRUE(hooks.typed.empty()) << c.why;
    EXPECT_EQ(PrintTree(expr(0)), "(< $a $b)") << c.why;
    EXPECT_EQ(ReApplyingMode, 0) << c.why;
    EXPECT_EQ(ApplyMode, 0) << c.why;
  }
}

TEST(FlipRel, StrictAndInclusiveInequalitiesSwap) {
  // The brackets stand for the inclusive inequalities. Equal and not equal are symmetric and come
  // back as they are.
  const std::pair<uint8_t, uint8_t> cases[] = {{'<', '>'}, {'>', '<'}, {'[', ']'}, {']', '['}, {'=', '='}, {'\\', '\\'}};
  for (const auto& [type, flipped] : cases) EXPECT_EQ(FlipRel(type), flipped) << type;
}
}  // namespace
