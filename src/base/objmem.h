// The program's own allocator for small objects: chunks of 16000 bytes
// carved into blocks. Free blocks are kept in lists by size beside the
// chunks; an allocation takes the smallest free block that fits and splits
// it, or carves from the end of the newest chunk. A released block takes
// in the free blocks after it at once and goes into a free block before it
// when an allocation finds the list of its size empty. Every free block but
// the newest chunk's last is on one list, once.
// Expression nodes are reached through handles: the address of a master
// pointer that holds the address of the node's block, so a block can move
// to a bigger one while every holder of the handle stays valid.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kChunkSize = 16000;
constexpr int32_t kBigRequest = 7999;         // larger requests get a chunk of their own size + 16000
constexpr int32_t kBlockAlign = 8;            // block sizes are multiples of this
constexpr int32_t kMasterPointersPerBlock = 200;

constexpr unsigned char kFillNewObjBlock = 0xA5;
constexpr unsigned char kFillFreedObjBlock = 0xB7;

// In front of every block: its size (bytes after the header) and whether
// it is in use. A header with refcount 0 and size 0 ends a chunk.
struct BlockHeader {
  int32_t size;
  uint8_t refcount;
  // Low byte first: the number of the chunk holding a block in use, a free
  // block's place in its list; the top bit says the block before is free.
  uint8_t chunk[3];
};

// The record at the start of every chunk; the block area begins at data.
struct chd {
  int32_t chunksize;       // bytes of the block area, end marker included
  int32_t bytesallocated;  // bytes of blocks in use, headers included
  int32_t nblocks;         // headers in the chunk, end marker included
  int32_t nallocated;      // blocks in use
  chd* next;
  uint64_t* headers;       // one bit per 8 bytes of the block area, set where a block's header begins
  BlockHeader data;
};
using oChunkHeader = chd;

using ObjHandle = void**;

extern chd* ChunkList;
extern chd* LatestChunk;  // the chunk of the latest allocation
extern int16_t TotalChunkCount;
extern int32_t TotalBlocksAllocated;
extern int32_t TotalBytesAllocated;
extern int32_t mObjectExtraSize;

void oInitObjects();
void* _oAllocObjBlock(int32_t size, const char* file, unsigned line);
#define oAllocObjBlock(size) _oAllocObjBlock((size), __FILE__, __LINE__)
void oDisposeObjBlock(void* d);
int32_t oGetObjBlockSize(const void* ptr);
void mDumpObjMemory(const char* label);
void oFreeAllObjects();

ObjHandle AllocObjHandle(int32_t size);
void _ObjHandleCopy(ObjHandle* phandle);
void _DisposeObjHandle(ObjHandle h);
void _ResizeObjHandle(ObjHandle h, int32_t newsize, int32_t extra);
int32_t _GetObjHandleSize(ObjHandle h);

// While a command types at several places, a handle disposed by one edit may
// still stand in a later selection entry. Between oBeginHandleGrace and the
// matching oEndHandleGrace (they nest) a disposed handle points at one shared
// empty node of type 0 and is not reused; oHandleWentAway reads only the
// master pointer.
void oBeginHandleGrace();
void oEndHandleGrace();
bool oHandleWentAway(ObjHandle h);

// Number of blocks of master pointers made so far.
int32_t oMasterPointerBlockCount();

// Root class of the portable layer's objects, which all come from the
// chunked allocator.
class oObject {
 public:
  oObject() = default;
  oObject(const oObject&) {}
  oObject& operator=(const oObject&) { return *this; }
  virtual ~oObject() = default;

  // A new object of the same block size holding a byte copy of this one.
  virtual oObject* dupBytes();
  // Raises the block's use count (a block used twice may not be released).
  oObject* dup();

  static void* operator new(size_t size);
  static void operator delete(void* objptr);
};
