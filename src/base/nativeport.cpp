/*
 * Implements a drawing port by turning its calls into back-end fills, strokes, arcs, text and
 * pixel copies. Shared state sits outside the ports: the current port with its active surface, one
 * line path, and the two blit colours. Lines need startDeluxeLine first, then moves and strokes,
 * then endLine. Rotated text and integral signs are drawn upright into a monochrome map, which is
 * turned and copied onto the port in colour.
 */
#include "base/nativeport.h"

#include "base/assert.h"
#include "base/backend.h"
#include "base/error.h"
#include "base/fonttable.h"
#include "base/images.h"
#include "base/pixmap.h"
#include "base/rotation.h"
#include "base/trace.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
oMeasurePort* currentPort = nullptr;

// The one line path being drawn: its port, pen and position.
struct LinePath {
  oNativePort* port = nullptr;
  oPen pen = {1, {0, 0, 0, 255}, oSolid, 1};
  oCoord x = 0;
  oCoord y = 0;
};
// There is one path for all ports, so starting a line on a second port takes it away from the
// first, whose next moveTo or lineTo then fails checkPath.
LinePath path;

void checkPath(const oNativePort* port) { oASSERT(path.port == port && "a line path was started on this port"); }
}  // namespace

oMeasurePort* oCurrentPort() { return currentPort; }
void oSetCurrentPort(oMeasurePort* port) { currentPort = port; }

void mResetThePort() {
  if (currentPort) currentPort->unsetPort();
  currentPort = nullptr;
}

void* oPlatformPort = nullptr;
// Only its address is used, as a value of oPlatformPort that stands for no particular port.
char mMiscGrafPort;
oColor mBackColor = {255, 255, 255, 255};
oColor mHiliteColor = {};
const oColor kSystemHilite = {164, 205, 255, 255};

void mSetThePort(oMeasurePort* port) {
  // Both tests are needed: after mSetAnyPort the current port may be unchanged while oPlatformPort
  // points elsewhere, and then the port must be set again.
  if (port->internalport == oPlatformPort && currentPort == port) return;
  if (currentPort) currentPort->unsetPort();
  port->setPort();
  // Comes last, because unsetPort of the old port clears currentPort.
  currentPort = port;
}

void mSetAnyPort() {
  if (currentPort && currentPort->internalport == oPlatformPort) return;
  oPlatformPort = &mMiscGrafPort;
}

void mSetAPortLikeThis(oMeasurePort* port) {
  if (port->isPostScript) mSetAnyPort();
  else mSetThePort(port);
}

void mSetBack(const oColor* pback) {
  mBackColor = {pback->red, pback->green, pback->blue, 255};
  // On white the highlight is the back end's colour; otherwise it is black on light and white on
  // dark backgrounds, judged by red and green alone. (120, 100, 0) sums to 220 and gives black;
  // pure blue sums to 0 and gives white.
  if (pback->red == 255 && pback->green == 255 && pback->blue == 255) mHiliteColor = oGetBackend().highlightColor();
  else if (pback->red + pback->green > 200) mHiliteColor = oBlack;
  else mHiliteColor = oWhite;
}

void oNativePort::setPort() {
  oPlatformPort = internalport;
  mSetBack(&background);
}

void oNativePort::unsetPort() {
  if (oCurrentPort() == this) oSetCurrentPort(nullptr);
}

oNativePort::~oNativePort() {
  oNativePort::unsetPort();
  // Without this the path would keep a dangling pointer, and a new port at the same address would
  // pass checkPath without having started a line.
  if (path.port == this) path.port = nullptr;
}

// The symbol font's "f" at 14 points is drawn with a space after it.
void oNativePort::drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode) {
  const oFontID& f = oFontTable[fontix].fontid;
  const int16_t symbols = oUseQorbel ? oQorbelID : oSymbolID;
  const bool lonelyF = f.font == symbols && f.size == 14 && std::strcmp(s, "f") == 0;
  oGetBackend().drawText(*this, lonelyF ? "f " : s, fontix, x, y, *c);
}

// Writes each unit high byte first, or as one byte up to 0xFF, and stops at the first zero unit:
// 0x82A0, 0x0041 become the bytes 82 A0 41.
std::string oAsianBytes(const UniChar* a) {
  std::string bytes;
  for (const UniChar* p = a; *p; ++p) {
    if (*p > 0xFF) bytes += static_cast<char>(*p >> 8);
    bytes += static_cast<char>(*p & 0xFF);
  }
  return bytes;
}

void oNativePort::drawAsianString(const UniChar* a, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                                  int rotation) {
  drawRotatedString(oAsianBytes(a).c_str(), fontix, x, y, c, m, rotation);
}

namespace {
// A monochrome map over the zone at the port's resolution, which the
// caller owns.
std::unique_ptr<oPixMap> monochromeMapLike(const oNativePort* port, oZone* zone) {
  std::unique_ptr<oPixMap> map(oNewPixMap(zone, port->sixteenPoints, occMono));
  if (!map) oError(kErrOutOfMemory);
  map->onePoint = port->onePoint;
  return map;
}
}  // namespace

void oNativePort::drawRotatedString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                                    int rotation) {
  if (rotation == 0) {
    drawDeluxeString(s, fontix, x, y, c, m);
    return;
  }
  oZone zone;
  stringZone(s, fontix, &zone);
  // An empty text has no zone to make a map of, so nothing is drawn.
  if (zone.right <= zone.left || zone.bottom <= zone.top) return;
  std::unique_ptr<oPixMap> upright = monochromeMapLike(this, &zone);
  // The start of the baseline within the text's zone; it is turned together with the zone below,
  // so that the distance between them stays known.
  oPoint loc = {zone.left, zone.top + zone.base};
  upright->drawDeluxeString(s, fontix, loc.x, loc.y, &oBlack, 0);
  std::unique_ptr<oPixMap> turned(oRotatePixMap(upright.get(), rotation));
  oRotateZone(rotation, &zone);
  oRotateCoords(rotation, &loc.x, &loc.y);
  const oColor back = background;
  // zone minus loc is the way from the turned baseline start to the corner of the turned map. If
  // the zone's left is -9 and loc.x is 0, the map starts 9 units left of x. A background is
  // passed, so the light pixels are painted too and the text's box is opaque.
  restoreColorize(zone.left + x - loc.x, zone.top + y - loc.y, turned.get(), c, &back);
}

void oNativePort::startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) {
  // Takes the path over whatever its state and sets the position to 0, 0; call moveTo before the
  // first lineTo.
  path = {this, {size, *color, linestyle, mode}, 0, 0};
}

void oNativePort::moveTo(oCoord x, oCoord y) {
  checkPath(this);
  path.x = x;
  path.y = y;
}

void oNativePort::move(oCoord x, oCoord y) { moveTo(path.x + x, path.y + y); }

void oNativePort::lineTo(oCoord x, oCoord y) {
  checkPath(this);
  oGetBackend().strokeSegment(*this, path.pen, {path.x, path.y}, {x, y});
  path.x = x;
  path.y = y;
}

void oNativePort::polyLineTo(const oPoint* points, int32_t n) {
  checkPath(this);
  if (n <= 0) return;
  // The run starts at the current position, so points need not repeat it; the last point becomes
  // the new position, as after as many lineTo calls.
  oGetBackend().strokeRun(*this, path.pen, {path.x, path.y}, points, n);
  path.x = points[n - 1].x;
  path.y = points[n - 1].y;
}

void oNativePort::line(oCoord x, oCoord y) { lineTo(path.x + x, path.y + y); }

void oNativePort::dotAt(oCoord x, oCoord y) {
  checkPath(this);
  // A dot is a filled square of the pen's thickness with x, y as its top left corner; the path's
  // position stays where it was.
  const oCoord t = path.pen.thickness;
  oGetBackend().fillZone(*this, {x, y, x + t, y + t, 0, 0}, path.pen.color, path.pen.mode);
}

void oNativePort::endLine() {
  checkPath(this);
  // From here on, drawing on the path fails checkPath until a new line is started.
  path.port = nullptr;
}

void oNativePort::paintZone(const oZone* z, const oColor* c) { oGetBackend().fillZone(*this, *z, *c, 0); }

void oNativePort::eraseZone(const oZone* z) { paintZone(z, &background); }

void oNativePort::frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                            oMode mode) {
  oGetBackend().strokeFrame(*this, {thickness, *color, linestyle, mode}, *zp);
}

void oNativePort::clipToZone(const oZone* z) {
  if (!z) {
    clipzone = portzone;
    return;
  }
  // The zone is cut against portzone and not against the previous clip, so a later call can widen
  // the clip again.
  oSectZone(z, &portzone, &clipzone);
}

void oNativePort::setColors(const oColor* fore, const oColor* back) {
  foreground = fore ? *fore : oBlack;
  background = back ? *back : oWhite;
}

void oNativePort::paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode,
                               oCoord borthickness, int) {
  // The fill comes first so that the border lies on top of it. A null color leaves the inside
  // alone, and the border is drawn in the port's foreground, not in color.
  if (color) oGetBackend().fillPolygon(*this, vertices, npoints, *color, mode);
  if (borthickness == 0 || npoints < 1) return;
  const oPen pen = {borthickness, foreground, oSolid, 0};
  // The remainder closes the outline: with 4 points, the last segment runs from point 3 to point
  // 0.
  for (int i = 0; i < npoints; ++i)
    oGetBackend().strokeSegment(*this, pen, vertices[i], vertices[(i + 1) % npoints]);
}

void oNativePort::paintCircle(const oZone* z) { oGetBackend().fillOval(*this, *z, foreground); }

// Draws a quarter of an oval that tapers along its curve. o is z doubled both ways to the whole
// oval's box, and start is the angle, clockwise from the top, where the quarter in z begins. For
// quadrant 4, not sideways, a zone 10 wide and 20 high grows right and down to 20 by 40; z is its
// upper left quarter and start is 270.
void oNativePort::paintHorn(const oZone* pzone, oCoord thickness, int quadrant, unsigned char sideways) {
  const oZone z = *pzone;
  oZone o = z;
  const int32_t height = z.bottom - z.top, width = z.right - z.left;
  int start;
  if (!sideways) {
    if (quadrant & 2) o.top -= height;
    else o.bottom += height;
    if (quadrant > 2) o.right += width;
    else o.left -= width;
    start = 90 * quadrant - 90;
  } else {
    if (quadrant > 2) o.bottom += height;
    else o.top -= height;
    if (quadrant & 2) o.left -= width;
    else o.right += width;
    start = 90 * (3 - quadrant);
  }
  // The pen is thickness wide but 1 high (the reverse when sideways), so the stroke is full where
  // the curve runs vertically and thin where it runs horizontally.
  const oPoint pen = sideways ? oPoint{1, thickness} : oPoint{thickness, 1};
  // Only the quarter inside the zone is drawn.
  oNativePort& port = *this;
  const oZone saved = clipzone;
  oSectZone(&saved, &z, &clipzone);
  oGetBackend().frameArc(port, o, start, 90, pen, foreground);
  // The second arc's oval is one unit smaller each way. The unit comes off the sides away from z,
  // so the sides that z shares with the oval stay in place.
  if (o.left == z.left) o.right -= 1;
  else o.left += 1;
  if (o.top == z.top) o.bottom -= 1;
  else o.top += 1;
  oGetBackend().frameArc(port, o, start, 90, pen, foreground);
  clipzone = saved;
}

namespace {
// One sign in r: two quarter arcs, a ball at each end and, with strstr, a
// straight stroke between the arcs.
void IntegralSign(const oZone& r, oNativePort* port, oCoord thickness, bool strstr) {
  // Made even so that two arcs of half the height fill it exactly.
  const int32_t height = (r.bottom - r.top) & ~1;
  const int32_t width = r.right - r.left;
  const int32_t strokesize = std::min(thickness, width);
  const int32_t ballsize = strokesize;
  // The width is made up of ball, space, stroke, space, ball: 30 wide with a stroke of 4 gives
  // spaces of 9. In a narrow zone this goes below zero and the parts overlap.
  const int32_t spacesize = (width - 2 * ballsize - strokesize) / 2;
  const int32_t halfball = (ballsize + 1) / 2;
  const int32_t curveheight = strstr ? height >> 2 : height >> 1;
  oZone box = {r.left, r.top, 0, r.top + height, 0, 0};
  // Summed from the parts rather than taken from r, because an odd remainder is lost in the
  // halving: a width of 31 with a stroke of 4 makes a box 30 wide.
  box.right = box.left + ballsize + spacesize + strokesize + spacesize + ballsize;
  const oZone topBall = {box.right - ballsize, box.top, box.right, box.top + ballsize, 0, 0};
  const oZone bottomBall = {box.left, box.bottom - ballsize, box.left + ballsize, box.bottom, 0, 0};
  const oZone topArc = {box.left + ballsize + spacesize, box.top, box.right - halfball, box.top + curveheight, 0, 0};
  // The arcs share the stem: in a box 30 wide with a stroke of 4, the top arc runs from 13 to 28
  // and the bottom arc from 2 to 17, so both cover 13 to 17. Each outer end reaches under the
  // middle of its ball.
  port->paintHorn(&topArc, strokesize, 4, 0);
  const oZone bottomArc = {box.left + halfball, box.bottom - curveheight, box.right - ballsize - spacesize,
                           box.bottom, 0, 0};
  port->paintHorn(&bottomArc, strokesize, 2, 0);
  if (strstr) {
    port->startLine(strokesize);
    port->moveTo(topArc.left, topArc.bottom);
    // Stops strokesize above the lower arc, for a pen that extends down and right from its
    // position as in dotAt. At height 100 and stroke 4 the line runs from 25 to 71 and the lower
    // arc begins at 75.
    port->lineTo(topArc.left, bottomArc.top - strokesize);
    port->endLine();
  }
  oGetBackend().fillOval(*port, topBall, port->foreground);
  oGetBackend().fillOval(*port, bottomBall, port->foreground);
}
}  // namespace

// pzone is the zone of the first sign; each further one stands spacing to the right. In flags, 16
// puts a straight stem into the signs, 1 or 2 adds a ring across them, and 2 also opens the ring
// and gives it an arrowhead, at the right end if 1 is set as well and otherwise at the left.
void mUprightIntegral(oNativePort* port, const oZone* pzone, oCoord spacing, int multiplicity, int flags,
                      oCoord thickness) {
  oZone r = *pzone;
  for (int i = 0; i < multiplicity; ++i) {
    IntegralSign(r, port, thickness, (flags & 16) != 0);
    oOffsetZone(&r, spacing, 0);
  }
  if (!(flags & 3)) return;
  // The ring is sized by spacing: at 24 it is 18 high around the middle and stays 3 inside the
  // outer edges of the first and last signs.
  const int32_t headsize = spacing / 8;
  r.left = pzone->left + headsize;
  r.right = pzone->right + (multiplicity - 1) * spacing - headsize;
  const int32_t midpt = (pzone->top + pzone->bottom) / 2;
  const int32_t headsize3 = 3 * spacing / 8;
  r.top = midpt - headsize3;
  r.bottom = midpt + headsize3;
  // A quarter of the sign's thickness, rounded up so that a thickness of 1 still gives a visible
  // ring.
  const int32_t t = (thickness + 3) / 4;
  oGetBackend().frameArc(*port, r, 0, 360, {t, t}, port->foreground);
  if (!(flags & 2)) return;
  // The gap covers the upper half of the ring at the chosen end, 2 * t wide, and is erased to the
  // port's background before the arrowhead is drawn at the cut.
  oZone gap = {0, r.top, 0, 0, 0, 0};
  int32_t xx;
  if (flags & 1) {
    gap.right = r.right;
    xx = gap.right - t;
    gap.left = xx - t;
  } else {
    xx = r.left;
    gap.left = xx;
    gap.right = xx + 2 * t;
  }
  int32_t yy = (r.top + r.bottom) / 2;
  gap.bottom = yy;
  port->eraseZone(&gap);
  // The arrowhead points up: with middle 50, headsize 3 and t 1, its feet lie at 52 and its tip at
  // 49.
  yy = yy + headsize - t;
  const oPen pen = {t, port->foreground, oSolid, 0};
  oGetBackend().strokeSegment(*port, pen, {xx + headsize, yy}, {xx, yy - headsize});
  oGetBackend().strokeSegment(*port, pen, {xx, yy - headsize}, {xx - headsize, yy});
}

void oNativePort::integralSign(const oZone* z, oCoord spacing, int multiplicity, int flags, oCoord thickness,
                               int rotation) {
  if (rotation == 0) {
    mUprightIntegral(this, z, spacing, multiplicity, flags, thickness);
    return;
  }
  oZone zone = *z;
  // z is where the turned sign goes; turning it gives the box of the upright one, so for a quarter
  // turn 60 by 20 becomes 20 by 60.
  oRotateZone(rotation, &zone);
  std::unique_ptr<oPixMap> upright = monochromeMapLike(this, &zone);
  upright->eraseZone(&upright->portzone);
  mUprightIntegral(upright.get(), &upright->portzone, spacing, multiplicity, flags, thickness);
  std::unique_ptr<oPixMap> turned(oRotatePixMap(upright.get(), rotation));
  const oColor fore = foreground;
  // The turned map lands at the corner of z without further shifting. With no background colour
  // only the sign's dark pixels are painted, unlike in drawRotatedString.
  restoreColorize(z->left, z->top, turned.get(), &fore, nullptr);
}

namespace {
oZone wholeMap(const oPixMap* map) { return {0, 0, map->size.x, map->size.y, 0, 0}; }

// Where a pixel map lands at (x, y) of a port: scaled by the resolutions.
oZone landing(const oNativePort* port, oCoord x, oCoord y, const oPixMap* from) {
  // Multiplied in 64 bits before dividing, to avoid overflow and keep precision: a map 100 wide at
  // 16 lands 400 wide on a port at 64.
  const int64_t w = int64_t{from->size.x} * port->sixteenPoints / from->sixteenPoints;
  const int64_t h = int64_t{from->size.y} * port->sixteenPoints / from->sixteenPoints;
  return {x, y, static_cast<int32_t>(x + w), static_cast<int32_t>(y + h), 0, 0};
}

// The colours the copies of pixel maps draw dark and light pixels in.
oColor blitFore = oBlack;
oColor blitBack = oWhite;
// The blit colours outlast a copy, so restorePix, restoreColorize and restoreStretch each set them
// before copying.
bool blitHasBack = true;

// Copies the map's pixels onto the port in the blit colours: black on
// white copies them as they are; without a light colour the light pixels
// leave the port as it was.
void copyInBlitColors(oPixMap* from, const oZone& fromZone, const oNativePort& to, const oZone& toZone) {
  oSurface* pixels = mSetupBitmap(from);
  const bool asTheyAre = blitHasBack && std::memcmp(&blitFore, &oBlack, sizeof blitFore) == 0 &&
                         std::memcmp(&blitBack, &oWhite, sizeof blitBack) == 0;
  // Passing no colours lets the map's own colours through; otherwise dark and light pixels are
  // drawn in the blit colours.
  if (asTheyAre) oGetBackend().copyPixels(pixels, fromZone, to, toZone, nullptr, nullptr);
  else oGetBackend().copyPixels(pixels, fromZone, to, toZone, &blitFore, blitHasBack ? &blitBack : nullptr);
  mReleaseBitmap(from);
}
}  // namespace

void SetBlitColors(const oColor* forec, const oColor* backc) {
  oASSERT(forec != nullptr);
  blitFore = {forec->red, forec->green, forec->blue, 255};
  blitHasBack = backc != nullptr;
  if (backc) blitBack = {backc->red, backc->green, backc->blue, 255};
}

void oNativePort::savePix(oCoord x, oCoord y, oPixMap* to) {
  // The source is passed as a bare surface, so the port's offset is added here. The zone has the
  // map's own size, so pixels are saved one for one, without the scaling that restorePix does.
  const oZone from = {x + offset.x, y + offset.y, x + offset.x + to->size.x, y + offset.y + to->size.y, 0, 0};
  const oZone into = {to->portzone.left, to->portzone.top, to->portzone.left + to->size.x,
                      to->portzone.top + to->size.y, 0, 0};
  mSetupBitmap(to);
  oGetBackend().copyPixels(static_cast<oSurface*>(internalport), from, *to, into, nullptr, nullptr);
  mReleaseBitmap(to);
}

void oNativePort::restorePix(oCoord x, oCoord y, oPixMap* from) {
  oASSERT(from->internalport != internalport);
  SetBlitColors(&oBlack, &oWhite);
  copyInBlitColors(from, wholeMap(from), *this, landing(this, x, y, from));
}

void oNativePort::restoreColorize(oCoord x, oCoord y, oPixMap* from, const oColor* fore, const oColor* back) {
  oASSERT(from->internalport != internalport && fore != nullptr);
  SetBlitColors(fore, back);
  copyInBlitColors(from, wholeMap(from), *this, landing(this, x, y, from));
}

void oNativePort::restoreStretch(const oZone* z, oPixMap* from, oStretchMode) {
  SetBlitColors(&oBlack, &oWhite);
  // The map is fitted to z whatever the two resolutions are.
  copyInBlitColors(from, wholeMap(from), *this, *z);
  oTrace("Putting pixmap on rect=%d,%d-%d,%d", z->left + offset.x, z->top + offset.y, z->right + offset.x,
         z->bottom + offset.y);
}

void oNativePort::drawImage(int32_t imageno, const oZone* zp, const oColor* fore, const oColor* back, oMode mode) {
  oASSERT(fore != nullptr);
  // The source size follows from the zone, not from the image: with oScreenOnePoint at 4, a zone
  // 64 wide takes 16 units of the image, starting at its top left.
  const oZone source = {0, 0, (zp->right - zp->left) / oScreenOnePoint, (zp->bottom - zp->top) / oScreenOnePoint,
                        0, 0};
  const bool picture = oImageKind(imageno) == kPictureImage || oImageKind(imageno) == kOtherPictureImage;
  if (picture && mode != 1) eraseZone(zp);
  // Mode 1 is see-through: no erasing above and no light colour here. In other modes a missing
  // back falls back to the port's background.
  const oColor* clear = mode == 1 ? nullptr : back ? back : &background;
  oGetBackend().drawImage(*this, imageno, source, *zp, *fore, clear);
}

void oNativePort::stretchImage(int32_t imageno, const oZone* z) {
  int32_t width, height;
  oGetImageSize(imageno, &width, &height);
  const bool picture = oImageKind(imageno) == kPictureImage || oImageKind(imageno) == kOtherPictureImage;
  if (picture) eraseZone(z);
  // Takes the whole image and scales it to z, unlike drawImage; light parts get the port's
  // background.
  oGetBackend().drawImage(*this, imageno, {0, 0, width, height, 0, 0}, *z, foreground, &background);
}
