/*
 * Checks what dragging the selected x to a place on its equation does, using boxes placed by hand.
 * SetUp builds the line and selects x, and dragTo passes TryIsolate a point, either to show the
 * drop place or to carry the drop out. Results are read from the recorded hooks and the lines of
 * the theory.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/isolate.h"
#include "base/zone.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "rewrite/manipulation_fixture.h"
#include "support/trees.h"

namespace {
// x + 3 = 7 laid out on a line 0..200: the sum at 10..50 with x at 10..20,
// 7 at 70..90; icons are 8 wide, so the icon strip is 0..8 and the place
// right of the line 98..106.
class IsolateDragging : public ManipulationTest {
 protected:
  void SetUp() override {
    ManipulationTest::SetUp();
    given("(A (= (+ x 3) 7))");
    place(theory(), 0, 0, 500, 500);
    place(line(0), 0, 0, 200, 20);
    place(expr(0), 10, 0, 110, 20);
    place(Slot(expr(0), 0), 0, 0, 40, 20);
    place(Slot(Slot(expr(0), 0), 0), 0, 0, 10, 20);
    // Places count from the enclosing box: 60..80 inside the expression, which starts at 10, is
    // 70..90 on the line.
    place(Slot(expr(0), 1), 60, 0, 80, 20);
    Select(Slot(Slot(expr(0), 0), 0), kSelWhole);
  }
  static int dragTo(int32_t x, bool doit) {
    const oPoint point = {x, 10};
    return TryIsolate(&point, doit);
  }
};

TEST_F(IsolateDragging, TheOtherSideIsHighlightedWithABarFromTheTarget) {
  ASSERT_EQ(dragTo(75, false), 1);
  EXPECT_EQ(hooks.highlight.left, 70);
  EXPECT_EQ(hooks.highlight.right, 90);
  ASSERT_EQ(hooks.inverted.size(), 1u);
  // The bar runs from the right edge of x to the left edge of 7, and 9..11 straddles the middle of
  // the 20 high line.
  EXPECT_EQ(hooks.inverted[0].left, 20);
  EXPECT_EQ(hooks.inverted[0].right, 70);
  EXPECT_EQ(hooks.inverted[0].top, 9);
  EXPECT_EQ(hooks.inverted[0].bottom, 11);
  EXPECT_EQ(lineCount(), 1) << "showing the place changes nothing";
}

TEST_F(IsolateDragging, TheTargetsOwnSideTakesNoDrop) {
  EXPECT_EQ(dragTo(15, false), 0);
  EXPECT_EQ(dragTo(15, true), 0);
  EXPECT_EQ(dragTo(300, false), 0) << "outside every place";
  EXPECT_EQ(lineCount(), 1);
}

TEST_F(IsolateDragging, EachPlaceRunsItsCommand) {
  const struct {
    int32_t x;
    const char* made;
    int16_t opcode;
  } cases[] = {
      {4, "(= $x (+ 7 (- 3)))", 9},
      {100, "(= (+ 7 (- 3)) $x)", 9},
      {75, "(= 3 (+ 7 (- $x)))", 10},
  };
  for (const auto& c : cases) {
    ZeroTheSel();
    Select(Slot(Slot(expr(0), 0), 0), kSelWhole);
    // The step record grows across the cases, so each drop is measured against the count before
    // it.
    const size_t before = hooks.steps.size();
    ASSERT_EQ(dragTo(c.x, true), 1) << c.x;
    EXPECT_EQ(PrintTree(expr(1)), c.made) << c.x;
    ASSERT_EQ(hooks.steps.size(), before + 1) << c.x;
    EXPECT_EQ(hooks.steps.back().opcode, c.opcode) << c.x;
    // Removes the derived line, so that the next case's result is again expr(1).
    DispObj(TakeObj(theory(), (*line(1))->parentindex));
    DeleteObj(theory(), firstLine + 1, firstLine + 2);
  }
}
}  // namespace
