// The free-memory figure the allocator watches: by default the memory the
// machine could still give the process; tests inject their own figure.
#pragma once

#include <cstdint>

int64_t oPlatformFreeMemory();

void oSetFakeFreeMemory(int64_t bytes);
void oClearFakeFreeMemory();
// Number of times the figure was measured (tests check when it is taken).
int64_t oFreeMemoryMeasurements();
// Number of times the kernel's figure was read: at most four times a
// second, however often it is measured.
int64_t oFreeMemoryReadings();

// Fixes the C library's thresholds where its own adjustment ends up once
// large blocks have come and gone (blocks up to 32 MiB from the heap, the
// heap given back past 64 MiB free at its top), so that work which frees
// and takes the same few hundred kilobytes again and again (each printed
// page's compressed streams) does not shrink and grow the heap each time.
void oPlatformKeepFreedMemory();

// Address range of the calling thread's stack: lowest usable address and
// its size in bytes.
void oPlatformStackBounds(const char** lowest, int64_t* size);
