// The notebook's idle work: a line waiting to be derived again is the
// first kind of work, one line a pass.
#include <gtest/gtest.h>

#include "expr/conclusion.h"
#include "notebook/dependencies.h"
#include "notebook/manipulation_fixture.h"
#include "rewrite/commands.h"

namespace {
using NotebookIdle = ManipulatingTest;

TEST_F(NotebookIdle, APassDerivesOneWaitingLineAndTheNextFindsNothingToDo) {
  given("(A (= (+ x x) 4))");
  selectWhole(line(0));
  ASSERT_EQ(run(DoSimplify), 0);
  DispObj(TakeObj1(expr(0)));
  SetObj1(expr(0), Tree("6"));
  ChangeObj(Slot(expr(0), 1));
  ASSERT_TRUE(ConclusionOf(line(1))->unfounded);
  EXPECT_EQ(document->background(), 1);
  EXPECT_EQ(PrintTree(expr(1)), "(= (* 2 $x) 6)");
  EXPECT_FALSE(ConclusionOf(line(1))->unfounded);
  EXPECT_EQ(document->background(), 0);
}
}  // namespace
