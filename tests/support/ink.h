// The box around the dark pixels of an image, for tests of what was drawn.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/zone.h"
#include "platform/surface.h"

struct Ink {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};

// The dark pixels inside the zone only, such as one item of a dialog.
inline Ink inkIn(oSurface* image, const oZone& zone) {
  const oSurfacePixels px = oGetSurfacePixels(image);
  Ink ink;
  for (int y = std::max(zone.top, 0); y < std::min(zone.bottom, px.height); ++y) {
    for (int x = std::max(zone.left, 0); x < std::min(zone.right, px.width); ++x) {
      const uint8_t* p = px.data + y * px.stride + 4 * x;
      if (std::min({p[0], p[1], p[2]}) < 128) {
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
      }
    }
  }
  return ink;
}

inline Ink inkOf(oSurface* image) { return inkIn(image, {0, 0, INT32_MAX, INT32_MAX, 0, 0}); }
