// The box around the dark pixels of an image, for tests of what was drawn.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/surface.h"

struct Ink {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};

inline Ink inkOf(oSurface* image) {
  const oSurfacePixels px = oGetSurfacePixels(image);
  Ink ink;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      const uint8_t* p = px.data + y * px.stride + 4 * x;
      if (std::min({p[0], p[1], p[2]}) < 128) {
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
      }
    }
  }
  return ink;
}
