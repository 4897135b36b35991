// The document reader: any input opens (with the Option flag, so that a
// damaged document keeps what was read before the damage) without a crash
// or a leak, and what the notebook then writes reads back to the same
// text: written and read three times, the second and third texts are
// equal.
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "dialogs/dialoghooks.h"
#include "expr/predef.h"
#include "fuzz/support.h"
#include "notebook/exprhooks.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/notebook.h"
#include "notebook/textreader.h"
#include "notebook/textwriter.h"
#include "platform/dialoghost.h"
#include "platform/resources.h"

namespace {
// Messages are not shown and every other dialog is cancelled.
class SilentDialogHost final : public oDialogHost {
 public:
  int showMessage(int16_t, const char*, const char*, const oDialogItemPainter&) override { return 1; }
  int runDialog(int16_t, oDialogItems&) override { return 2; }
};

void startDocuments() {
  static bool started = false;
  if (started) return;
  started = true;
  StartFuzzRuntime();
  static SilentDialogHost host;
  oSetDialogHost(&host);
  InstallDialogHooks();
  InstallNotebookHooks();
  std::string error;
  if (!oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) FuzzFailure(__FILE__, __LINE__, error.c_str());
  InitPredefTable();
}

// A new notebook read from the text; the error is the reader's.
Notebook* opened(const std::string& text) {
  Notebook* nb = new Notebook;
  oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
  DocumentWindow window;
  oPROTECT(ReadDocument(nb, in, &window));
  in->close();
  return nb;
}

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
  startDocuments();
  InputScope scope;
  ReadingWithOption = true;
  Notebook* nb = opened(std::string(reinterpret_cast<const char*>(data), size));
  std::string texts[3];
  for (std::string& text : texts) {
    text = written(nb);
    delete nb;
    nb = opened(text);
  }
  delete nb;
  ReadingWithOption = false;
  FUZZ_CHECK(texts[1] == texts[2]);
  return 0;
}
