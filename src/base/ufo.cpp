#include "base/ufo.h"

#include <cstring>
#include <new>

namespace {
mHandle copyOfHandle(mHandle h) {
  if (!h) return nullptr;
  const int32_t size = mGetHandleSize(h);
  mHandle copy = mNewHandle(size);
  std::memcpy(*copy, *h, size);
  return copy;
}
}  // namespace

oUFO* oNewUFO() { return new (oAllocMem(sizeof(oUFO))) oUFO{nullptr, nullptr, 0, 0, nullptr}; }

oUFO* oDuplicateUFO(const oUFO* ufo) {
  if (!ufo) return nullptr;
  oUFO* copy = oNewUFO();
  copy->width = ufo->width;
  copy->height = ufo->height;
  try {
    copy->picture = copyOfHandle(ufo->picture);
    copy->data = copyOfHandle(ufo->data);
    copy->pixels = copyOfHandle(ufo->pixels);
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
  if (ufo->pixels) mDisposeHandle(ufo->pixels);
  oDisposeMem(ufo);
}
