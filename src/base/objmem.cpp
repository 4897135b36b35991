#include "base/objmem.h"

#include <cstring>
#include <map>

#include "base/assert.h"
#include "base/memory.h"
#include "base/breath.h"

chd* ChunkList = nullptr;
chd* LatestChunk = nullptr;
int16_t TotalChunkCount = 0;
int32_t TotalBlocksAllocated = 0;
int32_t TotalBytesAllocated = 0;
int32_t mObjectExtraSize = 0;

namespace {
constexpr int32_t kHeaderSize = sizeof(BlockHeader);
constexpr int32_t kChunkRecordSize = offsetof(chd, data);

void* reserve = nullptr;
void* SpareMasterPointers = nullptr;
int32_t masterPointerBlocks = 0;
// Chunks by the address of their block area, to find a block's chunk.
std::map<const char*, chd*> chunksByAddress;

int32_t roundUp(int32_t size) { return (size + kBlockAlign - 1) & ~(kBlockAlign - 1); }

BlockHeader* headerOf(const void* block) {
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - kHeaderSize);
}
void* blockOf(BlockHeader* h) { return reinterpret_cast<char*>(h) + kHeaderSize; }
BlockHeader* nextHeader(BlockHeader* h) {
  return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(h) + kHeaderSize + h->size);
}
bool isEndMarker(const BlockHeader* h) { return h->refcount == 0 && h->size == 0; }
const char* areaOf(chd* c) { return reinterpret_cast<const char*>(&c->data); }

chd* newChunk(int32_t target) {
  const int32_t size = target > kBigRequest ? target + kChunkSize : kChunkSize;
  void* memory;
  if (size == kChunkSize && reserve) {
    memory = reserve;
    reserve = nullptr;
  } else {
    memory = oAllocMem(size);
  }
  auto* c = static_cast<chd*>(memory);
  c->chunksize = size - kChunkRecordSize;
  c->bytesallocated = 0;
  c->nblocks = 2;
  c->nallocated = 0;
  c->firstfree = &c->data;
  c->data.size = c->chunksize - 2 * kHeaderSize;
  c->data.refcount = 0;
  BlockHeader* end = nextHeader(&c->data);
  end->size = 0;
  end->refcount = 0;
  c->next = ChunkList;
  ChunkList = c;
  chunksByAddress[areaOf(c)] = c;
  ++TotalChunkCount;
  oTakeABreath();
  if (!reserve) reserve = oAllocMem(kChunkSize);
  return c;
}

// First fit within one chunk, merging runs of free blocks on the way. The
// walk starts at the chunk's first block that may be free: the blocks
// before it are in use and would only be stepped over.
BlockHeader* searchChunk(chd* c, int32_t size) {
  if (c->nallocated == c->nblocks - 1) return nullptr;  // no free block to find or merge
  BlockHeader* h = c->firstfree;
  bool allInUseSoFar = true;
  while (!isEndMarker(h)) {
    if (h->refcount != 0) {
      h = nextHeader(h);
      continue;
    }
    if (allInUseSoFar) {
      c->firstfree = h;
      allInUseSoFar = false;
    }
    if (h->size >= size && h->size > 0) return h;
    BlockHeader* following = nextHeader(h);
    if (following->refcount == 0 && !isEndMarker(following)) {
      h->size += following->size + kHeaderSize;
      --c->nblocks;
    } else {
      h = following;
    }
  }
  return nullptr;
}

BlockHeader* findFreeBlock(int32_t size, chd** where) {
  chd* start = LatestChunk;
  for (;;) {
    if (BlockHeader* h = searchChunk(LatestChunk, size)) {
      *where = LatestChunk;
      return h;
    }
    LatestChunk = LatestChunk->next ? LatestChunk->next : ChunkList;
    if (LatestChunk == start) {
      LatestChunk = newChunk(size);
      start = LatestChunk;
    }
  }
}

chd* chunkHolding(const void* block) {
  const char* p = static_cast<const char*>(block);
  auto it = chunksByAddress.upper_bound(p);
  if (it == chunksByAddress.begin()) return nullptr;
  --it;
  chd* c = it->second;
  return p < it->first + c->chunksize ? c : nullptr;
}

void countBlock(chd* c, int32_t bytes, int32_t blocks) {
  c->bytesallocated += bytes;
  c->nallocated += blocks;
  TotalBytesAllocated += bytes;
  TotalBlocksAllocated += blocks;
}

void addMasterPointerBlock() {
  auto** slots = static_cast<void**>(oAllocObjBlock(kMasterPointersPerBlock * sizeof(void*)));
  for (int32_t i = 0; i < kMasterPointersPerBlock - 1; ++i) slots[i] = &slots[i + 1];
  slots[kMasterPointersPerBlock - 1] = SpareMasterPointers;
  SpareMasterPointers = slots;
  ++masterPointerBlocks;
}
}  // namespace

void oInitObjects() {
  if (ChunkList) return;
  reserve = oAllocMem(kChunkSize);
  LatestChunk = newChunk(0);
}

void* _oAllocObjBlock(int32_t size, const char*, unsigned) {
  oASSERT(size >= 0 && size < kMaxBlockSize);
  if (!ChunkList) oInitObjects();
  const int32_t request = roundUp(size);
  chd* c;
  BlockHeader* h = findFreeBlock(request, &c);
  if (h->size > request + kHeaderSize) {
    BlockHeader* rest = reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(h) + kHeaderSize + request);
    rest->size = h->size - request - kHeaderSize;
    rest->refcount = 0;
    h->size = request;
    ++c->nblocks;
  }
  std::memset(blockOf(h), kFillNewObjBlock, h->size);
  h->refcount = 1;
  countBlock(c, h->size + kHeaderSize, 1);
  return blockOf(h);
}

void oDisposeObjBlock(void* d) {
  BlockHeader* h = headerOf(d);
  oASSERT(h->refcount == 1);
  h->refcount = 0;
  std::memset(d, kFillFreedObjBlock, h->size);
  if (chd* c = chunkHolding(d)) {
    countBlock(c, -(h->size + kHeaderSize), -1);
    if (h < c->firstfree) c->firstfree = h;
  }
}

int32_t oGetObjBlockSize(const void* ptr) { return headerOf(ptr)->size; }

void mDumpObjMemory(const char*) {}

void oFreeAllObjects() {
  while (ChunkList) {
    chd* next = ChunkList->next;
    oDisposeMem(ChunkList);
    ChunkList = next;
  }
  chunksByAddress.clear();
  LatestChunk = nullptr;
  SpareMasterPointers = nullptr;
  TotalChunkCount = 0;
  TotalBlocksAllocated = 0;
  TotalBytesAllocated = 0;
  if (reserve) oDisposeMem(reserve);
  reserve = nullptr;
}

ObjHandle AllocObjHandle(int32_t size) {
  oASSERT(size >= 0 && size < kMaxBlockSize);
  if (!SpareMasterPointers) addMasterPointerBlock();
  void* block = oAllocObjBlock(size);
  auto** slot = static_cast<void**>(SpareMasterPointers);
  SpareMasterPointers = *slot;
  *slot = block;
  return slot;
}

void _ObjHandleCopy(ObjHandle* phandle) {
  ObjHandle old = *phandle;
  const int32_t size = oGetObjBlockSize(*old);
  ObjHandle copy = AllocObjHandle(size);
  std::memcpy(*copy, *old, size);
  *phandle = copy;
}

void _DisposeObjHandle(ObjHandle h) {
  oDisposeObjBlock(*h);
  *h = SpareMasterPointers;
  SpareMasterPointers = h;
}

void _ResizeObjHandle(ObjHandle h, int32_t newsize, int32_t extra) {
  oASSERT(newsize >= 0 && newsize < kMaxBlockSize);
  const int32_t oldsize = oGetObjBlockSize(*h);
  if (oldsize >= newsize) return;
  void* grown = oAllocObjBlock(newsize + extra);
  std::memcpy(grown, *h, oldsize);
  oDisposeObjBlock(*h);
  *h = grown;
}

int32_t _GetObjHandleSize(ObjHandle h) { return oGetObjBlockSize(*h); }

int32_t oMasterPointerBlockCount() { return masterPointerBlocks; }

void* oObject::operator new(size_t size) {
  void* block = oAllocObjBlock(static_cast<int32_t>(size) + mObjectExtraSize);
  mObjectExtraSize = 0;
  return block;
}

void oObject::operator delete(void* objptr) { oDisposeObjBlock(objptr); }

oObject* oObject::dupBytes() {
  const int32_t size = oGetObjBlockSize(this);
  void* copy = oAllocObjBlock(size);
  std::memcpy(copy, static_cast<const void*>(this), size);
  return static_cast<oObject*>(copy);
}

oObject* oObject::dup() {
  ++headerOf(this)->refcount;
  return this;
}
