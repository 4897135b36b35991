#include "notebook/indent.h"

#include "base/error.h"

void IndentLeft(Sel*) { oError(kErrUnimplemented); }
void IndentRight(Sel*) { oError(kErrUnimplemented); }
