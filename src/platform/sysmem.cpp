#include "platform/sysmem.h"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <optional>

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
}  // namespace

int64_t oPlatformFreeMemory() {
  ++measurements;
  return fakeFree ? *fakeFree : availableMemory();
}

void oSetFakeFreeMemory(int64_t bytes) { fakeFree = bytes; }
void oClearFakeFreeMemory() { fakeFree.reset(); }
int64_t oFreeMemoryMeasurements() { return measurements; }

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
