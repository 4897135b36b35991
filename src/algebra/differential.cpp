/*
 * Recognises a product such as d·x by its shape, checking the count before reading both slots.
 */
#include "algebra/differential.h"

#include "expr/commute.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/predef.h"

bool IsDifferential(Obj** obj) {
  return (*obj)->type == '*' && (*obj)->count == 2 && IsD(Slot(obj, 0)) && IsKnowable(Slot(obj, 1)) &&
         GetClass(Slot(obj, 1)) < 5;
}
