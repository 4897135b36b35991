/*
 * Checks the list of handles, which tells its entries apart by address alone, so the objects can
 * stay null and undefined.
 */
#include "base/handlelist.h"

#include <gtest/gtest.h>

#include "support/runtime.h"

namespace {
using HandleLists = ModelTest;
struct Obj;

TEST_F(HandleLists, PushFindRemoveAllAndPop) {
  Obj* a = nullptr;
  Obj* b = nullptr;
  oList<Obj**> list;
  EXPECT_TRUE(list.empty());
  list.removeAll(&a);
  list.push(&a);
  list.push(&b);
  list.push(&a);
  EXPECT_EQ(list.find(&a), list.root) << "the first cell from the front";
  EXPECT_EQ(list.find(&b), list.root->next);
  EXPECT_EQ(list.firstThing(), &a);
  list.removeAll(&a);
  EXPECT_EQ(list.find(&a), nullptr);
  EXPECT_EQ(list.pop(), &b);
  EXPECT_TRUE(list.empty());
  // Popping needs a list that is not empty; the assertion ends the process, hence a death test.
  EXPECT_DEATH(list.pop(), "!empty\\(\\)");
}
}  // namespace
