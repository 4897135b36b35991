/*
 * Tests how numbers are built as tree nodes, read from text, classified, evaluated and turned back
 * into text. Most tests run a table of cases and compare printed trees: Canon prints the tree a
 * notation describes, and Take prints the node under test. Take is the last use of a node, so no
 * test disposes of one after passing it there; nodes that are only queried are released with
 * DispObj. The last tests look at the blocks behind the nodes, where size and address matter as
 * well as the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/objmem.h"
#include "base/reals.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "support/numbertext.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using Numbers = ModelTest;

// The printed form of the tree the notation describes.
std::string Canon(const char* notation) { return Take(Tree(notation)); }

// Equal values; a NaN must be the canonical one.
::testing::AssertionResult SameReal(double got, double want) {
  // A NaN is unequal to itself, so it needs a comparison of its own. Comparing the bytes with oNAN
  // also rejects a NaN with another sign or payload. The plain comparison further down takes 0.0
  // and -0.0 as equal.
  if (std::isnan(want)) {
    if (std::memcmp(&got, &oNAN, sizeof got) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not the canonical NaN";
  }
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// A number leaf holds only a magnitude, so -5 becomes a '-' node over 5. INT32_MIN cannot be
// negated in 32 bits: its magnitude 2147483648 is one more than INT32_MAX, so the leaf under the
// '-' has to be a real.
TEST_F(Numbers, NewIntKeepsTheSignOutOfTheNode) {
  const struct {
    int32_t value;
    const char* tree;
    const char* what;
  } cases[] = {
      {0, "0", "zero"},
      {5, "5", "positive"},
      {-5, "(- 5)", "negative: a negation over the magnitude"},
      {INT32_MAX, "2147483647", "largest"},
      {-INT32_MAX, "(- 2147483647)", "smallest with a 32-bit magnitude"},
      {INT32_MIN, "(- 2147483648.0)", "no 32-bit magnitude: a negation over a real"},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(NewInt(c.value)), Canon(c.tree)) << c.what;
}

TEST_F(Numbers, SmallNumberConstructors) {
  const struct {
    Obj** (*make)();
    const char* tree;
  } cases[] = {{nZero, "0"}, {nOne, "1"}, {nTwo, "2"}, {nThree, "3"}, {nMOne, "(- 1)"}};
  for (const auto& c : cases) EXPECT_EQ(Take(c.make()), Canon(c.tree));
}

// The table brackets the tolerance: 1.0000000000000015 becomes 1 and 1.000000000000003 stays real.
// As the ratio to the nearest integer counts, 1000000.000000001 may be about 1e-9 off and still
// become 1000000. Whole values beyond INT32_MAX stay real however exact they are, and so does
// 1e-20, whose nearest integer 0 allows no ratio near 1.
TEST_F(Numbers, NewRealMakesAnIntegerOfAValueWithin1eMinus15OfOne) {
  const struct {
    double value;
    const char* tree;
    const char* what;
  } cases[] = {
      {2.0000000000000004, "2", "one step above 2"},
      {3.0000000000000004, "3", "one step above 3"},
      {-3.0000000000000004, "(- 3)", "negative near-integer"},
      {1.0000000000000015, "1", "just inside the relative tolerance"},
      {1.000000000000003, "1.000000000000003", "just outside the relative tolerance"},
      {1000000.000000001, "1000000", "the tolerance is relative, not absolute"},
      {0.1, "0.1", "a fraction"},
      {0.5, "0.5", "a half rounds up to 1 but is not near it"},
      {-2.5, "(- 2.5)", "negative real: a negation over the magnitude"},
      {0.0, "0", "zero"},
      {-0.0, "0", "negative zero is the integer 0"},
      {1e300, "1e300", "far beyond 32 bits"},
      {1e-20, "1e-20", "tiny: near 0 but the ratio to 0 is 1"},
      {2147483647.0, "2147483647", "largest integer"},
      {2147483648.0, "2147483648.0", "just beyond 32 bits"},
      {-2147483647.0, "(- 2147483647)", "smallest integer with a 32-bit magnitude"},
      {-2147483648.0, "(- 2147483648.0)", "stays a real, so NewInt and NewReal never pass it back and forth"},
      {std::nan(""), "?", "NaN is the empty slot"},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(NewReal(c.value)), Canon(c.tree)) << c.what;
}

// Only real results: the others hold the predefined imaginary unit.
TEST_F(Numbers, NewComplexDropsANegligibleImaginaryPart) {
  // The imaginary part is judged by its size relative to the real part: 2e-13 / 2.5 is 8e-14,
  // below the limit of 1e-13, so the result is the real 2.5. The real part then follows the rules
  // of NewReal, which makes 3 an integer and puts -4 under a negation.
  const struct {
    cx value;
    const char* tree;
    const char* what;
  } cases[] = {
      {{3, 1e-20}, "3", "an integer"},
      {{2.5, 2e-13}, "2.5", "a real, the ratio just below 1e-13"},
      {{-4, 0}, "(- 4)", "a negative real part keeps its negation"},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(NewComplex(c.value)), Canon(c.tree)) << c.what;
}

TEST_F(Numbers, StringToReal) {
  const double nan = std::nan("");
  // Text that cannot be read gives 0 and raises no error, so a caller cannot tell "abc" from "0"
  // by the result. The standard strtod would accept "0x10", "inf" and "nan"; these rows require
  // that such spellings are not taken as numbers. An exponent marker without digits is cut off, so
  // "7e-" is 7. Of the 40-digit text 31 digits are read, which gives about 1.23e30 instead of
  // 1.23e39.
  const struct {
    const char* text;
    double value;
    const char* what;
  } cases[] = {
      {"42", 42, "digits"},
      {".5", 0.5, "a leading point"},
      {".5" EXP "1", 5, "a leading point and an exponent"},
      {"2" EXP "3", 2000, "the exponent marker"},
      {"1.5" EXP "-2", 0.015, "a negative exponent"},
      {"7e", 7, "an 'e' at the end is cut"},
      {"7e-", 7, "an 'e' and a sign at the end are cut"},
      {"7e+", 7, "an 'e' and a plus at the end are cut"},
      {"7" EXP, 7, "a marker at the end is cut"},
      {"1234567890123456789012345678901234567890", 1234567890123456789012345678901.0,
       "only the first 31 characters are read"},
      {"abc", 0, "unreadable text"},
      {"", 0, "empty text"},
      {INF, INFINITY, "the infinity byte"},
      {"-" INF, -INFINITY, "the infinity byte second"},
      {"?", nan, "the question mark"},
      {"-nan", 0, "nan is no number text"},
      {"nan", 0, "nan is no number text"},
      {"inf", 0, "inf is no number text"},
      {"1e5", 100000, "the letter e"},
      {"2E3", 2000, "the capital E"},
      {"1e-5", 1e-5, "the letter e with a negative exponent"},
      {"0x10", 0, "no hexadecimal: only the 0 is read"},
      {"0x1p3", 0, "no hexadecimal float"},
      {"12abc", 12, "the number at the start"},
      {"1.2.3", 1.2, "one point"},
      {"." EXP "2", 0, "a point without digits"},
  };
  for (const auto& c : cases) EXPECT_TRUE(SameReal(StringToReal(c.text), c.value)) << c.what;
}

TEST_F(Numbers, EncodeNumTurnsTheTextIntoAValueInPlace) {
  // The result is the node's new type: 'i' for an integer, 'r' for a real and 'n' where the text
  // is kept. Up to nine digits always fit 32 bits, as 999999999 is below 2147483647. Ten digits
  // may not, so "1234567890" becomes a real although this value would fit.
  const struct {
    const char* text;
    char type;
    const char* tree;
    const char* what;
  } cases[] = {
      {"123456789", 'i', "123456789", "nine digits"},
      {"0", 'i', "0", "zero"},
      {"1234567890", 'r', "1234567890.0", "ten digits are read as a real"},
      {"1.0", 'r', "1.0", "a point makes a real"},
      {"12" EXP "3", 'r', "12000.0", "an exponent makes a real"},
      {".5", 'r', "0.5", "a leading point"},
      {INF, 'n', "#" INF, "infinity stays a text"},
      {"-" INF, 'n', "#-" INF, "minus infinity stays a text"},
      {"?", 'n', "#?", "NaN stays a text"},
      {"1e5", 'r', "100000.0", "the letter e makes a real"},
      {"2E3", 'r', "2000.0", "the capital E makes a real"},
      {"1e-5", 'r', "1e-05", "a negative exponent after the letter e"},
      {"0x10", 'r', "0.0", "no hexadecimal: the 0 before the x"},
      {"inf", 'r', "0.0", "inf is no number text"},
  };
  for (const auto& c : cases) {
    Obj** node = NewNum(c.text);
    // The address behind the handle is remembered to show that the value overwrites the text
    // without a new block being allocated.
    const Obj* block = *node;
    EXPECT_EQ(EncodeNum(node), c.type) << c.what;
    EXPECT_EQ(*node, block) << c.what << ": the node keeps its block";
    EXPECT_EQ(Take(node), Canon(c.tree)) << c.what;
  }
}

TEST_F(Numbers, LooksInt) {
  // The decision rests on the characters alone: one to nine digits and nothing else. A sign is
  // refused because negation is a node of its own, and "15." is refused because a point makes a
  // real even with no digits after it.
  const struct {
    const char* text;
    bool looksInt;
  } cases[] = {
      {"123456789", true}, {"1234567890", false}, {"1.5", false}, {"15.", false}, {"1" EXP "5", false},
      {"1e5", false},       {"2E3", false},        {"0x10", false}, {"12a", false},  {"-5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksInt(c.text), c.looksInt) << c.text;
}

// The tests differ in which forms they see through. IsOne, IsTwo, IsMOne and IsZero compare values
// of integers and reals but not of texts, so "#1" is not one. IsInt accepts a short digit text but
// no negation, while IsInteger accepts "(- 1)" but no text. IsReal also looks through one
// negation. Only zero is recognised under two negations; "(- (- 1))" passes none of the tests.
TEST_F(Numbers, NumberTests) {
  const struct {
    const char* tree;
    bool unk, one, two, mone, zero, isInt, integer, real;
  } cases[] = {
      // tree           unk    one    two    mone   zero   IsInt  integ. real
      {"1",             false, true,  false, false, false, true,  true,  false},
      {"1.0",           false, true,  false, false, false, false, false, true},
      {"#1",            false, false, false, false, false, true,  false, false},
      {"2",             false, false, true,  false, false, true,  true,  false},
      {"2.0",           false, false, true,  false, false, false, false, true},
      {"(- 1)",         false, false, false, true,  false, false, true,  false},
      {"(- 1.0)",       false, false, false, true,  false, false, false, true},
      {"(- (- 1))",     false, false, false, false, false, false, false, false},
      {"(- 2)",         false, false, false, false, false, false, true,  false},
      {"0",             false, false, false, false, true,  true,  true,  false},
      {"0.0",           false, false, false, false, true,  false, false, true},
      {"(- 0.0)",       false, false, false, false, true,  false, false, true},
      {"(- (- 0))",     false, false, false, false, true,  false, false, false},
      {"#42",           false, false, false, false, false, true,  false, false},
      {"#4.2",          false, false, false, false, false, false, false, false},
      {"#1234567890",   false, false, false, false, false, false, false, false},
      {"x",             false, false, false, false, false, false, false, false},
      {"(- x)",         false, false, false, false, false, false, false, false},
      {"?",             true,  false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    Obj** node = Tree(c.tree);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(IsUnk(node), c.unk) << "IsUnk " << c.tree;
    EXPECT_EQ(IsOne(node), c.one) << "IsOne " << c.tree;
    EXPECT_EQ(IsTwo(node), c.two) << "IsTwo " << c.tree;
    EXPECT_EQ(IsMOne(node), c.mone) << "IsMOne " << c.tree;
    EXPECT_EQ(IsZero(node), c.zero) << "IsZero " << c.tree;
    EXPECT_EQ(IsInt(node), c.isInt) << "IsInt " << c.tree;
    EXPECT_EQ(IsInteger(node), c.integer) << "IsInteger " << c.tree;
    EXPECT_EQ(IsReal(node), c.real) << "IsReal " << c.tree;
    DispObj(node);
  }
}

// Primes are removed from the end only, and exactly one character must remain. In "x'y" the prime
// is not at the end, so three characters are left, and a name made of primes alone leaves nothing.
TEST_F(Numbers, OneCharSymIgnoresTrailingPrimes) {
  const struct {
    const char* name;
    bool oneChar;
  } cases[] = {
      {"x", true}, {"x''", true}, {"xy", false}, {"xy'", false}, {"x'y", false}, {"'", false}, {"'''", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OneCharSym(c.name), c.oneChar) << "\"" << c.name << "\"";
}

// Each negation on the way down flips the sign, so "(- (- 4))" gives 4. A text leaf is read as a
// number on the spot, also below a negation.
TEST_F(Numbers, GetReal) {
  const struct {
    const char* tree;
    double value;
  } cases[] = {
      {"7", 7},          {"2.5", 2.5},     {"#2" EXP "3", 2000}, {"#.5", 0.5},
      {"(- 2.5)", -2.5}, {"(- #3)", -3},   {"(- (- 4))", 4},
  };
  for (const auto& c : cases) {
    Obj** node = Tree(c.tree);
    EXPECT_EQ(GetReal(node), c.value) << c.tree;
    DispObj(node);
  }
}

// Truncation goes toward zero under a negation too: 4.9 becomes 4 and then -4, where rounding down
// would give -5. A text of 3e9 exceeds 2147483647 and gives that limit instead of wrapping round.
TEST_F(Numbers, GetInt) {
  const struct {
    const char* tree;
    int32_t value;
    const char* what;
  } cases[] = {
      {"7", 7, "an integer"},
      {"(- 7)", -7, "a negation"},
      {"(- (- 7))", 7, "a double negation"},
      {"#42", 42, "a text"},
      {"#4.9", 4, "a text is truncated"},
      {"(- #4.9)", -4, "toward zero"},
      {"#3" EXP "9", INT32_MAX, "a text beyond 32 bits saturates"},
  };
  for (const auto& c : cases) {
    Obj** node = Tree(c.tree);
    EXPECT_EQ(GetInt(node), c.value) << c.what;
    DispObj(node);
  }
}

TEST_F(Numbers, GetRealAndGetIntRaiseNotANumberForOtherNodes) {
  // The error must also come from below a negation, and "(+ 1 2)" is refused although its value
  // could be computed: neither function does arithmetic. Raising leaves the node alone, so the
  // test still disposes of it.
  for (const char* tree : {"x", "(- x)", "?", "(+ 1 2)"}) {
    Obj** node = Tree(tree);
    EXPECT_EQ(oPROTECT(GetReal(node)), kErrNotANumber) << "GetReal " << tree;
    EXPECT_EQ(oPROTECT(GetInt(node)), kErrNotANumber) << "GetInt " << tree;
    oDropError();
    DispObj(node);
  }
}

// A run of nines up to the last digit counts, with the sign, the point and the exponent left
// aside. In the third text an 8 near the end breaks the run.
TEST_F(Numbers, HasNinesProblem) {
  const struct {
    const char* text;
    bool nines;
  } cases[] = {
      {"99.999999999999", true}, {"-9.99999999999999e+20", true}, {"9.99999999999989", false}, {"10", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasNinesProblem(c.text), c.nines) << c.text;
}

TEST_F(Numbers, DecodeRealWithoutASelectionWrites14Digits) {
  // The 16 digits of the source are cut to 14 in the text. The node itself changes from a real to
  // a text and the new type 'n' is returned.
  Obj** node = Tree("0.3333333333333333");
  EXPECT_EQ(DecodeReal(node, nullptr), 'n');
  EXPECT_EQ(Take(node), "#0.33333333333333");
}

// Signs do not arise here, as a negative value is a '-' node above the leaf. The largest value is
// written with all ten digits, although EncodeNum would read a text of that length back as a real.
TEST_F(Numbers, DecodeIntWritesTheValueAsText) {
  const struct {
    const char* tree;
    const char* text;
  } cases[] = {{"0", "#0"}, {"42", "#42"}, {"2147483647", "#2147483647"}};
  for (const auto& c : cases) {
    Obj** node = Tree(c.tree);
    EXPECT_EQ(DecodeInt(node), 'n');
    EXPECT_EQ(Take(node), c.text);
  }
}

// Growing may move the block, but the handle stays the same, so the slot of the parent still finds
// the leaf.
TEST_F(Numbers, MakeItAGrowsASmallBlockAndKeepsItsPlaceInTheTree) {
  Obj** tree = Tree("(- ?)");
  Obj** leaf = Slot(tree, 0);
  // The leaf must start too small for a name, or the test would not make MakeItA grow anything.
  ASSERT_LT(_GetObjHandleSize(reinterpret_cast<ObjHandle>(leaf)), kObjHeaderSize + kStrvalSize);
  MakeItA('\'', leaf);
  EXPECT_GE(_GetObjHandleSize(reinterpret_cast<ObjHandle>(leaf)), kObjHeaderSize + kStrvalSize);
  // The name fills 31 characters and a terminator, which the leaf has room for only after MakeItA.
  std::strcpy((*leaf)->data.strval, "a name of thirty-one characters");
  EXPECT_EQ(Slot(tree, 0), leaf);
  EXPECT_EQ(Take(tree), "(- a name of thirty-one characters)");
}

// With enough room only the type changes: the symbol x becomes the text "#x" in the same block.
TEST_F(Numbers, MakeItALeavesALargeEnoughBlockWhereItIs) {
  Obj** node = NewSym("x");
  const Obj* block = *node;
  MakeItA('n', node);
  EXPECT_EQ(*node, block);
  EXPECT_EQ(Take(node), "#x");
}

// In a fresh chunk a freed block is the first to be used again, so the node
// with the long name lands just before a node whose bytes must not change.
TEST_F(Numbers, NewSymAndNewNumCopyAtMost31Characters) {
  const std::string name(60, 'q');
  const struct {
    Obj** (*make)(const char*);
    uint8_t type;
  } cases[] = {{NewSym, '\''}, {NewNum, 'n'}};
  // Emptying the object memory concerns more than this test, so the restorer puts the memory back
  // when the test ends.
  const ObjectMemoryRestorer restorer;
  for (const auto& c : cases) {
    EmptyObjectMemory();
    Obj** first = c.make("a");
    Obj** neighbour = c.make("b");
    const int32_t size = _GetObjHandleSize(reinterpret_cast<ObjHandle>(first));
    const char* freed = reinterpret_cast<const char*>(*first);
    // The neighbour must lie directly behind the first node with just its BlockHeader between
    // them. Otherwise an overrun would land elsewhere and the checks below would prove nothing.
    ASSERT_EQ(reinterpret_cast<const char*>(*neighbour), freed + size + sizeof(BlockHeader));
    DispObj(first);

    Obj** cut = c.make(name.c_str());
    ASSERT_EQ(reinterpret_cast<const char*>(*cut), freed);
    EXPECT_EQ((*cut)->type, c.type);
    // Of the 60 characters 31 are kept and a terminator follows them.
    EXPECT_EQ(std::string((*cut)->data.strval), name.substr(0, 31));
    // An overrun would first hit the header of the neighbour, then its type and its text, so all
    // three are checked.
    EXPECT_EQ(_GetObjHandleSize(reinterpret_cast<ObjHandle>(neighbour)), size);
    EXPECT_EQ((*neighbour)->type, c.type);
    EXPECT_STREQ((*neighbour)->data.strval, "b");
    DispObj(cut);
    DispObj(neighbour);
  }
}
}  // namespace
