// The engine on its own: only the run-time, the headless back end and the
// engine are linked and started, with no notebook, layout, dialogs or
// shell. It builds (x + 1)^3 = y in a theory declaring x and y, expands
// and simplifies it, evaluates the expanded left side at x = 2, and prints
// each result in the tree notation of the tests.
#include <cstdio>
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "base/reals.h"
#include "expr/compile.h"
#include "expr/document.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "platform/headless.h"
#include "platform/resources.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "support/trees.h"

namespace {

bool openResources() {
  std::string error;
  if (oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) return true;
  std::fprintf(stderr, "engine_alone: cannot read the application resources: %s\n", error.c_str());
  return false;
}

// The engine's own document, active, with x and y declared and compiled.
void startDocument(EngineDocument* document) {
  document->makeActive();
  Obj** theory = document->theory;
  Declare("x", 2, theory);
  Declare("y", 2, theory);
  ReCompile = 1;
  ReMiniCompile = 1;
  CheckReCompile();
  SetTheory(theory);
}

// The equation with its names bound to the theory's variables.
Obj** equation() {
  Obj** tree = Tree("(= (^ (+ x 1) 3) y)");
  EncodeObj(tree);
  return tree;
}

// The value of the equation's left side with x at the value.
double leftSideAt(Obj** eq, double value) {
  Obj** x = NewSym("x");
  EncodeVar(x);
  double result = 0;
  {
    const TempValueGuard guard(x);
    SetTempValue(x, value);
    result = CalcToReal(Slot(eq, 0));
  }
  DispObj(x);
  return result;
}

void run() {
  EngineDocument document;
  startDocument(&document);
  AutoSimplifyMode = 1;
  Obj** eq = equation();
  std::printf("equation: %s\n", PrintTree(eq).c_str());
  eq = Expand(eq);
  std::printf("expanded: %s\n", PrintTree(eq).c_str());
  eq = DoAutoSimplify(eq);
  std::printf("simplified: %s\n", PrintTree(eq).c_str());
  std::printf("left side at x = 2: %.17g\n", leftSideAt(eq, 2.0));
  DispObj(eq);
  ResetTheory();
}
}  // namespace

int main() {
  oInstallHeadlessBackend();
  if (!openResources()) return 1;
  mInitMemory();
  mInitMath();
  InitPredefTable();
  InitNumStack();
  const int16_t code = oPROTECT(run());
  if (code) {
    std::fprintf(stderr, "engine_alone: error %d\n", code);
    oDropError();
  }
  FreeNumStack();
  FreePredefTable();
  oCloseResourceFile();
  mExitMem();
  return code ? 1 : 0;
}
