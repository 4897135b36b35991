#include "algebra/integrate.h"

#include "expr/obj.h"
#include "expr/predef.h"

Obj** GetIntegralVar(Obj** body) {
  if ((*body)->type != '*') return nullptr;
  for (int32_t i = (*body)->count - 2; i >= 0; --i) {
    if (IsD(Slot(body, i))) return Slot(body, i + 1);
  }
  return nullptr;
}

Obj** ExpandIntegrate(Obj** obj) { return obj; }
