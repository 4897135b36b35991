/*
 * Checks symbolic matrix algebra by building trees from text, running one matrix operation and
 * comparing the printed result. The two ways to a determinant, cofactors and elimination, are held
 * against each other and against a written-out expansion. Inverses are checked by multiplying
 * back. The fixture sets global state that the operations read, so a test that changes the
 * simplify mode or the Option key relies on it being restored.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/matrix.h"
#include "algebra/symmatrix.h"
#include "base/breath.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// a to i are scalar variables, compiled; auto-simplify is on and the Option
// key up.
class SymbolicMatrices : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    InitNumStack();
    // The nine names run from a to h and then k. They are declared before CheckReCompile so that
    // the recompilation it is asked for covers them.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "k"}) declare(name, 2);
    ReCompile = 1;
    CheckReCompile();
    SetTheory(MainTheory);
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
    mOptionModifier = 0;
  }
  // Undoes SetUp in reverse, with the base fixture last. The Option key is cleared here too, so it
  // cannot stay down for the next test.
  void TearDown() override {
    mOptionModifier = 0;
    AutoSimplifyMode = savedMode;
    ResetTheory();
    FreeNumStack();
    DocumentTest::TearDown();
  }

  static std::string simplified(Obj** tree) { return printed(DoAutoSimplify(tree)); }
  // The determinant by cofactors, or by elimination with the Option key.
  static std::string determinant(const std::string& m, bool option) {
    // Determinant takes no argument for the method; it reads this global, which is cleared again
    // before the result is simplified.
    mOptionModifier = option;
    Obj** det = Determinant(Tree(m));
    mOptionModifier = 0;
    return simplified(det);
  }
  // Zero when the two trees stand for the same expression: their difference
  // expanded and simplified.
  static std::string difference(Obj** x, Obj** y) { return printed(Expand(nMinus(x, y))); }
  // The value, simplified, with a to k the primes 2 to 23.
  static std::string atPoint(Obj** e) {
    // Distinct primes make an accidental cancellation unlikely, and both symbolic matrices stay
    // invertible here: the 2 x 2 determinant is 2·7 − 3·5 = −1, the 3 x 3 one is 1834 − 1912 =
    // −78.
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "k"};
    int32_t prime[] = {2, 3, 5, 7, 11, 13, 17, 19, 23};
    for (int i = 0; i < 9; ++i) {
      Obj** name = Tree(names[i]);
      Obj** value = NewInt(prime[i]);
      // The tree may be replaced, so e takes the result of each substitution; name and value
      // remain ours to dispose.
      e = SubstAll(e, name, value);
      DispObj(name);
      DispObj(value);
    }
    return simplified(e);
  }

  uint8_t savedMode = 0;
};

constexpr const char* kSymbolic2 = "(m 2 2 a b c d)";
constexpr const char* kSymbolic3 = "(m 3 3 a b c d e f g h k)";
// a e k + b f g + c d h - c e g - b d k - a f h
constexpr const char* kSymbolic3Det =
    "(+ (* a e k) (* b f g) (* c d h) (- (* c e g)) (- (* b d k)) (- (* a f h)))";

// The 41 comes from the first row: 2·(24 − 0) − 1·(0 − 5) + 3·(0 − 4) = 48 + 5 − 12.
TEST_F(SymbolicMatrices, DeterminantsOfNumbersByCofactorsAndByElimination) {
  const struct {
    const char* m;
    const char* det;
    const char* why;
  } cases[] = {
      {"(m 2 2 2 3 4 5)", "(- 2)", "the direct formula"},
      {"(m 1 1 7)", "7", "the entry"},
      {"(m 3 3 2 1 3 0 4 5 1 0 6)", "41", "a 3 x 3 matrix"},
      {"(m 3 3 0 1 2 0 3 4 0 5 6)", "0", "a column without a pivot"},
      {"(m 3 3 0 1 0 1 0 0 0 0 1)", "(- 1)", "one row exchange negates the diagonal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(determinant(c.m, false), c.det) << c.m << " by cofactors: " << c.why;
    EXPECT_EQ(determinant(c.m, true), c.det) << c.m << " by elimination: " << c.why;
  }
}

TEST_F(SymbolicMatrices, SymbolicDeterminantsAgreeWithTheirExpansion) {
  EXPECT_EQ(determinant(kSymbolic2, false), "(+ (- (* $b $c)) (* $a $d))");
  // The two methods may order or group terms differently, so the difference is tested for zero
  // instead of comparing text.
  EXPECT_EQ(difference(Determinant(Tree(kSymbolic3)), Tree(kSymbolic3Det)), "0") << "by cofactors";
  mOptionModifier = 1;
  Obj** eliminated = Determinant(Tree(kSymbolic3));
  mOptionModifier = 0;
  EXPECT_EQ(difference(eliminated, Tree(kSymbolic3Det)), "0") << "by elimination";
}

TEST_F(SymbolicMatrices, ZeroColumnsAndPivotsByElimination) {
  EXPECT_EQ(printed(UpperTriangulateDeterminant(Tree("(m 3 3 0 a b 0 c d 0 e f)"))), "0") << "no pivot at once";
  EXPECT_EQ(printed(Determinant(Tree("(m 3 3 0 a b 0 c d 0 e f)"))), "0") << "cofactors, simplified";
  // With simplification off the negation left by the row exchange stays visible in the tree;
  // TearDown restores the mode.
  AutoSimplifyMode = 0;
  Obj** m = Tree("(m 3 3 0 1 0 1 0 0 0 0 1)");
  EXPECT_EQ(PrintTree(UpperTriangulateDeterminant(m)).substr(0, 4), "(- (") << "an exchange negates";
  EXPECT_EQ(PrintTree(m), "(m 3 3 0 1 0 1 0 0 0 0 1)") << "the matrix is kept";
  DispObj(m);
}

// The inverse times the matrix, multiplied out, is the unit matrix. The
// entries are sums of quotients over the determinant, which the simplifier
// does not bring over one denominator: they are compared at a point.
TEST_F(SymbolicMatrices, InversesMultiplyBackToTheUnitMatrix) {
  for (const char* text : {kSymbolic2, kSymbolic3, "(m 2 2 2 3 4 5)", "(m 3 3 2 1 3 0 4 5 1 0 6)"}) {
    Obj** inverse = InvertMatrix(Tree(text));
    // The inverse is a product of a scalar and a matrix, not one matrix, so it must be expanded
    // with the original before entries can be read.
    ASSERT_EQ((*inverse)->type, '*') << text;
    Obj** product = Expand(nTimes(inverse, Tree(text)));
    ASSERT_EQ((*product)->type, 'm') << text;
    int rows = 0, cols = 0;
    GetDimensions(product, &rows, &cols);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // Entries lie row by row, so in a 3 x 3 matrix row 1, column 2 is slot 5. Each is
        // duplicated because atPoint uses up its argument while the product is still needed.
        EXPECT_EQ(atPoint(DupObj(Slot(product, r * cols + c))), r == c ? "1" : "0") << text << " at " << r << ", " << c;
      }
    }
    DispObj(product);
  }
}

TEST_F(SymbolicMatrices, TheInverseOfAOneByOneMatrixIsItsReciprocal) {
  Obj** inverse = InvertMatrix(Tree("(m 1 1 a)"));
  EXPECT_EQ(PrintTree(inverse), "(* (/ 1 $a) (m 1 1 1))");
  // C++ does not fix which argument is evaluated first, so taking one operand must not shift the
  // index of the other.
  EXPECT_EQ(simplified(ExpMatrix(TakeObj(inverse, 0), TakeObj(inverse, 1))), "(/ 1 $a)");
  DispObj(inverse);
}

TEST_F(SymbolicMatrices, OnlySquareMatricesHaveDeterminantsAndInverses) {
  for (auto* op : {Determinant, InvertMatrix}) {
    Obj** m = Tree("(m 2 3 a b c d e f)");
    EXPECT_EQ(oPROTECT(op(m)), kErrNotSquare);
    oDropError();
  }
  // Unlike the calls above, this one leaves the matrix with the caller, so m can still be compared
  // with ErrorObj and is disposed at the end.
  Obj** m = Tree("(m 2 3 a b c d e f)");
  EXPECT_EQ(oPROTECT(UpperTriangulateDeterminant(m)), kErrNotSquare);
  EXPECT_TRUE(ErrorObj && Equivalent(ErrorObj, m)) << "the matrix is shown";
  oDropError();
  DispObj(m);
  EXPECT_EQ(oPROTECT(InvertMatrix(Tree("a"))), kErrNotSquare) << "not a matrix";
  oDropError();
}

// Mismatched dimensions leave the product unevaluated, a row times a column gives a bare sum
// instead of a 1 x 1 matrix, and a scalar multiplies each entry from the side it stood on.
TEST_F(SymbolicMatrices, Products) {
  const struct {
    const char* a;
    const char* b;
    const char* product;
  } cases[] = {
      {"(m 2 3 a b c d e f)", "(m 2 3 a b c d e f)", "(* (m 2 3 a b c d e f) (m 2 3 a b c d e f))"},
      {"(m 2 3 a b c d e f)", "(m 3 1 g h k)",
       "(m 2 1 (+ (* a g) (* b h) (* c k)) (+ (* d g) (* e h) (* f k)))"},
      {"(m 1 3 a b c)", "(m 3 1 d e f)", "(+ (* a d) (* b e) (* c f))"},
      {"2", "(m 1 2 a b)", "(m 1 2 (* 2 a) (* 2 b))"},
      {"(m 1 2 a b)", "k", "(m 1 2 (* a $k) (* b $k))"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printed(ExpMatrix(Tree(c.a), Tree(c.b))), c.product) << c.a << " times " << c.b;
  }
}

TEST_F(SymbolicMatrices, TheNormOfAVector) {
  EXPECT_EQ(printed(VectorNorm(Tree("(m 1 2 3 4)"))), "(% (+ (^ 3 2) (^ 4 2)))");
  EXPECT_EQ(simplified(VectorNorm(Tree("(m 2 1 3 4)"))), "5");
}

// The edits work in place and each builds on the last. New cells hold ?, and indices count from 0.
TEST_F(SymbolicMatrices, RowsAndColumnsAddedAndDeleted) {
  Obj** m = Tree("(m 2 2 a b c d)");
  NewRow(m);
  EXPECT_EQ(PrintTree(m), "(m 3 2 a b c d ? ?)");
  NewCol(m);
  EXPECT_EQ(PrintTree(m), "(m 3 3 a b ? c d ? ? ? ?)");
  DeleteRow(m, 0);
  EXPECT_EQ(PrintTree(m), "(m 2 3 c d ? ? ? ?)");
  DeleteCol(m, 0);
  EXPECT_EQ(PrintTree(m), "(m 2 2 d ? ? ?)");
  EXPECT_TRUE(TreeIsSound(m));
  DispObj(m);
}

TEST_F(SymbolicMatrices, RowReductionStopsAtTheLastPivotColumn) {
  Obj** m = Tree("(m 3 2 1 2 3 4 5 6)");
  // Rows 2 and 3 less 3 and 5 times row 1 give (0, −2) and (0, −4); the latter less twice the
  // former is zero. The pivot −2 is not scaled to 1, nor is the 2 above it cleared.
  EXPECT_EQ(printed(MatrixRowReduce(m)), "(m 3 2 1 2 0 (- 2) 0 0)");
  EXPECT_EQ(PrintTree(m), "(m 3 2 1 2 3 4 5 6)") << "the input is kept";
  DispObj(m);
  EXPECT_EQ(printed(MatrixRowReduce(Tree("(m 2 2 0 1 1 0)"))), "(m 2 2 1 0 0 1)") << "a row exchange";
}
// Elimination takes breaths, so the user can stop it; the matrix it was
// given stays whole.
TEST_F(SymbolicMatrices, AnInterruptionEndsTheEliminationAndKeepsTheMatrix) {
  Obj** m = Tree(kSymbolic3);
  // The ticks are faked before the breath clock is reset, and the interruption is scripted before
  // the elimination starts, so that it strikes during the run.
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(3);
  EXPECT_EQ(oPROTECT(UpperTriangulateDeterminant(m)), kErrInterrupted);
  oDropError();
  EXPECT_TRUE(TreeIsSound(m));
  EXPECT_EQ(PrintTree(m).substr(0, 9), "(m 3 3 a ");
  DispObj(m);
}
}  // namespace
