/*
 * Keeps one off-screen map per prop in a table keyed by the prop's handle and copies it back when
 * the prop is painted again. CacheUndrawn either copies the stored map or points DrawPort and
 * VisDrawArea at a new one; the caller then draws, and EndCacheDrawn restores both, shows the map
 * and stores it. The redirect lives in a single set of file variables, so the two calls pair up
 * and cannot nest.
 */
#include "graphs/pxcache.h"

#include <map>

#include "base/backend.h"
#include "base/nativeport.h"
#include "base/pixmap.h"
#include "base/port.h"
#include "base/zone.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "output/printstate.h"

namespace {
struct Entry {
  oPixMap* map;
  uint64_t lastCopied;
};

std::map<Obj**, Entry> cache;
uint64_t copies = 0;
int64_t budget = 0;
// The sum of bytesOf over the maps in the table. Insertions add to it and erase subtracts, so a
// map's size must not change while it is stored.
int64_t held = 0;

int64_t bytesOf(const oPixMap* map) { return int64_t{map->size.x} * map->size.y * 4; }

int64_t budgetNow() { return budget ? budget : oGetBackend().freeMemory() / 4; }

void erase(std::map<Obj**, Entry>::iterator it, bool deleting) {
  held -= bytesOf(it->second.map);
  if (deleting) delete it->second.map;
  cache.erase(it);
}

// The least recently copied maps go until the cache fits its budget; the
// one just stored stays, whatever its size.
void keepWithinBudget(Obj** kept) {
  const int64_t limit = budgetNow();
  // With two or more entries at least one is not kept, so oldest is found before it is erased.
  while (held > limit && cache.size() > 1) {
    auto oldest = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
      if (it->first != kept && (oldest == cache.end() || it->second.lastCopied < oldest->second.lastCopied)) oldest = it;
    }
    erase(oldest, true);
  }
}

// The open redirect of CacheUndrawn.
Obj** thisobj = nullptr;
oPixMap* thispxmap = nullptr;
oZone thisrect = {};
oGraphPort* screenPort = nullptr;
oZone oldVisDrawArea = {};

bool sectZone(const oZone& a, const oZone& b, oZone* out) {
  oSectZone(&a, &b, out);
  return out->left < out->right && out->top < out->bottom;
}

bool contains(const oZone& outer, const oZone& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}
}  // namespace

oPixMap* GetPxMap(Obj** prop) {
  auto it = cache.find(prop);
  if (it == cache.end()) return nullptr;
  if (it->second.map->isPurged()) {
    erase(it, true);
    return nullptr;
  }
  return it->second.map;
}

oPixMap* TakePxMap(Obj** prop) {
  oPixMap* map = GetPxMap(prop);
  if (map) erase(cache.find(prop), false);
  return map;
}

void InsertPxMap(Obj** prop, oPixMap* map) {
  // The old map goes first, taking its bytes off held; passing the map already stored here would
  // delete it before it is stored again.
  DePxCache(prop);
  cache[prop] = {map, ++copies};
  held += bytesOf(map);
  keepWithinBudget(prop);
}

void DePxCache(Obj** prop) {
  auto it = cache.find(prop);
  if (it != cache.end()) erase(it, true);
}

void FlushPixCaches() {
  while (!cache.empty()) erase(cache.begin(), true);
}

void CleanupPixCache() { FlushPixCaches(); }

void SetPixCacheBudget(int64_t bytes) { budget = bytes; }

int64_t PixCacheBytes() { return held; }

void TouchPxMap(Obj** prop) {
  auto it = cache.find(prop);
  if (it != cache.end()) it->second.lastCopied = ++copies;
}

bool PortTakesPixels(const oGraphPort* port) { return dynamic_cast<const oNativePort*>(port) != nullptr; }

bool CacheUndrawn(Obj** prop, const oZone* zone, oColorConf format) {
  thispxmap = nullptr;
  if (oDoingPrinting || !PortTakesPixels(DrawPort)) return true;
  if (oPixMap* map = GetPxMap(prop)) {
    oSectZone(zone, &VisDrawArea, &thisrect);
    // Stored zones are relative to tWhere, so a picture follows its prop: a map made at left 120
    // with tWhere.left 100 is kept at 20 and lands at 220 once tWhere.left is 200.
    oZone stored = map->portzone;
    oOffsetZone(&stored, tWhere.left, tWhere.top);
    if (contains(stored, thisrect)) {
      DrawPort->restorePix(stored.left, stored.top, map);
      TouchPxMap(prop);
      return false;
    }
    DePxCache(prop);
  }
  thisobj = prop;
  thispxmap = nullptr;
  // With nothing inside the port the caller still draws, but thispxmap stays null and
  // EndCacheDrawn has nothing to end.
  if (!sectZone(*zone, DrawPort->portzone, &thisrect)) return true;
  thispxmap = oNewPixMap(&thisrect, DrawPort->sixteenPoints, format);
  thispxmap->setColors(&DrawPort->foreground, &DrawPort->background);
  screenPort = DrawPort;
  SetDrawPort(thispxmap);
  thispxmap->eraseZone(&thisrect);
  thispxmap->clipToZone(&thisrect);
  oldVisDrawArea = VisDrawArea;
  VisDrawArea = thisrect;
  return true;
}

void EndCacheDrawn() {
  if (!thispxmap) return;
  oPixMap* map = thispxmap;
  thispxmap = nullptr;
  SetDrawPort(screenPort);
  screenPort->clipToZone(nullptr);
  screenPort->restorePix(thisrect.left, thisrect.top, map);
  map->setOrigin(thisrect.left - tWhere.left, thisrect.top - tWhere.top);
  InsertPxMap(thisobj, map);
  VisDrawArea = oldVisDrawArea;
}
