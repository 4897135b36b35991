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

// Regions are erase areas under another name: the highlight outlines and
// drop targets of a drag.
using oRegion = oEraseArea;
// A new region holding the zone (empty for null).
oRegion* oNewRegion(const oZone* zone);
// A new region covering what src covers; independent of it.
oRegion* oDuplicateRegion(const oRegion* src);
void oOffsetRegion(oRegion* region, int32_t dx, int32_t dy);
// Toggles the zone in the region, as oXorEraseArea.
void oXorRegion(oRegion* region, const oZone* zone);
// Whether the two cover the same points, however their zones divide them.
bool oEqualRegion(const oRegion* a, const oRegion* b);
