#include "notebook/dependencies.h"

#include <cstring>

#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "notebook/notebook.h"
#include "rewrite/apply.h"

// Conclusions are derived again once recorded steps exist; until then no
// prop depends on another.
void DQScan(Obj**, Obj**, bool) {}

namespace {
void requestRecompile() {
  ReCompile = 1;
  ReMiniCompile = 1;
  ChangeNotebook();
}
}  // namespace

void ChangeObj(Obj** obj) {
  requestRecompile();
  if (ApplyMode) return;
  Obj** prop = GetObjProp(obj);
  if (prop && (*prop)->type && std::strchr("AVNH", (*prop)->type)) DQScan(GetObjTheory(prop), prop, false);
}

void PropFuneral(Obj** prop) {
  requestRecompile();
  DQScan(GetObjTheory(prop), prop, true);
}
