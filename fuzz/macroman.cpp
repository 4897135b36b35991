// Mac Roman: bytes → UTF-8 → Mac Roman gives the bytes back, and UTF-8 the
// converter accepts comes back the same from its Mac Roman.
#include <string>

#include "base/macroman.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string back;
  FUZZ_CHECK(oUtf8ToMacRoman(oMacRomanToUtf8(bytes), &back));
  FUZZ_CHECK(back == bytes);

  std::string macRoman;
  if (oUtf8ToMacRoman(bytes, &macRoman)) FUZZ_CHECK(oMacRomanToUtf8(macRoman) == bytes);
  return 0;
}
