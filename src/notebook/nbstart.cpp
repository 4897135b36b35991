#include "notebook/nbstart.h"

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/window.h"
#include "dialogs/palette.h"
#include "layout/desize.h"
#include "notebook/comment.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/commands.h"
#include "platform/instance.h"

namespace {
constexpr int16_t kErrFileNotFound = -43;

void openPath(const std::string& path) {
  oFilename file;
  if (!oFilenameFromPath(path, &file)) {
    oErrorAuxString(path.c_str());
    oErrorDialog(kErrFileNotFound);
    oDropError();
    return;
  }
  const int16_t code = oPROTECT(oOpenFile(&file, oGetFileType(file)));
  if (!code) return;
  oErrorDialog(code);
  oDropError();
}
}  // namespace

void oTheFirstTime() {}

void oOpenFile(const oFilename* filename, char kind) {
  if (filename) OpenFileView(filename, kind == 'N');
  else OpenDefaultFiles();
}

void oPrintFile(const oFilename* filename, char kind) {
  std::vector<NotebookView*> openBefore;
  for (NotebookView* v = NBViewList; v; v = v->nextView) openBefore.push_back(v);
  FileView* view = OpenFileView(filename, kind == 'N');
  if (!view) return;
  SetActiveNotebook(view->notebook);
  const int16_t code = oPROTECT(PrintNotebook(view->notebook));
  const bool openedToPrint = std::find(openBefore.begin(), openBefore.end(), view) == openBefore.end();
  if (openedToPrint) static_cast<oWindow*>(view->parent)->close();
  if (code) oError(code);
}

void oInvalidatePixMaps() {
  if (ThePalettePane) ThePalettePane->invalidate(nullptr);
  for (Notebook* nb = NotebookList; nb; nb = nb->next) {
    DePixNotebook(nb);
    DeDrawAllComments(nb);
  }
}

void OpenDocuments(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    const int16_t code = oPROTECT(oOpenFile(nullptr, 0));
    if (code) {
      oErrorDialog(code);
      oDropError();
    }
    return;
  }
  for (const std::string& path : paths) openPath(path);
}

std::vector<std::string> DocumentArguments(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::absolute(argv[i], failed);
    paths.push_back(failed ? std::string(argv[i]) : path.lexically_normal().string());
  }
  return paths;
}

void ServeOpenRequests() {
  for (const std::string& path : oTakeOpenRequests()) openPath(path);
}
