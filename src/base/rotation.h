// Drawing turned by quarter and half turns. A rotation is an angle in
// hundredths of a degree; 9000, -9000, 18000 and -18000 turn, any other
// value leaves coordinates as they are. With y growing downwards, 9000
// turns a drawing a quarter turn counterclockwise as seen on the screen.
#pragma once

#include <cstdint>

#include "base/port.h"

// a + b brought into -17999..18000.
int AddRotations(int a, int b);
// Turns a point in place: 9000 gives (y, -x), -9000 (-y, x), a half
// turn (-x, -y).
void oRotateCoords(int rotation, int32_t* x, int32_t* y);
// Turns both corners and orders the edges again; math and base stay.
void oRotateZone(int angle, oZone* zone);
// A new monochrome map of pixin's pixels turned; the caller deletes it.
// Only 0, +-9000 and +-18000 are accepted.
oPixMap* oRotatePixMap(oPixMap* pixin, int rotation);

// A port whose coordinates the angle turns into those of the port it
// draws on, which it does not own and which must outlive it. Copies of
// pixel maps and images are not drawn through it (the consistency check
// of the base port fails).
class oRotatePort : public oGraphPort {
 public:
  oGraphPort* normalport = nullptr;
  int32_t rotation = 0;
  int32_t linethickness = 0;

  void unsetPort() override;
  void setPort() override;
  void startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) override;
  void moveTo(oCoord x, oCoord y) override;
  void move(oCoord x, oCoord y) override;
  void lineTo(oCoord x, oCoord y) override;
  void line(oCoord x, oCoord y) override;
  void dotAt(oCoord x, oCoord y) override;
  void endLine() override;
  void paintZone(const oZone* z, const oColor* c) override;
  void eraseZone(const oZone* z) override;
  void paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode, oCoord borthickness,
                    int flags) override;
  void frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                 oMode mode) override;
  void paintCircle(const oZone* z) override;
  void integralSign(const oZone* z, oCoord spacing, int multiplicity, int flags, oCoord thickness,
                    int rot) override;
  void paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways) override;
  void clipToZone(const oZone* z) override;
  void setColors(const oColor* fore, const oColor* back) override;
  void drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) override;
  void drawRotatedString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                         int rot) override;
  void drawAsianString(const UniChar* a, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                       int rot) override;
};

// A rotated port over port: its portzone is port's turned by -angle.
oGraphPort* oNewRotatePort(oGraphPort* port, int angle);
