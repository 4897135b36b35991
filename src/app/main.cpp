// Start-up, the main loop and shut-down of the program.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/crashreport.h"
#include "base/cursors.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/fileops.h"
#include "base/filename.h"
#include "base/macroman.h"
#include "base/memory.h"
#include "base/reals.h"
#include "base/specialfolders.h"
#include "base/trace.h"
#include "dialogs/dialoghooks.h"
#include "integrals/rows.h"
#include "layout/snoop.h"
#include "notebook/exprhooks.h"
#include "notebook/nbstart.h"
#include "notebook/quit.h"
#include "platform/desktop.h"
#include "platform/gtk.h"
#include "platform/instance.h"
#include "platform/resources.h"
#include "shell/events.h"
#include "shell/modalhost.h"
#include "shell/menubar.h"
#include "shell/startup.h"

namespace {
constexpr int16_t kErrProgramBusy = 13405;
constexpr int16_t kErrQuitOption = 13408;

bool openApplicationResources() {
  std::string error;
  if (oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) return true;
  std::fprintf(stderr, "zelkovar: cannot read the application resources: %s\n", error.c_str());
  return false;
}

// The rows of the integral table; without them integration goes on without
// the table, which is said once here.
void readIntegralTableRows() {
  std::string error;
  if (ReadIntegralRows(IntegralRowsPath(), &error)) return;
  std::fprintf(stderr, "zelkovar: the integral table is left out: %s\n", error.c_str());
  oTrace("the integral table is left out: %s", error.c_str());
}

// The trace log goes to "Zelkovar_Report_" and the time stamp on the desktop.
void openTraceFile() {
  oFilename report;
  oGetDesktopFilename(&report);
  oTimestampFile(&report, "Zelkovar_Report_");
  oTraceFile(oFileOpen(report, "wt"));
}

void mOpenParams(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcasecmp(argv[i], "--trace") == 0) {
      const int16_t code = oPROTECT(openTraceFile());
      if (code) {
        oErrorDialog(code);
        oDropError();
      }
    } else if (argv[i][0] == '-' && std::strcmp(argv[i], "--print") != 0 && std::strncmp(argv[i], "--quit=", 7) != 0) {
      oTrace("unknown option: %s", argv[i]);
    }
  }
}

// The platform and graphics, the menu bar and the splash.
void setUpPlatform(bool headless) {
  mInitMacEnvironment();
  InstallNotebookHooks();
  mInitErrors();
  mInitGraphics();
  mInitMath();
  oTakeABreath();
  genInitRes();
  if (headless) oHeadlessCloseWhenIdle(mMenuBarWindow);
  oTakeABreath();
  mShowSplash();
}

// The notebook layer, and enough memory to go on with.
void setUpNotebooks() {
  KeepRunning = 1;
  oStart();
  mInitAppleEvents();
  mInitHelpMenu();
  if (!oGotEnoughMem()) oError(kErrOutOfMemory);
  oTrace("%s started", oMacRomanToUtf8(productVersion).c_str());
}

void shutDown() {
  oEnd();
  if (mSplashDialog) mDisposeSplash();
  mDisposeMenuBar();
  genExitRes();
  mExitGraphics();
  mExitMem();
}

// A failure of the platform's set-up writes its message on standard
// error, as there may be no display to show it on; one of the notebook
// layer's shows it in the error dialog. The program then exits.
bool failedBeforeDisplay(int16_t code) {
  if (!code) return false;
  std::fprintf(stderr, "zelkovar: %s\n", oMacRomanToUtf8(oErrorMessage(code)).c_str());
  oDropError();
  return true;
}

// A later start says on standard error what the running program could
// not open, and ends with status 1 when the last document did not open.
int reportAnswer(oOpenAnswer answer) {
  if (answer.code == kErrNoAnswer && answer.errs.empty()) answer.errs = oMacRomanToUtf8(oErrorString(kErrNoAnswer));
  if (!answer.errs.empty()) std::fprintf(stderr, "zelkovar: %s\n", answer.errs.c_str());
  return answer.code ? 1 : 0;
}

// A later start whose running program is too busy to take it in says it
// waits.
void sayTheProgramIsBusy() {
  std::fprintf(stderr, "zelkovar: %s\n", oMacRomanToUtf8(oErrorString(kErrProgramBusy)).c_str());
}

bool failed(int16_t code) {
  if (!code) return false;
  oErrorDialog(code);
  oDropError();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  const bool headless = oInstallChosenBackend();
  InstallDialogHooks();
  InstallSnoopHook();
  if (argc > 1 && std::strcmp(argv[1], kCrashPageOption) == 0) return oRunCrashPageHelper(argc, argv);
  if (!openApplicationResources()) return 1;
  // A program already running serves the request instead (opens the
  // documents, a new notebook without any; prints them; quits) and answers.
  oOpenRequest request;
  if (!RequestOfArguments(argc, argv, &request)) {
    std::fprintf(stderr, "zelkovar: %s\n", oMacRomanToUtf8(oErrorString(kErrQuitOption)).c_str());
    return 1;
  }
  oOpenAnswer answer;
  if (oSendRequestToRunningInstance(request, &answer, sayTheProgramIsBusy)) return reportAnswer(answer);
  // Without a running program there is nothing to quit.
  if (request.kind == oRequestKind::quit) return 0;
  oGetBackend().flushEvents(kEveryEvent);
  mOpenParams(argc, argv);
  readIntegralTableRows();
  oTheFirstTime();
  g_CrashReporter = new mCrashReporter;
  mInitRotatingCursor();
  mInitMemory();
  mInitCursorRegion();
  if (failedBeforeDisplay(oPROTECT(setUpPlatform(headless)))) return 1;
  if (!headless) InstallRuntimeDialogHost();
  if (failed(oPROTECT(setUpNotebooks()))) return 1;
  // The documents of the command line printed, or opened (a new notebook
  // without any).
  if (request.kind == oRequestKind::print && !request.paths.empty()) PrintDocuments(request.paths);
  else OpenDocuments(request.paths);
  mRunMainLoop();
  const int16_t code = oPROTECT(shutDown());
  if (code) {
    oErrorDialog(code);
    oDropError();
  }
  mExitError();
  return 0;
}
