#include "rewrite/derivative.h"

#include "expr/obj.h"
#include "expr/predef.h"

Obj** sDerivative(Obj** obj) { return obj; }

bool IsDerivative(Obj** obj) { return (*obj)->type == 'p' || IsD(obj); }
