#include "expr/lookup.h"

#include "expr/obj.h"
#include "expr/variables.h"

// Subscripted elements become knowable with the element tables.
bool IsKnowable(Obj** obj) {
  if ((*obj)->type == '\'') EncodeVar(obj);
  return (*obj)->type == 'v';
}
