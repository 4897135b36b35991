#include "expr/errors.h"

#include "base/error.h"

// Showing the expression in the dialog comes with expression drawing; the
// code is raised as it is until then.
void ErrorNObj(int16_t code, Obj**) { oError(code); }
