// The outline rows of a theory: a prop's kids, its row of continuations
// and the next row that is shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
class OutlineRows : public ModelTest {
 protected:
  // A main theory whose props, from slot 2 on, have the levels.
  static Obj** theoryOf(std::initializer_list<uint8_t> levels) {
    Obj** theory = NewMainTheory(nullptr);
    for (uint8_t level : levels) {
      Obj** prop = Tree("(A (= 1 2))");
      (*prop)->level = level;
      InsertObj(theory, (*theory)->count, prop);
    }
    return theory;
  }
};

// Levels 0, 1, 255, 1, 0 in slots 2 to 6.
TEST_F(OutlineRows, KidsAndContinuationsOfAProp) {
  Obj** theory = theoryOf({0, 1, 255, 1, 0});
  EXPECT_EQ(PropAndKids(theory, 2), 6) << "the next three are its kids";
  EXPECT_EQ(PropAndInlaws(theory, 2), 3) << "its row is the prop alone";
  EXPECT_EQ(PropAndInlaws(theory, 3), 5) << "the second and third props form one row";
  DispObj(theory);
}

TEST_F(OutlineRows, TheNextVisibleRowSkipsTheKidsOfACollapsedHeadOnly) {
  const struct {
    int32_t index;
    bool collapsed;
    int32_t next;
  } cases[] = {
      {2, false, 3}, {2, true, 6}, {3, false, 5}, {3, true, 5}, {6, false, 7}, {7, false, 7},
  };
  for (const auto& c : cases) {
    Obj** theory = theoryOf({0, 1, 255, 1, 0});
    if (c.index < (*theory)->count) (*Slot(theory, c.index))->collapsed = c.collapsed;
    EXPECT_EQ(NextPropRow(theory, c.index), c.next) << "slot " << c.index << (c.collapsed ? " collapsed" : "");
    DispObj(theory);
  }
}
}  // namespace
