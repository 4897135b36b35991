// Start-up and shut-down of the program.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/crashreport.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "base/reals.h"
#include "base/trace.h"
#include "platform/desktop.h"
#include "platform/macroman.h"
#include "platform/resources.h"

namespace {
bool openApplicationResources() {
  std::string error;
  if (oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) return true;
  std::fprintf(stderr, "zelkovar: cannot read the application resources: %s\n", error.c_str());
  return false;
}

void readCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') oTrace("unknown option: %s", argv[i]);
  }
}

// Everything the program sets up inside its first error frame.
void startUp() {
  mInitErrors();
  mInitGraphics();
  mInitMath();
  oTrace("%s started", oMacRomanToUtf8(productVersion).c_str());
}

void shutDown() {
  mExitGraphics();
  mExitMem();
}
}  // namespace

int main(int argc, char** argv) {
  if (!openApplicationResources()) return 1;
  readCommandLine(argc, argv);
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
