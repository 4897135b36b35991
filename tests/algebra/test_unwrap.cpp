/*
 * Checks the classifications behind unwrapping, the possible signs of an expression and the parity
 * of an exponent, and the two complex cube roots of unity. Expressions are parsed and encoded
 * before being asked about, and the fixture declares the variable and the predefined constant they
 * use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "algebra/unwrap.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// The sign and parity questions the unwrap handlers ask, in a notebook
// declaring x and i.
class UnwrapQuestions : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    InitNumStack();
    Declare("x", 2, MainTheory);
    DeclarePredef("i", kPredefI, MainTheory);
    ReCompile = 1;
    CheckReCompile();
  }
  void TearDown() override {
    ResetTheory();
    FreeNumStack();
    DocumentTest::TearDown();
  }
  // The caller owns the returned tree and must dispose it.
  static Obj** compiled(const char* tree) {
    Obj** e = Tree(tree);
    EncodeOneObj(e);
    return e;
  }
};

TEST_F(UnwrapQuestions, SignsOfConstantsAndUnknowns) {
  const struct {
    const char* e;
    int32_t flags;
  } cases[] = {
      {"2", kMayBePositive}, {"(- 3)", kMayBeNegative}, {"0", kMayBeZero}, {"i", kMayBeNonReal}, {"x", kSignUnknown},
  };
  for (const auto& c : cases) {
    Obj** e = compiled(c.e);
    int32_t flags = 0;
    // The flags are compared whole, so an extra possibility fails as surely as a missing one.
    Possible(e, &flags);
    EXPECT_EQ(flags, c.flags) << c.e;
    DispObj(e);
  }
}

// A fraction is even when either part is, as 1/2 and 2/3 are, and odd when both are odd, as 1/3
// is. The sign does not matter, and 0 means undecided.
TEST_F(UnwrapQuestions, ParitiesOfExponents) {
  const struct {
    const char* e;
    int parity;
  } cases[] = {
      {"4", kParityEven}, {"3", kParityOdd},     {"(/ 1 2)", kParityEven}, {"(/ 1 3)", kParityOdd},
      {"(/ 2 3)", kParityEven}, {"(- 4)", kParityEven}, {"(- 3)", kParityOdd},  {"x", 0},
  };
  for (const auto& c : cases) {
    Obj** e = compiled(c.e);
    EXPECT_EQ(IsEven(e), c.parity) << c.e;
    DispObj(e);
  }
}

// The argument picks the sign of the imaginary part. Squaring −1/2 + i√3/2 gives its conjugate,
// and their product is 1/4 + 3/4 = 1.
TEST_F(UnwrapQuestions, TheCubeRootsOfUnity) {
  Obj** plus = cuberoot1(false);
  Obj** minus = cuberoot1(true);
  EXPECT_EQ(PrintTree(plus), "(+ (- (/ 1 2)) (/ (* $i (% 3)) 2))");
  EXPECT_EQ(PrintTree(minus), "(+ (- (/ 1 2)) (- (/ (* $i (% 3)) 2)))");
  DispObj(plus);
  DispObj(minus);
}
}  // namespace
