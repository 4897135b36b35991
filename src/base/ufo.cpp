#include "base/ufo.h"

#include <cstring>

namespace {
mHandle copyOfHandle(mHandle h) {
  if (!h) return nullptr;
  const int32_t size = mGetHandleSize(h);
  mHandle copy = mNewHandle(size);
  std::memcpy(*copy, *h, size);
  return copy;
}
}  // namespace

oUFO* oDuplicateUFO(const oUFO* ufo) {
  if (!ufo) return nullptr;
  auto* copy = static_cast<oUFO*>(oAllocMem(sizeof(oUFO)));
  copy->picture = nullptr;
  copy->data = nullptr;
  try {
    copy->picture = copyOfHandle(ufo->picture);
    copy->data = copyOfHandle(ufo->data);
  } catch (...) {
    oDisposeUFO(copy);
    throw;
  }
  return copy;
}

void oDisposeUFO(oUFO* ufo) {
  if (!ufo) return;
  if (ufo->picture) mDisposeHandle(ufo->picture);
  if (ufo->data) mDisposeHandle(ufo->data);
  oDisposeMem(ufo);
}
