#include "notebook/nbstart.h"

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filekinds.h"
#include "base/fileops.h"
#include "base/filename.h"
#include "base/macroman.h"
#include "base/window.h"
#include "dialogs/palette.h"
#include "layout/desize.h"
#include "notebook/comment.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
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

using DocumentAction = void (*)(const oFilename* filename, char kind);

// Opens (or prints) one document in its own error frame; its code, or 0.
int16_t openDocument(const std::string& path, oOpenAnswer* reply, DocumentAction act) {
  oFilename file;
  if (oFilenameFromPath(path, &file)) {
    openingFor = reply;
    reportedForDocument = 0;
    const int16_t code = answered(oPROTECT(act(&file, oGetFileType(file))), reply);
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

namespace {
// Each document in its own error frame; the code of the last.
int16_t eachDocument(const std::vector<std::string>& paths, oOpenAnswer* reply, const oOpenRequest* request,
                     DocumentAction act) {
  int16_t last = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i + 1 == paths.size()) decidedNow = request;
    last = openDocument(paths[i], reply, act);
  }
  return last;
}
}  // namespace

int16_t MyOpenFile(const std::vector<std::string>& paths, oOpenAnswer* reply, const oOpenRequest* request) {
  return eachDocument(paths, reply, request, oOpenFile);
}

int16_t MyPrintFile(const std::vector<std::string>& paths, oOpenAnswer* reply, const oOpenRequest* request) {
  return eachDocument(paths, reply, request, oPrintFile);
}

int16_t MyQuit(int16_t saveAnswer, oOpenAnswer* reply) {
  mPhoneySaveAnswer = saveAnswer;
  const int16_t code = answered(oPROTECT(oDoQuit(false)), reply);
  mPhoneySaveAnswer = -1;
  return code;
}

void OpenDocuments(const std::vector<std::string>& paths) {
  if (paths.empty()) MyOpenApp(nullptr);
  else MyOpenFile(paths, nullptr);
}

void PrintDocuments(const std::vector<std::string>& paths) { MyPrintFile(paths, nullptr); }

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

bool RequestOfArguments(int argc, char** argv, oOpenRequest* request) {
  request->paths = DocumentArguments(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--print") {
      request->kind = oRequestKind::print;
    } else if (option.rfind("--quit=", 0) == 0) {
      oOpenRequest quit;
      if (!oRequestFromBytes(option.substr(2) + std::string(2, '\0'), &quit) || quit.kind != oRequestKind::quit)
        return false;
      request->kind = oRequestKind::quit;
      request->saveAnswer = quit.saveAnswer;
    }
  }
  return true;
}

void ServeOpenRequests() {
  for (const oOpenRequest& request : oTakeOpenRequests()) {
    oOpenAnswer answer;
    if (request.kind == oRequestKind::quit) {
      decidedNow = &request;
      answer.code = MyQuit(request.saveAnswer, &answer);
    } else if (request.kind == oRequestKind::print) {
      answer.code = MyPrintFile(request.paths, &answer, &request);
    } else if (request.paths.empty()) {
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
