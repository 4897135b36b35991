#include "expr/predef.h"

#include "base/error.h"

// References to predefined names need the declarations of a notebook's
// theories, which come with the variables and theories of the model.
Obj** NewPredef(int32_t) { oUnimplemented(); }

int32_t PredefID(Obj**) { return 0; }

bool IsD(Obj** obj) { return PredefID(obj) == kPredefD; }
