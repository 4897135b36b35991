// Number texts: EncodeNum reads a text as StringToReal does, and the value
// written back as text reads back as the same value.
#include <cmath>
#include <cstring>
#include <string>

#include "expr/obj.h"
#include "expr/numbers.h"
#include "fuzz/support.h"

namespace {
// The text FormatReal writes with full precision, read back.
void checkRoundTrip(double value) {
  char text[kStrvalSize];
  FormatReal(value, text, false, 1);
  const double back = StringToReal(text);
  char seventeen[kStrvalSize];
  std::snprintf(seventeen, sizeof seventeen, "%-1.17Lg", static_cast<long double>(value));
  if (HasNinesProblem(seventeen)) {
    FUZZ_CHECK(std::fabs(back - value) <= 1e-13 * std::fabs(value));
  } else {
    FUZZ_CHECK(back == value);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  std::string text(reinterpret_cast<const char*>(data), size < kStrvalSize - 1 ? size : kStrvalSize - 1);
  text = text.substr(0, std::strlen(text.c_str()));
  const double read = StringToReal(text.c_str());
  Obj** node = NewNum(text.c_str());
  switch (EncodeNum(node)) {
    case 'i':
      FUZZ_CHECK(LooksInt(text.c_str()));
      FUZZ_CHECK((*node)->data.intval == read);
      DecodeInt(node);
      FUZZ_CHECK(StringToReal((*node)->data.strval) == read);
      break;
    case 'r':
      FUZZ_CHECK(!LooksInt(text.c_str()));
      FUZZ_CHECK(std::isfinite(read) && (*node)->data.realval == read);
      checkRoundTrip(read);
      break;
    default:
      FUZZ_CHECK((*node)->type == 'n' && !std::isfinite(read));
  }
  DispObj(node);
  return 0;
}
