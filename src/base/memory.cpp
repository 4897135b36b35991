/*
 * Hands out fixed blocks, which carry their size in a prefix, and handles, which point to a master
 * record so that their data can move. Both kinds of allocation feed one byte counter; once it
 * passes the check interval, free memory is measured, and the new block is kept, kept with a
 * warning, or given back. mInitMemory sets the stack limit, the starting memory figure and the two
 * reserves, which are cut to 2 bytes when memory runs short. Resizing a handle and temporary
 * handles bypass the counter.
 */
#include "base/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/objmem.h"
#include "base/pixmap.h"

int32_t mStartupMem = 0;
int32_t mFreemem = 0;
const char* mStackLimit = nullptr;
int16_t warnlevel = 0;

namespace {
// A fixed block carries its size in front of it; 16 bytes keep the block
// aligned for any type.
constexpr size_t kBlockPrefix = 16;

// A handle is the address of the first field of its master record.
struct HandleRecord {
  // Must stay the first field, since recordOf casts the handle, which is this field's address,
  // back to the record.
  char* data;
  int32_t size;
};

// Stack kept free below the recursion limit: room for the deepest frames
// of a 64-bit build between two checks.
constexpr int64_t kStackMargin = 64 * 1024;

// oGotEnoughMem gives up the first reserve; watchFreeMemory gives up the second when it warns.
mHandle emergencysupply = nullptr;
mHandle emergency2 = nullptr;
int32_t memcounter = 0;
bool hasS7TempMem = false;
bool hasBeenInitted = false;

HandleRecord* recordOf(mHandle h) { return reinterpret_cast<HandleRecord*>(h); }

int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Runs after every successful allocation of a block or handle. Returns
// false when the new block must be given back and -108 raised.
bool watchFreeMemory(int32_t size) {
  memcounter = saturate(int64_t{memcounter} + size);
  if (memcounter <= kMemCheckInterval) return true;
  int32_t free = mHowMuchMem();
  // The pixels pixel maps only cache go first when memory runs short.
  if (free < kMemWarnBelow && oPurgePixMaps()) free = mHowMuchMem();
  // The counter is not cleared on a refusal, so the next allocation measures again at once instead
  // of after another 15000 bytes.
  if (free < kMemRefuseBelow) return false;
  if (free >= kMemWarnBelow) {
    // Once free memory is back at 100000 or more, a later shortage may warn again.
    warnlevel = 0;
  } else if (warnlevel == 0) {
    // Set before the dialog opens, so that allocations made while it is shown do not open a second
    // one. The reserve is cut first, to leave the dialog room to work in.
    warnlevel = 1;
    if (emergency2) mSetHandleSize(emergency2, 2);
    oErrorDialog(kErrMemoryLow);
  }
  memcounter = 0;
  return true;
}

// Returns null, with nothing left allocated, when either malloc fails. A size of 0 still gets one
// byte, because malloc(0) may return null and would look like a failure.
mHandle newHandleRecord(int32_t size, unsigned char fill) {
  auto* record = static_cast<HandleRecord*>(std::malloc(sizeof(HandleRecord)));
  char* data = static_cast<char*>(std::malloc(size > 0 ? size : 1));
  if (!record || !data) {
    std::free(record);
    std::free(data);
    return nullptr;
  }
  std::memset(data, fill, size);
  record->data = data;
  record->size = size;
  return &record->data;
}

void freeHandleRecord(mHandle h) {
  HandleRecord* record = recordOf(h);
  std::free(record->data);
  std::free(record);
}
}  // namespace

void mInitMemory() {
  if (hasBeenInitted) return;
  hasBeenInitted = true;
  const char* lowest;
  int64_t stackSize;
  oGetBackend().stackBounds(&lowest, &stackSize);
  // The stack grows downward, so the limit lies above its lowest address; a null limit turns
  // oStackOverflow off.
  mStackLimit = lowest ? lowest + kStackMargin : nullptr;
  oGetBackend().keepFreedMemory();
  oTakeABreath();
  // Added in 64 bits, because mHowMuchMem may already return the largest 32-bit value.
  mStartupMem = saturate(int64_t{mHowMuchMem()} + 50000);
  hasS7TempMem = true;
  oTakeABreath();
  // Each reserve is larger than the check interval, so these calls already measure free memory;
  // emergency2 may still be null then, which watchFreeMemory allows for.
  emergencysupply = mNewHandle(kFirstReserveSize);
  emergency2 = mNewHandle(kSecondReserveSize);
  oTakeABreath();
  oInitObjects();
}

void mExitMem() { mDumpObjMemory("exit"); }

void* _oAllocMem(int32_t size, const char*, unsigned) {
  oASSERT(size >= 0 && size < kMaxBlockSize);
  auto* raw = static_cast<char*>(std::malloc(kBlockPrefix + size));
  if (!raw) oError(kErrMemoryLow);
  std::memcpy(raw, &size, sizeof size);
  char* block = raw + kBlockPrefix;
  if (!watchFreeMemory(size)) {
    std::free(raw);
    oError(kErrOutOfMemory);
  }
  std::memset(block, kFillNewBlock, size);
  return block;
}

// Valid only for a pointer from _oAllocMem, whose prefix holds the size.
int32_t mGetPtrSize(const void* ptr) {
  int32_t size;
  std::memcpy(&size, static_cast<const char*>(ptr) - kBlockPrefix, sizeof size);
  return size;
}

void _oDisposeMem(void* ptr) {
  if (!ptr) return;
  std::memset(ptr, kFillFreedBlock, mGetPtrSize(ptr));
  std::free(static_cast<char*>(ptr) - kBlockPrefix);
}

mHandle mNewHandle(int32_t size) {
  oASSERT(size >= 0 && size < kMaxBlockSize);
  mHandle h = newHandleRecord(size, kFillNewHandle);
  if (!h) oError(kErrOutOfMemory);
  if (!watchFreeMemory(size)) {
    freeHandleRecord(h);
    oError(kErrOutOfMemory);
  }
  return h;
}

// Returns null instead of raising when malloc fails. Small requests are turned down too: with a
// starting memory of 2560000, anything under 10000 bytes gives null.
mHandle mTryTempMemHandle(int32_t size) {
  // At least a 256th of the starting memory, compared without rounding.
  if (!hasS7TempMem || int64_t{size} * 256 < mStartupMem) return nullptr;
  oASSERT(size < kMaxBlockSize);
  return newHandleRecord(size, kFillTempHandle);
}

void mDisposeHandle(mHandle h) {
  if (!h) return;
  std::memset(*h, kFillFreedHandle, recordOf(h)->size);
  freeHandleRecord(h);
}

int32_t mGetHandleSize(mHandle h) { return recordOf(h)->size; }

void mSetHandleSize(mHandle h, int32_t size) {
  oASSERT(size >= 0 && size < kMaxBlockSize);
  HandleRecord* record = recordOf(h);
  // The record is changed only after realloc succeeds, so on failure the handle keeps its old data
  // and size. Bytes gained by growing are not filled.
  char* data = static_cast<char*>(std::realloc(record->data, size > 0 ? size : 1));
  if (!data) oError(kErrOutOfMemory);
  record->data = data;
  record->size = size;
}

int32_t mHowMuchMem() {
  mFreemem = saturate(oGetBackend().freeMemory());
  return mFreemem;
}

// Tries the cheapest remedy first: measure, then purge cached pixels and measure again. Cutting
// the reserve does not change the answer, which is still false for this call.
bool oGotEnoughMem() {
  if (mHowMuchMem() > kMemEnough) return true;
  if (oPurgePixMaps() && mHowMuchMem() > kMemEnough) return true;
  if (emergencysupply) mSetHandleSize(emergencysupply, 2);
  return false;
}

const char* mAsmGetStackPtr() { return static_cast<const char*>(__builtin_frame_address(0)); }

bool oStackOverflow() { return mStackLimit && mAsmGetStackPtr() < mStackLimit; }

int32_t mFirstReserveSize() { return emergencysupply ? mGetHandleSize(emergencysupply) : 0; }
int32_t mSecondReserveSize() { return emergency2 ? mGetHandleSize(emergency2) : 0; }

void mResetMemoryWatch() {
  if (emergencysupply) mSetHandleSize(emergencysupply, kFirstReserveSize);
  if (emergency2) mSetHandleSize(emergency2, kSecondReserveSize);
  warnlevel = 0;
  memcounter = 0;
}
