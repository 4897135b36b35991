// What the fuzz targets share: the run-time started once as the program
// starts it, a property check that stops the run, and the checks made
// after every input (no error frame left open, no object block left).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Memory, special reals, the headless screen and back end; once a process.
void StartFuzzRuntime();

// A folder of this process for files the targets write, made once.
const std::string& FuzzFolder();

class oIStream;
// Writes the text to the file of that leaf name in FuzzFolder() and opens
// it as an input file stream.
oIStream* FuzzFileStream(const char* leaf, const std::string& text);

// Reports the failed property with the input's place and aborts, which
// libFuzzer and the replay driver both count as a failure.
[[noreturn]] void FuzzFailure(const char* file, int line, const char* what);
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : FuzzFailure(__FILE__, __LINE__, #condition))

// Notes the object blocks in use; its end checks that no error frame is
// open and that the input left no object block behind.
class InputScope {
 public:
  InputScope();
  ~InputScope();
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;

 private:
  int32_t blocks;
  int32_t masterPointerBlocks;
};
