/*
 * Exercises the evaluator's value stack, a byte block that fills from cStackEnd downwards, with
 * cStackLevel at the topmost entry and depth 0 meaning the top. Entries differ in length: a header
 * holds the kind and, for a matrix, its coded dimensions, and the numbers follow. The tests push
 * entries, apply an operation, then pop the results as text, numbers or expression trees and
 * compare them. The stack is shared global state, so the order of pushes and pops within a test
 * matters, and several tests end with entries still on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/reals.h"
#include "expr/obj.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "stack_fixture.h"

namespace {
using ValueStack = NumStackTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Asking for an entry just past the last one gives cStackEnd and no error; later tests use this to
// check how many entries are left.
TEST_F(ValueStack, AnEmptyStackEndsAtTheBlockEnd) {
  EXPECT_EQ(cStackLevel, cStackEnd);
  EXPECT_EQ(GetEntry(0), cStackEnd);
  EXPECT_EQ(cStackEnd - cStack, kNumStackSize);
}

TEST_F(ValueStack, EntryLengthsByKindAndShape) {
  const struct {
    // A scalar has 4 bytes before its number and a matrix 8 before its elements: an integer takes
    // 4 + 4, a complex 4 + 16, a real 1x2 matrix 8 + 2 * 8 = 24.
    void (*push)();
    int32_t length;
    const char* what;
  } cases[] = {
      {[] { PushInt(7); }, 8, "integer"},
      {[] { PushReal(7.5); }, 12, "real"},
      {[] { PushComplex({1, 2}); }, 20, "complex"},
      {[] { PushComplex({3, 0}); }, 12, "complex with imaginary part 0 is a real"},
      {[] { PushComplex({3, 1e-300}); }, 20, "a tiny imaginary part stays complex"},
      {[] { Push2Vector(1, 2); }, 24, "real 1x2"},
      {[] { Push3Vector(1, 2, 3); }, 32, "real 1x3"},
      {[] { PushIntMatrix(1, 3, {1, 2, 3}); }, 20, "integer 1x3, payload padded to 4"},
  };
  for (const auto& c : cases) {
    c.push();
    EXPECT_EQ(TopLength(), c.length) << c.what;
    EXPECT_EQ((cStackEnd - cStackLevel) % 4, 0) << c.what;
    // Removes the entry just measured, so that the next row starts empty and the final check finds
    // the level back at the end.
    PopBytes();
  }
  EXPECT_EQ(cStackLevel, cStackEnd);
}

// A size normally stores its low byte first and its high byte second, so 300 = 1 * 256 + 44
// becomes 44, 1. Below 256 the second byte is 248 instead of 0. A multiple of 256 stores the
// quotient first and 249 second, so 512 becomes 2, 249.
TEST_F(ValueStack, DimensionCode) {
  const struct {
    int32_t size;
    uint8_t first, second;
  } cases[] = {
      {1, 1, 248},   {2, 2, 248},  {255, 255, 248}, {257, 1, 1},
      {300, 44, 1},  {4095, 255, 15},
      // A low byte of 0 would read as the end of the dimension list.
      {256, 1, 249}, {512, 2, 249}, {4096, 16, 249},
  };
  for (const auto& c : cases) {
    uint8_t bytes[2];
    MatrixSizeToStackBytes(c.size, bytes);
    EXPECT_EQ(bytes[0], c.first) << c.size;
    EXPECT_EQ(bytes[1], c.second) << c.size;
  }
  // Runs through the whole permitted range, so two sizes that shared a code would be caught.
  for (int32_t size = 1; size <= kMaxMatrixDimension; ++size) {
    uint8_t bytes[2];
    MatrixSizeToStackBytes(size, bytes);
    ASSERT_EQ(StackBytesToMatrixSize(bytes), size);
  }
  // A first byte of 0 ends the dimension list whatever follows it, and decodes as size 0.
  const uint8_t none[2] = {0, 7};
  EXPECT_EQ(StackBytesToMatrixSize(none), 0);
  for (const int32_t bad : {0, -1, kMaxMatrixDimension + 1}) {
    uint8_t bytes[2];
    EXPECT_EQ(ErrorOf([&] { MatrixSizeToStackBytes(bad, bytes); }), kErrShape) << bad;
  }
}

TEST_F(ValueStack, ATwoBy300MatrixStoresItsColumnsAs44And1) {
  // Pushed in ascending order, which the matrix keeps: the first scalar pushed becomes element 0
  // and the last one, 599, lies at the end of the data.
  for (int i = 0; i < 600; ++i) PushReal(i);
  ScalarToMatrixStack(2, 300);
  // The kind byte comes first, then 2 rows as 2, 248 and 300 columns as 44, 1, then the 0 that
  // ends the list. Only these six bytes of the eight-byte header are compared.
  const uint8_t header[] = {'2', 2, 248, 44, 1, 0};
  EXPECT_EQ(std::memcmp(cStackLevel, header, sizeof header), 0);
  EXPECT_EQ(TopLength(), 8 + 600 * 8);
  EXPECT_EQ(LoadReal(EntryData(cStackLevel) + 599 * 8), 599);
  EXPECT_EQ(GetEntry(1), cStackEnd) << "the 600 scalars are gone";
}

TEST_F(ValueStack, AMatrixOf256ColumnsKeepsItsShape) {
  for (int i = 0; i < 256; ++i) PushInt(i);
  ScalarToMatrixStack(1, 256);
  int32_t rows, cols;
  // The return value is the number of dimensions. Had 256 been stored with a low byte of 0, the
  // list would have ended after the rows.
  EXPECT_EQ(EntryShape(cStackLevel, &rows, &cols), 2);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 256);
  EXPECT_EQ(TopLength(), 8 + 256 * 4);
  // Indexes count from 1, so 256 selects the last element, whose value is 255.
  PushInt(256);
  IndexStack();
  EXPECT_EQ(PopDescribed(), "i 255");
}

TEST_F(ValueStack, AFullStackRefusesAPushAndChangesNothing) {
  // The loop pushes until the first refusal, ErrorOf giving 0 for a push that succeeds, so the
  // test does not depend on the stack's size.
  int16_t code = 0;
  while (code == 0) code = ErrorOf([] { PushComplex({1, 1}); });
  EXPECT_EQ(code, kErrStackFull);
  uint8_t* level = cStackLevel;
  // Uses another value than the loop did, so a refused push that had overwritten the top entry
  // would show in the description below.
  EXPECT_EQ(ErrorOf([] { PushComplex({2, 2}); }), kErrStackFull);
  EXPECT_EQ(cStackLevel, level);
  EXPECT_EQ(PopDescribed(), "c (1, 1)");
}

TEST_F(ValueStack, DropKeepsTheOrderOfWhatRemains) {
  for (int32_t v : {0, 1, 2, 3}) PushInt(v);
  // Starts at depth 1 and removes two entries, here 2 and 1; the top entry 3 stays and must be
  // moved next to 0.
  DropStack(1, 2);
  EXPECT_EQ(PopDescribed(), "i 3");
  EXPECT_EQ(PopDescribed(), "i 0");
  EXPECT_EQ(cStackLevel, cStackEnd);
}

// Entries of every kind and shape, 600 deep: each is reached where it lies
// at any depth, also after a drop deep inside the stack.
TEST_F(ValueStack, EntriesAtAnyDepth) {
  for (int32_t i = 0; i < 600; ++i) {
    switch (i % 4) {
      case 0: PushInt(i); break;
      case 1: PushReal(i + 0.5); break;
      case 2: PushComplexEntry({static_cast<double>(i), 1}); break;
      default: PushIntMatrix(1, 2, {i, -i}); break;
    }
  }
  // Reads the first number of an entry, be it scalar or matrix; for a complex entry that is the
  // real part. Depth d holds the entry pushed for i = 599 - d.
  const auto firstValue = [](int32_t depth) {
    const uint8_t* entry = GetEntry(depth);
    const uint8_t* data = EntryData(entry);
    return entry[0] == kIntegerKind ? LoadInt(data) : LoadReal(data);
  };
  EXPECT_EQ(firstValue(0), 599);
  EXPECT_EQ(firstValue(1), 598);
  EXPECT_EQ(firstValue(2), 597.5);
  EXPECT_EQ(firstValue(300), 299);
  EXPECT_EQ(firstValue(599), 0);
  EXPECT_EQ(GetEntry(600), cStackEnd);
  // Removes depths 100 to 399, the entries for i = 499 down to 200. Afterwards 500 at depth 99 is
  // followed directly by 199, so any lookup that relied on earlier positions would go wrong.
  DropStack(100, 300);
  EXPECT_EQ(firstValue(99), 500);
  EXPECT_EQ(firstValue(100), 199);
  EXPECT_EQ(firstValue(299), 0);
  EXPECT_EQ(GetEntry(300), cStackEnd);
  EXPECT_EQ(PopDescribed(), "i 1x2: 599 -599");
  // Copies the second entry over the top one, the complex 598, and the pop then removes only the
  // copy.
  OverStack();
  EXPECT_EQ(PopDescribed(), "r 597.5");
  // Drops the entries for 598 down to 501, exactly 98 of them, which leaves 500 on top.
  DropStack(0, 98);
  EXPECT_EQ(PopDescribed(), "i 500");
  EXPECT_EQ(PopDescribed(), "i 1x2: 199 -199");
  EXPECT_EQ(PopDescribed(), "c (198, 1)");
  EXPECT_EQ(PopDescribed(), "r 197.5");
  DropStack(0, 195);
  EXPECT_EQ(PopDescribed(), "r 1.5");
  EXPECT_EQ(PopDescribed(), "i 0");
  EXPECT_EQ(cStackLevel, cStackEnd);
}

TEST_F(ValueStack, CopiesAndSwaps) {
  PushIntMatrix(1, 2, {1, 2});
  PushInt(9);
  // The two entries differ in length, 8 bytes against 16, so a swap has to move bytes and cannot
  // simply exchange equal slots.
  SwapStack();
  EXPECT_EQ(PopDescribed(), "i 1x2: 1 2") << "swapping an integer over a matrix leaves the matrix on top";
  PushReal(2.5);
  OverStack();
  EXPECT_EQ(PopDescribed(), "i 9");
  DupStack();
  EXPECT_EQ(PopDescribed(), "r 2.5");
  EXPECT_EQ(PopDescribed(), "r 2.5");
  EXPECT_EQ(PopDescribed(), "i 9");
}

TEST_F(ValueStack, KindTests) {
  PushInt(1);
  PushInt(2);
  EXPECT_TRUE(BothInt());
  EXPECT_TRUE(BothFloat());
  PushReal(3);
  EXPECT_FALSE(BothInt());
  EXPECT_TRUE(BothFloat());
  EXPECT_EQ(TopType(), kRealKind);
  PushComplex({1, 1});
  EXPECT_FALSE(BothFloat());
  // A 1x1 matrix is not a scalar, though TopType still reports the kind of its element.
  PushIntMatrix(1, 1, {4});
  EXPECT_FALSE(TopScalar());
  EXPECT_EQ(TopType(), kIntegerKind);
  EXPECT_EQ(ErrorOf([] { MustBeScalar(cStackLevel); }), kErrNotScalar);
}

TEST_F(ValueStack, VectorTests) {
  const struct {
    void (*push)();
    bool two, three;
  } cases[] = {
      {[] { Push2Vector(1, 2); }, true, false},
      {[] { PushIntMatrix(2, 1, {1, 2}); }, true, false},
      {[] { Push3Vector(1, 2, 3); }, false, true},
      {[] { PushIntMatrix(3, 1, {1, 2, 3}); }, false, true},
      {[] { PushIntMatrix(2, 2, {1, 2, 3, 4}); }, false, false},
      {[] { PushInt(2); }, false, false},
  };
  for (const auto& c : cases) {
    c.push();
    EXPECT_EQ(Is2Vector(), c.two) << PopDescribed();
    // Pushed again because a failing check above pops its entry while building its message; a
    // passing check evaluates no message and leaves the entry in place.
    c.push();
    EXPECT_EQ(Is3Vector(), c.three) << PopDescribed();
  }
}

// Halves go towards plus infinity, so 2.5 gives 3 and -2.5 gives -2, unlike the round function,
// which takes ties to even. A complex number is rounded by its real part and its imaginary part is
// ignored.
TEST_F(ValueStack, PopIntRoundsHalfUp) {
  const struct {
    void (*push)();
    int32_t value;
  } cases[] = {
      {[] { PushInt(-7); }, -7},
      {[] { PushReal(2.5); }, 3},
      {[] { PushReal(-2.5); }, -2},
      {[] { PushReal(2147483646.4); }, 2147483646},
      {[] { PushReal(-2147483647.0); }, -2147483647},
      {[] { PushComplex({2.6, 5}); }, 3},
  };
  for (const auto& c : cases) {
    c.push();
    EXPECT_EQ(PopInt(), c.value);
  }
}

// The ends of the range are excluded for reals: 2147483647.0 and -2147483648.0 are refused even
// though both would fit an int32_t. Complex values report a code of their own.
TEST_F(ValueStack, PopIntRefusesWhatDoesNotRoundIntoRange) {
  const struct {
    void (*push)();
    int16_t code;
  } cases[] = {
      {[] { PushReal(2147483647.0); }, kErrRealToInt},
      {[] { PushReal(-2147483648.0); }, kErrRealToInt},
      {[] { PushReal(kNaN); }, kErrRealToInt},
      {[] { PushComplex({1e10, 1}); }, kErrComplexToInt},
      {[] { PushComplex({kNaN, 1}); }, kErrComplexToInt},
      {[] { PushIntMatrix(1, 1, {1}); }, kErrNotScalar},
  };
  for (const auto& c : cases) {
    c.push();
    EXPECT_EQ(ErrorOf([] { PopInt(); }), c.code);
    PopBytes();
  }
}

TEST_F(ValueStack, PopRealDropsOnlyANegligibleImaginaryPart) {
  const struct {
    cx value;
    double real;
  } cases[] = {
      {{1, 1e-18}, 1},
      {{1, 1e-16}, kNaN},
      {{0, 0}, 0},
      {{0, 1}, kNaN},
  };
  for (const auto& c : cases) {
    // Pushed with PushComplexEntry because PushComplex would turn {0, 0} into a real, and the
    // complex path of PopReal would not be reached.
    PushComplexEntry(c.value);
    const double got = PopReal();
    if (std::isnan(c.real)) {
      EXPECT_TRUE(std::isnan(got)) << c.value.im;
    } else {
      EXPECT_EQ(got, c.real) << c.value.im;
    }
  }
  PushInt(-3);
  EXPECT_EQ(PopReal(), -3);
  PushInt(5);
  const cx c = PopComplex();
  EXPECT_EQ(c.re, 5);
  EXPECT_EQ(c.im, 0);
}

TEST_F(ValueStack, PoppingVectors) {
  double x = 0, y = 0, z = 0;
  // A scalar NaN stands for an undefined vector: each component becomes NaN and no error is
  // raised.
  PushReal(kNaN);
  Pop2Vector(&x, &y);
  EXPECT_TRUE(std::isnan(x) && std::isnan(y));

  PushComplexMatrix(2, 1, {{1, 0}, {2, 0}});
  Pop2Vector(&x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);

  PushIntMatrix(1, 3, {4, 5, 6});
  Pop3Vector(&x, &y, &z);
  EXPECT_EQ(z, 6);
  EXPECT_EQ(cStackLevel, cStackEnd);

  PushInt(1);
  EXPECT_EQ(ErrorOf([&] { Pop2Vector(&x, &y); }), kErrNot2Vector);
  EXPECT_EQ(cStackLevel, cStackEnd) << "a scalar that is not NaN is popped";
  PushIntMatrix(1, 3, {4, 5, 6});
  EXPECT_EQ(ErrorOf([&] { Pop2Vector(&x, &y); }), kErrNot2Vector);
  PushInt(1);
  EXPECT_EQ(ErrorOf([&] { Pop3Vector(&x, &y, &z); }), kErrNot3Vector);
}

// Parts that are zero or negligible beside the other are left out, a factor of 1 is not written,
// and a negative part is wrapped in a minus, so {3, -1} gives 3 plus the negated $i. NaN in either
// part makes the whole value undefined.
TEST_F(ValueStack, MakeScalarBuildsTheImaginaryTermApart) {
  const struct {
    cx value;
    const char* tree;
  } cases[] = {
      {{0, 2}, "(* 2 $i)"},
      {{3, -1}, "(+ 3 (- $i))"},
      {{0, 1}, "$i"},
      {{1.5, -2.5}, "(+ 1.5 (- (* 2.5 $i)))"},
      {{5, 1e-20}, "5"},
      {{1e-20, 5}, "(* 5 $i)"},
      {{0, 0}, "0"},
      {{kNaN, 1}, "?"},
      {{1, kNaN}, "?"},
  };
  for (const auto& c : cases) {
    Obj** tree = MakeScalar(kComplexKind, &c.value);
    EXPECT_TRUE(TreeIsSound(tree));
    EXPECT_EQ(printed(tree), c.tree) << c.value.re << " " << c.value.im;
  }
  const int32_t value = 0;
  EXPECT_EQ(ErrorOf([&] { MakeScalar('4', &value); }), kErrBadKind);
}

TEST_F(ValueStack, PopObjTurnsEntriesIntoExpressions) {
  PushReal(kNaN);
  EXPECT_EQ(printed(PopObj()), "?");
  PushReal(-2.5);
  EXPECT_EQ(printed(PopObj()), "(- 2.5)");
  PushComplexMatrix(1, 2, {{1, 0}, {0, -1}});
  EXPECT_EQ(printed(PopObj()), "(m 1 2 1 (- $i))");
  // A header that stores one dimension reads as a column.
  const StackValue column{kIntegerKind, {3, 248, 0, 0, 0, 0, 0}};
  // Three elements, matching the single dimension 3 in the hand-made header; PopObj then supplies
  // the missing column count of 1.
  const int32_t elements[] = {7, 8, 9};
  PushBytes(&column, sizeof elements, elements);
  EXPECT_EQ(TopLength(), 8 + 12);
  EXPECT_EQ(printed(PopObj()), "(m 3 1 7 8 9)");
  EXPECT_EQ(cStackLevel, cStackEnd);
}

TEST_F(ValueStack, MatricesWithoutRowsOrColumnsAreRefused) {
  PushInt(1);
  // The pair -1, -1 has the product 1, just the number of scalars on the stack, so checking only
  // the element count would let it through.
  for (const auto& shape : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}, std::pair{-1, -1}}) {
    EXPECT_EQ(ErrorOf([&] { ScalarToMatrixStack(shape.first, shape.second); }), kErrShape);
    EXPECT_EQ(GetEntry(1), cStackEnd) << "the stack is unchanged";
    StackMatrix sm;
    EXPECT_EQ(ErrorOf([&] { MakeStackMatrix(&sm, kRealKind, shape.first, shape.second); }), kErrShape);
  }
  EXPECT_EQ(PopDescribed(), "i 1");
}
}  // namespace
