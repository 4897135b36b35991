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

class Substituting : public ManipulationTest {
 protected:
  // Line 0 the source equation, line 1 the target, whose right side is
  // substituted in place.
  std::string substituted(const char* source, const char* target) {
    given(std::string("(A ") + source + ") (A (= y " + target + "))");
    ZeroTheSel();
    Select(expr(lineCount() - 2), kSelWhole);
    Select(Slot(expr(lineCount() - 1), 1), kSelWhole);
    EXPECT_EQ(PrepSubstitute(), 0);
    Obj** result = DoSubOnSel(targetsels[0].obj, targetsels[0].whole);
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
    AutoSimplifyMode = c.autoSimplify;
    EXPECT_EQ(substituted(c.source, c.target), c.result) << c.why;
  }
}

TEST_F(Substituting, TheFirstSourceInSelectionOrderWins) {
  given("(A (= x 1)) (A (= x 2)) (A (= y x))");
  Select(expr(1), kSelWhole);
  Select(expr(0), kSelWhole);
  Select(Slot(expr(2), 1), kSelWhole);
  ASSERT_EQ(PrepSubstitute(), 0);
  ASSERT_EQ(nvars, 2);
  DoSubOnSel(targetsels[0].obj, targetsels[0].whole);
  EXPECT_EQ(PrintTree(expr(2)), "(= $y 2)");
}

TEST_F(Substituting, TheCommandMakesARecordedLine) {
  given("(A (= (; f `x) (^ `x 2))) (A (= y (; f (+ a 1))))");
  Select(expr(0), kSelWhole);
  Select(Slot(expr(1), 1), kSelWhole);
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
  ASSERT_EQ(ContingCount(line(2)), 2);
  EXPECT_EQ(ContingAt(line(2), 1), line(0));
}

TEST_F(Substituting, TheCommandNeedsASourceAndATarget) {
  given("(A (= x 2)) (A (+ x 1))");
  Select(expr(0), kSelWhole);
  EXPECT_EQ(oPROTECT(DoSubstitute()), kErrNothingToSubstitute) << "no target";
  ZeroTheSel();
  Select(expr(1), kSelWhole);
  EXPECT_EQ(oPROTECT(DoSubstitute()), kErrNothingToSubstitute) << "no source";
  EXPECT_EQ(lineCount(), 2);
}

TEST_F(Substituting, SortingTheSelection) {
  given("(A (= x 2)) (A (+ x 1 y))");
  Select(expr(0), kSelWhole);
  Select(Slot(expr(1), 0), kSelCaretBefore);
  Select(Slot(expr(1), 1), kSelCaretAfter);
  SelectStr(expr(1), 2, 2);
  EXPECT_EQ(PrepSubstitute(), 1) << "carets and empty ranges are no targets";
  EXPECT_EQ(nvars, 1);

  ZeroTheSel();
  given("(A (= (( x) (( 3)))");
  Select(expr(2), kSelWhole);
  Select(expr(1), kSelWhole);
  ASSERT_EQ(PrepSubstitute(), 0);
  EXPECT_EQ(PrintTree(names[0]), "$x") << "parentheses skipped";
  EXPECT_EQ(PrintTree(values[0]), "3");
  EXPECT_EQ(forbidden[0], expr(2));
  EXPECT_EQ(inTheory[0], theory());
  EXPECT_EQ(ntargets, 1);
}

TEST_F(Substituting, AtMostThirtyTwoSources) {
  std::string props;
  for (int i = 0; i < 33; ++i) props += "(A (= x " + std::to_string(i) + "))";
  given(props + "(A (+ x 1))");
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
    AppendConting(line(1), line(0));
    Sel sel;
    SetWholeSel(&sel, Slot(expr(1), 1), kSelWhole);
    return oPROTECT(ReSubstitute(line(1), &sel, data.data(), static_cast<int32_t>(data.size())));
  }
};

TEST_F(ReplayingSubstitution, TheRecordedSourcesAndDirection) {
  EXPECT_EQ(replayed("(= x 2)", "(+ x 1)", {0, 2}), 0);
  EXPECT_EQ(PrintTree(expr(1)), "(= $y (+ 2 1))");
  EXPECT_EQ(BackwardsSubstitute, 0);
}

TEST_F(ReplayingSubstitution, RightToLeft) {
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
    EXPECT_EQ(PrintTree(Slot(expr(lineCount() - 1), 1)), "(+ $x 1)") << c.why;
    ResetErrorNObj();
    for (int32_t i = lineCount() - 1; i >= 0; --i) DeleteObj(theory(), firstLine + i, firstLine + i + 1);
  }
}
}  // namespace
