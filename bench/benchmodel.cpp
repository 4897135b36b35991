/*
 * Builds one model for the whole process and takes it down again. The run-time and tables come
 * first, then the active document, whose main theory receives the declarations and is compiled
 * before it is made current.
 */
#include "benchmodel.h"
#include "benchruntime.h"


#include "base/error.h"
#include "expr/compile.h"
#include "expr/document.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "platform/resources.h"

namespace {
// The document the benchmarks work in, the engine's own.
EngineDocument* document = nullptr;
}  // namespace

bool StartBenchModel(std::initializer_list<const char*> scalars, const std::vector<BenchPredef>& predefs) {
  static int state = 0;  // 0 not started, 1 ready, -1 failed
  if (state) return state > 0;
  // Counts as failed until the last step, so an early return is remembered and later calls neither
  // retry nor read their arguments.
  state = -1;
  if (!StartBenchRuntime()) return false;
  InitPredefTable();
  InitNumStack();
  document = new EngineDocument;
  document->makeActive();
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
  delete document;
  document = nullptr;
  FreePredefTable();
  oCloseResourceFile();
}
