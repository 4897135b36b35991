/*
 * Builds trees with the constructor functions and compares their printed form with the expected
 * prefix text, showing that nothing is simplified: x times 1 keeps its 1. The limit on operands,
 * the dimensions of a tree and the two sets of operator precedences are checked as well.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using Constructors = ModelTest;

// Each call makes a new node. A tree disposes its operands with itself, so one node must not be
// used in two places.
Obj** x() { return NewSym("x"); }
Obj** y() { return NewSym("y"); }
Obj** z() { return NewSym("z"); }
Obj** w() { return NewSym("w"); }

TEST_F(Constructors, BuildersMakeTheirNodesWithoutFolding) {
  const struct {
    // A function, not a finished tree, so that each tree is built, checked and disposed in its own
    // turn.
    Obj** (*build)();
    const char* tree;
  } cases[] = {
      {[] { return nPlus(x(), y()); }, "(+ x y)"},
      {[] { return nPlus(x(), y(), z()); }, "(+ x y z)"},
      {[] { return nPlus(x(), y(), z(), w()); }, "(+ x y z w)"},
      {[] { return nPlus(x(), nPlus(y(), z())); }, "(+ x (+ y z))"},
      {[] { return nTimes(x(), nOne()); }, "(* x 1)"},
      {[] { return nTimes(x(), y(), z(), w()); }, "(* x y z w)"},
      {[] { return nMinus(x(), y()); }, "(+ x (- y))"},
      {[] { return nRecip(x()); }, "(/ 1 x)"},
      {[] { return nSquare(x()); }, "(^ x 2)"},
      {[] { return nSqrt(x()); }, "(% x)"},
      {[] { return nRoot(x(), nThree()); }, "($ x 3)"},
      {[] { return nCubeRoot(x()); }, "(^ x (/ 1 3))"},
      {[] { return nAbs(nMOne()); }, "(| (- 1))"},
      {[] { return nIndex(x(), nOne()); }, "(_ x 1)"},
      {[] { return nRange(nOne(), x()); }, "(: 1 x)"},
      {[] { return nEqual(x(), nZero()); }, "(= x 0)"},
      {[] { return nFFcall(NewSym("f"), x()); }, "(; f x)"},
      {[] { return nList(x()); }, "(m 1 1 x)"},
      {[] { return nList(x(), y(), z()); }, "(m 1 3 x y z)"},
      {[] { return nConditional(x(), y(), z(), w()); }, "({ (m 2 2 x y z w))"},
      {[] { return nTriConditional(x(), y(), z(), w(), nOne(), nTwo()); }, "({ (m 3 2 x y z w 1 2))"},
  };
  for (const auto& c : cases) {
    Obj** tree = c.build();
    EXPECT_EQ(PrintTree(tree), c.tree);
    EXPECT_TRUE(TreeIsSound(tree));
    DispObj(tree);
  }
}

TEST_F(Constructors, OperandCountIsLimitedTo32000) {
  Obj** sum = nullptr;
  EXPECT_EQ(oPROTECT(sum = NewNary('+', kMaxOperands)), 0);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ((*sum)->count, kMaxOperands);
  // Each slot gets an unknown, so the sum is complete when it is disposed.
  for (int32_t i = 0; i < kMaxOperands; ++i) SetObj(sum, i, NewUnk());
  DispObj(sum);
  Obj** tooMany = nullptr;
  // The error is raised before the assignment happens, which leaves the pointer null.
  EXPECT_EQ(oPROTECT(tooMany = NewNary('+', kMaxOperands + 1)), kErrTooManyOperands);
  EXPECT_EQ(tooMany, nullptr);
}

TEST_F(Constructors, EmptySumIsAllowed) {
  Obj** sum = NewNary('+', 0);
  EXPECT_EQ(PrintTree(sum), "(+)");
  DispObj(sum);
}

// A tree that is no matrix reports one row and 0 columns, which sets it apart from a real matrix
// of one row.
TEST_F(Constructors, Dimensions) {
  const struct {
    const char* tree;
    int rows, cols;
  } cases[] = {{"(m 3 2 a b c d e f)", 3, 2}, {"(m 1 2 a b)", 1, 2}, {"(+ a b)", 1, 0}};
  for (const auto& c : cases) {
    Obj** tree = Tree(c.tree);
    int rows = -1, cols = -1;
    GetDimensions(tree, &rows, &cols);
    EXPECT_EQ(rows, c.rows) << c.tree;
    EXPECT_EQ(cols, c.cols) << c.tree;
    DispObj(tree);
  }
}

TEST_F(Constructors, PrecedenceTables) {
  const struct {
    uint8_t type;
    uint8_t current, older;
  } cases[] = {{'*', 55, 55}, {'d', 54, 72}, {'c', 54, 72}, {'/', 65, 65}, {'A', 255, 255},
               {'(', 10, 10}, {'_', 90, 90}, {'|', 100, 100}, {'~', 255, 255}, {0, 255, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetPreced(c.type), c.current) << c.type;
    // Switches the table GetPreced reads, so it must be switched back before the next row reads
    // its current value. For 'd' the precedence changes from 54 to 72.
    RetroGradePrecedence(true);
    EXPECT_EQ(GetPreced(c.type), c.older) << c.type;
    RetroGradePrecedence(false);
  }
}
}  // namespace
