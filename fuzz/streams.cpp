// The input streams: a memory stream and a file stream over the same bytes
// give the same results for the same operations. The input is a count of
// operations, the operations, then the text; a NUL in the text becomes a
// blank, since a memory stream reads a NUL as a line feed and a file keeps
// it (the one difference between the two).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/filename.h"
#include "base/istream.h"
#include "fuzz/support.h"

namespace {
// What one operation gave: its values and the error it raised.
std::vector<int64_t> run(oIStream* in, uint8_t op, int32_t length, bool* canUnGet, int* last) {
  std::vector<int64_t> seen;
  const int arg = op / 11;
  char buf[8] = {};
  int32_t actual = 0;
  const bool afterChar = *canUnGet;
  *canUnGet = false;
  const int16_t code = oPROTECT(switch (op % 11) {
    case 0:
      *last = in->getChar();
      seen.push_back(*last);
      *canUnGet = *last != kEndOfInput;
      break;
    case 1:
      if (afterChar) in->unGetChar(*last);
      break;
    case 2:
      in->getText(buf, arg % 8, &actual);
      seen.insert(seen.end(), buf, buf + actual);
      break;
    case 3:
      in->getBinary(buf, arg % 8, &actual);
      seen.insert(seen.end(), buf, buf + actual);
      break;
    case 4:
      seen.push_back(in->getLine(buf, arg % 8, arg % 2 ? '\n' : 'a'));
      seen.insert(seen.end(), buf, buf + 8);
      break;
    case 5:
      seen.push_back(in->getInt());
      break;
    case 6:
      in->skipToChar("a}\n"[arg % 3]);
      break;
    case 7:
      seen.push_back(in->tell());
      break;
    case 8:
      in->seek(arg % (length + 1));
      break;
    case 9: {
      uint8_t n = 0;
      in->getHexUINT8(&n);
      seen.push_back(n);
      break;
    }
    default: {
      uint32_t n = 0;
      in->getHexUINT32(&n);
      seen.push_back(n);
    }
  });
  seen.push_back(code);
  return seen;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  if (size == 0) return 0;
  InputScope scope;
  const size_t count = std::min<size_t>(data[0] % 64, size - 1);
  const std::vector<uint8_t> ops(data + 1, data + 1 + count);
  std::string text(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);
  std::replace(text.begin(), text.end(), '\0', ' ');
  const auto length = static_cast<int32_t>(text.size());

  oIStream* fromFile = FuzzFileStream("stream", text);
  oIStream* fromMemory = oNewIMemoryStream(text.data(), length);

  bool fileCanUnGet = false, memoryCanUnGet = false;
  int fileLast = 0, memoryLast = 0;
  for (const uint8_t op : ops) {
    FUZZ_CHECK(run(fromFile, op, length, &fileCanUnGet, &fileLast) ==
               run(fromMemory, op, length, &memoryCanUnGet, &memoryLast));
  }
  FUZZ_CHECK(oPROTECT(fromFile->close()) == 0);
  fromMemory->close();
  return 0;
}
