// Start-up and shut-down of the program.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/crashreport.h"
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
#include "expr/predef.h"
#include "notebook/exprhooks.h"
#include "numeric/stack.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/resources.h"

namespace {
bool openApplicationResources() {
  std::string error;
  if (oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) return true;
  std::fprintf(stderr, "zelkovar: cannot read the application resources: %s\n", error.c_str());
  return false;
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
    } else if (argv[i][0] == '-') {
      oTrace("unknown option: %s", argv[i]);
    }
  }
}

// Everything the program sets up inside its first error frame.
void startUp() {
  InstallNotebookHooks();
  mInitErrors();
  mInitGraphics();
  mInitMath();
  InitPredefTable();
  InitNumStack();
  oTrace("%s started", oMacRomanToUtf8(productVersion).c_str());
}

void shutDown() {
  FreeNumStack();
  FreePredefTable();
  mExitGraphics();
  mExitMem();
}
}  // namespace

int main(int argc, char** argv) {
  oInstallHeadlessBackend();
  InstallDialogHooks();
  if (argc > 1 && std::strcmp(argv[1], kCrashPageOption) == 0) return oRunCrashPageHelper(argc, argv);
  if (!openApplicationResources()) return 1;
  mOpenParams(argc, argv);
  g_CrashReporter = new mCrashReporter;
  mInitMemory();
  const int16_t code = oPROTECT(startUp());
  if (code) {
    oErrorDialog(code);
    oDropError();
  }
  shutDown();
  mExitError();
  return code ? 1 : 0;
}
