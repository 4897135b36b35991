#include "graphs/pxcache.h"

// Pictures are cached only once graphs and props are drawn; until then no
// prop has a cached pixel map to release.
void DePxCache(Obj**) {}
