// Fixed memory blocks and relocatable handles, with the free-memory watch
// that warns the user once (13097) and refuses allocations (-108) before the
// process really runs dry, and the two emergency reserves. Before it warns
// or refuses, and before the reserve goes, the pixels that purgeable pixel
// maps only cache are given back (base/pixmap.h).
#pragma once

#include <cstdint>

constexpr int32_t kMaxBlockSize = 1 << 28;
constexpr int32_t kMemCheckInterval = 15000;  // bytes allocated between measurements
constexpr int32_t kMemRefuseBelow = 70000;
constexpr int32_t kMemWarnBelow = 100000;
constexpr int32_t kMemEnough = 40000;
constexpr int32_t kFirstReserveSize = 333000;
constexpr int32_t kSecondReserveSize = 440000;

// Fill bytes, so that uninitialised and freed memory shows a known pattern.
constexpr unsigned char kFillNewBlock = 0x9D;
constexpr unsigned char kFillFreedBlock = 'm';
constexpr unsigned char kFillNewHandle = '{';
constexpr unsigned char kFillFreedHandle = ';';
constexpr unsigned char kFillTempHandle = 0xDB;

using mHandle = char**;

extern int32_t mStartupMem;
extern int32_t mFreemem;
extern const char* mStackLimit;
extern int16_t warnlevel;

void mInitMemory();
void mExitMem();

void* _oAllocMem(int32_t size, const char* file, unsigned line);
void _oDisposeMem(void* ptr);
int32_t mGetPtrSize(const void* ptr);
#define oAllocMem(size) _oAllocMem((size), __FILE__, __LINE__)
#define oDisposeMem(ptr) _oDisposeMem(ptr)

mHandle mNewHandle(int32_t size);
mHandle mTryTempMemHandle(int32_t size);
void mDisposeHandle(mHandle h);
int32_t mGetHandleSize(mHandle h);
// Changes a handle's size, keeping its leading bytes (the block may move).
void mSetHandleSize(mHandle h, int32_t size);

int32_t mHowMuchMem();
bool oGotEnoughMem();
bool oStackOverflow();
const char* mAsmGetStackPtr();

// The reserves, for tests: their current sizes (0 before mInitMemory).
int32_t mFirstReserveSize();
int32_t mSecondReserveSize();
// Gives the reserves their start-up sizes again and forgets the warning
// and the bytes counted since the last look, as the program starts (tests).
void mResetMemoryWatch();
