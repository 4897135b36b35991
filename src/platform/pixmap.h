// Offscreen pixel maps: native ports whose pixels live in memory. Headless,
// the pixels are a Cairo ARGB32 image surface (one 32-bit word a pixel,
// native byte order); callers get them in the format colorCap declares.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "platform/nativeport.h"

class oPixMap : public oNativePort {
 public:
  void* data = nullptr;  // pixels kept in a block of the program's own; unused headless
  oColorConf colorCap = occMono;

  ~oPixMap() override;
  // True when the rectangle at (x, y) of the size lies within portzone.
  uint8_t saveIsOK(oCoord x, oCoord y, oPoint* tosize) override;
  // The pixels in the layout of colorCap, converted in place from the
  // surface's own; set24Data hands them back, converting back when changed.
  virtual void get24Data(uint8_t** brick, int32_t* rowBytes);
  virtual void set24Data(uint8_t* brick, bool changed);
};

// The format the surface keeps its pixels in, as a pixel format word:
// occBGRA on little-endian machines, occARGB on big-endian ones.
oColorConf oSurfaceFormat();

// A pixel map over the zone at a resolution, black on white, with offset
// the negated top left of the zone; null for a zone without width or
// height. A colour format of fewer than 32 bits gets a pad byte in front;
// the screen's format is the surface's own. Raises -108 when the pixels
// cannot be had, 13134 for formats without colour.
oPixMap* oNewPixMap(oZone* pbounds, oCoord sixteenPoints, oColorConf colorCap);
