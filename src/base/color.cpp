/*
 * Converts colours between the four-channel record, the 3-3-2 byte and packed 32-bit values, and
 * runs per-pixel functions over buffers and pixel maps. The channel positions in an oColorConf
 * word drive both the packing and the pixel functions, so one routine serves many byte orders.
 * oPixMapProcess borrows the data of its maps, passes it to oPixMapRawProcess and hands it back.
 * oTryPixMap weighs free memory before it makes a map, and turns failure into null.
 */
#include "base/color.h"

#include "base/error.h"
#include "base/integers.h"
#include "base/memory.h"
#include "base/port.h"
#include "base/zone.h"
#include "base/pixmap.h"

const oColor oBlack = {0, 0, 0, 255};
const oColor oWhite = {255, 255, 255, 255};
const oColor oGray = {127, 127, 127, 255};
const oColor oLtGray = {191, 191, 191, 255};
const oColor oDkGray = {64, 64, 64, 255};
const oColor oOSXGray = {220, 220, 220, 255};
const oColor oOutsideButton = {102, 102, 102, 255};
const oColor oTransparentColor = {0, 0, 0, 0};
const oColor oRed = {255, 0, 0, 255};
const oColor oYellow = {255, 255, 0, 255};
const oColor oGreen = {0, 255, 0, 255};
const oColor oCyan = {0, 255, 255, 255};
const oColor oBlue = {0, 0, 255, 255};
const oColor oMagenta = {255, 0, 255, 255};
const oColor oDarkRed = {124, 47, 26, 255};
const oColor oDarkBlue = {100, 118, 131, 255};
const oColor oMauve = {171, 173, 111, 255};

namespace {
constexpr uint8_t tab3[8] = {0, 36, 73, 109, 145, 182, 218, 255};
// Levels 1 and 2 equal levels 2 and 5 of tab3, so byte 0x49 (2, 2, 1) gives the neutral grey 73,
// 73, 73. Each entry of both tables has its own index in its top bits, so a byte survives
// ByteToColor and ColorToByte unchanged.
constexpr uint8_t tab2[4] = {0, 73, 182, 255};

uint32_t channelBits(uint8_t value, int pos) { return static_cast<uint32_t>(value) << (8 * pos); }
uint8_t channelOf(uint32_t packed, int pos) { return static_cast<uint8_t>(packed >> (8 * pos)); }

oColorConf shiftPositions(oColorConf c, int by) {
  // Moving left by one is done as by = 3, which keeps the sum from going negative before the
  // remainder. For example, occARGB (positions 1, 2, 3, 0) shifted left becomes 0, 1, 2, 3, which
  // is occRGBA.
  const auto moved = [by](int pos) { return (pos + by) % 4; };
  oColorConf result = (c & 0xFF00) | moved(occRedPos(c)) << 6 | moved(occGreenPos(c)) << 4 |
                      moved(occBluePos(c)) << 2;
  if (occHasAlpha(c)) result |= moved(occAlphaPos(c));
  return result;
}
}  // namespace

void ByteToColor(uint8_t cbyte, oColor* color) {
  *color = {tab3[cbyte >> 5], tab3[(cbyte >> 2) & 7], tab2[cbyte & 3], 255};
}

// Keeps the top bits of each channel without rounding: 124, 47, 26 gives 0x64, which ByteToColor
// reads back as 109, 36, 0. Alpha is lost.
void ColorToByte(uint8_t* cbyte, const oColor* color) {
  *cbyte = static_cast<uint8_t>((color->red & 0xE0) | ((color->green >> 3) & 0x1C) | (color->blue >> 6));
}

int occSizeBit(oColorConf c) {
  // The order matters: 32-bit, indexed and 16-bit formats carry occColor as well, so the plain
  // test for 24 bits must come last.
  if (c & occColor32) return 32;
  if (c & occColorIndexed) return 8;
  if (c & occColor16bit) return 16;
  if (c & occColor) return 24;
  return 1;
}

oColorConf occShiftRight(oColorConf c) { return shiftPositions(c, 1); }
oColorConf occShiftLeft(oColorConf c) { return shiftPositions(c, 3); }

int32_t oPackColor(const oColor* pcolor, oColorConf mode) {
  // In occARGB, opaque red has red at position 1 and alpha at position 0, giving 0x0000FFFF.
  uint32_t packed = channelBits(pcolor->red, occRedPos(mode)) | channelBits(pcolor->green, occGreenPos(mode)) |
                    channelBits(pcolor->blue, occBluePos(mode));
  if (occHasAlpha(mode)) packed |= channelBits(pcolor->alpha, occAlphaPos(mode));
  return static_cast<int32_t>(packed);
}

void oUnpackColor(oColor* pcolor, int32_t lval, oColorConf mode) {
  const auto packed = static_cast<uint32_t>(lval);
  pcolor->red = channelOf(packed, occRedPos(mode));
  pcolor->green = channelOf(packed, occGreenPos(mode));
  pcolor->blue = channelOf(packed, occBluePos(mode));
  pcolor->alpha = occHasAlpha(mode) ? channelOf(packed, occAlphaPos(mode)) : 255;
}

void oPixMapRawProcess(uint8_t* dstPtr, int32_t dstRowBytes, oColorConf dstColorCap,
                       const uint8_t* srcPtr, int32_t srcRowBytes, oColorConf srcColorCap,
                       const oPoint* srcSize, PixMapRawProcessor proc) {
  const int dstStep = occSizeByte(dstColorCap);
  const int srcStep = occSizeByte(srcColorCap);
  for (int32_t j = 0; j < srcSize->y; ++j) {
    // The offset is computed in 64 bits, since row number times row bytes can exceed 32 bits in a
    // large map.
    uint8_t* d = dstPtr + static_cast<int64_t>(j) * dstRowBytes;
    const uint8_t* s = srcPtr + static_cast<int64_t>(j) * srcRowBytes;
    for (int32_t k = 0; k < srcSize->x; ++k, d += dstStep, s += srcStep) proc(d, dstColorCap, s, srcColorCap);
  }
}

void oPixMapChangeFormat(uint8_t* dB, oColorConf dstMode, const uint8_t* sB, oColorConf srcMode) {
  const uint8_t red = sB[occRedPos(srcMode)];
  const uint8_t green = sB[occGreenPos(srcMode)];
  const uint8_t blue = sB[occBluePos(srcMode)];
  const uint8_t alpha = occHasAlpha(srcMode) ? sB[occAlphaPos(srcMode)] : 255;
  dB[occRedPos(dstMode)] = red;
  dB[occGreenPos(dstMode)] = green;
  dB[occBluePos(dstMode)] = blue;
  if (occHasAlpha(dstMode)) dB[occAlphaPos(dstMode)] = alpha;
}

void oPixMapInjectRedAsAlpha(uint8_t* dB, oColorConf dstMode, const uint8_t* sB, oColorConf srcMode) {
  // The alpha position is used without asking occHasAlpha, so the caller must pass a format whose
  // alpha byte may be written.
  dB[occAlphaPos(dstMode)] = sB[occRedPos(srcMode)];
}

void oPixMapProcess(oPixMap* dst, oPixMap* src, PixMapRawProcessor proc) {
  if (dst->size.x != src->size.x || dst->size.y != src->size.y) return;
  uint8_t* dstData;
  int32_t dstRowBytes;
  dst->get24Data(&dstData, &dstRowBytes);
  uint8_t* srcData = dstData;
  int32_t srcRowBytes = dstRowBytes;
  // When both maps are one, its data is fetched once and handed back once, through dst.
  if (src != dst) src->get24Data(&srcData, &srcRowBytes);
  oPixMapRawProcess(dstData, dstRowBytes, dst->colorCap, srcData, srcRowBytes, src->colorCap, &src->size, proc);
  if (src != dst) src->set24Data(srcData, false);
  dst->set24Data(dstData, true);
}

int32_t oPixMapDataSize(int32_t width, int32_t height) {
  // Width 10 rounds up to 16, which takes 3 units of six; with height 4 the result is 12.
  const int64_t rounded = (static_cast<int64_t>(width) + 7) / 8 * 8;
  return oSaturateToInt32(static_cast<double>((rounded + 5) / 6 * height));
}

namespace {
// Whether the bytes leave the free-memory figure above the warning level,
// once purgeable pictures have gone when they would not.
bool leavesMemoryAboveWarning(int64_t bytes) {
  if (mHowMuchMem() - bytes >= kMemWarnBelow) return true;
  // Memory is measured again here because the purge may have changed it.
  return oPurgePixMaps() && mHowMuchMem() - bytes >= kMemWarnBelow;
}
}  // namespace

oPixMap* oTryPixMap(oZone* pzone) {
  if (pzone->right <= pzone->left || pzone->bottom <= pzone->top) return nullptr;
  // Counts four bytes a pixel, so a zone of 100 by 50 needs 20000.
  const int64_t bytes = int64_t{pzone->right - pzone->left} * (pzone->bottom - pzone->top) * 4;
  if (!leavesMemoryAboveWarning(bytes)) return nullptr;
  oPixMap* map = nullptr;
  if (oPROTECT(map = oNewPixMap(pzone, oScreenSixteenPoints, occColorScreen))) {
    oDropError();
    return nullptr;
  }
  return map;
}
