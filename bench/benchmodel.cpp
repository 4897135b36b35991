#include "benchmodel.h"

#include <cstdio>
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "base/reals.h"
#include "dialogs/dialoghooks.h"
#include "expr/compile.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "expr/settings.h"
#include "notebook/exprhooks.h"
#include "notebook/notebook.h"
#include "numeric/stack.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/resources.h"

namespace {
Notebook* TheNotebook = nullptr;
}

bool StartBenchModel(std::initializer_list<const char*> scalars, std::initializer_list<BenchPredef> predefs) {
  static int state = 0;  // 0 not started, 1 ready, -1 failed
  if (state) return state > 0;
  state = -1;
  oInstallHeadlessBackend();
  InstallDialogHooks();
  InstallNotebookHooks();
  mInitMemory();
  mInitMath();
  mInitGraphics();
  std::string error;
  if (!oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  InitPredefTable();
  InitNumStack();
  TheNotebook = new Notebook;
  SetActiveNotebook(TheNotebook);
  for (const auto& [name, id] : predefs) DeclarePredef(name, id, MainTheory);
  for (const char* name : scalars) Declare(name, 2, MainTheory);
  ReCompile = 1;
  ReMiniCompile = 1;
  if (oPROTECT(CheckReCompile())) return false;
  SetTheory(MainTheory);
  AutoSimplifyMode = 1;
  state = 1;
  return true;
}

void StopBenchModel() {
  FreeNumStack();
  ResetTheory();
  delete TheNotebook;
  TheNotebook = nullptr;
  FreePredefTable();
  oCloseResourceFile();
}
