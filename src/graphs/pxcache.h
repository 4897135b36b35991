// Cached pixel maps of props drawn from a picture.
#pragma once

#include "base/color.h"

struct Obj;
struct oZone;

// Removes and destroys the cached pixel map of a prop, when it has one.
void DePxCache(Obj** prop);
// Before a cached prop draws itself at zone: false when its cached picture
// was drawn instead, true when the caller must draw it (then
// EndCacheDrawn keeps what was drawn). No picture is cached yet: every
// prop draws itself.
bool CacheUndrawn(Obj** prop, const oZone* zone, oColorConf format);
// Ends what CacheUndrawn began; nothing when no picture is being drawn.
void EndCacheDrawn();
