/*
 * Sets up the document layer for a process that has no user to answer dialogs, and reads notebooks
 * from strings. StartFuzzDocuments does its work on the first call only and has to come before
 * OpenedNotebook, since it installs the hooks and opens the resources.
 */
#include "fuzz/documents.h"

#include "base/error.h"
#include "base/istream.h"
#include "dialogs/dialoghooks.h"
#include "expr/predef.h"
#include "fuzz/support.h"
#include "notebook/exprhooks.h"
#include "notebook/notebook.h"
#include "notebook/textreader.h"
#include "platform/dialoghost.h"
#include "platform/resources.h"

namespace {
// Messages are not shown and every other dialog is cancelled.
class SilentDialogHost final : public oDialogHost {
 public:
  int showMessage(int16_t, const char*, const char*, const oDialogItemPainter&) override { return 1; }
  int runDialog(int16_t, oDialogItems&) override { return 2; }
};
}  // namespace

void StartFuzzDocuments() {
  static bool started = false;
  if (started) return;
  started = true;
  StartFuzzRuntime();
  // Static because the dialog layer is handed its address, which must outlive this call.
  static SilentDialogHost host;
  oSetDialogHost(&host);
  InstallDialogHooks();
  InstallNotebookHooks();
  std::string error;
  if (!oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) FuzzFailure(__FILE__, __LINE__, error.c_str());
  InitPredefTable();
}

Notebook* OpenedNotebook(const std::string& text) {
  Notebook* nb = new Notebook;
  oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
  DocumentWindow window;
  // The error code is ignored, so the notebook is returned even if reading stopped early.
  oPROTECT(ReadDocument(nb, in, &window));
  in->close();
  return nb;
}
