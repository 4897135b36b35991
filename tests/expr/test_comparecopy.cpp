/*
 * Checks that a CompareCopy holds a separate, parentless copy of a tree that prints the same, and
 * gives its blocks back at the end of its scope. Copying is also interrupted at chosen breaths,
 * which must leave neither blocks nor changes behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/breath.h"
#include "base/error.h"
#include "expr/comparecopy.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using CompareCopies = ModelTest;

TEST_F(CompareCopies, ReadLikeTheirSourceAndLeaveNoBlockBehind) {
  for (const char* text : {"x", "(+ x 2 (* 3 y))", "(= (^ x 2) (- 1.5))", "(m 2 2 a b c #1.5)", "(; f (( x))",
                           "(M (+ a b) (T (= x 3)))", "(| (- `a))"}) {
    Obj** tree = Tree(text);
    // Counted once the source exists, so that only blocks of the copy can change the number.
    const int32_t blocks = ObjBlocksInUse();
    {
      const CompareCopy copy(tree);
      EXPECT_NE(copy.tree(), tree);
      EXPECT_EQ(PrintTree(copy.tree()), text);
      EXPECT_TRUE(TreeIsSound(copy.tree())) << text;
      EXPECT_EQ((*copy.tree())->parent, nullptr) << text;
    }
    EXPECT_EQ(ObjBlocksInUse(), blocks) << text;
    EXPECT_EQ(PrintTree(tree), text);
    DispObj(tree);
  }
}

TEST_F(CompareCopies, AnInterruptedCopyLeavesNothingAndTheSourceWhole) {
  Obj** sum = Tree("(+ (* 2 x) (M (+ a b) (T (= x 3))) (* 3 y) z)");
  const std::string before = PrintTree(sum);
  const int32_t blocks = ObjBlocksInUse();
  for (int k : {1, 2, 5, 9}) {
    // Clock and script start afresh each round, so k counts from the same point.
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(k);
    EXPECT_EQ(oPROTECT(CompareCopy copy(sum)), kErrInterrupted) << "interrupted at breath " << k;
    EXPECT_EQ(ObjBlocksInUse(), blocks) << "interrupted at breath " << k;
    EXPECT_EQ(PrintTree(sum), before);
  }
  oScriptInterruption(0);
  oClearFakeTicks();
  DispObj(sum);
}
}  // namespace
