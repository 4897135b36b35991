// The picture codec: any bytes are walked to their end or refused without
// reading past them, and a picture that walks plays on a pixel map, its
// bytes unchanged; its object reads the same frame.
#include <cstring>
#include <memory>
#include <vector>

#include "base/memory.h"
#include "base/nativeport.h"
#include "base/pixmap.h"
#include "fuzz/support.h"
#include "platform/mufo.h"
#include "platform/pictcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  // An exact copy, so that a read past the end is the sanitizer's to see.
  const std::vector<uint8_t> pict(data, data + size);
  size_t ops = 0;
  const bool walks = oWalkPicture(pict.data(), pict.size(), [&](const oPictOp& op) {
    FUZZ_CHECK(op.data >= pict.data() && op.data + op.length <= pict.data() + pict.size());
    ++ops;
    return true;
  });
  {
    oZone zone = {0, 0, 48, 32, 0, 0};
    std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
    FUZZ_CHECK(oPlayPicture(pict.data(), pict.size(), map.get(), zone) == walks);
    mResetThePort();
  }
  FUZZ_CHECK(size == 0 || std::memcmp(pict.data(), data, size) == 0);
  if (size >= 10 && size <= kLargestPicture) {
    mUFO* ufo = mGetUFOFromBin(pict.data(), static_cast<int32_t>(pict.size()));
    int32_t width = 0, height = 0, baseline = 0, points = 0;
    oGetUFOInfo(ufo, &width, &height, &baseline, &points, nullptr);
    FUZZ_CHECK(width == ufo->tactile.right - ufo->tactile.left && points == 16);
    GetPictSignature(ufo);
    oDisposeUFO(ufo);
  }
  return 0;
}
