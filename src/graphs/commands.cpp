#include "graphs/commands.h"

#include "base/error.h"

void DoNewGraphStuff(int32_t, int32_t) { oError(kErrUnimplemented); }
void DoSaveAnimation(int32_t) { oError(kErrUnimplemented); }
