// The record reader: the same bytes read from memory and from a file call
// the same readers with the same data and end with the same result, and
// the reading closes every error frame it opens. NULs become blanks, as in
// the streams' target.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/filename.h"
#include "base/istream.h"
#include "base/records.h"
#include "fuzz/support.h"

namespace {
std::vector<int64_t> calls;

void readNumbers(oIStream* in) {
  calls.push_back('N');
  for (int i = 0; i < 3; ++i) calls.push_back(in->getInt());
  in->skipToChar('\n');
}

void readLine(oIStream* in) {
  calls.push_back('L');
  char buf[16];
  calls.push_back(in->getLine(buf, sizeof buf, '\n'));
  calls.insert(calls.end(), buf, buf + std::char_traits<char>::length(buf));
}

void readHex(oIStream* in) {
  calls.push_back('H');
  uint16_t n = 0;
  in->getHexUINT16(&n);
  calls.push_back(n);
}

std::vector<int64_t> readAll(oIStream* in) {
  calls.clear();
  oResetReader();
  oInstallReaderHandler("nu", readNumbers);
  oInstallReaderHandler("li", readLine);
  oInstallReaderHandler("hx", readHex);
  const int16_t code = oPROTECT(oUseReader(in));
  if (code) oDropError();
  calls.push_back(code);
  return calls;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::replace(text.begin(), text.end(), '\0', ' ');
  oIStream* fromFile = FuzzFileStream("records", text);
  const std::vector<int64_t> fileCalls = readAll(fromFile);
  FUZZ_CHECK(readAll(oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()))) == fileCalls);
  oResetReader();
  return 0;
}
