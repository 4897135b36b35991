#include "numeric/calculate.h"

#include "base/error.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "rewrite/simplify.h"

namespace {
// Errors that mean a part has no numeric value: the parts are calculated
// instead and the rest kept as written.
bool partHasNoValue(int16_t code) {
  switch (code) {
    case 13182: case 13223: case 13238: case 13239: case 13240: case 13245: case 13246: case 13248: return true;
    default: return false;
  }
}

// The first child calculated: the name of a call and the first part of an
// operator are kept as written.
int32_t firstCalculated(Obj** obj) {
  switch ((*obj)->type) {
    case ';': case 'j': case 's': case 'p': return 1;
    default: return 0;
  }
}

// Child i calculated in place; when that fails the child goes back as it
// was, so no slot is left empty.
void calculateChild(Obj** obj, int32_t i) {
  Obj** child = TakeObj(obj, i);
  try {
    child = Calculate(child);
  } catch (...) {
    SetObj(obj, i, child);
    throw;
  }
  SetObj(obj, i, child);
}

void calculateChildren(Obj** obj) {
  for (int32_t i = firstCalculated(obj); i < (*obj)->count; ++i) {
    // The variable of a product over a range stays as written.
    if ((*obj)->type == 'x' && i == 1) continue;
    calculateChild(obj, i);
  }
}
}  // namespace

Obj** Calculate(Obj** obj) {
  if ((*obj)->type == '=') {
    calculateChild(obj, 0);
    calculateChild(obj, 1);
    return obj;
  }
  Obj** value = nullptr;
  const int16_t code = oPROTECT({
    StartCalc(1);
    CalcObj(obj);
    value = PopObj();
    EndCalc();
  });
  if (code == 0) {
    DispObj(obj);
    return value;
  }
  if (!partHasNoValue(code)) oError(code);
  oDropError();
  ResetErrorNObj();
  calculateChildren(obj);
  return obj;
}

Obj** CalculateIt(Obj** obj) { return DoAutoSimplify(Calculate(obj)); }
