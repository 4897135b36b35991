/*
 * Pins down the results of the complex primitives and of the stack operators. An operator case
 * pushes its operands, runs the operator and compares the popped entry as one line of text, or as
 * a snapshot where rounding needs a tolerance. The text starts with the kind letter, so a case
 * fails when the value is right but an integer came back as a real. Error cases go through
 * ErrorOf, which drops the error but does not clear operands from the stack.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "base/reals.h"
#include "expr/obj.h"
#include "numeric/arith.h"
#include "numeric/complex.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "stack_fixture.h"

namespace {
using StackArithmetic = NumStackTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(ComplexPrimitives, SquareRoots) {
  const struct {
    cx a, root;
  } cases[] = {
      {{0, 0}, {0, 0}},   {{4, 0}, {2, 0}},  {{3, 4}, {2, 1}},   {{-3, 4}, {1, 2}},
      {{-3, -4}, {1, -2}}, {{0, 2}, {1, 1}}, {{-4, 0}, {0, -2}},  // a zero imaginary part counts as negative
  };
  for (const auto& c : cases) {
    const cx r = cSqrt(c.a);
    EXPECT_NEAR(r.re, c.root.re, 1e-15) << c.a.re << " " << c.a.im;
    EXPECT_NEAR(r.im, c.root.im, 1e-15) << c.a.re << " " << c.a.im;
  }
  // The flags select variants of 1 + z^2, here with z = 2: 1 + 4 = 5, with the square negated 1 -
  // 4 = -3, with one subtracted 4 - 1 = 3, and with both -4 - 1 = -5. The two negative values have
  // their roots on the negative imaginary axis.
  const struct {
    int flags;
    cx root;
  } pm[] = {{0, {std::sqrt(5.0), 0}},
            // For a real z the negated square has the imaginary part -0.
            {kNegateSquare, {0, -std::sqrt(3.0)}},
            {kSubtractOne, {std::sqrt(3.0), 0}},
            {kNegateSquare | kSubtractOne, {0, -std::sqrt(5.0)}}};
  for (const auto& c : pm) {
    const cx r = cSqrt1PMXSq({2, 0}, c.flags);
    EXPECT_NEAR(r.re, c.root.re, 1e-15) << c.flags;
    EXPECT_NEAR(r.im, c.root.im, 1e-15) << c.flags;
  }
}

TEST(ComplexPrimitives, DivisionAndReciprocalAreUnscaled) {
  // (1 + 2i)(3 - 4i) = 11 + 2i, divided by 9 + 16 = 25, gives 0.44 + 0.08i.
  const cx q = cDiv({1, 2}, {3, 4});
  EXPECT_NEAR(q.re, 0.44, 1e-15);
  EXPECT_NEAR(q.im, 0.08, 1e-15);
  // A zero divisor raises no error; infinity and NaN are both accepted.
  const cx z = cDiv({1, 0}, {0, 0});
  EXPECT_TRUE(std::isinf(z.re) || std::isnan(z.re));
  const cx r = cRecip({0, 2});
  EXPECT_EQ(r.re, 0);
  EXPECT_EQ(r.im, -0.5);
  EXPECT_EQ(cAbs({3, 4}), 5);
}

TEST_F(StackArithmetic, LogarithmAndExponential) {
  const cx l = cLog({-1, 0});
  EXPECT_EQ(l.re, 0);
  EXPECT_NEAR(l.im, oPi, 1e-15);
  const cx e = cExp({0, oPi / 2});
  EXPECT_NEAR(e.re, 0, 1e-15);
  EXPECT_NEAR(e.im, 1, 1e-15);
  // The largest double is near exp(709.8) and the smallest positive one near exp(-745), so 1000
  // and -1000 lie well outside on either side.
  const cx over = cExp({1000, 0});
  EXPECT_TRUE(std::isnan(over.re) && std::isnan(over.im)) << "an overflowing magnitude is NaN";
  const cx under = cExp({-1000, 1});
  EXPECT_EQ(under.re, 0) << "an underflow is 0, not a failure";
  EXPECT_EQ(under.im, 0);
}

// operands is a std::function because some cases capture a helper lambda. op can be a plain
// pointer, since operators take their arguments from the stack.
struct Operation {
  std::function<void()> operands;
  void (*op)();
  const char* result;
  const char* what;
};

void checkOperations(std::initializer_list<Operation> cases) {
  for (const Operation& c : cases) {
    c.operands();
    c.op();
    EXPECT_EQ(PopDescribed(), c.result) << c.what;
    // The stack must be empty after the pop. An operator that left an operand behind is caught in
    // its own case and does not disturb the next one.
    EXPECT_EQ(cStackLevel, cStackEnd) << c.what;
  }
}

// The values decide the kind: 2147483647 + 1 is one past the 32-bit range and comes back as a
// real. A complex sum keeps its kind even when the imaginary parts 1 and -1 cancel, unlike the
// complex products below, which narrow to a real.
TEST_F(StackArithmetic, SumsStayIntegersWhileTheyFit) {
  checkOperations({
      {[] { PushInt(2); PushInt(3); }, AddStack, "i 5", "2 + 3"},
      {[] { PushInt(2147483647); PushInt(1); }, AddStack, "r 2147483648", "overflow widens to real"},
      {[] { PushInt(-2147483647); PushInt(-2); }, AddStack, "r -2147483649", "negative overflow"},
      {[] { PushInt(2); PushReal(0.5); }, AddStack, "r 2.5", "integer and real"},
      {[] { PushComplex({1, 1}); PushComplex({1, -1}); }, AddStack, "c (2, 0)", "a complex sum stays complex"},
      {[] { PushReal(1); PushComplex({0, 1}); }, AddStack, "c (1, 1)", "real and complex"},
  });
}

// The range check must include its lower end: -65536 * 32768 is exactly -2^31 and stays an
// integer, while 70000 * 70000 = 4900000000 becomes a real.
TEST_F(StackArithmetic, Products) {
  checkOperations({
      {[] { PushInt(40000); PushInt(40000); }, MultStack, "i 1600000000", "fits in 32 bits"},
      {[] { PushInt(70000); PushInt(70000); }, MultStack, "r 4900000000", "does not fit"},
      {[] { PushInt(-65536); PushInt(32768); }, MultStack, "i -2147483648", "the most negative integer"},
      {[] { PushInt(3); PushReal(0.5); }, MultStack, "r 1.5", "integer and real"},
      {[] { PushComplex({1, 1}); PushComplex({1, -1}); }, MultStack, "r 2", "a real complex product"},
      {[] { PushComplex({0, 1}); PushComplex({0, 1}); }, MultStack, "r -1", "i squared"},
      {[] { PushInt(2); PushComplex({1, 1}); }, MultStack, "c (2, 2)", "integer and complex"},
  });
}

// An integer result needs an exact quotient: -6 / 4 truncates to -1, and -1 * 4 is not -6, so the
// real -1.5 is given. INT_MIN / -1 and a zero divisor are undefined for C++ integers, so they have
// to be handled without an integer division.
TEST_F(StackArithmetic, Quotients) {
  checkOperations({
      {[] { PushInt(7); PushInt(2); }, DivStack, "r 3.5", "inexact"},
      {[] { PushInt(6); PushInt(3); }, DivStack, "i 2", "exact"},
      {[] { PushInt(-6); PushInt(4); }, DivStack, "r -1.5", "truncation is checked"},
      {[] { PushInt(5); PushInt(-1); }, DivStack, "i -5", "by -1"},
      {[] { PushInt(INT_MIN); PushInt(-1); }, DivStack, "r 2147483648", "no integer value"},
      {[] { PushInt(1); PushInt(0); }, DivStack, "r inf", "1/0"},
      {[] { PushInt(-1); PushInt(0); }, DivStack, "r -inf", "-1/0"},
      {[] { PushInt(0); PushInt(0); }, DivStack, "r nan", "0/0"},
      {[] { PushReal(1); PushReal(-0.0); }, DivStack, "r -inf", "IEEE rules for reals"},
      {[] { PushComplex({1, 1}); PushComplex({0, 1}); }, DivStack, "c (1, -1)", "complex quotient"},
  });
}

TEST_F(StackArithmetic, ZeroOverZeroBecomesTheEmptySlot) {
  PushInt(0);
  PushInt(0);
  DivStack();
  // The same quotient pops as nan through PopDescribed; it is the conversion to an object that
  // makes it the empty slot.
  EXPECT_EQ(printed(PopObj()), "?");
  PushReal(0);
  PushReal(0);
  DivStack();
  EXPECT_EQ(printed(PopObj()), "?");
}

// The exponent INT_MIN has no positive counterpart in 32 bits, so a loop that simply negates it
// would go wrong. A matrix to the 0 gives the scalar 1, not an identity matrix; in a sum that
// scalar acts as one, since scalars are added along the diagonal.
TEST_F(StackArithmetic, IntegerPowers) {
  checkOperations({
      {[] { PushInt(2); PushInt(10); }, PowStack, "i 1024", "2^10"},
      {[] { PushInt(2); PushInt(40); }, PowStack, "r 1099511627776", "2^40 is a real"},
      {[] { PushInt(-3); PushInt(3); }, PowStack, "i -27", "odd power of a negative"},
      {[] { PushInt(2); PushInt(-1); }, PowStack, "r 0.5", "negative exponent"},
      {[] { PushInt(0); PushInt(0); }, PowStack, "i 1", "0^0"},
      {[] { PushReal(1.5); PushInt(2); }, PowStack, "r 2.25", "real base"},
      {[] { PushComplex({0, 1}); PushInt(2); }, PowStack, "r -1", "complex base"},
      {[] { PushInt(1); PushInt(INT_MIN); }, PowStack, "r 1", "the most negative exponent ends"},
      {[] { PushIntMatrix(2, 2, {1, 1, 0, 1}); PushInt(3); }, PowStack, "r 2x2: 1 3 0 1", "matrix power"},
      {[] { PushIntMatrix(2, 2, {1, 1, 0, 1}); PushInt(0); }, PowStack, "i 1", "matrix to the 0"},
  });
}

// Every base to the exponent 0 is 1, 0^0 included: the integer 1 for an
// integer exponent, else the real 1 as for any other base; a complex zero
// is a complex sum whose imaginary parts cancel.
TEST_F(StackArithmetic, ZeroExponentsGiveOne) {
  // Leaves a single entry, because AddStack consumes both parts.
  const auto complexZero = [] {
    PushComplex({0, 1});
    PushComplex({0, -1});
    AddStack();
  };
  checkOperations({
      {[] { PushInt(0); PushInt(0); }, PowStack, "i 1", "integer 0^0"},
      {[] { PushReal(0); PushReal(0); }, PowStack, "r 1", "real 0^0"},
      {[&] { PushInt(0); complexZero(); }, PowStack, "r 1", "0 to a complex 0"},
      {[&] { complexZero(); PushReal(0); }, PowStack, "r 1", "a complex 0 to the real 0"},
      {[&] { complexZero(); complexZero(); }, PowStack, "r 1", "complex 0^0"},
      {[&] { PushComplex({2, 3}); complexZero(); }, PowStack, "r 1", "a complex base to a complex 0"},
  });
}

// For a negative base the exponent is treated as a fraction. 1/3 has an odd denominator, so -8 has
// the real root -2, and 2/3 squares that to 4; 1/2 has an even one, so -4 gives a complex result.
// The kind is compared too, as the zero exponent and the underflow come back as integers.
TEST_F(StackArithmetic, RealPowers) {
  const struct {
    double base, exponent;
    cx result;
    uint8_t kind;
    const char* what;
  } cases[] = {
      {-8, 1.0 / 3, {-2, 0}, kRealKind, "odd root of a negative"},
      {-8, 2.0 / 3, {4, 0}, kRealKind, "even numerator"},
      {-4, 0.5, {2 * std::cos(oPi / 2), 2}, kComplexKind, "even root of a negative"},
      {-2, 2.0, {4, 0}, kRealKind, "integral real exponent"},
      {-2, 0.0, {1, 0}, kIntegerKind, "zero exponent"},
      {2, 0.5, {std::sqrt(2.0), 0}, kRealKind, "positive base"},
      {0, -1.0, {kInf, 0}, kRealKind, "pole"},
      {10, -400.0, {0, 0}, kIntegerKind, "underflow"},
      {10, 400.0, {kInf, 0}, kRealKind, "overflow"},
      {-10, 1001.0, {-kInf, 0}, kRealKind, "overflow of an odd power of a negative"},
  };
  for (const auto& c : cases) {
    PushReal(c.base);
    PushReal(c.exponent);
    PowStack();
    const StackSnapshot s = PopSnapshot();
    EXPECT_EQ(s.kind, c.kind) << c.what;
    // Infinities are compared exactly, because the difference of two equal infinities is NaN and
    // fits no tolerance.
    if (std::isinf(c.result.re)) {
      EXPECT_EQ(s.elements[0].re, c.result.re) << c.what;
    } else {
      EXPECT_NEAR(s.elements[0].re, c.result.re, 1e-14) << c.what;
    }
    EXPECT_NEAR(s.elements[0].im, c.result.im, 1e-14) << c.what;
  }
  // A negative base has no usable sign rule for these exponents: one is beyond the 32-bit range,
  // one is no simple fraction and one is NaN. The result is a real NaN, not an error.
  for (const double exponent : {1e10, 0.1234567, kNaN}) {
    PushInt(-2);
    PushReal(exponent);
    PowStack();
    EXPECT_EQ(PopDescribed(), "r nan") << exponent;
  }
}

// -8 is pushed first so that it lies below the 1 and 3 that DivStack consumes. The inexact
// quotient is a real, so PowStack must recognise 1/3 from its rounded value.
TEST_F(StackArithmetic, TheCubeRootOfMinus8IsMinus2) {
  PushInt(-8);
  PushInt(1);
  PushInt(3);
  DivStack();
  PowStack();
  EXPECT_EQ(TopType(), kRealKind);
  EXPECT_NEAR(PopReal(), -2, 1e-15);
}

TEST_F(StackArithmetic, ComplexPowers) {
  PushComplex({0, 1});
  PushComplex({0, 1});
  PowStack();
  // i^i = exp(i * log i) = exp(i * i * pi/2) = exp(-pi/2), about 0.208, which has no imaginary
  // part and is popped as a real.
  EXPECT_NEAR(PopReal(), std::exp(-oPi / 2), 1e-15) << "i^i";
  // Matrices accept integer exponents, as in the integer power cases, but a real exponent is
  // refused even for the identity.
  PushIntMatrix(2, 2, {1, 0, 0, 1});
  PushReal(0.5);
  EXPECT_EQ(ErrorOf(PowStack), kErrNotScalar);
}

// The integer -9 gives the root on the positive imaginary axis, while a complex -4 with a zero
// imaginary part gives the negative one, as cSqrt does.
TEST_F(StackArithmetic, SquareRoots) {
  checkOperations({
      {[] { PushInt(-9); }, SqrtStack, "c (0, 3)", "sqrt(-9)"},
      {[] { PushInt(4); }, SqrtStack, "r 2", "the root of an integer is real"},
      {[] { PushReal(kNaN); }, SqrtStack, "r nan", "NaN"},
      {[] { PushComplex({-4, 1}); PushComplex({0, -1}); AddStack(); }, SqrtStack, "c (-0, -2)",
       "a complex -4 whose imaginary parts cancelled"},
  });
  // A 1 by 1 matrix is still a matrix and is not taken as a scalar.
  PushIntMatrix(1, 1, {4});
  EXPECT_EQ(ErrorOf(SqrtStack), kErrNotScalar);
}

// The shape picks the meaning: a row or column gives its Euclidean length, a square matrix its
// determinant with the sign kept, here 1 * 4 - 2 * 3 = -2. A 2 by 3 matrix is neither and raises
// an error.
TEST_F(StackArithmetic, AbsoluteValues) {
  checkOperations({
      {[] { PushInt(-3); }, AbsStack, "r 3", "integer"},
      {[] { PushComplex({3, 4}); }, AbsStack, "r 5", "complex"},
      {[] { PushComplex({kNaN, 1}); }, AbsStack, "r nan", "complex NaN"},
      {[] { PushIntMatrix(1, 2, {3, 4}); }, AbsStack, "r 5", "vector norm"},
      {[] { PushComplexMatrix(2, 1, {{0, 3}, {4, 0}}); }, AbsStack, "r 5", "complex column norm"},
      {[] { PushIntMatrix(2, 2, {1, 2, 3, 4}); }, AbsStack, "r -2", "determinant"},
  });
  PushIntMatrix(2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(ErrorOf(AbsStack), kErrNotSquare);
}

// A matrix has one kind for all its elements, so a single INT_MIN that cannot be negated as an
// integer turns the whole result into reals, the -1 included.
TEST_F(StackArithmetic, NegationAndNot) {
  checkOperations({
      {[] { PushInt(5); }, NegStack, "i -5", "integer"},
      {[] { PushComplex({1, -2}); }, NegStack, "c (-1, 2)", "complex"},
      {[] { PushIntMatrix(1, 2, {1, -2}); }, NegStack, "i 1x2: -1 2", "matrix"},
      {[] { PushInt(INT_MIN); }, NegStack, "r 2147483648", "no integer value"},
      {[] { PushIntMatrix(1, 2, {INT_MIN, 1}); }, NegStack, "r 1x2: 2147483648 -1", "widened matrix"},
      {[] { PushInt(0); }, NotStack, "i 1", "not 0"},
      {[] { PushInt(1); }, NotStack, "i 0", "not 1"},
  });
}

// A scalar acts as a multiple of the identity: adding 5 changes 1 and 4 to 6 and 9 and leaves 2
// and 3 alone. That needs a square matrix, so 2 by 3 plus 5 is among the faults below.
TEST_F(StackArithmetic, MatrixSums) {
  checkOperations({
      {[] { PushIntMatrix(1, 2, {1, 2}); PushIntMatrix(1, 2, {3, 4}); }, AddStack, "r 1x2: 4 6",
       "integer matrices give a real sum"},
      {[] { PushIntMatrix(2, 2, {1, 2, 3, 4}); PushInt(5); }, AddStack, "r 2x2: 6 2 3 9", "scalar on the diagonal"},
      {[] { PushInt(5); PushIntMatrix(2, 2, {1, 2, 3, 4}); }, AddStack, "r 2x2: 6 2 3 9", "either order"},
      {[] { PushComplex({0, 1}); PushIntMatrix(2, 2, {1, 2, 3, 4}); }, AddStack,
       "c 2x2: (1, 1) (2, 0) (3, 0) (4, 1)", "complex scalar"},
  });
  const struct {
    void (*operands)();
  } faults[] = {
      {[] { PushIntMatrix(2, 3, {1, 2, 3, 4, 5, 6}); PushInt(5); }},
      {[] { PushIntMatrix(1, 2, {1, 2}); PushIntMatrix(2, 1, {1, 2}); }},
  };
  for (const auto& f : faults) {
    f.operands();
    EXPECT_EQ(ErrorOf(AddStack), kErrSumShape);
    // AddStack leaves both operands in place when it raises, so they are dropped before the next
    // case.
    DropStack(0, 2);
  }
}

TEST_F(StackArithmetic, MatrixQuotientIsTheDivisorsInverseTimesTheDividend) {
  PushIntMatrix(2, 2, {1, 2, 3, 4});
  PushIntMatrix(2, 2, {2, 0, 0, 4});
  DivStack();
  const StackSnapshot s = PopSnapshot();
  ASSERT_EQ(s.elements.size(), 4u);
  // The inverse of diag(2, 4) is diag(0.5, 0.25); multiplied from the left it scales the rows 1 2
  // and 3 4 to 0.5 1 and 0.75 1. The other order would scale the columns and give 0.5 0.5 1.5 1.
  const double want[] = {0.5, 1, 0.75, 1};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.elements[i].re, want[i], 1e-15) << i;
  PushIntMatrix(2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(ErrorOf(RecipStack), kErrNotSquare);
}

// The product of two 60 by 60 matrices takes 60 * 60 * 60 = 216000 multiplications, enough work to
// reach the second breath, where the interruption is scripted. The ticks are faked so that this
// does not depend on the speed of the machine.
TEST_F(StackArithmetic, LongMatrixWorkCanBeInterrupted) {
  for (int i = 0; i < 60 * 60; ++i) PushReal(i % 7);
  ScalarToMatrixStack(60, 60);
  DupStack();
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(2);
  EXPECT_EQ(ErrorOf(MultStack), kErrInterrupted);
  oScriptInterruption(0);
  // 3600 reals of 8 bytes each, plus 8 bytes more for the matrix entry.
  EXPECT_EQ(TopLength(), 8 + 3600 * 8) << "the operands are still there";
}
}  // namespace
