// Offscreen pixel maps: native ports whose pixels live in memory, on a
// surface of the back end; callers get the pixels in the format colorCap
// declares.
#pragma once

#include <cstdint>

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
  // surface's own; set24Data hands them back, converting back when changed.
  virtual void get24Data(uint8_t** brick, int32_t* rowBytes);
  virtual void set24Data(uint8_t* brick, bool changed);
};

// A pixel map over the zone at a resolution, black on white, with offset
// the negated top left of the zone; null for a zone without width or
// height. A colour format of fewer than 32 bits gets a pad byte in front;
// the screen's format is the surface's own (the back end's surfaceFormat).
// Raises -108 when the pixels cannot be had, 13134 for formats without
// colour.
oPixMap* oNewPixMap(oZone* pbounds, oCoord sixteenPoints, oColorConf colorCap);
