#include "base/pixmap.h"

#include "base/assert.h"
#include "base/backend.h"
#include "base/error.h"

namespace {
oSurface* surfaceOf(const oPixMap* map) { return static_cast<oSurface*>(map->internalport); }

oColorConf surfaceFormat() { return oGetBackend().surfaceFormat(); }

// The format of the pixels a caller asks for, as the pixel map keeps them.
oColorConf presentedFormat(oColorConf colorCap) {
  if (colorCap == occColorScreen) return occColorScreen | surfaceFormat();
  if ((colorCap & occColor) && !(colorCap & occColor32)) return occShiftRight(colorCap | occColor32);
  return colorCap;
}

bool needsConversion(oColorConf colorCap) {
  return !(colorCap & occColorScreen) && !occIsSameFormat(colorCap, surfaceFormat());
}

void convert(uint8_t* pixels, int32_t rowBytes, oColorConf to, oColorConf from, const oPoint& size) {
  oPixMapRawProcess(pixels, rowBytes, to, pixels, rowBytes, from, &size, oPixMapChangeFormat);
}
}  // namespace

oPixMap::~oPixMap() { oGetBackend().disposeSurface(surfaceOf(this)); }

uint8_t oPixMap::saveIsOK(oCoord x, oCoord y, oPoint* tosize) {
  return x >= portzone.left && y >= portzone.top && int64_t{x} + tosize->x <= portzone.right &&
         int64_t{y} + tosize->y <= portzone.bottom;
}

void oPixMap::get24Data(uint8_t** brick, int32_t* rowBytes) {
  const oSurfacePixels pixels = oGetBackend().surfacePixels(surfaceOf(this));
  *brick = pixels.data;
  *rowBytes = pixels.stride;
  if (needsConversion(colorCap)) convert(pixels.data, pixels.stride, colorCap, surfaceFormat(), size);
}

void oPixMap::set24Data(uint8_t* brick, bool changed) {
  const oSurfacePixels pixels = oGetBackend().surfacePixels(surfaceOf(this));
  oASSERT(brick == pixels.data);
  if (changed && needsConversion(colorCap)) convert(pixels.data, pixels.stride, surfaceFormat(), colorCap, size);
  oGetBackend().surfacePixelsChanged(surfaceOf(this));
}

oPixMap* oNewPixMap(oZone* pbounds, oCoord sixteenPoints, oColorConf colorCap) {
  const int32_t width = pbounds->right - pbounds->left;
  const int32_t height = pbounds->bottom - pbounds->top;
  if (width <= 0 || height <= 0) return nullptr;
  const oColorConf format = presentedFormat(colorCap);
  if (!(format & occColor)) oError(kErrUnimplemented);
  oSurface* surface = oGetBackend().newSurface(width, height);
  if (!surface) oError(kErrOutOfMemory);
  auto* map = new oPixMap;
  map->internalport = surface;
  map->colorCap = format;
  map->size = {width, height};
  map->portzone = *pbounds;
  map->clipzone = *pbounds;
  map->offset = {-pbounds->left, -pbounds->top};
  map->foreground = oBlack;
  map->background = oWhite;
  map->sixteenPoints = sixteenPoints;
  map->onePoint = std::max(1, oOnePointOf(sixteenPoints));
  map->isPostScript = 0;
  return map;
}
