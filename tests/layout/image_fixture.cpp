/*
 * Gives tests the ink, pixels and PNG files of a drawn map, taking map coordinates and adding the
 * map's offset to reach the surface behind internalport.
 */
#include "image_fixture.h"

#include <cairo.h>

#include "platform/surface.h"

namespace {
oSurface* surfaceOf(oPixMap* map) { return static_cast<oSurface*>(map->internalport); }
}  // namespace

std::unique_ptr<oPixMap> NewImage(oZone zone, oCoord sixteenPoints) {
  return std::unique_ptr<oPixMap>(oNewPixMap(&zone, sixteenPoints, occColorScreen));
}

Ink InkOf(oPixMap* map, const oZone& zone) {
  oZone local = zone;
  oOffsetZone(&local, map->offset.x, map->offset.y);
  Ink ink = inkIn(surfaceOf(map), local);
  // A negative right edge means no ink was found; it goes back unshifted, since taking off a
  // negative offset could turn it into an ordinary edge.
  if (ink.right < 0) return ink;
  ink.left -= map->offset.x;
  ink.right -= map->offset.x;
  ink.top -= map->offset.y;
  ink.bottom -= map->offset.y;
  return ink;
}

uint32_t PixelOf(oPixMap* map, oCoord x, oCoord y) {
  const oSurfacePixels px = oGetSurfacePixels(surfaceOf(map));
  const uint8_t* p = px.data + (y + map->offset.y) * px.stride + 4 * (x + map->offset.x);
  // Bytes run blue, green, red: 0x10, 0x20, 0x30 give 0x302010, and the fourth byte is left out.
  return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

bool WritePng(oPixMap* map, const std::string& path) { return WritePng(surfaceOf(map), path); }

bool WritePng(oSurface* surface, const std::string& path) {
  const oSurfacePixels px = oGetSurfacePixels(surface);
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(px.data, CAIRO_FORMAT_ARGB32, px.width, px.height, px.stride);
  const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written;
}
