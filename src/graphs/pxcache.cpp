#include "graphs/pxcache.h"

// Pictures are cached only once graphs and props are drawn; until then no
// prop has a cached pixel map to release, and every prop draws itself.
void DePxCache(Obj**) {}

bool CacheUndrawn(Obj**, const oZone*, oColorConf) { return true; }

void EndCacheDrawn() {}
