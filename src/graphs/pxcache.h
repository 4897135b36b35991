// The cache of pixel maps: the last drawing of each graph and of the
// slow-to-draw props, kept so that a paint copies pixels instead of
// drawing again. The cache owns its maps and keeps them within a byte
// budget; the least recently copied maps go first when it is exceeded, and
// count as purged.
#pragma once

#include <cstdint>

#include "base/color.h"

struct Obj;
struct oZone;
class oPixMap;
class oGraphPort;

// The prop's map, or null; a purged map is deleted first.
oPixMap* GetPxMap(Obj** prop);
// Takes the prop's map out of the cache and hands it to the caller.
oPixMap* TakePxMap(Obj** prop);
// Keeps the map for the prop, deleting the one it had.
void InsertPxMap(Obj** prop, oPixMap* map);
// Removes and deletes the prop's map, when it has one.
void DePxCache(Obj** prop);
void FlushPixCaches();
void CleanupPixCache();
// The bytes the cache may hold: a quarter of the free-memory figure
// unless set (0 returns to that).
void SetPixCacheBudget(int64_t bytes);
int64_t PixCacheBytes();
// Notes that the map was just copied to the screen.
void TouchPxMap(Obj** prop);

// Whether pictures can be copied to the port: a native port's surface
// takes them; recording and PostScript ports are drawn on directly.
bool PortTakesPixels(const oGraphPort* port);

// Before a cached prop draws itself at zone (absolute): false when its
// cached picture was copied instead, true when the caller must draw it,
// then into a new map that EndCacheDrawn keeps and shows.
bool CacheUndrawn(Obj** prop, const oZone* zone, oColorConf format);
// Ends what CacheUndrawn began; nothing when no map is being drawn.
void EndCacheDrawn();
