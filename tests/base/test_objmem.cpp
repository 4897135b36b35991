/*
 * Checks the allocator that cuts object blocks out of large chunks, and the handles and objects
 * built on it. Each block has a header in front of its bytes, and released blocks stay in their
 * chunk until a later search merges and reuses them. The tests watch this through the address
 * returned, the block's size and the counts in ChunkList, the chunk at the head of the list. A
 * small block called a fence often stays allocated behind the ones under test, so that they cannot
 * merge with the free rest of the chunk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/objmem.h"
#include "support/runtime.h"

namespace {
// A block header: the size, the in-use count and padding.
constexpr int32_t kHeader = 8;
// A 16000-byte chunk less its 32-byte record (four counts and two
// pointers), the free block's header and the end marker.
constexpr int32_t kFreshFreeBlock = 15952;

// Every test starts from a single fresh chunk, so block placement is known.
class ObjectBlocks : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    EmptyObjectMemory();
  }
  void TearDown() override {
    RestoreStartingObjectMemory();
    ModelTest::TearDown();
  }

  // Allocates inside a region, so a raised error becomes a failed expectation and a null result
  // instead of leaving the test.
  void* alloc(int32_t size) {
    void* block = nullptr;
    EXPECT_EQ(oPROTECT(block = oAllocObjBlock(size)), 0);
    return block;
  }
};

TEST_F(ObjectBlocks, AFreshChunkHoldsOneFreeBlock) {
  // 16000 less the 32-byte record is 15968; less two headers of 8, the free block's and the end
  // marker's, it is 15952. Those two are also the blocks counted in nblocks.
  EXPECT_EQ(ChunkList->chunksize, 15968);
  EXPECT_EQ(ChunkList->data.size, kFreshFreeBlock);
  EXPECT_EQ(ChunkList->nblocks, 2);
}

TEST_F(ObjectBlocks, SizesRoundUpToTheAlignment) {
  // Sizes go up to the next multiple of 8, so 44 becomes 48. A request for 0 bytes is valid and
  // still gets a block that has to be released.
  const struct {
    int32_t request, size;
  } cases[] = {{0, 0}, {1, 8}, {8, 8}, {9, 16}, {44, 48}};
  for (const auto& c : cases) {
    void* block = alloc(c.request);
    EXPECT_EQ(oGetObjBlockSize(block), c.size) << "request " << c.request;
    oDisposeObjBlock(block);
  }
}

TEST_F(ObjectBlocks, NewAndFreedBlocksCarryTheirFillBytes) {
  auto* block = static_cast<unsigned char*>(alloc(24));
  for (int i = 0; i < 24; ++i) ASSERT_EQ(block[i], 0xA5);
  oDisposeObjBlock(block);
  for (int i = 0; i < 24; ++i) ASSERT_EQ(block[i], 0xB7);
}

TEST_F(ObjectBlocks, AFreeBlockOneHeaderLargerThanTheRequestIsUsedWhole) {
  void* first = alloc(64);
  void* fence = alloc(8);
  oDisposeObjBlock(first);
  // Taking 56 out of 64 would leave 8 bytes, room for a header and nothing else. The block is
  // therefore handed out whole and reports 64.
  void* again = alloc(56);
  EXPECT_EQ(again, first);
  EXPECT_EQ(oGetObjBlockSize(again), 56 + kHeader);
  oDisposeObjBlock(again);
  oDisposeObjBlock(fence);
}

TEST_F(ObjectBlocks, NeighbouringFreeBlocksMergeWhenSearched) {
  void* a = alloc(40);
  void* b = alloc(40);
  void* fence = alloc(8);
  oDisposeObjBlock(a);
  oDisposeObjBlock(b);
  const int32_t blocksBefore = ChunkList->nblocks;
  // 40 + 40 + 8 is 88: the header of the second block turns into usable room. The count taken just
  // before still has both blocks, so it is this search that joins them, and it drops by one.
  void* merged = alloc(40 + 40 + kHeader);
  EXPECT_EQ(merged, a);
  EXPECT_EQ(ChunkList->nblocks, blocksBefore - 1);
  oDisposeObjBlock(merged);
  oDisposeObjBlock(fence);
}

TEST_F(ObjectBlocks, LargeRequestsThatFitNowhereGetAChunkOfTheirOwn) {
  // 7993 rounds up to 8000, so both requests are the same size to the allocator and sit exactly on
  // the limit. The new chunk is 24000 bytes, which is 16000 plus the request.
  for (int32_t request : {7993, 8000}) {
    void* filler = alloc(kFreshFreeBlock);  // the fresh chunk is full now
    void* big = alloc(request);
    EXPECT_EQ(ChunkList->chunksize + 32, 24000);
    oDisposeObjBlock(big);
    oDisposeObjBlock(filler);
    EmptyObjectMemory();
  }
}

TEST_F(ObjectBlocks, RequestsJustBelowTheLimitComeFromAStandardChunk) {
  void* filler = alloc(kFreshFreeBlock);
  // 7992 is already a multiple of 8 and so stays below 8000 after rounding.
  void* block = alloc(7992);
  EXPECT_EQ(ChunkList->chunksize + 32, 16000);
  oDisposeObjBlock(block);
  oDisposeObjBlock(filler);
}

TEST_F(ObjectBlocks, ReleasingTwiceStops) {
  void* block = alloc(8);
  oDisposeObjBlock(block);
  EXPECT_DEATH(oDisposeObjBlock(block), "failed assertion `h->refcount == 1'");
}

TEST_F(ObjectBlocks, ResizeNeverShrinksAndKeepsTheBytes) {
  ObjHandle h = nullptr;
  oPROTECT(h = AllocObjHandle(16));
  std::memcpy(*h, "0123456789abcdef", 16);
  void* before = *h;
  // The wanted size comes first, then extra room that is added only if the block has to grow. Here
  // 8 is less than the present 16, so the 100 is ignored; below, 40 + 24 gives 64.
  oPROTECT(_ResizeObjHandle(h, 8, 100));
  EXPECT_EQ(*h, before) << "a smaller size changes nothing";
  oPROTECT(_ResizeObjHandle(h, 40, 24));
  EXPECT_EQ(_GetObjHandleSize(h), 64);
  EXPECT_EQ(std::memcmp(*h, "0123456789abcdef", 16), 0);
  // Byte 16 is the first one beyond the old contents and carries the fill of a new block.
  EXPECT_EQ(static_cast<unsigned char*>(*h)[16], 0xA5);
  _DisposeObjHandle(h);
}

TEST_F(ObjectBlocks, HandleCopyIsAByteCopyOfTheWholeBlock) {
  ObjHandle h = nullptr;
  oPROTECT(h = AllocObjHandle(20));
  // The 20 bytes asked for were rounded up to 24, so all 24 may be written, and the copy must
  // include the last four.
  std::memset(*h, 'x', 24);
  // The call replaces the handle it is given, so it gets a second variable. Otherwise the original
  // would be lost and could not be released.
  ObjHandle copy = h;
  oPROTECT(_ObjHandleCopy(&copy));
  EXPECT_NE(copy, h);
  EXPECT_EQ(_GetObjHandleSize(copy), _GetObjHandleSize(h));
  EXPECT_EQ(std::memcmp(*copy, *h, 24), 0);
  _DisposeObjHandle(copy);
  _DisposeObjHandle(h);
}

TEST_F(ObjectBlocks, MasterPointersCome200ABlock) {
  std::vector<ObjHandle> handles;
  oPROTECT(handles.push_back(AllocObjHandle(8)));
  // Counted after the first handle, which may have started a block of its own. The loop adds 199
  // more to make 200.
  const int32_t blocks = oMasterPointerBlockCount();
  for (int i = 1; i < 200; ++i) oPROTECT(handles.push_back(AllocObjHandle(8)));
  EXPECT_EQ(oMasterPointerBlockCount(), blocks) << "200 handles share one block";
  oPROTECT(handles.push_back(AllocObjHandle(8)));
  EXPECT_EQ(oMasterPointerBlockCount(), blocks + 1) << "the 201st starts a new block";
  for (ObjHandle h : handles) _DisposeObjHandle(h);
}

TEST_F(ObjectBlocks, ObjectsComeFromTheAllocatorWithTheirExtraRoom) {
  struct Probe : oObject {
    int32_t value = 7;
  };
  // The extra room applies to the next object only: the allocation uses it and sets it back to 0.
  // Of the 48 bytes, 32 are extra and 16 are the object itself.
  mObjectExtraSize = 32;
  Probe* p = nullptr;
  oPROTECT(p = new Probe);
  EXPECT_EQ(oGetObjBlockSize(p), 48);
  EXPECT_EQ(mObjectExtraSize, 0);
  oObject* copy = nullptr;
  oPROTECT(copy = p->dupBytes());
  EXPECT_EQ(static_cast<Probe*>(copy)->value, 7);
  delete p;
  // The copy is only bytes from the allocator, so it is given back as a block and not with delete.
  oDisposeObjBlock(copy);
}

// Where the allocator finds a block: the smallest free block that fits,
// wherever it lies, and released blocks merged with free neighbours on
// both sides.

TEST_F(ObjectBlocks, TheSmallestFreeBlockThatFitsIsTaken) {
  // The free blocks hold 200 and 40 bytes. A request for 40 fits the small one exactly, and one
  // for 32 takes it whole because only 8 bytes would be left. 48 no longer fits there and has to
  // come out of the large one.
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
    EmptyObjectMemory();
  }
}

TEST_F(ObjectBlocks, AReleasedBlockMergesIntoTheFreeBlockBeforeIt) {
  void* a = alloc(40);
  void* b = alloc(40);
  void* fence = alloc(8);
  oDisposeObjBlock(a);
  void* other = alloc(200);  // a is merged (with nothing) before this one is found
  oDisposeObjBlock(b);
  const int32_t blocksBefore = ChunkList->nblocks;
  // The block before was already free and searched when this one was released, so the merge has to
  // reach backwards for 88 bytes to be found at the first block's address.
  void* merged = alloc(40 + 40 + kHeader);
  EXPECT_EQ(merged, a);
  EXPECT_EQ(ChunkList->nblocks, blocksBefore - 1);
  for (void* block : {merged, fence, other}) oDisposeObjBlock(block);
}
}  // namespace

namespace {
// Blocks of many sizes, 0 bytes among them, made and released in a
// scrambled order never overlap, and once all are released every chunk is
// one free block again.
TEST_F(ObjectBlocks, ScrambledUseKeepsBlocksApartAndGivesAllBack) {
  struct Live {
    unsigned char* block;
    int32_t size;
    unsigned char mark;
  };
  std::vector<Live> live;
  uint32_t seed = 12345;
  // A fixed seed gives the same sequence in each run, so a failure can be repeated. The unsigned
  // product wraps around by design, and the upper 16 bits are used.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  auto release = [&live](size_t k) {
    const Live l = live[k];
    for (int32_t i = 0; i < l.size; ++i) ASSERT_EQ(l.block[i], l.mark) << "a block was overwritten";
    oDisposeObjBlock(l.block);
    // The last entry fills the gap, which avoids moving the rest and also scrambles the order of
    // release.
    live[k] = live.back();
    live.pop_back();
  };
  for (int step = 0; step < 40000; ++step) {
    // Above 600 blocks a release is forced. Below that, two steps in five release and three
    // allocate, so the number grows until it reaches the limit.
    if (live.size() > 600 || (!live.empty() && next() % 5 < 2)) {
      release(next() % live.size());
      continue;
    }
    // About one request in five is for 0 to 2999 bytes and the others are for 0, 8 and so on up to
    // 40. All stay far below 8000, so each chunk made here has the standard size.
    const int32_t size = next() % 5 == 0 ? static_cast<int32_t>(next() % 3000) : static_cast<int32_t>(8 * (next() % 6));
    auto* block = static_cast<unsigned char*>(alloc(size));
    const auto mark = static_cast<unsigned char>(step);
    std::memset(block, mark, size);
    live.push_back({block, size, mark});
  }
  while (!live.empty()) release(live.size() - 1);
  const int16_t chunks = TotalChunkCount;
  ASSERT_GT(chunks, 1);
  std::vector<void*> whole;
  // A request this large fits only a chunk that is entirely one free block. If a single chunk were
  // still split, a new one would be needed and the total would rise.
  for (int16_t k = 0; k < chunks; ++k) whole.push_back(alloc(kFreshFreeBlock));
  EXPECT_EQ(TotalChunkCount, chunks) << "every chunk came back as one free block";
  for (void* block : whole) oDisposeObjBlock(block);
}
}  // namespace
