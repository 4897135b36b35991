#include <gtest/gtest.h>

#include "base/memory.h"
#include "expr/obj.h"
#include "notebook/comment.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using Comments = ModelTest;

Obj** newComment(char kind, int32_t bgcolor) {
  Obj** comment = NewObj('Q', kSlotSize);
  auto* record = static_cast<ComBlock*>(oAllocMem(sizeof(ComBlock)));
  record->kind = kind;
  record->bgcolor = bgcolor;
  CommentRecord(comment) = record;
  return comment;
}

// A copied comment has its own record with the same kind and background,
// at the same outline level with the same flags; disposing both releases
// everything.
TEST_F(Comments, ACopyHasItsOwnRecordAndTheSourcesLevelAndFlags) {
  const struct {
    char kind;
    int32_t bgcolor;
    uint8_t level;
    bool collapsed, locked;
  } cases[] = {
      {'c', -1, 0, false, false},
      {'c', 0x00FF8040, 2, true, false},
      {'m', 0x000000FF, 255, false, true},
  };
  for (const auto& c : cases) {
    const int32_t blocks = ObjBlocksInUse();
    Obj** comment = newComment(c.kind, c.bgcolor);
    (*comment)->level = c.level;
    (*comment)->collapsed = c.collapsed;
    (*comment)->locked = c.locked;
    Obj** copy = DupObj(comment);
    ASSERT_EQ((*copy)->type, 'Q');
    ASSERT_NE(CommentRecord(copy), nullptr);
    EXPECT_NE(CommentRecord(copy), CommentRecord(comment));
    EXPECT_EQ(CommentRecord(copy)->kind, c.kind);
    EXPECT_EQ(CommentRecord(copy)->bgcolor, c.bgcolor);
    EXPECT_EQ((*copy)->level, c.level);
    EXPECT_EQ((*copy)->collapsed, c.collapsed);
    EXPECT_EQ((*copy)->locked, c.locked);
    EXPECT_EQ((*copy)->parent, nullptr);
    DispObj(comment);
    EXPECT_EQ(CommentRecord(copy)->kind, c.kind) << "the copy outlives its source";
    DispObj(copy);
    EXPECT_EQ(ObjBlocksInUse(), blocks);
  }
}
}  // namespace
