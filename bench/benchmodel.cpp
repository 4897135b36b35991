#include "benchmodel.h"

#include <cstdio>
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "base/reals.h"
#include "base/objmem.h"
#include "expr/compile.h"
#include "expr/document.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/resources.h"

namespace {
// The document the benchmarks work in, as the engine sees one: a main theory
// that names its owner, the engine's settings and a selection.
struct BenchDocument {
  oObject* owner = nullptr;
  Obj** theory = nullptr;
  EngineSettings settings;
  Sel selection[kMaxSelItems + 1] = {};
};
BenchDocument document;
}  // namespace

bool StartBenchModel(std::initializer_list<const char*> scalars, std::initializer_list<BenchPredef> predefs) {
  static int state = 0;  // 0 not started, 1 ready, -1 failed
  if (state) return state > 0;
  state = -1;
  oInstallHeadlessBackend();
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
  document.owner = new oObject;
  document.theory = NewMainTheory(document.owner);
  SetActiveDocument(document.theory, &document.settings, document.selection);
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
  ResetActiveDocument();
  DispObj(document.theory);
  document.theory = nullptr;
  delete document.owner;
  document.owner = nullptr;
  FreePredefTable();
  oCloseResourceFile();
}
