/*
 * Checks the integer helpers and the fractions built on them, where every operation must either
 * give an exact result in 32 bits or return false. The tables lean on the values around 2^31,
 * because INT32_MIN has no positive counterpart and a sign cannot be moved off it. The four
 * operations share one parameterized test, which checks the returned flag and also what is left in
 * the destination after a failure.
 */
#include "base/rational.h"

#include <gtest/gtest.h>

#include <ostream>

// Compares the parts and not the value, so 2/4 differs from 1/2 and the tests can tell whether a
// result was reduced.
bool operator==(rt a, rt b) { return a.num == b.num && a.denom == b.denom; }
// Both operators stand outside the unnamed namespace so that googletest's templates can find them
// through the type of their arguments.
std::ostream& operator<<(std::ostream& os, rt r) { return os << r.num << "/" << r.denom; }

namespace {

struct IntCase {
  int32_t a, b;
  int32_t expected;
};

TEST(IntGCD, IsTheDivisorOfTheMagnitudesAndZeroForASecondArgumentOfZero) {
  // A second argument of 0 gives 0 even for 7, 0, although 0, 5 gives 5. For 1071 and 462 the
  // remainders are 147, 21 and 0, so the answer is 21.
  const IntCase cases[] = {
      {12, -18, 6},
      {-12, -18, 6},
      {7, 0, 0},
      {0, 0, 0},
      {0, 5, 5},
      {0, -5, 5},
      {17, 5, 1},
      {1071, 462, 21},
      {INT32_MIN, 6, 2},
      {6, INT32_MIN, 2},
      {INT32_MIN, INT32_MAX, 1},
      {INT32_MIN, INT32_MIN, INT32_MIN},  // 2^31, wrapped
      {0, INT32_MIN, INT32_MIN},
  };
  for (const IntCase& c : cases) EXPECT_EQ(intGCD(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

struct FlaggedCase {
  int32_t a, b;
  bool ok;
  int32_t result;
};

TEST(IntAdd, StoresTheWrappedSumAndFailsOnOverflowAndAtTheLargestValue) {
  // A sum of exactly 2147483647 is stored correctly but still reported as a failure, while a sum
  // of INT32_MIN is accepted. The sum is stored in either case.
  const FlaggedCase cases[] = {
      {2, 3, true, 5},
      {2147483646, 1, false, 2147483647},
      {2147483646, 0, true, 2147483646},
      {2147483647, 0, false, 2147483647},
      {-1, -2147483647, true, INT32_MIN},
      {INT32_MIN, -1, false, INT32_MAX},
      {2147483647, 1, false, INT32_MIN},
  };
  for (const FlaggedCase& c : cases) {
    int32_t sum = 0;
    EXPECT_EQ(intAdd(c.a, c.b, &sum), c.ok) << c.a << " + " << c.b;
    EXPECT_EQ(sum, c.result) << c.a << " + " << c.b;
  }
}

TEST(IntMult, MultipliesOnlyWhenTheProductFits) {
  // 46340 squared is 2147395600 and fits, while 46341 squared is 2147488281 and does not.
  // INT32_MIN is refused as an operand, even times 0 or 1, but accepted as a product.
  const FlaggedCase cases[] = {
      {6, -7, true, -42},
      {0, INT32_MAX, true, 0},
      {1, -2147483647, true, -2147483647},
      {127, 8388607, true, 1065353089},
      {46340, 46340, true, 2147395600},
      {46341, 46341, false, 0},
      {65536, 32768, false, 0},
      {-65536, 32768, true, INT32_MIN},
      {65536, -32768, true, INT32_MIN},
      {INT32_MIN, 1, false, 0},
      {0, INT32_MIN, false, 0},
      {-1, INT32_MIN, false, 0},
  };
  const int32_t untouched = 0;
  for (const FlaggedCase& c : cases) {
    int32_t product = untouched;
    EXPECT_EQ(okToMult(c.a, c.b), c.ok) << c.a << " * " << c.b;
    EXPECT_EQ(intMult(c.a, c.b, &product), c.ok) << c.a << " * " << c.b;
    // Unlike intAdd, a refused multiplication leaves the destination alone.
    EXPECT_EQ(product, c.ok ? c.result : untouched) << c.a << " * " << c.b;
  }
}

struct NormalizeCase {
  rt in;
  rt expected;
};

TEST(RaNormalize, MovesTheSignUpAndReduces) {
  // A zero denominator is kept and the numerator shrinks to its sign, so -5/0 becomes -1/0.
  // 6/INT32_MIN is first divided by 2, which leaves a denominator that can change sign and gives
  // -3/2^30. Where no such step helps, the fraction stays as it was.
  const NormalizeCase cases[] = {
      {{4, -6}, {-2, 3}},
      {{-4, -6}, {2, 3}},
      {{0, -7}, {0, 1}},
      {{0, 1}, {0, 1}},
      {{-5, 0}, {-1, 0}},
      {{5, 0}, {1, 0}},
      {{0, 0}, {0, 0}},
      {{INT32_MIN, 1}, {INT32_MIN, 1}},
      {{INT32_MIN, 4}, {-536870912, 1}},
      {{INT32_MIN, INT32_MIN}, {1, 1}},
      {{6, INT32_MIN}, {-3, 1073741824}},
      {{INT32_MIN, -2}, {1073741824, 1}},
      {{3, INT32_MIN}, {3, INT32_MIN}},    // -3/2^31 does not fit
      {{INT32_MIN, -3}, {INT32_MIN, -3}},  // 2^31/3 does not fit
  };
  for (const NormalizeCase& c : cases) {
    // raNormalize works in place, so a copy keeps the input for the failure message.
    rt r = c.in;
    raNormalize(&r);
    EXPECT_EQ(r, c.expected) << c.in;
  }
}

TEST(RaRational, IsTheIntegerOverOne) { EXPECT_EQ(raRational(-7), (rt{-7, 1})); }

struct OperationCase {
  const char* name;
  bool (*op)(rt, rt, rt*);
  rt a, b;
  bool ok;
  rt result;  // dest afterwards, starting from kUnwritten
};

// googletest calls this to print a parameter, so a failure shows the operation and its operands.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name << " " << c.a << ", " << c.b; }

// Its two parts differ from the results in the tables, so a destination that was only half written
// shows up, as in 15/98.
constexpr rt kUnwritten = {99, 98};

class RationalOperation : public testing::TestWithParam<OperationCase> {};

TEST_P(RationalOperation, GivesTheResultOrReportsOverflow) {
  const OperationCase& c = GetParam();
  rt dest = kUnwritten;
  EXPECT_EQ(c.op(c.a, c.b, &dest), c.ok);
  EXPECT_EQ(dest, c.result);
}

// Every failure here leaves the destination unwritten. In sumOverflow the cross products
// 2000000000 and 1500000001 fit and only their sum does not. integersAtLargest fails because
// intAdd refuses 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Add, RationalOperation,
    testing::Values(
        OperationCase{"halfPlusThird", raAdd, {1, 2}, {1, 3}, true, {5, 6}},
        OperationCase{"integers", raAdd, {2, 1}, {3, 1}, true, {5, 1}},
        OperationCase{"reduces", raAdd, {1, 6}, {1, 3}, true, {1, 2}},
        OperationCase{"integersAtLargest", raAdd, {2147483646, 1}, {1, 1}, false, kUnwritten},
        OperationCase{"crossProductOverflow", raAdd, {65536, 3}, {1, 32768}, false, kUnwritten},
        OperationCase{"sumOverflow", raAdd, {1000000000, 1}, {1500000001, 2}, false, kUnwritten},
        OperationCase{"denominatorOverflow", raAdd, {1, 65536}, {1, 32769}, false, kUnwritten}),
    [](const auto& info) { return std::string(info.param.name); });

// In minimumNumerator the exact answer, 2147483646, would fit, yet the call is refused: the second
// numerator is INT32_MIN, which cannot be negated in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Sub, RationalOperation,
    testing::Values(OperationCase{"halfMinusHalf", raSub, {1, 2}, {1, 2}, true, {0, 1}},
                    OperationCase{"thirdMinusHalf", raSub, {1, 3}, {1, 2}, true, {-1, 6}},
                    OperationCase{"integers", raSub, {2, 1}, {-5, 1}, true, {7, 1}},
                    OperationCase{"minimumNumerator", raSub, {-2, 1}, {INT32_MIN, 1}, false,
                                  kUnwritten},
                    OperationCase{"overflow", raSub, {-2147483647, 1}, {2, 1}, false, kUnwritten}),
    [](const auto& info) { return std::string(info.param.name); });

// The parts are multiplied first and reduced afterwards, so 2/3 * 3/4 passes through 6/12. An
// overflow in a product before reduction is enough to fail.
INSTANTIATE_TEST_SUITE_P(
    Mult, RationalOperation,
    testing::Values(OperationCase{"reduces", raMult, {2, 3}, {3, 4}, true, {1, 2}},
                    OperationCase{"byZero", raMult, {2, 3}, {0, 1}, true, {0, 1}},
                    OperationCase{"numeratorOverflow", raMult, {65536, 1}, {32768, 3}, false,
                                  kUnwritten},
                    // The numerator's product is stored before the denominator's fails.
                    OperationCase{"denominatorOverflow", raMult, {3, 65536}, {5, 32768}, false,
                                  {15, 98}}),
    [](const auto& info) { return std::string(info.param.name); });

// Division multiplies crosswise: 1/2 by 3/4 is 4/6, then 2/3. Dividing by zero succeeds and gives
// 1/0, -1/0 or 0/0, so a caller must look at the denominator and not just the returned flag. After
// a failure the destination may hold a partial or unreduced result.
INSTANTIATE_TEST_SUITE_P(
    Div, RationalOperation,
    testing::Values(OperationCase{"crossMultiplies", raDiv, {1, 2}, {3, 4}, true, {2, 3}},
                    OperationCase{"negativeDivisor", raDiv, {1, 2}, {-3, 4}, true, {-2, 3}},
                    OperationCase{"byZero", raDiv, {1, 2}, {0, 1}, true, {1, 0}},
                    OperationCase{"negativeByZero", raDiv, {-1, 2}, {0, 1}, true, {-1, 0}},
                    OperationCase{"zeroByZero", raDiv, {0, 1}, {0, 1}, true, {0, 0}},
                    OperationCase{"numeratorOverflow", raDiv, {65536, 1}, {3, 32768}, false,
                                  kUnwritten},
                    OperationCase{"denominatorOverflow", raDiv, {3, 65536}, {32768, 5}, false,
                                  {15, 98}},
                    // 1/(65536 * -32768) is -1/2^31, which has no normal form.
                    OperationCase{"unrepresentable", raDiv, {1, 65536}, {-32768, 1}, false,
                                  {1, INT32_MIN}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaRecip, SwapsThePartsAndMovesTheSignUp) {
  // Nothing is reduced, so 6/4 turns into 4/6. The sign moves to the numerator except where
  // INT32_MIN is involved, and then the denominator stays negative.
  const NormalizeCase cases[] = {
      {{2, 3}, {3, 2}},
      {{-2, 3}, {-3, 2}},
      {{6, 4}, {4, 6}},
      {{0, 5}, {5, 0}},
      {{0, -5}, {-5, 0}},
      {{1, 0}, {0, 1}},
      {{INT32_MIN, 1}, {1, INT32_MIN}},
      {{-3, INT32_MIN}, {INT32_MIN, -3}},
  };
  for (const NormalizeCase& c : cases) EXPECT_EQ(raRecip(c.in), c.expected) << c.in;
}

}  // namespace
