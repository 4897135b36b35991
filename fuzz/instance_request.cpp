// Requests of a later start as the running program reads them off its
// socket: a request taken holds only absolute paths without NUL bytes,
// exactly the absolute entries of the bytes in their order (none for a
// quit), and the request written as a later start writes it reads back
// the same.
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "platform/instance.h"

namespace {
// The entries of the bytes, each ended by a NUL byte, the last one
// without its end left out.
std::vector<std::string> absoluteEntries(const std::string& bytes) {
  std::vector<std::string> entries;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    const std::string entry = bytes.substr(start, end - start);
    if (!entry.empty() && entry[0] == '/') entries.push_back(entry);
  }
  return entries;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  oOpenRequest request;
  if (!oRequestFromBytes(bytes, &request)) return 0;
  const std::string end(2, '\0');
  FUZZ_CHECK(bytes.size() == 1 || bytes.compare(bytes.size() - 2, 2, end) == 0);
  FUZZ_CHECK(request.peer == -1);
  FUZZ_CHECK(request.paths == absoluteEntries(bytes));
  if (request.kind == oRequestKind::quit) FUZZ_CHECK(request.paths.empty());
  for (const std::string& path : request.paths) FUZZ_CHECK(path.find('\0') == std::string::npos);
  oOpenRequest reread;
  FUZZ_CHECK(oRequestFromBytes(oRequestBytes(request), &reread));
  FUZZ_CHECK(reread.paths == request.paths);
  FUZZ_CHECK(reread.kind == request.kind && reread.saveAnswer == request.saveAnswer);
  return 0;
}
