// Colours in their three forms: the four-channel record every drawing call
// takes, the one-byte 3-3-2 form of editor boxes and text styles, and 32-bit
// values packed in a pixel format. A pixel format word (oColorConf) gives
// the bits per pixel and the byte of the pixel that holds each channel.
#pragma once

#include <cstdint>

class oPixMap;
struct oZone;
struct oPoint;

struct oColor {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t alpha;  // 255 opaque, 0 fully transparent
};

extern const oColor oBlack, oWhite, oGray, oLtGray, oDkGray, oOSXGray, oOutsideButton,
    oTransparentColor, oRed, oYellow, oGreen, oCyan, oBlue, oMagenta, oDarkRed, oDarkBlue, oMauve;

// Red in bits 7-5, green in bits 4-2, blue in bits 1-0.
void ByteToColor(uint8_t cbyte, oColor* color);
void ColorToByte(uint8_t* cbyte, const oColor* color);

// Bits 7-6, 5-4, 3-2 and 1-0 hold the byte positions (0 = first in memory)
// of red, green, blue and alpha; the higher bits say what a pixel is.
using oColorConf = int32_t;
enum : oColorConf {
  occColor = 256,
  occColor32 = 512,
  occColorAlpha = 1024,
  occColorIndexed = 2048,
  occColor16bit = 4096,
  occFormatMask = 8191,
  occColorScreen = 32768,
  occColorS = occColorScreen,

  occMono = 0,
  occMono1 = 0,
  occXRGB = 876,
  occColor24 = occXRGB,
  occARGB = 1900,
  occRGBA = 1819,
  occRGBX = 792,
  occRGB = 280,
  occBGRA = 1939,
  occBGRX = 912,
  occBGR = 400,
  occIndexed = 2304,
  occ16bit = 4352,
};

inline int occRedPos(oColorConf c) { return (c >> 6) & 3; }
inline int occGreenPos(oColorConf c) { return (c >> 4) & 3; }
inline int occBluePos(oColorConf c) { return (c >> 2) & 3; }
inline int occAlphaPos(oColorConf c) { return c & 3; }
inline bool occHasAlpha(oColorConf c) { return (c & occColorAlpha) != 0; }
int occSizeBit(oColorConf c);
inline int occSizeByte(oColorConf c) { return (occSizeBit(c) + 7) / 8; }
inline bool occIsSameFormat(oColorConf a, oColorConf b) {
  return (a & occFormatMask) == (b & occFormatMask);
}
// The same format with every channel one byte later (right) or earlier
// (left), wrapping around the four bytes.
oColorConf occShiftRight(oColorConf c);
oColorConf occShiftLeft(oColorConf c);

// Channel at position p in bits 8p to 8p+7; alpha only when the format has
// one. Packed values go to and from memory least significant byte first.
int32_t oPackColor(const oColor* pcolor, oColorConf mode);
void oUnpackColor(oColor* pcolor, int32_t lval, oColorConf mode);

// One pixel: destination bytes and format, source bytes and format.
using PixMapRawProcessor = void (*)(uint8_t* dst, oColorConf dstMode, const uint8_t* src,
                                    oColorConf srcMode);

// Applies proc to every pixel pair of two buffers over srcSize pixels; the
// buffers may be one (conversion in place).
void oPixMapRawProcess(uint8_t* dstPtr, int32_t dstRowBytes, oColorConf dstColorCap,
                       const uint8_t* srcPtr, int32_t srcRowBytes, oColorConf srcColorCap,
                       const oPoint* srcSize, PixMapRawProcessor proc);
// Copies a pixel between formats, reading it whole before writing, so that
// it works in place; a destination byte no channel uses is left alone.
void oPixMapChangeFormat(uint8_t* dB, oColorConf dstMode, const uint8_t* sB, oColorConf srcMode);
// The destination's alpha byte becomes the source's red byte.
void oPixMapInjectRedAsAlpha(uint8_t* dB, oColorConf dstMode, const uint8_t* sB, oColorConf srcMode);
// Runs proc over two pixel maps of the same size (src may be dst); maps of
// different sizes are left alone.
void oPixMapProcess(oPixMap* dst, oPixMap* src, PixMapRawProcessor proc);
int32_t oPixMapDataSize(int32_t width, int32_t height);

// A pixel map over the zone at screen resolution in the screen's format, or
// null when it cannot be made (no error reaches the caller).
oPixMap* oTryPixMap(oZone* pzone);
