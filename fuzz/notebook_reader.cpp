// The document reader: any input opens (with the Option flag, so that a
// damaged document keeps what was read before the damage) without a crash
// or a leak, and what the notebook then writes reads back to the same
// text: written and read three times, the second and third texts are
// equal.
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "fuzz/documents.h"
#include "fuzz/support.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/notebook.h"
#include "notebook/textwriter.h"

namespace {
std::string written(Notebook* nb) {
  OpenMemoryStream();
  ArmNewLineMark();
  const int16_t error = oPROTECT(WriteOutFile(nullptr, nb));
  int32_t length = 0;
  char* text = CloseMemoryStream(&length);
  std::string result(text, length);
  oDisposeMem(text);
  FUZZ_CHECK(error == 0);
  return result;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzDocuments();
  InputScope scope;
  ReadingWithOption = true;
  Notebook* nb = OpenedNotebook(std::string(reinterpret_cast<const char*>(data), size));
  std::string texts[3];
  for (std::string& text : texts) {
    text = written(nb);
    delete nb;
    nb = OpenedNotebook(text);
  }
  delete nb;
  ReadingWithOption = false;
  FUZZ_CHECK(texts[1] == texts[2]);
  return 0;
}
