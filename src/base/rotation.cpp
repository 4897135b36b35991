/*
 * Turns points, zones, pixel maps and drawing calls by quarter and half turns, with angles in
 * hundredths of a degree. A rotated port turns the positions it is given and passes the calls on
 * to normalport, which must stay alive as long as the rotated port draws. Lines depend on order:
 * startDeluxeLine records the thickness that moveTo and lineTo then use to place the pen.
 */
#include "base/rotation.h"

#include <algorithm>
#include <vector>

#include "base/assert.h"
#include "base/error.h"
#include "base/nativeport.h"
#include "base/pixmap.h"

// For angles above -18000 and up to 18000 the sum is brought back into that same range: 9000 +
// 18000 gives -9000, and -9000 - 9000 gives 18000 rather than -18000.
int AddRotations(int a, int b) {
  const int c = a + b;
  if (c > 18000) return c - 36000;
  if (c <= -18000) return c + 36000;
  return c;
}

// As y grows downward, 9000 is a counterclockwise turn: (10, 0) goes to (0, -10), above the
// origin. An angle that is not listed leaves the point as it was.
void oRotateCoords(int rotation, int32_t* x, int32_t* y) {
  // Both values are read first, because *x is overwritten before *y is worked out.
  const int32_t h = *x, v = *y;
  switch (rotation) {
    case 9000:
      *x = v;
      *y = -h;
      break;
    case -9000:
      *x = -v;
      *y = h;
      break;
    case 18000:
    case -18000:
      *x = -h;
      *y = -v;
      break;
    default:
      break;
  }
}

void oRotateZone(int angle, oZone* zone) {
  oRotateCoords(angle, &zone->left, &zone->top);
  oRotateCoords(angle, &zone->right, &zone->bottom);
  // Turned corners may change sides, so the edges are put in order again: left 0, top 0, right 30,
  // bottom 10 turned by 9000 gives bottom -30 at first, and after the swap top -30, right 10,
  // bottom 0.
  if (zone->left > zone->right) std::swap(zone->left, zone->right);
  if (zone->top > zone->bottom) std::swap(zone->top, zone->bottom);
}

namespace {
// How the output position moves for each input pixel to the right and
// each input row down, and where it starts, as corners of the output.
struct TurnSteps {
  int dxx, dyx, dxy, dyy;
  bool startRight, startBottom;
};

// For 9000, a step right in the input goes one pixel up in the output and the next input row lies
// one pixel further right, so the walk starts at the lower left corner.
TurnSteps turnSteps(int rotation) {
  switch (rotation) {
    case 0:
      return {1, 0, 0, 1, false, false};
    case 9000:
      return {0, -1, 1, 0, false, true};
    case -9000:
      return {0, 1, -1, 0, true, false};
    case 18000:
    case -18000:
      return {-1, 0, 0, -1, true, true};
    default:
      oASSERT(!"a pixel map turns by quarter and half turns only");
      return {};
  }
}
}  // namespace

oPixMap* oRotatePixMap(oPixMap* pixin, int rotation) {
  const TurnSteps steps = turnSteps(rotation);
  oZone zone = pixin->portzone;
  oRotateZone(rotation, &zone);
  oPixMap* pixout = oNewPixMap(&zone, pixin->sixteenPoints, pixin->colorCap);
  if (!pixout) oError(kErrOutOfMemory);
  const oZone& to = pixout->portzone;
  // Right and bottom lie just past the last pixel, hence the - 1. A map 3 wide and 2 high at the
  // origin, turned by 9000, fills left 0, top -3, right 2, bottom 0; its first pixel goes to (0,
  // -1) and the last of its first row to (0, -3).
  int32_t lineX = steps.startRight ? to.right - 1 : to.left;
  int32_t lineY = steps.startBottom ? to.bottom - 1 : to.top;
  const oZone& from = pixin->portzone;
  for (int32_t y = from.top; y < from.bottom; ++y) {
    int32_t outX = lineX, outY = lineY;
    for (int32_t x = from.left; x < from.right; ++x) {
      pixout->setPixel(outX, outY, pixin->getPixel(x, y));
      outX += steps.dxx;
      outY += steps.dyx;
    }
    lineX += steps.dxy;
    lineY += steps.dyy;
  }
  return pixout;
}

oGraphPort* oNewRotatePort(oGraphPort* port, int angle) {
  auto* rotated = new oRotatePort;
  rotated->normalport = port;
  rotated->rotation = angle;
  oZone bounds = port->portzone;
  // The bounds are turned backwards, so that turning them forwards while drawing lands on the
  // original port. With angle 9000, a port 100 wide and 50 high at the origin becomes left -50,
  // top 0, right 0, bottom 100.
  oRotateZone(-angle, &bounds);
  // Only a marker that is not null, never an address to follow; setPort replaces it.
  rotated->internalport = reinterpret_cast<void*>(-1);
  rotated->offset = {0, 0};
  rotated->size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
  rotated->portzone = bounds;
  rotated->clipzone = bounds;
  rotated->foreground = port->foreground;
  rotated->background = port->background;
  rotated->sixteenPoints = port->sixteenPoints;
  rotated->onePoint = port->onePoint;
  rotated->isPostScript = port->isPostScript;
  return rotated;
}

void oRotatePort::setPort() {
  internalport = &mMiscGrafPort;
  oPlatformPort = internalport;
}

void oRotatePort::unsetPort() { oSetCurrentPort(nullptr); }

void oRotatePort::startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) {
  linethickness = size;
  normalport->startDeluxeLine(size, color, linestyle, mode);
}

namespace {
// The pen square at (x, y) turned: its new top-left corner is where a pen
// that hangs below and to the right of its point covers the turned place.
oPoint turnedPen(int rotation, oCoord thickness, oCoord x, oCoord y) {
  // With thickness 2, the pen at (10, 5) turned by 9000 covers 5 to 7 across and -12 to -10 down,
  // so it must start at (5, -12); turning the point alone would give (5, -10).
  oZone pen = {x, y, x + thickness, y + thickness, 0, 0};
  oRotateZone(rotation, &pen);
  return {pen.left, pen.top};
}

oPoint turned(int rotation, oCoord x, oCoord y) {
  oRotateCoords(rotation, &x, &y);
  return {x, y};
}

oZone turnedZone(int rotation, const oZone* z) {
  oZone copy = *z;
  oRotateZone(rotation, &copy);
  return copy;
}

// Upper right, lower right, lower left, upper left of an upright horn to
// the numbering of a sideways one, and back.
constexpr int kHornMap[5] = {0, 3, 2, 1, 4};
}  // namespace

void oRotatePort::moveTo(oCoord x, oCoord y) {
  const oPoint p = turnedPen(rotation, linethickness, x, y);
  normalport->moveTo(p.x, p.y);
}

void oRotatePort::lineTo(oCoord x, oCoord y) {
  const oPoint p = turnedPen(rotation, linethickness, x, y);
  normalport->lineTo(p.x, p.y);
}

void oRotatePort::move(oCoord x, oCoord y) {
  // A relative move needs no pen correction, since both of its ends would be shifted by the same
  // amount.
  const oPoint p = turned(rotation, x, y);
  normalport->move(p.x, p.y);
}

void oRotatePort::line(oCoord x, oCoord y) {
  const oPoint p = turned(rotation, x, y);
  normalport->line(p.x, p.y);
}

void oRotatePort::dotAt(oCoord x, oCoord y) {
  const oPoint p = turned(rotation, x, y);
  normalport->dotAt(p.x, p.y);
}

void oRotatePort::endLine() { normalport->endLine(); }

void oRotatePort::paintZone(const oZone* z, const oColor* c) {
  const oZone t = turnedZone(rotation, z);
  normalport->paintZone(&t, c);
}

void oRotatePort::eraseZone(const oZone* z) {
  const oZone t = turnedZone(rotation, z);
  normalport->eraseZone(&t);
}

void oRotatePort::frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                            oMode mode) {
  const oZone t = turnedZone(rotation, zp);
  normalport->frameZone(&t, thickness, color, linestyle, mode);
}

void oRotatePort::paintCircle(const oZone* z) {
  const oZone t = turnedZone(rotation, z);
  normalport->paintCircle(&t);
}

void oRotatePort::clipToZone(const oZone* z) {
  // Null is passed on as it is, because turnedZone reads through its pointer.
  if (!z) {
    normalport->clipToZone(nullptr);
    return;
  }
  const oZone t = turnedZone(rotation, z);
  normalport->clipToZone(&t);
}

void oRotatePort::paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode,
                               oCoord borthickness, int flags) {
  // The turn is done on a copy, as the caller's vertices are const; a negative count copies
  // nothing.
  std::vector<oPoint> points(vertices, vertices + std::max(npoints, 0));
  for (oPoint& p : points) oRotateCoords(rotation, &p.x, &p.y);
  normalport->paintPolygon(npoints, points.data(), color, mode, borthickness, flags);
}

void oRotatePort::integralSign(const oZone* z, oCoord spacing, int multiplicity, int flags, oCoord thickness,
                               int rot) {
  const oZone t = turnedZone(rotation, z);
  // The sign's own angle adds to the port's.
  normalport->integralSign(&t, spacing, multiplicity, flags, thickness, AddRotations(rot, rotation));
}

void oRotatePort::paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways) {
  const oZone t = turnedZone(rotation, z);
  const int q = rotation / 9000;
  // The remainder for -9000 is -1, so the test is against 0 and not 1.
  const bool quarter = q % 2 != 0;
  if (sideways && quarter) {
    sideways = 0;
    // The quarter step works in the upright numbering, so a sideways horn is renumbered before it
    // and an upright one after it. Sideways 1 at 9000 becomes 3, then upright 2; upright 1 becomes
    // 4, which stays 4 sideways. Half turns need no renumbering, as they exchange 1 with 3 and 2
    // with 4 either way.
    quadrant = kHornMap[quadrant];
    quadrant = (quadrant - q + 7) % 4 + 1;
  } else {
    // Adding 7 takes off the 1 that quadrants count from and keeps the dividend positive: quadrant
    // 1 with q 2 gives 6 % 4 + 1 = 3.
    quadrant = (quadrant - q + 7) % 4 + 1;
    if (quarter) {
      sideways = !sideways;
      quadrant = kHornMap[quadrant];
    }
  }
  normalport->paintHorn(&t, thickness, quadrant, sideways);
}

void oRotatePort::setColors(const oColor* fore, const oColor* back) {
  // This port's own fields need real colours, so null becomes black or white here, while
  // normalport gets the pointers as they came.
  foreground = fore ? *fore : oBlack;
  background = back ? *back : oWhite;
  normalport->setColors(fore, back);
}

void oRotatePort::drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) {
  const oPoint p = turned(rotation, x, y);
  // Turning the start point does not turn the letters, so the port's angle goes along with the
  // string.
  normalport->drawRotatedString(s, fontix, p.x, p.y, c, m, rotation);
}

void oRotatePort::drawRotatedString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                                    int rot) {
  const oPoint p = turned(rotation, x, y);
  // A string with an angle of its own gets both: 9000 in a port turned by 9000 is drawn at 18000.
  normalport->drawRotatedString(s, fontix, p.x, p.y, c, m, AddRotations(rotation, rot));
}

void oRotatePort::drawAsianString(const UniChar* a, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                                  int rot) {
  const oPoint p = turned(rotation, x, y);
  normalport->drawAsianString(a, fontix, p.x, p.y, c, m, AddRotations(rotation, rot));
}
