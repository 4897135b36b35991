// Offscreen pixel maps: native ports whose pixels live in memory, on a
// surface of the back end; callers get the pixels in the format colorCap
// declares. Every pixel map is an mGWorld, made by oNewPixMap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/nativeport.h"

struct oSurface;

class oPixMap : public oNativePort {
 public:
  void* data = nullptr;  // pixels kept in a block of the program's own; unused so far
  oColorConf colorCap = occMono;

  // True when the rectangle at (x, y) of the size lies within portzone.
  uint8_t saveIsOK(oCoord x, oCoord y, oPoint* tosize) override;
  // Moves the map's coordinates so that its top-left pixel is (x, y): the
  // clip zone moves along, portzone becomes (x, y) and the map's size, and
  // offset (-x, -y). The current port is released first.
  void setOrigin(oCoord x, oCoord y);
  // The pixels in the layout of colorCap, converted in place from the
  // surface's own (a monochrome map's as rows of bits, the most
  // significant bit the leftmost pixel, a set bit dark); set24Data ends
  // it with the pointer get24Data gave, converting them back, also after
  // a caller that only read them (`changed` false).
  virtual void get24Data(uint8_t** brick, int32_t* rowBytes) = 0;
  virtual void set24Data(uint8_t* brick, bool changed) = 0;
  // saveData and savePSData leave the pixels in the surface's own layout.
  // The stored text form of the map's pixels as a monochrome image (dark
  // pixels set), and back; restoreData reads at most length characters
  // and answers false when they end before the image does.
  virtual std::string saveData() = 0;
  virtual bool restoreData(const char* buf, size_t length) = 0;
  // The pixels as hexadecimal text for PostScript image data: a colour map
  // "%02x%02x%02x" a pixel from the top row on, a monochrome one "%02x" a
  // byte of eight pixels; each value 255 less it with zeros.
  std::string savePSData(bool zeros);
  // The pixels may go while memory runs short (purgeable), or may not any
  // more (unpurgeable, mGWorld); once gone (isPurged) realloc makes new
  // ones, whose contents are undefined, and answers whether it did.
  virtual void purgeable() = 0;
  virtual uint8_t isPurged() = 0;
  virtual uint8_t realloc() = 0;
  // One pixel at a point of the map's coordinates, which must lie inside
  // portzone: 1 dark, 0 light; setting makes it black (not 0) or white.
  unsigned char getPixel(oCoord x, oCoord y);
  void setPixel(oCoord x, oCoord y, unsigned char newpixel);
};

// The pixel map of the back end's surfaces.
class mGWorld final : public oPixMap {
 public:
  ~mGWorld() override;
  // While current its pixels are held: they do not go while memory runs
  // short.
  void setPort() override;
  void unsetPort() override;
  void get24Data(uint8_t** brick, int32_t* rowBytes) override;
  void set24Data(uint8_t* brick, bool changed) override;
  std::string saveData() override;
  bool restoreData(const char* buf, size_t length) override;
  void purgeable() override;
  void unpurgeable();
  uint8_t isPurged() override;
  uint8_t realloc() override;

  // Held pixels: mSetupBitmap, get24Data and being current hold them.
  int32_t holds = 0;

 private:
  bool current = false;
  std::vector<uint8_t> bits;  // a monochrome map's rows between get24Data and set24Data
};

// Gives back the pixels of every purgeable pixel map that nothing holds,
// true when there were any; the memory watch calls it when memory runs
// short.
bool oPurgePixMaps();
// The bytes of pixels that purgeable pixel maps hold now (4 a pixel).
int64_t oPurgeablePixelBytes();

// One pixel of 32-bit data from get24Data in the layout pad, red, green,
// blue: word x of row y (at pixbrick + y * rowby); get24Pixel leaves the
// colour's alpha alone, set24Pixel writes a zero pad byte.
void get24Pixel(oColor* color, const uint8_t* pixbrick, int rowby, int32_t x, int32_t y);
void set24Pixel(uint8_t* pixbrick, int rowby, int32_t x, int32_t y, const oColor* color);

// The surface of a pixel map for copying, its pixels held until
// mReleaseBitmap; a map whose pixels are gone fails a consistency check.
oSurface* mSetupBitmap(oPixMap* pixmap);
void mReleaseBitmap(oPixMap* pixmap);

// The stored text form of a monochrome image: rows of rowBytes bytes, the
// most significant bit the leftmost pixel. Each row, its width rounded up
// to a multiple of 8, goes two pixels at a time (left pixel in bit 0),
// three pairs a character from 32 on; a row starts a new character.
std::string oMonoRowsToText(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height);
// The inverse; false when the text ends (length) before the image does.
bool oTextToMonoRows(const char* text, size_t length, int32_t width, int32_t height, std::vector<uint8_t>* rows);
// PostScript image data of a monochrome image: "%02x" a byte, the bits
// beyond the width cleared, each byte 255 less it with zeros.
std::string oMonoRowsToPSHex(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, bool zeros);

// A pixel map over the zone at a resolution, black on white, with offset
// the negated top left of the zone; null for a zone without width or
// height. A side longer than 32000 is cut to 31000; a zone beyond 32000
// that is narrower than that moves to 0 (the caller's zone changes too).
// The screen's format is pad, red, green, blue; another colour format of
// fewer than 32 bits gets a pad byte in front; the monochrome format
// (occMono) keeps black and white pixels only. Raises -108 when the
// pixels cannot be had.
mGWorld* mNewGWorldPixMap(oZone* pbounds, oColorConf colorCap, oCoord sixteenPoints);
// The format a new map asked for in colorCap presents its pixels in.
oColorConf presentedFormat(oColorConf colorCap);
// A colour map's pixels copied, unchanged in the map, into rows of 4 ×
// width bytes in the format a map of the layout presents.
void oCopyPixMapPixels(oPixMap* map, uint8_t* to, oColorConf layout);
oPixMap* oNewPixMap(oZone* pbounds, oCoord sixteenPoints, oColorConf colorCap);
