// Headless drawing targets: Cairo ARGB32 image surfaces behind the native
// ports, the windows' backing stores and the pixel maps. Cairo itself stays
// inside the platform layer; callers see only this handle.
#pragma once

#include <cstdint>

#include "base/backend.h"
#include "base/color.h"

// A new surface of the size, white and opaque; null when it cannot be made
// or would hold more than 1 GiB of pixels.
oSurface* oNewSurface(int32_t width, int32_t height);
// The same as a bitmap (oBackend::newBitmapSurface).
oSurface* oNewBitmapSurface(int32_t width, int32_t height);
// Whether the pens draw on the surface as on a monochrome port.
bool oIsBitmapSurface(const oSurface* surface);
void oDisposeSurface(oSurface* surface);
// Gives the surface a new size in place, keeping the pixels the two sizes
// share and white elsewhere; false (the surface unchanged) when the new
// pixels cannot be made.
bool oResizeSurface(oSurface* surface, int32_t width, int32_t height);

// Finishes pending drawing and gives the pixels (base/backend.h).
oSurfacePixels oGetSurfacePixels(oSurface* surface);
// Tells the surface that its pixels were changed through oGetSurfacePixels.
void oSurfacePixelsChanged(oSurface* surface);
// The coordinates the surface's top-left pixel stands for: (0, 0) but for
// a window's overlay (platform/overlay.h), which the window's coordinates
// are drawn on.
oPoint oSurfaceOrigin(const oSurface* surface);

// The format the surface keeps its pixels in, as a pixel format word:
// occBGRA on little-endian machines, occARGB on big-endian ones.
oColorConf oSurfaceFormat();
