// Pictures as tests make them: a pixel map of w by h pixels, each pixel's
// colour (0xRRGGBB) given by its place, recorded as a picture in the
// platform format, a pixel a point.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/pixmap.h"
#include "platform/mufo.h"

inline mUFO* PixelPicture(int32_t w, int32_t h, const std::function<uint32_t(int32_t x, int32_t y)>& colour) {
  oZone zone = {0, 0, w, h, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  uint8_t* brick = nullptr;
  int32_t rowBytes = 0;
  map->get24Data(&brick, &rowBytes);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      const oColor pixel = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255};
      set24Pixel(brick, rowBytes, x, y, &pixel);
    }
  map->set24Data(brick, true);
  return oMakePixmapUFO(map.get(), occColorScreen);
}

inline mUFO* SolidPicture(int32_t w, int32_t h, uint32_t colour) {
  return PixelPicture(w, h, [colour](int32_t, int32_t) { return colour; });
}
