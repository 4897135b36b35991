// Where the allocator finds a block: the smallest free block that fits,
// wherever it lies, and released blocks merged with free neighbours on
// both sides.
#include <gtest/gtest.h>

#include "base/error.h"
#include "base/objmem.h"
#include "support/runtime.h"

namespace {
constexpr int32_t kHeader = sizeof(BlockHeader);

class FreeBlockLists : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    oFreeAllObjects();
    oInitObjects();
  }

  void* alloc(int32_t size) {
    void* block = nullptr;
    EXPECT_EQ(oPROTECT(block = oAllocObjBlock(size)), 0);
    return block;
  }
};

TEST_F(FreeBlockLists, TheSmallestFreeBlockThatFitsIsTaken) {
  const struct {
    int32_t request;
    int which;  // 0 the large free block in front, 1 the small one behind it
  } cases[] = {{40, 1}, {32, 1}, {48, 0}, {200, 0}};
  for (const auto& c : cases) {
    void* blocks[2];
    blocks[0] = alloc(200);
    void* fence1 = alloc(8);
    blocks[1] = alloc(40);
    void* fence2 = alloc(8);
    oDisposeObjBlock(blocks[0]);
    oDisposeObjBlock(blocks[1]);
    void* taken = alloc(c.request);
    EXPECT_EQ(taken, blocks[c.which]) << "request " << c.request;
    for (void* b : {taken, fence1, fence2}) oDisposeObjBlock(b);
    oFreeAllObjects();
    oInitObjects();
  }
}

TEST_F(FreeBlockLists, AReleasedBlockMergesIntoTheFreeBlockBeforeIt) {
  void* a = alloc(40);
  void* b = alloc(40);
  void* fence = alloc(8);
  oDisposeObjBlock(a);
  void* other = alloc(200);  // a is merged (with nothing) before this one is found
  oDisposeObjBlock(b);
  const int32_t blocksBefore = ChunkList->nblocks;
  void* merged = alloc(40 + 40 + kHeader);
  EXPECT_EQ(merged, a);
  EXPECT_EQ(ChunkList->nblocks, blocksBefore - 1);
  for (void* block : {merged, fence, other}) oDisposeObjBlock(block);
}
}  // namespace
