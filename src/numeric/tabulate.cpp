/*
 * Raises kErrNoValue with the table; the arguments go unused.
 */
#include "numeric/tabulate.h"

#include "expr/errors.h"
#include "numeric/calc.h"

void CalcTabulation(Obj**, Obj** table) { ErrorNObj(kErrNoValue, table); }
