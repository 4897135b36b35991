#include "rewrite/commands.h"

#include "base/error.h"

void DoSimplify() { oError(kErrUnimplemented); }
void DoSuperExpand() { oError(kErrUnimplemented); }
void DoCollect() { oError(kErrUnimplemented); }
void DoExpand() { oError(kErrUnimplemented); }
void DoRationalizeDenominator() { oError(kErrUnimplemented); }
