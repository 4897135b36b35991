/*
 * Makes a type 'A' prop holding expr in slot 0, with no steps, no contings and its flags cleared.
 */
#include "notebook/conclusion.h"

#include "expr/obj.h"

Obj** NewAssum(Obj** expr) {
  Obj** prop = NewObj('A', sizeof(Conclusion));
  Conclusion* c = ConclusionOf(prop);
  c->equation = nullptr;
  c->contings = nullptr;
  c->steps = nullptr;
  c->errorcode = 0;
  c->definition = 0;
  c->unfounded = 0;
  c->checkForUnknowns = 0;
  (*prop)->count = 1;
  SetObj0(prop, expr);
  return prop;
}
