#include "output/mngwriter.h"

#include "base/assert.h"
#include "base/error.h"

int32_t oMNGManager::Begin() {
  errorCode = kErrUnimplemented;
  return 0;
}

int32_t oMNGManager::SetSize(int32_t width, int32_t height) {
  mWidth = width;
  mHeight = height;
  return 1;
}

int32_t oMNGManager::SetFramerate(float rate) {
  if (!(rate > 0)) return 0;
  mFramerate = rate;
  return 1;
}

int32_t oMNGManager::SetFilename(const oFilename* name) {
  oASSERT(!named);
  mFilename = *name;
  named = true;
  return 1;
}
