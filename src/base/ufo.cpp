/*
 * Keeps a picture record with its byte handles, copies and frees it as a unit, and hands its
 * pixels to the back end for drawing. Measuring and drawing depend on the pixels handle alone, so
 * a record with only native data has no size and draws nothing.
 */
#include "base/ufo.h"

#include <cstring>
#include <new>

#include "base/backend.h"
#include "base/nativeport.h"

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
}  // namespace

void oGetUFOInfo(const oUFO* ufo, int32_t* width, int32_t* height, int32_t* baseline, int32_t* resolution,
                 oColor* colour) {
  *width = *height = *baseline = 0;
  *resolution = kPictureSixteenPoints;
  // The outputs already hold their defaults here, so the early return below still leaves each of
  // them set.
  if (colour) *colour = oTransparentColor;
  if (!ufo || !ufo->pixels) return;
  *width = ufo->width;
  *height = ufo->height;
  *baseline = ufo->height;
}

double oUFOScale(int32_t resolution, oCoord sixteenPoints) {
  // A picture at 16 drawn on a port at 32 gives 2.0; a resolution of 0 is replaced by 16 before
  // the division.
  return static_cast<double>(sixteenPoints) / (resolution > 0 ? resolution : kPictureSixteenPoints);
}

void oDrawUFO(const oUFO* ufo, oGraphPort* port, oCoord x, oCoord y) {
  auto* native = dynamic_cast<oNativePort*>(port);
  if (!native || !ufo || !ufo->pixels) return;
  const double scale = oUFOScale(kPictureSixteenPoints, port->sixteenPoints);
  // The scaled size is cut to whole units: 5 pixels at scale 1.5 end 7 units from x, not 8.
  const oZone zone = {x, y, x + static_cast<oCoord>(ufo->width * scale), y + static_cast<oCoord>(ufo->height * scale),
                      0, 0};
  oGetBackend().drawPixels(*native, *ufo->pixels, ufo->width, ufo->height, zone);
}

bool oClickUFO(oUFO*, oWidget*, oCoord, oCoord, oPoint*, void (*)(void*, void*), void*) { return false; }

// The record is built in memory from oAllocMem because oDisposeUFO returns it with oDisposeMem,
// not delete.
oUFO* oNewUFO() { return new (oAllocMem(sizeof(oUFO))) oUFO{nullptr, nullptr, 0, 0, nullptr}; }

oUFO* oDuplicateUFO(const oUFO* ufo) {
  if (!ufo) return nullptr;
  oUFO* copy = oNewUFO();
  copy->width = ufo->width;
  copy->height = ufo->height;
  // The handles start null, so when a copy throws, oDisposeUFO frees just those already made and
  // the record.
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
