#include "expr/encode.h"

#include "expr/numbers.h"
#include "expr/obj.h"

// Symbols stay symbols until declarations are looked up by name.
void EncodeOneObj(Obj** obj) {
  if ((*obj)->type == 'n') EncodeNum(obj);
}
