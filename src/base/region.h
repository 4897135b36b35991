// Erase areas: regions held as disjoint zones, so that the gaps between
// laid-out objects can be erased without touching the objects.
#pragma once

#include <vector>

#include "base/zone.h"

struct oEraseArea {
  std::vector<oZone> zones;  // disjoint, none empty
};

// A new erase area covering the zone (empty for null); released with
// oDisposeRegion.
oEraseArea* oNewEraseArea(const oZone* zone);
// Toggles the zone in the area: what the area covers of it leaves the
// area, the rest joins it.
void oXorEraseArea(oEraseArea* area, const oZone* zone);
void oDisposeRegion(oEraseArea* area);
