// The embedded-object stream: any text either reads into a picture or
// raises a numbered error; a picture read and written again reads back
// with the same size, pixels and native bytes.
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/ufo.h"
#include "eqedit/ufostream.h"
#include "fuzz/support.h"

namespace {
std::string bytesOf(mHandle h) { return h ? std::string(*h, static_cast<size_t>(mGetHandleSize(h))) : ""; }

oUFO* readFrom(const char* text, int32_t length, int16_t* code) {
  oUFO* ufo = nullptr;
  oIMemoryStream* in = oNewIMemoryStream(text, length);
  *code = oPROTECT(ufo = oReadUFO(in));
  in->close();
  if (*code) oDropError();
  return ufo;
}

std::string writtenOf(const oUFO* ufo) {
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
  oUFO* ufo = readFrom(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), &code);
  FUZZ_CHECK((code == 0) == (ufo != nullptr));
  if (!ufo) {
    FUZZ_CHECK(code == kErrBadStreamData || code == 13155 || code == kErrOutOfMemory);
    return 0;
  }
  const std::string text = writtenOf(ufo);
  oUFO* back = readFrom(text.data(), static_cast<int32_t>(text.size()), &code);
  FUZZ_CHECK(code == 0 && back);
  FUZZ_CHECK(back->width == ufo->width && back->height == ufo->height);
  FUZZ_CHECK(bytesOf(back->pixels) == bytesOf(ufo->pixels));
  FUZZ_CHECK(bytesOf(back->picture) == bytesOf(ufo->picture) && bytesOf(back->data) == bytesOf(ufo->data));
  oDisposeUFO(back);
  oDisposeUFO(ufo);
  return 0;
}
