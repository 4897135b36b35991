// The PNG decoder: any data either decodes into a buffer of the size its
// header states, writing nothing outside it, or raises 13155; the pixels
// decoded, encoded again, decode to the same pixels.
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "fuzz/support.h"
#include "output/png.h"

namespace {
constexpr int32_t kMaxPixels = 1 << 20;

int16_t decodeInto(std::vector<uint8_t>* pixels, int32_t width, int32_t height, const uint8_t* data,
                   int32_t length) {
  pixels->assign(static_cast<size_t>(4) * width * height, 0xAB);
  const int16_t code = oPROTECT(opngDecodeOLD(pixels->data(), width, height, 4 * width, data, length));
  if (code) oDropError();
  oErrorAuxString(nullptr);
  return code;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  // Exactly the input's bytes, so that a read past their end is caught.
  const std::vector<uint8_t> input(data, data + size);
  const auto length = static_cast<int32_t>(size);
  int32_t width = 0, height = 0;
  if (!opngImageSize(input.data(), length, &width, &height)) width = height = 1;
  if (width < 1 || height < 1 || int64_t{width} * height > kMaxPixels) return 0;
  std::vector<uint8_t> pixels;
  const int16_t code = decodeInto(&pixels, width, height, input.data(), length);
  FUZZ_CHECK(code == 0 || code == 13155 || code == kErrOutOfMemory);
  std::vector<uint8_t> other;
  FUZZ_CHECK(decodeInto(&other, width + 1, height, input.data(), length) == 13155);
  FUZZ_CHECK(other == std::vector<uint8_t>(other.size(), 0xAB));
  if (code) return 0;
  const bool alpha = input[25] == 6;
  uint8_t* png = nullptr;
  int32_t pngLength = 0;
  opngEncode(&png, &pngLength, pixels.data(), width, height, 4 * width, "", alpha);
  const int16_t again = decodeInto(&other, width, height, png, pngLength);
  oDisposeMem(png);
  FUZZ_CHECK(again == 0 && other == pixels);
  return 0;
}
