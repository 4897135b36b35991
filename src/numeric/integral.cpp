#include "numeric/integral.h"

#include "expr/errors.h"
#include "numeric/calc.h"

void CalcIntegral(Obj** node) { ErrorNObj(kErrNoNumericValue, node); }
