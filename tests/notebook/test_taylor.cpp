#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <string>

#include "algebra/commands.h"
#include "algebra/taylor.h"
#include "algebra/taylorseries.h"
#include "algebra/gendialogs.h"
#include "base/dialogdesc.h"
#include "expr/numbers.h"
#include "base/dialoghost.h"
#include "platform/events.h"
#include "platform/listbox.h"
#include "platform/ticks.h"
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

// The coefficient of each power of x in a series, "-" before a negative
// one; the powers without a term are left out.
std::map<int32_t, std::string> coefficientsOf(Obj** series) {
  std::map<int32_t, std::string> coefficients;
  const auto term = [&](Obj** t) {
    std::string sign;
    if ((*t)->type == '-') {
      sign = "-";
      t = Slot(t, 0);
    }
    Obj** power = t;
    std::string c = "1";
    if ((*t)->type == '*' && (*t)->count == 2) {
      c = PrintTree(Slot(t, 0));
      power = Slot(t, 1);
    }
    int32_t k = 0;
    if ((*power)->type == '^') {
      k = GetInt(Slot(power, 1));
    } else if ((*power)->type == 'v' || PrintTree(power) == "$x") {
      k = 1;
    } else {
      c = PrintTree(power);
    }
    coefficients[k] = sign + c;
  };
  if ((*series)->type != '+') {
    term(series);
    return coefficients;
  }
  for (int32_t i = 0; i < (*series)->count; ++i) term(Slot(series, i));
  return coefficients;
}

// The series of the line's expression to the highest term, as
// coefficients; none when the command fails or makes no line.
class TaylorCoefficients : public TaylorSeries {
 protected:
  std::map<int32_t, std::string> coefficientsOfSeries(const char* line, const char* highest) {
    dialogs.script({kTaylorDialog, highestTerm(highest), kOk});
    given(line);
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(expr(source));
    EXPECT_EQ(run(DoTaylor), 0) << line;
    if (lineCount() != source + 2) return {};
    return coefficientsOf(Slot(expr(source + 1), 1));
  }
};

// Each coefficient exact: a rational while its parts fit in 32 bits, then
// the real nearest to it; none is dropped for being small.
TEST_F(TaylorCoefficients, EveryCoefficientIsExact) {
  const struct {
    const char* line;
    const char* highest;
    std::map<int32_t, std::string> coefficients;
  } cases[] = {
      {"(A (/ (; sin x) x))", "6", {{0, "1"}, {2, "-(/ 1 6)"}, {4, "(/ 1 120)"}, {6, "-(/ 1 5040)"}}},
      {"(A (/ x (+ (^ e x) (- 1))))",
       "6",
       {{0, "1"}, {1, "-(/ 1 2)"}, {2, "(/ 1 12)"}, {4, "-(/ 1 720)"}, {6, "(/ 1 30240)"}}},
      {"(A (/ (+ 1 (- (; cos x))) (^ x 2)))", "6", {{0, "(/ 1 2)"}, {2, "-(/ 1 24)"}, {4, "(/ 1 720)"}, {6, "-(/ 1 40320)"}}},
      {"(A (; tan x))",
       "29",
       {{1, "1"}, {3, "(/ 1 3)"}, {5, "(/ 2 15)"}, {7, "(/ 17 315)"}, {9, "(/ 62 2835)"}, {11, "(/ 1382 155925)"},
        {13, "(/ 21844 6081075)"}, {15, "(/ 929569 638512875)"}, {17, "0.00059002744094558595"},
        {19, "0.00023912911424355248"}, {21, "9.6915379569294509e-05"}, {23, "3.9278323883316833e-05"},
        {25, "1.5918905069328964e-05"}, {27, "6.4516892156554306e-06"}, {29, "2.6147711512907546e-06"}}},
      {"(A (; sin x))",
       "29",
       {{1, "1"}, {3, "-(/ 1 6)"}, {5, "(/ 1 120)"}, {7, "-(/ 1 5040)"}, {9, "(/ 1 362880)"},
        {11, "-(/ 1 39916800)"}, {13, "1.6059043836821613e-10"}, {15, "-7.6471637318198164e-13"},
        {17, "2.8114572543455206e-15"}, {19, "-8.2206352466243295e-18"}, {21, "1.9572941063391263e-20"},
        {23, "-3.8681701706306841e-23"}, {25, "6.4469502843844736e-26"}, {27, "-9.183689863795546e-29"},
        {29, "1.1309962886447716e-31"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(coefficientsOfSeries(c.line, c.highest), c.coefficients) << c.line;
}

// About a point where the function's values are reals, the rounding that
// stands for a 0 (sin π is about 1e-16) makes no term.
TEST_F(TaylorSeries, TheRoundingOfAZeroIsNoTerm) {
  dialogs.script({kTaylorDialog, highestTerm("3"), kOk});
  given("(A (; sin (+ x pi)))");
  const int32_t source = lineCount() - 1;
  ZeroTheSel();
  selectWhole(expr(source));
  ASSERT_EQ(run(DoTaylor), 0);
  const std::map<int32_t, std::string> expected = {{1, "-1"}, {3, "(/ 1 6)"}};
  EXPECT_EQ(coefficientsOf(Slot(expr(source + 1), 1)), expected);
}

// Where the function is not finite at the point there is no series.
TEST_F(TaylorSeries, APoleHasNoSeries) {
  for (const char* line : {"(A (/ (; cos x) x))", "(A (/ 1 (^ x 2)))", "(A (; ln x))", "(A (% x))"}) {
    dialogs.script({kTaylorDialog, highestTerm("3"), kOk});
    given(line);
    const int32_t lines = lineCount();
    ZeroTheSel();
    selectWhole(expr(lines - 1));
    EXPECT_EQ(run(DoTaylor), kErrTaylorNotFinite) << line;
    EXPECT_EQ(lineCount(), lines) << line;
  }
}

// A function the series do not know goes by its derivatives; at a
// removable singularity each coefficient is the limit there.
TEST_F(TaylorSeries, ARemovableSingularityByDerivatives) {
  EXPECT_EQ(series("(A (/ (; arcsin x) x))", highestTerm("1")), "1");
}

// The hyperbolic and inverse functions have their series, and a quotient
// of one that vanishes at the point by a power of x has its limit there as
// its first coefficient. Coefficients from sympy's series.
TEST_F(TaylorCoefficients, HyperbolicAndInverseFunctions) {
  for (const auto& [name, id] : {std::pair<const char*, int32_t>{"sinh", 288}, {"arctan", 274}, {"tanh", 290}}) {
    DeclarePredef(name, id, MainTheory);
    ++firstLine;
  }
  const struct {
    const char* line;
    const char* highest;
    std::map<int32_t, std::string> coefficients;
  } cases[] = {
      {"(A (/ (; sinh x) x))", "3", {{0, "1"}, {2, "(/ 1 6)"}}},
      {"(A (/ (; arctan x) x))", "3", {{0, "1"}, {2, "-(/ 1 3)"}}},
      {"(A (/ (; sinh x) x))", "6", {{0, "1"}, {2, "(/ 1 6)"}, {4, "(/ 1 120)"}, {6, "(/ 1 5040)"}}},
      {"(A (/ (; arctan x) x))", "6", {{0, "1"}, {2, "-(/ 1 3)"}, {4, "(/ 1 5)"}, {6, "-(/ 1 7)"}}},
      {"(A (/ (; arcsin x) x))", "6", {{0, "1"}, {2, "(/ 1 6)"}, {4, "(/ 3 40)"}, {6, "(/ 5 112)"}}},
      {"(A (; tanh x))", "7", {{1, "1"}, {3, "-(/ 1 3)"}, {5, "(/ 2 15)"}, {7, "-(/ 17 315)"}}},
      {"(A (; arctan x))",
       "21",
       {{1, "1"}, {3, "-(/ 1 3)"}, {5, "(/ 1 5)"}, {7, "-(/ 1 7)"}, {9, "(/ 1 9)"}, {11, "-(/ 1 11)"},
        {13, "(/ 1 13)"}, {15, "-(/ 1 15)"}, {17, "(/ 1 17)"}, {19, "-(/ 1 19)"}, {21, "(/ 1 21)"}}},
      {"(A (; arcsin x))",
       "21",
       {{1, "1"}, {3, "(/ 1 6)"}, {5, "(/ 3 40)"}, {7, "(/ 5 112)"}, {9, "(/ 35 1152)"}, {11, "(/ 63 2816)"},
        {13, "(/ 231 13312)"}, {15, "(/ 143 10240)"}, {17, "(/ 6435 557056)"}, {19, "(/ 12155 1245184)"},
        {21, "(/ 46189 5505024)"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(coefficientsOfSeries(c.line, c.highest), c.coefficients) << c.line << " to x^" << c.highest;
  }
}

// A series by derivatives whose derivatives grow at every order can be
// interrupted, and then makes no line.
TEST_F(TaylorSeries, ALongSeriesCanBeInterrupted) {
  DeclarePredef("arcsec", 277, MainTheory);
  ++firstLine;
  // The user asks for 13 terms and then for the work to stop.
  dialogs.script({kTaylorDialog,
                  [](oDialogItems& items) {
                    items.text[10] = "12";
                    oSetFakeTicks(1000, 6);
                    mResetBreathClock();
                    oScriptInterruption(3);
                  },
                  kOk});
  given("(A (; arcsec (+ x 2)))");
  const int32_t lines = lineCount();
  ZeroTheSel();
  selectWhole(expr(lines - 1));
  EXPECT_EQ(run(DoTaylor), kErrInterrupted);
  oScriptInterruption(0);
  EXPECT_EQ(lineCount(), lines);
}

// A series by derivatives that goes on past a second shows its progress,
// term by term, and hides it when done; a quick one shows nothing.
TEST_F(TaylorSeries, ALongSeriesShowsItsProgress) {
  constexpr int16_t kTaylorProgressDialog = 1015;
  DeclarePredef("arcsec", 277, MainTheory);
  ++firstLine;
  // Each read of the clock takes a fifth of a second: the bar comes after
  // the first terms.
  EXPECT_NE(series("(A (; arcsec (+ x 2)))", [](oDialogItems& items) {
              items.text[10] = "4";
              oSetFakeTicks(1000, 12);
              mResetBreathClock();
            }),
            "");
  EXPECT_EQ(dialogs.statusShown, (std::vector<int16_t>{kTaylorProgressDialog}));
  ASSERT_FALSE(dialogs.statusProgress.empty());
  EXPECT_EQ(dialogs.statusProgress.back(), (std::pair<int32_t, int32_t>{5, 5}));
  EXPECT_EQ(dialogs.statusUp, 0) << "hidden when done";
  oSetFakeTicks(1000, 0);
  dialogs.statusShown.clear();
  EXPECT_NE(series("(A (; arcsec (+ x 2)))", highestTerm("4")), "");
  EXPECT_TRUE(dialogs.statusShown.empty());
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
