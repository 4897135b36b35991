// The embedded-object stream: any text either reads into a picture or
// raises a numbered error; a picture read and written again reads back
// with the same movie bytes and the same picture bytes, or, for a picture
// recorded from the bitmap form, drawn the same.
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "eqedit/ufostream.h"
#include "platform/mufo.h"
#include "fuzz/support.h"

namespace {
std::string bytesOf(mHandle h) { return h ? std::string(*h, static_cast<size_t>(mGetHandleSize(h))) : ""; }

mUFO* readFrom(const char* text, int32_t length, int16_t* code) {
  mUFO* ufo = nullptr;
  oIMemoryStream* in = oNewIMemoryStream(text, length);
  *code = oPROTECT(ufo = oReadUFO(in));
  in->close();
  if (*code) oDropError();
  return ufo;
}

std::string writtenOf(const mUFO* ufo) {
  oOMemoryStream* out = oNewOMemoryStream(256);
  oWriteUFO(out, "\r", ufo);
  char* text = nullptr;
  int32_t length = 0;
  out->finish(&text, &length);
  std::string result(text, static_cast<size_t>(length));
  oDisposeMem(text);
  return result;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  int16_t code = 0;
  mUFO* ufo = readFrom(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), &code);
  FUZZ_CHECK((code == 0) == (ufo != nullptr));
  if (!ufo) {
    FUZZ_CHECK(code == kErrBadStreamData || code == 13155 || code == kErrOutOfMemory);
    return 0;
  }
  const std::string text = writtenOf(ufo);
  mUFO* back = readFrom(text.data(), static_cast<int32_t>(text.size()), &code);
  FUZZ_CHECK(code == 0 && back);
  FUZZ_CHECK(bytesOf(back->movieflat) == bytesOf(ufo->movieflat));
  if (ufo->fromBitmap) FUZZ_CHECK(back->fromBitmap && oUFOToPNG(back) == oUFOToPNG(ufo));
  else FUZZ_CHECK(bytesOf(back->pict) == bytesOf(ufo->pict));
  oDisposeUFO(back);
  oDisposeUFO(ufo);
  return 0;
}
