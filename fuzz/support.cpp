/*
 * Prepares a fuzz process and polices each input. The runtime is set up once behind a static flag,
 * while the temporary folder appears only when FuzzFolder is first asked for it, and
 * FuzzFileStream puts its files there. InputScope records block counts when built and compares
 * them when destroyed. A check that fails reaches FuzzFailure, whose abort skips exit handlers, so
 * the folder then stays on disk.
 */
#include "fuzz/support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/error.h"
#include "base/filename.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/objmem.h"
#include "base/reals.h"
#include "platform/desktop.h"
#include "platform/headless.h"

void StartFuzzRuntime() {
  static bool started = false;
  if (started) return;
  started = true;
  oInstallHeadlessBackend();
  mInitMemory();
  mInitMath();
  mInitGraphics();
}

namespace {
std::string folderPath;

void removeFuzzFolder() {
  // The error_code form does not throw on file system errors, which matters in an exit handler,
  // where an escaping exception would terminate the process.
  std::error_code ignored;
  std::filesystem::remove_all(folderPath, ignored);
}
}  // namespace

// Removed with everything in it when the process ends.
const std::string& FuzzFolder() {
  if (folderPath.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelkovar-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) FuzzFailure(__FILE__, __LINE__, "no temporary folder");
    folderPath = pattern;
    std::atexit(removeFuzzFolder);
  }
  return folderPath;
}

void FuzzFailure(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
  std::abort();
}

InputScope::InputScope() : blocks(TotalBlocksAllocated), masterPointerBlocks(oMasterPointerBlockCount()) {}

// A new block of master pointers is kept for later handles: not a leak.
InputScope::~InputScope() {
  FUZZ_CHECK(ErrorCount == 0);
  // Growth in master pointer blocks is allowed for: starting from 40 blocks with 2 of master
  // pointers, ending with 3 of them requires exactly 41.
  FUZZ_CHECK(TotalBlocksAllocated == blocks + (oMasterPointerBlockCount() - masterPointerBlocks));
}

oIStream* FuzzFileStream(const char* leaf, const std::string& text) {
  const std::string path = FuzzFolder() + "/" + leaf;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file && std::fwrite(text.data(), 1, text.size(), file) == text.size());
  std::fclose(file);
  oFilename name(0, 0, path);
  oIStream* stream = nullptr;
  FUZZ_CHECK(oPROTECT(stream = oNewIFileStream(&name)) == 0);
  return stream;
}
