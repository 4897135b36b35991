#include "base/pixmap.h"

#include "base/assert.h"
#include "base/backend.h"
#include "base/error.h"

#include <cstdio>

namespace {
oSurface* surfaceOf(const oPixMap* map) { return static_cast<oSurface*>(map->internalport); }

oColorConf surfaceFormat() { return oGetBackend().surfaceFormat(); }

// The format of the pixels a caller asks for, as the pixel map presents
// them between get24Data and set24Data: the screen's is pad, red, green,
// blue; other colour formats are widened to 32 bits.
oColorConf presentedFormat(oColorConf colorCap) {
  if (colorCap == occColorScreen) return occColorScreen | occXRGB;
  if ((colorCap & occColor) && !(colorCap & occColor32)) return occShiftRight(colorCap | occColor32);
  return colorCap;
}

bool needsConversion(oColorConf colorCap) { return !occIsSameFormat(colorCap, surfaceFormat()); }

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
  // The conversion is done in place, so the surface gets its own layout back
  // even when the caller only read the pixels.
  const bool converted = needsConversion(colorCap);
  if (converted) convert(pixels.data, pixels.stride, surfaceFormat(), colorCap, size);
  if (changed || converted) oGetBackend().surfacePixelsChanged(surfaceOf(this));
}

namespace {
constexpr int32_t kLongestSide = 32000;
constexpr int32_t kCutSide = 31000;

// Cuts a side longer than the platform takes, and moves a narrow one that
// lies too far out back to 0.
void limitSide(int32_t* lo, int32_t* hi) {
  const int32_t length = *hi - *lo;
  if (length > kLongestSide) *hi = *lo + kCutSide;
  if ((*lo > kLongestSide || *hi > kLongestSide) && length < kLongestSide) {
    *lo = 0;
    *hi = length;
  }
}

bool isDark(const uint8_t* pixel, oColorConf format) {
  const int grey = (2 * pixel[occRedPos(format)] + 3 * pixel[occGreenPos(format)] + pixel[occBluePos(format)]) / 6;
  return grey < 128;
}

// A pixel pair as stored: the left pixel in bit 0.
int swapPair(int p) { return (p >> 1 & 1) | (p & 1) << 1; }

int32_t rowCharacters(int32_t width) { return ((width + 7) / 8 * 8 + 5) / 6; }
}  // namespace

std::string oMonoRowsToText(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height) {
  std::string text;
  const int32_t span = (width + 7) / 8 * 8;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + static_cast<size_t>(y) * rowBytes;
    int k = 0;
    int c = 32;
    for (int32_t x = 0; x < span; x += 2) {
      const int p = row[x / 8] >> (6 - x % 8) & 3;
      c += swapPair(p) << (2 * k);
      if (++k == 3) {
        text += static_cast<char>(c);
        k = 0;
        c = 32;
      }
    }
    if (k) text += static_cast<char>(c);
  }
  return text;
}

bool oTextToMonoRows(const char* text, size_t length, int32_t width, int32_t height, std::vector<uint8_t>* rows) {
  const int32_t rowBytes = (width + 7) / 8;
  rows->assign(static_cast<size_t>(rowBytes) * height, 0);
  if (static_cast<size_t>(rowCharacters(width)) * height > length) return false;
  size_t next = 0;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = rows->data() + static_cast<size_t>(y) * rowBytes;
    int k = 3;
    int c = 0;
    for (int32_t x = 0; x < rowBytes * 8; x += 2) {
      if (k == 3) {
        c = static_cast<unsigned char>(text[next++]) - 32;
        k = 0;
      }
      row[x / 8] |= static_cast<uint8_t>(swapPair(c >> (2 * k) & 3) << (6 - x % 8));
      ++k;
    }
  }
  return true;
}

std::string oMonoRowsToPSHex(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, bool zeros) {
  std::string text;
  const int32_t used = (width + 7) / 8;
  const uint8_t lastMask = width % 8 ? static_cast<uint8_t>(0xFF << (8 - width % 8)) : 0xFF;
  char hex[3];
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t i = 0; i < used; ++i) {
      uint8_t b = rows[static_cast<size_t>(y) * rowBytes + i];
      if (i == used - 1) b &= lastMask;
      std::snprintf(hex, sizeof hex, "%02x", zeros ? 255 - b : b);
      text += hex;
    }
  }
  return text;
}

std::string oPixMap::saveData() {
  uint8_t* pixels;
  int32_t rowBytes;
  get24Data(&pixels, &rowBytes);
  const int32_t monoBytes = (size.x + 7) / 8;
  std::vector<uint8_t> rows(static_cast<size_t>(monoBytes) * size.y, 0);
  const int step = occSizeByte(colorCap);
  for (int32_t y = 0; y < size.y; ++y)
    for (int32_t x = 0; x < size.x; ++x)
      if (isDark(pixels + static_cast<size_t>(y) * rowBytes + x * step, colorCap))
        rows[static_cast<size_t>(y) * monoBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  set24Data(pixels, true);
  return oMonoRowsToText(rows.data(), monoBytes, size.x, size.y);
}

bool oPixMap::restoreData(const char* buf, size_t length) {
  std::vector<uint8_t> rows;
  if (!oTextToMonoRows(buf, length, size.x, size.y, &rows)) return false;
  const int32_t monoBytes = (size.x + 7) / 8;
  for (int32_t y = 0; y < size.y; ++y) {
    for (int32_t x = 0; x < size.x; ++x) {
      const bool set = rows[static_cast<size_t>(y) * monoBytes + x / 8] & (0x80 >> (x % 8));
      const oZone pixel = {portzone.left + x, portzone.top + y, portzone.left + x + 1, portzone.top + y + 1, 0, 0};
      paintZone(&pixel, set ? &oBlack : &oWhite);
    }
  }
  return true;
}

std::string oPixMap::savePSData(bool zeros) {
  uint8_t* pixels;
  int32_t rowBytes;
  get24Data(&pixels, &rowBytes);
  std::string text;
  char hex[7];
  const int step = occSizeByte(colorCap);
  for (int32_t y = 0; y < size.y; ++y) {
    for (int32_t x = 0; x < size.x; ++x) {
      const uint8_t* p = pixels + static_cast<size_t>(y) * rowBytes + x * step;
      int c[3] = {p[occRedPos(colorCap)], p[occGreenPos(colorCap)], p[occBluePos(colorCap)]};
      if (zeros) for (int& v : c) v = 255 - v;
      std::snprintf(hex, sizeof hex, "%02x%02x%02x", c[0], c[1], c[2]);
      text += hex;
    }
  }
  set24Data(pixels, true);
  return text;
}

oPixMap* oNewPixMap(oZone* pbounds, oCoord sixteenPoints, oColorConf colorCap) {
  if (pbounds->right - pbounds->left <= 0 || pbounds->bottom - pbounds->top <= 0) return nullptr;
  limitSide(&pbounds->left, &pbounds->right);
  limitSide(&pbounds->top, &pbounds->bottom);
  const int32_t width = pbounds->right - pbounds->left;
  const int32_t height = pbounds->bottom - pbounds->top;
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
