#include "platform/sysmem.h"

#include <malloc.h>
#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/ticks.h"

namespace {
std::optional<int64_t> fakeFree;
int64_t measurements = 0;

// MemAvailable of /proc/meminfo: what the kernel could give without swapping.
int64_t availableMemory() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return INT64_MAX;
  char line[256];
  int64_t kib = -1;
  while (std::fgets(line, sizeof line, f)) {
    long long v;
    if (std::sscanf(line, "MemAvailable: %lld kB", &v) == 1) {
      kib = v;
      break;
    }
  }
  std::fclose(f);
  return kib < 0 ? INT64_MAX : kib * 1024;
}

// The kernel's figure is read again only after a quarter of a second, so
// that a busy allocator or an idle loop does not read the file at every
// look.
constexpr int64_t kReadInterval = 250'000'000;
int64_t readings = 0;

int64_t recentAvailableMemory() {
  static int64_t figure = 0;
  static int64_t readAt = 0;
  const int64_t now = oMonotonicNanoseconds();
  if (readings == 0 || now - readAt >= kReadInterval) {
    figure = availableMemory();
    readAt = now;
    ++readings;
  }
  return figure;
}
}  // namespace

int64_t oPlatformFreeMemory() {
  ++measurements;
  return fakeFree ? *fakeFree : recentAvailableMemory();
}

int64_t oFreeMemoryReadings() { return readings; }

void oSetFakeFreeMemory(int64_t bytes) { fakeFree = bytes; }
void oClearFakeFreeMemory() { fakeFree.reset(); }
int64_t oFreeMemoryMeasurements() { return measurements; }

void oPlatformKeepFreedMemory() {
  constexpr int kLargestHeapBlock = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
}

void oPlatformStackBounds(const char** lowest, int64_t* size) {
  pthread_attr_t attr;
  void* addr = nullptr;
  size_t bytes = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &addr, &bytes);
    pthread_attr_destroy(&attr);
  }
  *lowest = static_cast<const char*>(addr);
  *size = static_cast<int64_t>(bytes);
}
