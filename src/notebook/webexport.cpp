#include "notebook/webexport.h"

#include "base/error.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/ostream.h"
#include "dialogs/gendialogs.h"
#include "notebook/lock.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/webpage.h"

namespace {
constexpr const char* kFallbackBareName = "notebook";

// The name flattened and cut at its last '.'; the fallback when that
// leaves nothing or a name that would hide the files.
std::string bareName(std::string name) {
  flattenfilename(&name);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name.empty() || name[0] == '.' ? kFallbackBareName : name;
}

// Writes the file name in the folder of beside through an output file
// stream; on an error the target is left as it was and the error raised.
template <class Body>
void writeBeside(const oFilename& beside, const std::string& name, Body body) {
  oFilename target;
  oConstructFilename(&target, &beside, name.c_str(), nullptr);
  oOFileStream* stream = oNewOFileStream(&target, false);
  const int16_t code = oPROTECT(body(stream));
  if (code) {
    stream->abandon();
    oCheck(code);
  }
  stream->close();
}

// The notebook written under the plug-in's name; its own document keeps
// its unsaved mark unless that is the file written. False when the save
// failed (shown).
bool saveForPlugin(FileView* view, const oFilename& target) {
  Notebook* nb = view->notebook;
  const uint8_t wasChanged = nb->changed;
  if (!nb->save(&target, view)) return false;
  if (!oFilenamesEqual(target, view->filename)) SetNotebookChanged(nb, wasChanged);
  return true;
}
}  // namespace

void flattenfilename(std::string* name) {
  std::string flat;
  for (const char c : *name) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.') flat += c;
    else if (c >= 'A' && c <= 'Z') flat += static_cast<char>(c - 'A' + 'a');
  }
  *name = flat;
}

void DoSaveAsHTML() {
  auto* view = static_cast<FileView*>(ActiveNBView);
  if (!view) return;
  CheckForEnkryptedNotebook(view->notebook);
  oFilename chosen;
  oConstructFilename(&chosen, &view->filename, bareName(oGetFriendlyFilename(view->filename)).c_str(), ".vkp");
  if (!oSaveFileDialog(oGetString(kSavePrompt), &chosen)) return;
  SaveAsHTMLAnswers page{};
  if (DoSaveAsHTMLDialog(&page) == 0) return;
  const std::string bare = bareName(oGetFriendlyFilename(chosen));
  oFilename notebookFile;
  oConstructFilename(&notebookFile, &chosen, bare.c_str(), ".vkp");
  if (!saveForPlugin(view, notebookFile)) return;
  writeBeside(chosen, bare + ".html", [&](oOStream* stream) {
    WriteHTMLFile(stream, page.Title, bare.c_str(), view->notebook->theory, page.FirstParagraph);
  });
  writeBeside(chosen, kServerFileName, [](oOStream* stream) { stream->putLine(kServerFileLine); });
}
