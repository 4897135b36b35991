#include <gtest/gtest.h>

#include <string>

#include "algebra/commands.h"
#include "algebra/taylor.h"
#include "algebra/gendialogs.h"
#include "base/dialogdesc.h"
#include "base/dialoghost.h"
#include "platform/listbox.h"
#include "notebook/algebra_lines_fixture.h"

namespace {
constexpr int16_t kTaylorDialog = 823;
constexpr int kOk = 13;
constexpr int kCancel = 14;

// Taylor series through its dialog, scripted.
class TaylorSeries : public AlgebraLines {
 protected:
  void SetUp() override {
    AlgebraLines::SetUp();
    AutoSimplifyMode = 1;
  }
  // The series of the line's expression with the dialog answered by edit.
  std::string series(const char* line, std::function<void(oDialogItems&)> edit = {}, int16_t expected = 0) {
    dialogs.script({kTaylorDialog, std::move(edit), kOk});
    given(line);
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(expr(source));
    EXPECT_EQ(run(DoTaylor), expected) << line;
    return source + 1 < lineCount() ? PrintTree(Slot(expr(source + 1), 1)) : "";
  }
  static std::function<void(oDialogItems&)> highestTerm(const char* text) {
    return [text](oDialogItems& items) { items.text[10] = text; };
  }
};

TEST_F(TaylorSeries, TheSeriesOfAFunctionAboutZero) {
  EXPECT_EQ(series("(A (; sin x))"), "(+ (- (* (/ 1 6) (^ $x 3))) $x)");
  EXPECT_EQ(series("(A (; tan x))", highestTerm("5")), "(+ (* (/ 2 15) (^ $x 5)) (* (/ 1 3) (^ $x 3)) $x)");
  EXPECT_EQ(series("(A (/ 1 (+ 1 (^ x 2))))", highestTerm("4")), "(+ (^ $x 4) (- (^ $x 2)) 1)");
  // The lines below make x³ = 0 a conclusion of the notebook, which later
  // simplifications know.
  EXPECT_EQ(series("(A (^ x 3))"), "") << "an integer power below the number of terms: no new line";
  EXPECT_EQ(series("(A (^ x 3))", highestTerm("2")), "0") << "expanded by derivatives";
  EXPECT_EQ(series("(A (+ 5 (* 3 x)))"), "(+ (* 3 $x) 5)") << "linear: only simplified";
  EXPECT_EQ(series("(A (; sin x))", highestTerm("0")), "$x") << "0 becomes 1";
}

TEST_F(TaylorSeries, TheHighestTermStaysWithinItsBounds) {
  EXPECT_EQ(ClampHighestTerm(0), 1);
  EXPECT_EQ(ClampHighestTerm(-5), 1);
  EXPECT_EQ(ClampHighestTerm(250), 99);
  EXPECT_EQ(ClampHighestTerm(7), 7);
}

TEST_F(TaylorSeries, APointEqualToTheVariableAsksAgain) {
  dialogs.script({kTaylorDialog,
                  [](oDialogItems& items) {
                    items.value[6] = 0;
                    items.value[7] = 1;
                    auto* answers = static_cast<TaylorAnswers*>(mTheAnswerStruct);
                    answers->EvalAtVarPort->setValue(answers->VarPort->getValue());
                  },
                  kOk});
  const auto aboutZero = [](oDialogItems& items) {
    items.value[6] = 1;
    items.value[7] = 0;
  };
  EXPECT_EQ(series("(A (; sin x))", aboutZero), "(+ (- (* (/ 1 6) (^ $x 3))) $x)");
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.front().text.find("other than the variable"), std::string::npos);
}

TEST_F(TaylorSeries, ADerivativeThatCannotBeWorkedOutEndsTheSeries) {
  Declare("f", 5, MainTheory);
  ++firstLine;
  EXPECT_EQ(series("(A (; f x))"), "(; $f 0)");
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.back().text.find("derivative"), std::string::npos);
}

TEST_F(TaylorSeries, CancellingMakesNoLine) {
  dialogs.script({kTaylorDialog, {}, kCancel});
  given("(A (; sin x))");
  ZeroTheSel();
  selectWhole(expr(0));
  EXPECT_EQ(run(DoTaylor), 0);
  EXPECT_EQ(lineCount(), 1);
}

TEST_F(TaylorSeries, ARelationHasNoSeries) {
  given("(A (= y (; sin x)))");
  ZeroTheSel();
  selectWhole(expr(0));
  EXPECT_EQ(run(DoTaylor), kErrTaylorOfRelation);
}

TEST_F(TaylorSeries, TheSeriesIsDerivedAgain) {
  given("(A (= y (; sin x)))");
  ZeroTheSel();
  dialogs.script({kTaylorDialog, {}, kOk});
  selectWhole(Slot(expr(0), 1));
  ASSERT_EQ(run(DoTaylor), 0);
  editRightSide(0, "(; cos x)");
  replayWhileIdle();
  EXPECT_EQ(PrintTree(Slot(expr(1), 1)), "(+ (- (* (/ 1 2) (^ $x 2))) 1)");
  EXPECT_EQ(ConclusionOf(line(1))->errorcode, 0);
}
// A notebook saved before the step held its layout mark records the number
// of terms and the two contingencies only.
TEST_F(TaylorSeries, TheOlderThreeWordRecordReplays) {
  given("(A (= y (; sin x)))");
  ZeroTheSel();
  dialogs.script({kTaylorDialog, highestTerm("5"), kOk});
  selectWhole(Slot(expr(0), 1));
  ASSERT_EQ(run(DoTaylor), 0);
  auto* step = static_cast<ManipStep*>(ConclusionOf(line(1))->steps);
  while (step->next) step = step->next;
  ASSERT_EQ(step->opcode, kOpTaylor);
  const int32_t n = step->nwords;
  ASSERT_GE(n, 6);
  ASSERT_EQ(step->data[n - 6], -1);
  const int32_t older[3] = {step->data[n - 5], step->data[n - 2], step->data[n - 1]};
  for (int32_t i = 0; i < 3; ++i) step->data[n - 6 + i] = older[i];
  step->nwords = n - 3;
  editRightSide(0, "(; cos x)");
  replayWhileIdle();
  EXPECT_EQ(ConclusionOf(line(1))->errorcode, 0);
  EXPECT_EQ(PrintTree(Slot(expr(1), 1)), "(+ (* (/ 1 24) (^ $x 4)) (- (* (/ 1 2) (^ $x 2))) 1)");
}
}  // namespace
