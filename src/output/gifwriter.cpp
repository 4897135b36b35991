#include "output/gifwriter.h"

#include "base/assert.h"
#include "base/error.h"

int32_t oGifEncoder::Begin() {
  errorCode = kErrUnimplemented;
  return 0;
}

int32_t oGifEncoder::SetSize(int32_t width, int32_t height) {
  oASSERT(width > 0 && height > 0);
  mWidth = width;
  mHeight = height;
  return 1;
}

int32_t oGifEncoder::SetFramerate(float rate) {
  mFramerate = rate;
  return 1;
}

int32_t oGifEncoder::SetFilename(const oFilename* name) {
  oASSERT(name && !name->get_name().empty());
  mFileName = *name;
  return 1;
}

int32_t oGifEncoder::SetTargetColorCount(int32_t count) {
  mColors = count;
  return 1;
}

int32_t oGifEncoder::SetCopyrt(const char* text) {
  mCopyrt = text;
  return 1;
}
