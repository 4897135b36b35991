#include "base/objmem.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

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
// Free blocks of up to this size have a list per size; larger ones a list
// per power of two.
constexpr int32_t kExactListMax = 1024;
constexpr int kExactLists = kExactListMax / kBlockAlign + 1;
constexpr int kFirstPowerListBits = 11;  // bit width of the sizes just above kExactListMax
constexpr int kLists = kExactLists + 64 - kFirstPowerListBits;
// A released block goes on the list of its size at once; one beside a free
// block waits to be merged with it until an allocation finds no free block
// that fits, or until this many wait.
constexpr size_t kMaxWaitingReleases = 4096;
// The three bytes after a header's use count: the chunk's number in a
// block in use, its place in its list in a free block, and in their top
// bit whether the block just before it is free (so that a release sees
// at once whether it can go into the block before it).
constexpr uint32_t kTagMask = 0x7FFFFF;
constexpr uint32_t kPreviousFree = 0x800000;
// The place of a free block on no list (the tail, or one of a list too
// long to say where).
constexpr uint32_t kUnlisted = kTagMask;

struct FreeBlock {
  BlockHeader* header;
  uint32_t chunk;  // its number
};

// Where a chunk's block area lies, beside the chunk so that finding a
// block's chunk reads no chunk record.
struct ChunkArea {
  chd* chunk;
  const char* begin;
  const char* end;
};

void* reserve = nullptr;
void* SpareMasterPointers = nullptr;
int32_t masterPointerBlocks = 0;
// Chunks by their number, which every block header in use carries.
std::vector<ChunkArea> chunksByNumber;
// Every free block but the tail, once, on the list of its size.
std::array<std::vector<FreeBlock>, kLists> freeLists;
std::array<uint64_t, (kLists + 63) / 64> listsInUse;  // a bit per list that holds an entry
std::vector<FreeBlock> waitingReleases;
// The free block at the end of the newest chunk, carved from when no list
// has a block that fits; on no list.
FreeBlock tail{nullptr, 0};

int32_t roundUp(int32_t size) { return (size + kBlockAlign - 1) & ~(kBlockAlign - 1); }

BlockHeader* headerOf(const void* block) {
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - kHeaderSize);
}
void* blockOf(BlockHeader* h) { return reinterpret_cast<char*>(h) + kHeaderSize; }
BlockHeader* nextHeader(BlockHeader* h) {
  return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(h) + kHeaderSize + h->size);
}
// The end marker is told by its place: a free block of 0 bytes looks the same.
bool isEndMarker(chd* c, const BlockHeader* h) {
  return reinterpret_cast<const char*>(h) == reinterpret_cast<char*>(&c->data) + c->chunksize - kHeaderSize;
}
char* areaOf(chd* c) { return reinterpret_cast<char*>(&c->data); }
chd* chunkNumbered(uint32_t number) { return chunksByNumber[number].chunk; }

int listOf(int32_t size) {
  if (size <= kExactListMax) return size / kBlockAlign;
  return kExactLists + std::bit_width(static_cast<uint32_t>(size)) - kFirstPowerListBits;
}

// The 8-byte step of the chunk's block area where a header lies.
size_t stepOf(chd* c, const BlockHeader* h) {
  return static_cast<size_t>(reinterpret_cast<const char*>(h) - areaOf(c)) / kBlockAlign;
}
void markHeader(chd* c, const BlockHeader* h) {
  const size_t k = stepOf(c, h);
  c->headers[k / 64] |= uint64_t{1} << (k % 64);
}
void unmarkHeader(chd* c, const BlockHeader* h) {
  const size_t k = stepOf(c, h);
  c->headers[k / 64] &= ~(uint64_t{1} << (k % 64));
}
bool isHeader(chd* c, const BlockHeader* h) {
  const size_t k = stepOf(c, h);
  return c->headers[k / 64] >> (k % 64) & 1;
}

// The header of the block just before h in its chunk, or null for the
// chunk's first block.
BlockHeader* previousHeader(chd* c, const BlockHeader* h) {
  const size_t k = stepOf(c, h);
  size_t word = k / 64;
  uint64_t bits = c->headers[word] & ((uint64_t{1} << (k % 64)) - 1);
  while (!bits) {
    if (word == 0) return nullptr;
    bits = c->headers[--word];
  }
  const size_t step = word * 64 + 63 - std::countl_zero(bits);
  return reinterpret_cast<BlockHeader*>(areaOf(c) + step * kBlockAlign);
}

uint32_t rawTag(const BlockHeader* h) { return h->chunk[0] | h->chunk[1] << 8 | h->chunk[2] << 16; }
void setRawTag(BlockHeader* h, uint32_t value) {
  h->chunk[0] = value & 0xFF;
  h->chunk[1] = value >> 8 & 0xFF;
  h->chunk[2] = value >> 16 & 0xFF;
}
uint32_t tagOf(const BlockHeader* h) { return rawTag(h) & kTagMask; }
void setTag(BlockHeader* h, uint32_t value) { setRawTag(h, (rawTag(h) & kPreviousFree) | value); }
bool previousFree(const BlockHeader* h) { return rawTag(h) & kPreviousFree; }
void setPreviousFree(BlockHeader* h, bool free) {
  setRawTag(h, free ? rawTag(h) | kPreviousFree : rawTag(h) & ~kPreviousFree);
}

// A free block on no list.
void newHeader(chd* c, BlockHeader* h, int32_t size, bool afterFreeBlock) {
  h->size = size;
  h->refcount = 0;
  setRawTag(h, kUnlisted | (afterFreeBlock ? kPreviousFree : 0));
  markHeader(c, h);
}

// The chunk holding a block in use, when its header names one that holds it.
chd* chunkOf(const BlockHeader* h) {
  const uint32_t number = tagOf(h);
  if (number >= chunksByNumber.size()) return nullptr;
  const ChunkArea& area = chunksByNumber[number];
  const char* p = reinterpret_cast<const char*>(h);
  return p >= area.begin && p < area.end ? area.chunk : nullptr;
}

void putOnList(BlockHeader* h, uint32_t chunk) {
  const int list = listOf(h->size);
  std::vector<FreeBlock>& entries = freeLists[list];
  if (entries.size() >= kUnlisted) return setTag(h, kUnlisted);
  setTag(h, static_cast<uint32_t>(entries.size()));
  entries.push_back({h, chunk});
  listsInUse[list / 64] |= uint64_t{1} << (list % 64);
}

// Takes entry k off the list, the last entry taking its place.
FreeBlock takeEntry(int list, size_t k) {
  std::vector<FreeBlock>& entries = freeLists[list];
  const FreeBlock f = entries[k];
  setTag(f.header, kUnlisted);
  if (k + 1 < entries.size()) {
    entries[k] = entries.back();
    setTag(entries[k].header, static_cast<uint32_t>(k));
  }
  entries.pop_back();
  if (entries.empty()) listsInUse[list / 64] &= ~(uint64_t{1} << (list % 64));
  else __builtin_prefetch(entries.back().header, 1);  // the next allocation of this size writes it
  return f;
}

// A free block leaves its list (it is about to grow, or to be taken in).
void takeOffList(BlockHeader* h) {
  const uint32_t place = tagOf(h);
  if (place != kUnlisted) takeEntry(listOf(h->size), place);
}

// The first list from `list` on that holds an entry, or kLists.
int nextListInUse(int list) {
  for (size_t word = list / 64; word < listsInUse.size(); ++word) {
    uint64_t bits = listsInUse[word];
    if (word == static_cast<size_t>(list) / 64) bits &= ~uint64_t{0} << (list % 64);
    if (bits) return static_cast<int>(word * 64 + std::countr_zero(bits));
  }
  return kLists;
}

// Takes a free block of at least size bytes off the list, the latest
// released first; null when the list has none.
FreeBlock takeFromList(int list, int32_t size) {
  const std::vector<FreeBlock>& entries = freeLists[list];
  for (size_t k = entries.size(); k-- > 0;)
    if (entries[k].header->size >= size) return takeEntry(list, k);
  return {nullptr, 0};
}

// A block from the smallest list from `list` on that has one of at least
// size bytes; null when none has.
FreeBlock takeFreeBlockFrom(int list, int32_t size) {
  for (list = nextListInUse(list); list < kLists; list = nextListInUse(list + 1))
    if (FreeBlock f = takeFromList(list, size); f.header) return f;
  return {nullptr, 0};
}

// A block takes in the free blocks that follow it; true when the tail was
// among them.
bool takeInFollowing(BlockHeader* h, chd* c) {
  bool tookTail = false;
  for (BlockHeader* following = nextHeader(h); following->refcount == 0 && !isEndMarker(c, following);
       following = nextHeader(h)) {
    tookTail = tookTail || following == tail.header;
    takeOffList(following);
    h->size += following->size + kHeaderSize;
    unmarkHeader(c, following);
    --c->nblocks;
  }
  return tookTail;
}

// A released block that is still free takes in the free blocks after it
// and goes into the free block just before it, when there are such.
void mergeNeighbours(FreeBlock f) {
  BlockHeader* h = f.header;
  chd* c = chunkNumbered(f.chunk);
  if (!isHeader(c, h) || h->refcount != 0) return;  // merged already, or in use again
  takeOffList(h);
  const bool tookTail = takeInFollowing(h, c) || h == tail.header;
  if (previousFree(h)) {
    BlockHeader* before = previousHeader(c, h);
    oASSERT(before && before->refcount == 0);
    takeOffList(before);
    before->size += h->size + kHeaderSize;
    unmarkHeader(c, h);
    --c->nblocks;
    h = before;
  }
  if (tookTail) {
    tail.header = h;
    setTag(h, kUnlisted);
  } else {
    putOnList(h, f.chunk);
  }
}

void mergeWaitingReleases() {
  for (const FreeBlock& f : waitingReleases) mergeNeighbours(f);
  waitingReleases.clear();
}

// A new chunk whose one free block becomes the tail; the old tail goes on
// its list.
void newChunk(int32_t target) {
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
  const int32_t words = (c->chunksize / kBlockAlign + 63) / 64;
  c->headers = static_cast<uint64_t*>(oAllocMem(words * static_cast<int32_t>(sizeof(uint64_t))));
  std::memset(c->headers, 0, words * sizeof(uint64_t));
  const auto number = static_cast<uint32_t>(chunksByNumber.size());
  newHeader(c, &c->data, c->chunksize - 2 * kHeaderSize, false);
  BlockHeader* end = nextHeader(&c->data);
  end->size = 0;
  end->refcount = 0;
  setRawTag(end, kPreviousFree);
  c->next = ChunkList;
  ChunkList = c;
  chunksByNumber.push_back({c, areaOf(c), areaOf(c) + c->chunksize});
  if (tail.header) putOnList(tail.header, tail.chunk);
  tail = {&c->data, number};
  ++TotalChunkCount;
  oTakeABreath();
  if (!reserve) reserve = oAllocMem(kChunkSize);
}

// The block an allocation of size bytes uses: from the smallest list that
// has one that fits, the list of its size first; else, after merging the
// waiting releases, from the lists again, from the tail, or from a new
// chunk that becomes the tail. Merging only when nothing fits keeps blocks
// of the sizes in use from being merged and split again.
FreeBlock takeFreeBlock(int32_t size, bool* fromTail) {
  const int list = listOf(size);
  *fromTail = false;
  if (FreeBlock f = takeFreeBlockFrom(list, size); f.header) return f;
  if (!waitingReleases.empty()) {
    mergeWaitingReleases();
    if (FreeBlock f = takeFreeBlockFrom(list, size); f.header) return f;
  }
  while (!tail.header || tail.header->size < size) newChunk(size);
  *fromTail = true;
  return std::exchange(tail, FreeBlock{nullptr, 0});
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
  newChunk(0);
  LatestChunk = ChunkList;
}

void* _oAllocObjBlock(int32_t size, const char*, unsigned) {
  oASSERT(size >= 0 && size < kMaxBlockSize);
  if (!ChunkList) oInitObjects();
  const int32_t request = roundUp(size);
  bool fromTail;
  const FreeBlock f = takeFreeBlock(request, &fromTail);
  BlockHeader* h = f.header;
  chd* c = chunkNumbered(f.chunk);
  if (h->size > request + kHeaderSize) {
    BlockHeader* rest = reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(h) + kHeaderSize + request);
    newHeader(c, rest, h->size - request - kHeaderSize, false);
    h->size = request;
    ++c->nblocks;
    if (fromTail) tail = {rest, f.chunk};
    else putOnList(rest, f.chunk);
  } else {
    setPreviousFree(nextHeader(h), false);
  }
  std::memset(blockOf(h), kFillNewObjBlock, h->size);
  h->refcount = 1;
  setTag(h, f.chunk);
  countBlock(c, h->size + kHeaderSize, 1);
  LatestChunk = c;
  return blockOf(h);
}

void oDisposeObjBlock(void* d) {
  BlockHeader* h = headerOf(d);
  oASSERT(h->refcount == 1);
  h->refcount = 0;
  chd* c = chunkOf(h);
  if (c) {
    // Read while the block is filled: its chunk's counts and the header after it.
    __builtin_prefetch(c, 1);
    __builtin_prefetch(nextHeader(h), 1);
  }
  std::memset(d, kFillFreedObjBlock, h->size);
  if (!c) return;
  const uint32_t number = tagOf(h);
  countBlock(c, -(h->size + kHeaderSize), -1);
  putOnList(h, number);
  BlockHeader* next = nextHeader(h);
  setPreviousFree(next, true);
  const bool nextFree = next->refcount == 0 && !isEndMarker(c, next);
  if (previousFree(h) || nextFree) {
    waitingReleases.push_back({h, number});
    if (waitingReleases.size() > kMaxWaitingReleases) mergeWaitingReleases();
  }
}

int32_t oGetObjBlockSize(const void* ptr) { return headerOf(ptr)->size; }

void mDumpObjMemory(const char*) {}

void oFreeAllObjects() {
  while (ChunkList) {
    chd* next = ChunkList->next;
    oDisposeMem(ChunkList->headers);
    oDisposeMem(ChunkList);
    ChunkList = next;
  }
  chunksByNumber.clear();
  for (std::vector<FreeBlock>& list : freeLists) list.clear();
  listsInUse.fill(0);
  waitingReleases.clear();
  tail = {nullptr, 0};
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
  __builtin_prefetch(SpareMasterPointers, 1);  // the next handle's slot, read and written then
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

namespace {
alignas(16) unsigned char tombstone[256] = {};
int graceDepth = 0;
std::vector<ObjHandle> gracedHandles;

void spareMasterPointer(ObjHandle h) {
  *h = SpareMasterPointers;
  SpareMasterPointers = h;
}
}  // namespace

void _DisposeObjHandle(ObjHandle h) {
  oDisposeObjBlock(*h);
  if (graceDepth == 0) return spareMasterPointer(h);
  *h = tombstone;
  gracedHandles.push_back(h);
}

void oBeginHandleGrace() { ++graceDepth; }

void oEndHandleGrace() {
  if (graceDepth == 0 || --graceDepth > 0) return;
  for (ObjHandle h : gracedHandles) spareMasterPointer(h);
  gracedHandles.clear();
}

bool oHandleWentAway(ObjHandle h) { return *h == tombstone; }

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
