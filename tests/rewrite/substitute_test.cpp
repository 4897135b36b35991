/*
 * Exercises substitution of equations into expressions through three entrances: a command on the
 * selection, the replay of a recorded step, and a drop at a point. PrepSubstitute sorts the
 * selection into sources and targets held in globals, and DoSubOnSel then rewrites a target in
 * place, so the order of those two calls matters. The command and the drop leave the target's line
 * alone, add a new line below and record a step. Its words carry the target's path, then a
 * contingent and a flag for the source, and replay reads such contingent and flag pairs back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "rewrite/manipulation_fixture.h"
#include "rewrite/substitute.h"
#include "support/trees.h"

namespace {
constexpr int16_t kErrNothingToSubstitute = 13256;
constexpr int16_t kErrStepNotFound = 13270;
constexpr int16_t kErrSourceNotEquality = 13285;

// The selection, the prepared sources and targets and AutoSimplifyMode are globals that outlive a
// single call, so a helper used several times in one test has to reset what it depends on.
class Substituting : public ManipulationTest {
 protected:
  // Line 0 the source equation, line 1 the target, whose right side is
  // substituted in place.
  std::string substituted(const char* source, const char* target) {
    // Lines are appended to those already there, so the helper finds its two lines by counting
    // from the end. That lets a test call it in a loop without emptying the document.
    given(std::string("(A ") + source + ") (A (= y " + target + "))");
    // Without this the equation of the previous case would still be selected and would count as an
    // earlier source.
    ZeroTheSel();
    Select(expr(lineCount() - 2), kSelWhole);
    Select(Slot(expr(lineCount() - 1), 1), kSelWhole);
    // A result of 0 means that at least one source and one target were found. Only then is
    // targetsels[0], used next, filled in for this case.
    EXPECT_EQ(PrepSubstitute(), 0);
    Obj** result = DoSubOnSel(targetsels[0].obj, targetsels[0].whole);
    // DoSubOnSel returns the place it rewrote, and autosimplify gets that together with the line
    // that holds it. Whether the result is tidied depends on AutoSimplifyMode, as the two cases
    // with (+ a b x) show.
    autosimplify(line(lineCount() - 1), result);
    EXPECT_TRUE(TreeIsSound(line(lineCount() - 1)));
    return PrintTree(Slot(expr(lineCount() - 1), 1));
  }
};

TEST_F(Substituting, TheEquationReplacesWhatItsLeftSideMatches) {
  const struct {
    const char* source;
    const char* target;
    bool autoSimplify;
    const char* result;
    const char* why;
  } cases[] = {
      {"(= (; f `x) (^ `x 2))", "(; f (+ a 1))", false, "(^ (+ $a 1) 2)", "a wildcard binds the argument"},
      {"(= (+ a b) c)", "(+ a b x)", false, "(+ 0 $c $x)", "part of a sum, the identity on the empty side"},
      {"(= (+ a b) c)", "(+ a b x)", true, "(+ $c $x)", "auto-simplify tidies the side"},
      {"(= x 2)", "(+ x (j (* x d x) 0 1))", false, "(+ 2 (j (* $x $d $x) 0 1))",
       "the variable of integration stays"},
      {"(= x 2)", "(j (* x d x) 0 1)", false, "(j (* $x $d $x) 0 1)", "a definite integral over x is left"},
      {"(= x 2)", "(* x (; f x))", false, "(* 2 (; $f 2))", "every occurrence"},
      {"(= a b)", "(+ x y)", false, "(+ $x $y)", "nothing matches"},
  };
  for (const auto& c : cases) {
    // Set for each case, because the mode would otherwise carry over. With it off, replacing a + b
    // in a + b + x leaves (+ 0 c x); with it on, the 0 disappears.
    AutoSimplifyMode = c.autoSimplify;
    EXPECT_EQ(substituted(c.source, c.target), c.result) << c.why;
  }
}

// Two sources share the left side x. The later line is selected first, so x = 2 becomes source 0
// and its value is used, which shows that selection order decides and not the order of lines.
TEST_F(Substituting, TheFirstSourceInSelectionOrderWins) {
  given("(A (= x 1)) (A (= x 2)) (A (= y x))");
  Select(expr(1), kSelWhole);
  Select(expr(0), kSelWhole);
  Select(Slot(expr(2), 1), kSelWhole);
  ASSERT_EQ(PrepSubstitute(), 0);
  // Both equations are kept as sources even though they rewrite the same name; the choice between
  // them falls during the substitution.
  ASSERT_EQ(nvars, 2);
  DoSubOnSel(targetsels[0].obj, targetsels[0].whole);
  EXPECT_EQ(PrintTree(expr(2)), "(= $y 2)");
}

TEST_F(Substituting, TheCommandMakesARecordedLine) {
  given("(A (= (; f `x) (^ `x 2))) (A (= y (; f (+ a 1))))");
  Select(expr(0), kSelWhole);
  Select(Slot(expr(1), 1), kSelWhole);
  // Unlike the helper above, the command does its own preparation, works on a copy of the target's
  // line and records the step.
  DoSubstitute();
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(PrintTree(expr(1)), "(= $y (; $f (+ $a 1)))") << "the target's line stays";
  EXPECT_EQ(PrintTree(expr(2)), "(= $y (^ (+ $a 1) 2))");
  EXPECT_EQ(TheSelection[0].obj, line(2)) << "the new line selected";
  ASSERT_EQ(hooks.steps.size(), 1u);
  EXPECT_EQ(hooks.steps[0].opcode, 16);
  EXPECT_EQ(hooks.steps[0].line, line(2));
  // The target's path, then the source as contingent 1 (0 is the line it
  // was copied from) and its flag: forward, the last source.
  EXPECT_EQ(hooks.steps[0].words, (std::vector<int32_t>{0x3D02, 1, -1, 65535, 65535, 1, 2}));
  // Contingents are counted from 0, so the source at index 1 agrees with the 1 that follows the
  // path in the recorded words.
  ASSERT_EQ(ContingCount(line(2)), 2);
  EXPECT_EQ(ContingAt(line(2), 1), line(0));
}

TEST_F(Substituting, TheCommandNeedsASourceAndATarget) {
  given("(A (= x 2)) (A (+ x 1))");
  Select(expr(0), kSelWhole);
  // The error is raised, not returned, and oPROTECT turns it into a code that can be compared.
  EXPECT_EQ(oPROTECT(DoSubstitute()), kErrNothingToSubstitute) << "no target";
  ZeroTheSel();
  Select(expr(1), kSelWhole);
  EXPECT_EQ(oPROTECT(DoSubstitute()), kErrNothingToSubstitute) << "no source";
  // Neither failure may leave a half-made copy of the target's line behind.
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(Substituting, SortingTheSelection) {
  given("(A (= x 2)) (A (+ x 1 y))");
  Select(expr(0), kSelWhole);
  Select(Slot(expr(1), 0), kSelCaretBefore);
  Select(Slot(expr(1), 1), kSelCaretAfter);
  // Start and end are both 2, so the range holds no operand and cannot serve as a target.
  SelectStr(expr(1), 2, 2);
  EXPECT_EQ(PrepSubstitute(), 1) << "carets and empty ranges are no targets";
  // The source is still counted when no target turns up, so nvars alone does not tell whether
  // substitution can go ahead.
  EXPECT_EQ(nvars, 1);

  ZeroTheSel();
  // This goes below the two earlier lines, so the new equation is expr(2) and expr(1) is still the
  // sum, which is now selected whole as the target.
  given("(A (= (( x) (( 3)))");
  Select(expr(2), kSelWhole);
  Select(expr(1), kSelWhole);
  ASSERT_EQ(PrepSubstitute(), 0);
  EXPECT_EQ(PrintTree(names[0]), "$x") << "parentheses skipped";
  EXPECT_EQ(PrintTree(values[0]), "3");
  // The source equation itself is noted beside its two sides, as the whole expr(2) and not a
  // stripped copy.
  EXPECT_EQ(forbidden[0], expr(2));
  EXPECT_EQ(inTheory[0], theory());
  EXPECT_EQ(ntargets, 1);
}

TEST_F(Substituting, AtMostThirtyTwoSources) {
  std::string props;
  for (int i = 0; i < 33; ++i) props += "(A (= x " + std::to_string(i) + "))";
  given(props + "(A (+ x 1))");
  // The 33 equations fill the 32 places before the sum at index 33 is reached. The target is
  // therefore never taken up, and the result is 1 although one was selected.
  for (int i = 0; i < 34; ++i) Select(expr(i), kSelWhole);
  EXPECT_EQ(PrepSubstitute(), 1) << "the rest of the selection is ignored";
  EXPECT_EQ(nvars, 32);
}

class ReplayingSubstitution : public Substituting {
 protected:
  // Line 0 the source, line 1 the conclusion with the source as its
  // contingent 0; the data replayed on the conclusion's right side.
  int16_t replayed(const char* source, const char* target, std::vector<int32_t> data) {
    given(std::string("(A ") + source + ") (A (= y " + target + "))");
    (*line(1))->type = 'C';
    // The source is the only contingent here, so the data name it as 0, where a step recorded by
    // the command has 1.
    AppendConting(line(1), line(0));
    Sel sel;
    // Replay receives its target as an argument, so the Sel is filled in directly and TheSelection
    // is not involved.
    SetWholeSel(&sel, Slot(expr(1), 1), kSelWhole);
    return oPROTECT(ReSubstitute(line(1), &sel, data.data(), static_cast<int32_t>(data.size())));
  }
};

TEST_F(ReplayingSubstitution, TheRecordedSourcesAndDirection) {
  // The pair {0, 2} reads as contingent 0 with flag 2, where 2 marks the last source and the
  // absent 1 means left to right.
  EXPECT_EQ(replayed("(= x 2)", "(+ x 1)", {0, 2}), 0);
  EXPECT_EQ(PrintTree(expr(1)), "(= $y (+ 2 1))");
  EXPECT_EQ(BackwardsSubstitute, 0);
}

TEST_F(ReplayingSubstitution, RightToLeft) {
  // Flag 3 is 2 + 1: the last source, used from right to left. Both 2s turn into x, including the
  // one inside the product.
  EXPECT_EQ(replayed("(= x 2)", "(+ 2 (* 3 2))", {0, 3}), 0);
  EXPECT_EQ(PrintTree(expr(1)), "(= $y (+ $x (* 3 $x)))") << "every occurrence of the right side";
  EXPECT_EQ(BackwardsSubstitute, 0) << "the direction holds for the replay alone";
}

TEST_F(ReplayingSubstitution, DataThatDoesNotFit) {
  const struct {
    const char* source;
    std::vector<int32_t> data;
    int16_t error;
    const char* why;
  } cases[] = {
      {"(= x 2)", {0, 0}, kErrStepNotFound, "no flag marks the last source"},
      {"(= x 2)", {0}, kErrStepNotFound, "a source without its flag"},
      {"(= x 2)", {}, kErrStepNotFound, "no words"},
      {"(= x 2)", {5, 2}, kErrStepNotFound, "no such contingent"},
      {"(< x 2)", {0, 2}, kErrSourceNotEquality, "the source is no longer an equation"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replayed(c.source, "(+ x 1)", c.data), c.error) << c.why;
    // A replay that fails must leave the target as it was, also when the error comes from the
    // data's end.
    EXPECT_EQ(PrintTree(Slot(expr(lineCount() - 1), 1)), "(+ $x 1)") << c.why;
    ResetErrorNObj();
    for (int32_t i = lineCount() - 1; i >= 0; --i) DeleteObj(theory(), firstLine + i, firstLine + i + 1);
  }
}
}  // namespace

namespace {
// x = 2 at the top; below it y = x + 1 + x with its sum at 40..160 of
// 30..50, the operands 20 wide at 40, 80 and 120.
class SubstituteDragging : public Substituting {
 protected:
  void SetUp() override {
    Substituting::SetUp();
    given("(A (= x 2)) (A (= y (+ x 1 x)))");
    layOut();
    Select(expr(0), kSelWhole);
  }
  // Each rectangle is relative to its parent. The third operand lies at 80..100 within the sum,
  // which starts at 40 in a line that starts at 30, so on the page it is at 120..140 by 30..50.
  void layOut() {
    place(theory(), 0, 0, 500, 500);
    place(line(0), 0, 0, 200, 20);
    place(expr(0), 0, 0, 200, 20);
    place(line(1), 0, 30, 200, 50);
    place(expr(1), 0, 0, 200, 20);
    place(Slot(expr(1), 0), 0, 0, 20, 20);
    place(Slot(expr(1), 1), 40, 0, 160, 20);
    for (int32_t i = 0; i < (*Slot(expr(1), 1))->count; ++i) place(Slot(Slot(expr(1), 1), i), 40 * i, 0, 40 * i + 20, 20);
  }
  // With doIt false a drop only shows what would happen; with true it carries the substitution
  // out. Both return 1 when the drop applies and 0 when it does not.
  static int dropAt(int32_t x, int32_t y, bool doIt) {
    const oPoint point = {x, y};
    return TrySubstitute(&point, doIt);
  }
  static std::string zoneText(const oZone& z) {
    return std::to_string(z.left) + " " + std::to_string(z.top) + " " + std::to_string(z.right) + " " +
           std::to_string(z.bottom);
  }
};

TEST_F(SubstituteDragging, ThePlaceUnderThePoint) {
  // The point lies in the first x, at 40..60, which matches the left side by itself, so only that
  // operand is framed.
  ASSERT_EQ(dropAt(50, 40, false), 1);
  EXPECT_EQ(zoneText(hooks.highlight), "40 30 60 50");
  EXPECT_EQ(hooks.highlightRow, 2);
  EXPECT_EQ(hooks.highlightCol, 3);
  EXPECT_EQ(lineCount(), 2);

  ASSERT_EQ(dropAt(50, 40, true), 1);
  EXPECT_EQ(allLines(), "(= $x 2) | (= $y (+ $x 1 $x)) | (= $y (+ 2 1 $x))") << "that place alone";
  ASSERT_EQ(hooks.steps.size(), 1u);
  EXPECT_EQ(hooks.steps[0].opcode, 1040);
  // The path goes to slot 1 of the equation and then to slot 0 of the sum before -1 ends it, so a
  // replay reaches the same single x.
  EXPECT_EQ(hooks.steps[0].words, (std::vector<int32_t>{0x3D02, 1, 0, -1, 65535, 65535, 1, 2}));
  EXPECT_EQ(TheSelection[0].obj, line(2));
  EXPECT_EQ(BackwardsSubstitute, 0);
}

TEST_F(SubstituteDragging, RightToLeftWhenOnlyTheRightSideMatchesThere) {
  SetObj(Slot(expr(1), 1), 0, Tree("2"));
  // The 2 is a new node in the tree, so the rectangles are set again before a point can find it.
  layOut();
  ASSERT_EQ(dropAt(50, 40, true), 1);
  EXPECT_EQ(PrintTree(expr(2)), "(= $y (+ $x 1 $x))");
  // The flag is 3 because the 2 under the point matches only the right side of x = 2.
  EXPECT_EQ(hooks.steps[0].words, (std::vector<int32_t>{0x3D02, 1, 0, -1, 65535, 65535, 1, 3}));
}

TEST_F(SubstituteDragging, EveryOccurrenceOfTheSideUnderThePoint) {
  // The 1 at 80..100 matches neither side of the source, so the drop widens to the whole sum and
  // takes both x's.
  ASSERT_EQ(dropAt(90, 40, false), 1) << "on the 1, with x elsewhere in the side";
  EXPECT_EQ(zoneText(hooks.highlight), "40 30 160 50") << "a frame around the side";
  ASSERT_EQ(hooks.inverted.size(), 3u);
  // The frame is followed by its own rectangle drawn in by one on each side, and after that come
  // the matches in order.
  EXPECT_EQ(zoneText(hooks.inverted[0]), "41 31 159 49");
  EXPECT_EQ(zoneText(hooks.inverted[1]), "40 30 60 50");
  EXPECT_EQ(zoneText(hooks.inverted[2]), "120 30 140 50");

  ASSERT_EQ(dropAt(90, 40, true), 1);
  EXPECT_EQ(PrintTree(expr(2)), "(= $y (+ 2 1 2))");
  EXPECT_EQ(hooks.steps[0].words, (std::vector<int32_t>{0x3D02, 1, -1, 65535, 65535, 1, 2}));
}

TEST_F(SubstituteDragging, WhatDoesNotApply) {
  EXPECT_EQ(dropAt(50, 10, true), 0) << "the source's own line";
  EXPECT_EQ(dropAt(300, 40, true), 0) << "no line";
  // This comes last because the added target stays selected and would make the two refusals above
  // hold for the wrong reason.
  Select(Slot(expr(1), 1), kSelWhole);
  EXPECT_EQ(dropAt(50, 40, true), 0) << "a target is selected";
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(SubstituteDragging, ManyMatchesAreThinnedOut) {
  std::string sum = "(+";
  for (int i = 0; i < 300; ++i) sum += " x";
  sum += ")";
  given("(A (= y " + sum + "))");
  Obj** line2 = line(2);
  place(line2, 0, 60, 4000, 80);
  place(Slot(line2, 0), 0, 0, 4000, 20);
  place(Slot(Slot(line2, 0), 0), 0, 0, 20, 20);
  Obj** terms = Slot(Slot(line2, 0), 1);
  place(terms, 30, 0, 3030, 20);
  // Term i covers 30 + 10i to 40 + 10i on the page, which gives the numbers expected below.
  for (int32_t i = 0; i < 300; ++i) place(Slot(terms, i), 10 * i, 0, 10 * i + 10, 20);
  ASSERT_EQ(dropAt(10, 70, false), 1) << "on y: the whole equation";
  // The inner frame, 256 one by one, 10 of the 44 beyond them (the 1st,
  // 2nd, 3rd, 5th, 8th, 12th, 17th, 23rd, 30th and 38th), their union.
  ASSERT_EQ(hooks.inverted.size(), 268u);
  // Entry 0 is the frame and 1 to 256 are terms 0 to 255, so entry 257 is term 256, at 30 + 2560 =
  // 2590.
  EXPECT_EQ(zoneText(hooks.inverted[257]), "2590 60 2600 80");
  // The 38th match beyond the 256 is term 293, at 30 + 2930 = 2960. The next step of the widening
  // gaps would be the 47th, past the 44 there are.
  EXPECT_EQ(zoneText(hooks.inverted[266]), "2960 60 2970 80");
  // The union reaches to 3030, the end of term 299, so it also covers the matches that were
  // skipped.
  EXPECT_EQ(zoneText(hooks.inverted[267]), "2590 60 3030 80");
}
}  // namespace
