#include "rewrite/expand.h"

#include "rewrite/simplify.h"

Obj** Expand(Obj** obj) { return DoAutoSimplify(obj); }
