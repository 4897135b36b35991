// Layout drawn on pixel maps (Cairo image surfaces) at a resolution, the
// ink of what was drawn and PNG files of it for review.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/pixmap.h"
#include "support/ink.h"

// A white pixel map over the zone at the resolution.
std::unique_ptr<oPixMap> NewImage(oZone zone, oCoord sixteenPoints);
// The box of the dark pixels of the map inside the zone, in the map's
// coordinates.
Ink InkOf(oPixMap* map, const oZone& zone);
// The map's pixel at (x, y) of its coordinates as 0xRRGGBB.
uint32_t PixelOf(oPixMap* map, oCoord x, oCoord y);
// Writes the map as a PNG file; false when it could not be written.
bool WritePng(oPixMap* map, const std::string& path);
bool WritePng(oSurface* surface, const std::string& path);
