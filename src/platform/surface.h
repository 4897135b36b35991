// Headless drawing targets: Cairo ARGB32 image surfaces behind the native
// ports, the windows' backing stores and the pixel maps. Cairo itself stays
// inside the platform layer; callers see only this handle.
#pragma once

#include <cstdint>

struct oSurface;

// A new surface of the size, white and opaque; null when it cannot be made.
oSurface* oNewSurface(int32_t width, int32_t height);
void oDisposeSurface(oSurface* surface);

// The pixels as they lie in memory: 32-bit native-endian words 0xAARRGGBB
// (premultiplied), rows stride bytes apart.
struct oSurfacePixels {
  uint8_t* data;
  int32_t width;
  int32_t height;
  int32_t stride;
};
// Finishes pending drawing and gives the pixels.
oSurfacePixels oGetSurfacePixels(oSurface* surface);
// Tells the surface that its pixels were changed through oGetSurfacePixels.
void oSurfacePixelsChanged(oSurface* surface);
