#include "notebook/nbstart.h"

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/macroman.h"
#include "base/window.h"
#include "dialogs/palette.h"
#include "layout/desize.h"
#include "notebook/comment.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/printing.h"
#include "platform/coresuite.h"
#include "platform/instance.h"

namespace {
constexpr int16_t kErrFileNotFound = -43;
constexpr int16_t kErrInADialog = 13406;

// The request whose answer the document being opened decides (its last),
// while it opens: an error of that document is answered before its dialog
// shows, so the later start hears at once, whatever the dialog waits for.
const oOpenRequest* decidedNow = nullptr;
// The reply of the document being opened for a later start, and the code
// of the error shown for it without being raised (a read error).
oOpenAnswer* openingFor = nullptr;
int16_t reportedForDocument = 0;

// An error a handler's frame caught is answered and dropped; its code.
int16_t answered(int16_t code, oOpenAnswer* reply) {
  if (!code) return 0;
  HandleError(code, reply);
  oDropError();
  return code;
}

// Opens one document in its own error frame; its code, or 0.
int16_t openDocument(const std::string& path, oOpenAnswer* reply) {
  oFilename file;
  if (oFilenameFromPath(path, &file)) {
    openingFor = reply;
    reportedForDocument = 0;
    const int16_t code = answered(oPROTECT(oOpenFile(&file, oGetFileType(file))), reply);
    openingFor = nullptr;
    return code ? code : reportedForDocument;
  }
  // The dialog shows the path in the program's characters as far as they go.
  std::string shown;
  oErrorAuxString(oUtf8ToMacRoman(path, &shown) ? shown.c_str() : path.c_str());
  return answered(kErrFileNotFound, reply);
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
  InvalidatePalette();
  for (Notebook* nb = NotebookList; nb; nb = nb->next) {
    DePixNotebook(nb);
    DeDrawAllComments(nb);
  }
}

bool mInitAppleEvents() {
  const bool listening = oListenAsRunningInstance();
  mInitOtherAEs();
  return listening;
}

void HandleError(int16_t code, oOpenAnswer* reply) {
  if (reply) {
    reply->code = code;
    reply->errs = oMacRomanToUtf8(oErrorMessage(code));
  }
  if (reply && decidedNow) {
    oAnswerOpenRequest(*decidedNow, *reply);
    decidedNow = nullptr;
  }
  oErrorDialog(code);
}

void ReportOpenError(int16_t code) {
  reportedForDocument = code;
  HandleError(code, openingFor);
}

int16_t MyOpenApp(oOpenAnswer* reply) { return answered(oPROTECT(oOpenFile(nullptr, 0)), reply); }

int16_t MyOpenFile(const std::vector<std::string>& paths, oOpenAnswer* reply, const oOpenRequest* request) {
  int16_t last = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i + 1 == paths.size()) decidedNow = request;
    last = openDocument(paths[i], reply);
  }
  return last;
}

void OpenDocuments(const std::vector<std::string>& paths) {
  if (paths.empty()) MyOpenApp(nullptr);
  else MyOpenFile(paths, nullptr);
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
  for (const oOpenRequest& request : oTakeOpenRequests()) {
    oOpenAnswer answer;
    if (request.paths.empty()) {
      decidedNow = &request;
      answer.code = MyOpenApp(&answer);
    } else {
      answer.code = MyOpenFile(request.paths, &answer, &request);
    }
    // Unless an error of the deciding document answered it already.
    if (decidedNow) oAnswerOpenRequest(request, answer);
    decidedNow = nullptr;
  }
}

void TurnAwayOpenRequests() {
  const oOpenAnswer busy = {kErrInADialog, oMacRomanToUtf8(oErrorString(kErrInADialog))};
  for (const oOpenRequest& request : oTakeOpenRequests()) oAnswerOpenRequest(request, busy);
}
