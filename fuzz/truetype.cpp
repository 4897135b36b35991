// The TrueType to Type 42 converter on any bytes: either a whole Type 42
// font whose names are PostScript names, or 13136 and no file; the name
// read alone is never longer than 127 characters.
#include <filesystem>
#include <fstream>
#include <string>

#include "base/error.h"
#include "fuzz/support.h"
#include "platform/ttfps.h"

namespace {
constexpr int16_t kErrDamaged = 13136;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The /FontName line holds a name of printable ASCII without delimiters.
bool fontNameIsSafe(const std::string& font) {
  const std::string key = "\n/FontName /";
  const size_t at = font.find(key);
  if (at == std::string::npos) return false;
  const size_t end = font.find(" def\n", at + key.size());
  if (end == std::string::npos || end - at - key.size() > 127) return false;
  for (size_t i = at + key.size(); i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(font[i]);
    if (c <= ' ' || c >= 127 || std::string("()<>[]{}/%").find(static_cast<char>(c)) != std::string::npos) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  const std::string source = FuzzFolder() + "/font.ttf", target = FuzzFolder() + "/font.pfa";
  {
    std::ofstream out(source, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::filesystem::remove(target);
  char name[256] = "";
  const int16_t code = oPROTECT(oConvertTTtoPS(source.c_str(), target.c_str(), name, sizeof name, false));
  if (code) {
    oDropError();
    FUZZ_CHECK(code == kErrDamaged);
    FUZZ_CHECK(!std::filesystem::exists(target));
  } else {
    const std::string font = readAll(target);
    FUZZ_CHECK(font.starts_with("%!PS-TrueTypeFont\n"));
    FUZZ_CHECK(font.find("\n11 dict begin\n/FontName /") != std::string::npos);
    FUZZ_CHECK(fontNameIsSafe(font));
    FUZZ_CHECK(font.ends_with("end readonly def\nFontName currentdict end definefont pop\n"));
  }
  char justName[256] = "";
  oConvertTTtoPS(source.c_str(), nullptr, justName, sizeof justName, true);
  FUZZ_CHECK(std::string(justName).size() <= 127);
  return 0;
}
