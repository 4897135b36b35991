#include "expr/range.h"

#include "expr/compile.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/variables.h"

namespace {
bool isRangeEquation(Obj** expr) {
  return (*expr)->type == '=' && (*expr)->count >= 2 && IsKnowable(Slot(expr, 0)) && (*Slot(expr, 1))->type == ':';
}

bool isListOfVariable(Obj** expr) {
  return (*expr)->type == 'm' && (*expr)->count >= 1 && IsKnowable(Slot(expr, 0));
}

Obj** onlyScalarVariable(Obj** expr) {
  Obj** first = GetAVariable(expr, nullptr, nullptr, 0, false);
  if (!first || GetAVariable(expr, first, nullptr, 0, false)) return nullptr;
  return first;
}
}  // namespace

Obj** GetRangeVar(Obj** expr) {
  EncodeObj(expr);
  if (isRangeEquation(expr) || isListOfVariable(expr)) return Slot(expr, 0);
  return onlyScalarVariable(expr);
}
