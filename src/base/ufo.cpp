#include "base/ufo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "base/backend.h"
#include "base/nativeport.h"
#include "base/pixmap.h"

namespace {
mHandle copyOfHandle(mHandle h) {
  if (!h) return nullptr;
  const int32_t size = mGetHandleSize(h);
  mHandle copy = mNewHandle(size);
  std::memcpy(*copy, *h, size);
  return copy;
}
}  // namespace

namespace {
constexpr int32_t kPictureSixteenPoints = 16;
constexpr unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t bigEndian(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Dots per metre of a physical-size chunk in metres to units per 16 points.
int32_t resolutionOf(uint32_t perMetre) {
  return static_cast<int32_t>(std::lround(std::min<double>(perMetre, 1e6) * 0.0254 * 16 / 72));
}
}  // namespace

namespace {
// The size and density of the PNG the picture holds; false when it holds
// none (no native data, or native data of another format).
bool pngInfo(const oUFO* ufo, int32_t* width, int32_t* height, int32_t* resolution) {
  if (!ufo->picture) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(*ufo->picture);
  const int32_t size = mGetHandleSize(ufo->picture);
  if (size < 24 || std::memcmp(p, kPNGSignature, 8) != 0) return false;
  *width = static_cast<int32_t>(std::min<uint32_t>(bigEndian(p + 16), INT32_MAX));
  *height = static_cast<int32_t>(std::min<uint32_t>(bigEndian(p + 20), INT32_MAX));
  for (int32_t at = 8; at + 8 <= size;) {
    const uint32_t length = bigEndian(p + at);
    if (std::memcmp(p + at + 4, "IDAT", 4) == 0 || length > static_cast<uint32_t>(size - at - 8)) break;
    if (std::memcmp(p + at + 4, "pHYs", 4) == 0 && length == 9 && p[at + 16] == 1) {
      *resolution = resolutionOf(bigEndian(p + at + 8));
      break;
    }
    at += 12 + static_cast<int32_t>(length);
  }
  return true;
}

bool hasBitmap(const oUFO* ufo) { return ufo->pixels && ufo->width > 0 && ufo->height > 0; }

// The bitmap (filler, red, green, blue a pixel) scaled into the zone.
void drawBitmap(const oUFO* ufo, const oNativePort& port, const oZone& zone) {
  oZone bounds = {0, 0, ufo->width, ufo->height, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&bounds, kPictureSixteenPoints, occXRGB));
  if (!map) return;
  uint8_t* brick = nullptr;
  int32_t rowBytes = 0;
  map->get24Data(&brick, &rowBytes);
  const auto* source = reinterpret_cast<const uint8_t*>(*ufo->pixels);
  for (int32_t y = 0; y < ufo->height; ++y) std::memcpy(brick + y * rowBytes, source + 4 * y * ufo->width, 4 * ufo->width);
  map->set24Data(brick, true);
  oGetBackend().copyPixels(static_cast<oSurface*>(map->internalport), bounds, port, zone, nullptr, nullptr);
}
}  // namespace

void oGetUFOInfo(const oUFO* ufo, int32_t* width, int32_t* height, int32_t* baseline, int32_t* resolution,
                 oColor* colour) {
  *width = *height = *baseline = 0;
  *resolution = kPictureSixteenPoints;
  if (colour) *colour = oTransparentColor;
  if (!ufo) return;
  if (!pngInfo(ufo, width, height, resolution) && hasBitmap(ufo)) {
    *width = ufo->width;
    *height = ufo->height;
  }
  *baseline = *height;
}

double oUFOScale(int32_t resolution, oCoord sixteenPoints) {
  return static_cast<double>(sixteenPoints) / (resolution > 0 ? resolution : kPictureSixteenPoints);
}

void oDrawUFO(const oUFO* ufo, oGraphPort* port, oCoord x, oCoord y) {
  auto* native = dynamic_cast<oNativePort*>(port);
  if (!native || !ufo) return;
  int32_t w = 0, h = 0, base = 0, resolution = 0;
  oGetUFOInfo(ufo, &w, &h, &base, &resolution, nullptr);
  const double scale = oUFOScale(resolution, port->sixteenPoints);
  const oZone zone = {x, y, x + static_cast<oCoord>(w * scale), y + static_cast<oCoord>(h * scale), 0, 0};
  int32_t pngWidth = 0, pngHeight = 0, pngResolution = 0;
  if (pngInfo(ufo, &pngWidth, &pngHeight, &pngResolution))
    oGetBackend().drawPNG(*native, *ufo->picture, mGetHandleSize(ufo->picture), zone);
  else if (hasBitmap(ufo))
    drawBitmap(ufo, *native, zone);
}

bool oClickUFO(oUFO*, oWidget*, oCoord, oCoord, oPoint*, void (*)(void*, void*), void*) { return false; }

oUFO* oNewUFO() { return new (oAllocMem(sizeof(oUFO))) oUFO{nullptr, nullptr, 0, 0, nullptr}; }

oUFO* oDuplicateUFO(const oUFO* ufo) {
  if (!ufo) return nullptr;
  oUFO* copy = oNewUFO();
  copy->width = ufo->width;
  copy->height = ufo->height;
  try {
    copy->picture = copyOfHandle(ufo->picture);
    copy->data = copyOfHandle(ufo->data);
    copy->pixels = copyOfHandle(ufo->pixels);
  } catch (...) {
    oDisposeUFO(copy);
    throw;
  }
  return copy;
}

void oDisposeUFO(oUFO* ufo) {
  if (!ufo) return;
  if (ufo->picture) mDisposeHandle(ufo->picture);
  if (ufo->data) mDisposeHandle(ufo->data);
  if (ufo->pixels) mDisposeHandle(ufo->pixels);
  oDisposeMem(ufo);
}
