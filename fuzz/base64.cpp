// Base64: decoding an encoding gives the bytes back, and decoding any text
// writes no more than it is allowed to.
#include <string>
#include <vector>

#include "base/base64.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  const int len = static_cast<int>(size);
  std::vector<char> encoded(static_cast<size_t>(Base64::encodedSize(len)));
  const int rounded = Base64::encode(data, encoded.data(), len);
  FUZZ_CHECK(rounded % 3 == 0 && rounded >= len && rounded < len + 3);
  std::vector<unsigned char> decoded(size + 3);
  const int n = Base64::decode(encoded.data(), decoded.data(), static_cast<int>(decoded.size()));
  FUZZ_CHECK(n >= len && std::equal(data, data + size, decoded.begin()));

  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<unsigned char> out(size / 2);
  const int written = Base64::decode(text.c_str(), out.data(), static_cast<int>(out.size()));
  FUZZ_CHECK(written >= 0 && static_cast<size_t>(written) <= out.size());
  return 0;
}
