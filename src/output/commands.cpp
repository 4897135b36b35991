#include "output/commands.h"

#include <cstring>
#include <string>

#include "base/clipboard.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/memory.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/webpage.h"

namespace {
// Told when the tag is copied for a notebook that is not saved for the
// plug-in; its name is the extra text.
constexpr int16_t kInfoNotAPluginNotebook = 13333;

// Puts the text on the clipboard as text; nothing when no copy can start.
void copyText(const std::string& text) {
  if (!oStartToCopy()) return;
  const auto length = static_cast<int32_t>(text.size());
  char* block = static_cast<char*>(oAllocMem(length + 1));
  std::memcpy(block, text.c_str(), text.size() + 1);
  oSetClipboardText(block, length, kClipText, 0);
  if (length <= 0) oDisposeMem(block);
  oFlushCopy();
}
}  // namespace

void DoCopyHTMLEmbedder() {
  auto* view = dynamic_cast<FileView*>(ActiveNBView);
  if (!view) return;
  const std::string name = oGetFriendlyFilename(view->filename);
  if (!EndsInVKP(name)) {
    oErrorAuxString(name.c_str());
    oInfoDialog(kInfoNotAPluginNotebook);
    oErrorAuxString(nullptr);
  }
  copyText(CreateHTMLEmbedder(name, view->notebook->theory));
}
