#include "rewrite/constancy.h"

#include "expr/obj.h"

uint8_t IsConstant(Obj** e, Obj**) { return IsCon(e); }
