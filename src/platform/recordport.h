// A port that draws nothing and records each drawing call as one line of
// text, for tests of drawing code. It measures like any port.
#pragma once

#include <string>
#include <vector>

#include "base/port.h"

class oRecordingPort : public oGraphPort {
 public:
  // Black on white over the zone at the resolution, clipped to the zone.
  oRecordingPort(const oZone& zone, oCoord sixteenPoints);

  std::vector<std::string> calls;

  void unsetPort() override {}
  void setPort() override {}
  void drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) override;
  void drawRotatedString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                         int rotation) override;
  // Recorded as the codes in hexadecimal.
  void drawAsianString(const UniChar* a, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                       int rotation) override;
  void startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) override;
  void moveTo(oCoord x, oCoord y) override;
  void move(oCoord x, oCoord y) override;
  void lineTo(oCoord x, oCoord y) override;
  void line(oCoord x, oCoord y) override;
  void dotAt(oCoord x, oCoord y) override;
  void endLine() override;
  void paintZone(const oZone* z, const oColor* c) override;
  void paintCircle(const oZone* z) override;
  void paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways) override;
  void integralSign(const oZone* z, oCoord spacing, int multiplicity, int loop, oCoord thickness,
                    int rotation) override;
  void eraseZone(const oZone* z) override;
  void frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                 oMode mode) override;
  void clipToZone(const oZone* z) override;
  void setColors(const oColor* fore, const oColor* back) override;
  void arct(oCoord x1, oCoord y1, oCoord x2, oCoord y2, oCoord amt) override;
  void stretchImage(int32_t imageno, const oZone* z) override;
  void drawImage(int32_t imageno, const oZone* z, const oColor* fore, const oColor* back, oMode mode) override;
  void paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode, oCoord borthickness,
                    int flags) override;
};
