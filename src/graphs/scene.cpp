#include "graphs/scene.h"

#include "base/error.h"

void SortNDrawGraph(Obj**) { oError(kErrUnimplemented); }
