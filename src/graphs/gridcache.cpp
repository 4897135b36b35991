#include "graphs/gridcache.h"

#include "expr/obj.h"

// Grid caches get their rows once grid plots are drawn; until then a cache
// holds none, so a copy has none to let go of and a disposal releases the
// cache block alone.
void duGridCache(Obj**) {}

void diGridCache(Obj** grid) { DisposePlotCache(grid); }
