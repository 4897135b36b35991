/*
 * Tests the expression tree attached to a pending error, the digit count for a scale step and the
 * colours of complex values. The error tests share global state: a raised or set error keeps its
 * own copy of the tree in ErrorObj, with a procedure in oErrorAux to show it, and dropping or
 * resetting the error clears them. Each of these tests ends with no error pending, so the next one
 * starts from null. The other two tests are plain tables.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/error.h"
#include "base/color.h"
#include "base/errordialog.h"
#include "base/objmem.h"
#include "expr/errors.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "platform/recordport.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
constexpr int16_t kSomeError = 13202;

using ErrorsWithExpression = ModelTest;

TEST_F(ErrorsWithExpression, TheShownCopySurvivesTheOriginalAndGoesWhenTheErrorIsDropped) {
  const int32_t blocksBefore = ObjBlocksInUse();
  Obj** original = Tree("(+ x (* 2 y))");
  // oPROTECT gives the code of an error raised inside it. ErrorNObj copies the tree before
  // raising, so the original still belongs to the test and is disposed while the copy is read.
  const int16_t code = oPROTECT(ErrorNObj(kSomeError, original));
  EXPECT_EQ(code, kSomeError);
  DispObj(original);
  ASSERT_NE(ErrorObj, nullptr);
  EXPECT_EQ(PrintTree(ErrorObj), "(+ x (* 2 y))");
  EXPECT_TRUE(TreeIsSound(ErrorObj));
  EXPECT_EQ(oErrorAux, errorauxproc);
  oZone zone{0, 0, 100, 40, 0, 0};
  oRecordingPort port(zone, 16);
  oErrorAux(&port, &zone);
  oDropError();
  EXPECT_EQ(ErrorObj, nullptr);
  EXPECT_EQ(oErrorAux, nullptr);
  EXPECT_EQ(ObjBlocksInUse(), blocksBefore) << "the copy is released with the error";
  // With no error left, another drop must do nothing rather than release the copy twice.
  oDropError();
}

TEST_F(ErrorsWithExpression, TheExpressionStaysUntilResetWhenTheErrorIsPassedOn) {
  Obj** original = Tree("(= x 3)");
  // The inner oPROTECT catches the error and oCheck raises its code again for the outer one. The
  // copy must outlive this passing on, as only a drop or a reset may end it.
  const int16_t code = oPROTECT(oCheck(oPROTECT(ErrorNObj(kSomeError, original))));
  EXPECT_EQ(code, kSomeError);
  ASSERT_NE(ErrorObj, nullptr);
  EXPECT_EQ(PrintTree(ErrorObj), "(= x 3)");
  ResetErrorNObj();
  EXPECT_EQ(ErrorObj, nullptr);
  EXPECT_EQ(oErrorAux, nullptr);
  oDropError();
  DispObj(original);
}

TEST_F(ErrorsWithExpression, ALaterExpressionReplacesTheEarlierCopy) {
  const int32_t blocksBefore = ObjBlocksInUse();
  Obj** first = Tree("a");
  Obj** second = Tree("(^ b 2)");
  SetErrorNObj(first);
  // No error is raised here. The block count at the end shows that the first copy was released
  // when this one took its place.
  SetErrorNObj(second);
  EXPECT_EQ(PrintTree(ErrorObj), "(^ b 2)");
  oErrorAuxString("more");
  EXPECT_NE(ErrorObj, nullptr) << "another extra item leaves the copy to the drop";
  oDropError();
  EXPECT_EQ(ErrorObj, nullptr);
  DispObj(first);
  DispObj(second);
  EXPECT_EQ(ObjBlocksInUse(), blocksBefore);
}

TEST_F(ErrorsWithExpression, NoExpressionIsShownForNull) {
  EXPECT_EQ(oPROTECT(ErrorNObj(kSomeError, nullptr)), kSomeError);
  EXPECT_EQ(ErrorObj, nullptr);
  EXPECT_EQ(oErrorAux, errorauxproc);
  oZone zone{0, 0, 10, 10, 0, 0};
  // The port is null too, so a missing expression must be noticed before anything is drawn.
  oErrorAux(nullptr, &zone);
  oDropError();
}

TEST(DigitsOfAScale, TellApartValuesOfTheGivenSize) {
  struct Case {
    double inc, typical1, typical2;
    int digits;
  };
  // The digits follow the ratio of the typical size to the step: 50 / 1 needs 2 and 1 / 0.001
  // needs 3, while 1 / 1e-20 stops at 15. A zero step, zero sizes or a NaN give 1, and signs do
  // not count.
  for (const Case& c : {Case{1, 50, 50, 2}, Case{0, 1, 1, 1}, Case{1e-20, 1, 0, 15}, Case{0.001, 1, 1, 3},
                        Case{1, 0, 0, 1}, Case{0, 0, 0, 1}, Case{NAN, 1, 1, 1}, Case{-1, -50, 50, 2}}) {
    EXPECT_EQ(NDigits(c.inc, c.typical1, c.typical2), c.digits) << c.inc << " " << c.typical1 << " " << c.typical2;
  }
}

TEST(ColoursOfComplexValues, ByTheSectorOfTheValue) {
  struct Case {
    cx value;
    uint8_t dull;
    oColor expected;
  };
  const double nan = std::nan("");
  const double inf = INFINITY;
  // Dull lowers the lit channels: 2+i gives 255, 178, 0 plain and 219, 142, 0 dull. Zero is green
  // either way, and a NaN in either part gives black.
  const Case cases[] = {
      {{1, 0}, 0, {255, 255, 0, 9}},     {{-1, 0}, 0, {0, 0, 255, 9}},
      {{0, 1}, 0, {255, 0, 127, 9}},     {{2, 1}, 1, {219, 142, 0, 9}},
      {{2, 1}, 0, {255, 178, 0, 9}},     {{-2, 1}, 0, {76, 0, 255, 9}},
      {{2, -1}, 1, {142, 219, 0, 9}},    {{0, -1}, 0, {0, 255, 127, 9}},
      {{-2, -1}, 0, {0, 76, 255, 9}},    {{0, 0}, 0, {0, 255, 0, 9}},
      {{0, 0}, 1, {0, 255, 0, 9}},       {{nan, 1}, 0, {0, 0, 0, 9}},
      {{1, nan}, 1, {0, 0, 0, 9}},       {{inf, inf}, 0, {255, 0, 0, 9}},
  };
  for (const Case& c : cases) {
    // The starting 1, 2 and 3 occur in no expected colour, so a channel left unwritten is noticed.
    oColor color{1, 2, 3, 9};
    SetComplexColoring(c.value, &color, c.dull);
    EXPECT_EQ(color.red, c.expected.red) << c.value.re << " " << c.value.im << " dull " << int(c.dull);
    EXPECT_EQ(color.green, c.expected.green) << c.value.re << " " << c.value.im << " dull " << int(c.dull);
    EXPECT_EQ(color.blue, c.expected.blue) << c.value.re << " " << c.value.im << " dull " << int(c.dull);
    EXPECT_EQ(color.alpha, 9) << "alpha is kept";
  }
}

}  // namespace
