// Offscreen pixel maps: native ports whose pixels live in memory, on a
// surface of the back end; callers get the pixels in the format colorCap
// declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/nativeport.h"

class oPixMap : public oNativePort {
 public:
  void* data = nullptr;  // pixels kept in a block of the program's own; unused so far
  oColorConf colorCap = occMono;

  ~oPixMap() override;
  // True when the rectangle at (x, y) of the size lies within portzone.
  uint8_t saveIsOK(oCoord x, oCoord y, oPoint* tosize) override;
  // The pixels in the layout of colorCap, converted in place from the
  // surface's own; set24Data converts them back, also after a caller that
  // only read them (`changed` false).
  virtual void get24Data(uint8_t** brick, int32_t* rowBytes);
  virtual void set24Data(uint8_t* brick, bool changed);
  // saveData and savePSData leave the pixels in the surface's own layout.
  // The stored text form of the map's pixels as a monochrome image (dark
  // pixels set), and back; restoreData reads at most length characters
  // and answers false when they end before the image does.
  std::string saveData();
  bool restoreData(const char* buf, size_t length);
  // The pixels as hexadecimal text for PostScript image data, "%02x%02x%02x"
  // a pixel from the top row on, each value 255 less it with zeros.
  std::string savePSData(bool zeros);
};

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
// that is narrower than that moves to 0 (the caller's zone changes too). A colour format of fewer than 32 bits gets a pad byte in front;
// the screen's format is the surface's own (the back end's surfaceFormat).
// Raises -108 when the pixels cannot be had, 13134 for formats without
// colour.
oPixMap* oNewPixMap(oZone* pbounds, oCoord sixteenPoints, oColorConf colorCap);
