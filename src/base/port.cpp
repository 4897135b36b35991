/*
 * Supplies what ports share or fall back on. A measuring port gives string widths, zones and
 * accent places from the back end and the font metrics, without drawing. In the general port the
 * basic drawing operations end in a failed assertion naming the operation, while a few compound
 * ones, such as drawString, startLine and polyLineTo, are built on them; a port that overrides the
 * basic ones gets these with them. Widgets start out here with the screen's resolution.
 */
#include "base/port.h"

#include <cstdio>
#include <cstring>

#include "base/assert.h"
#include "base/backend.h"
#include "base/fonttable.h"
#include "base/nativeport.h"
#include "base/region.h"

// The starting values of the first three agree: at 72 dots an inch a point is one pixel, so
// sixteen points are 16 pixels.
oCoord oScreenSixteenPoints = 16;
oCoord oScreenOnePoint = 1;
oCoord oScreenResolution = 72;
int32_t EPSRESOLUTION = 16;
int32_t oScreenDepth = 32;
int32_t oScreenGrays = 0;

namespace {

bool isItalic(int fontix) { return (oFontTable[fontix].fontid.style & kStyleItalic) != 0; }

// How far a subscript moves in under a string's last character, in eighths
// of the baseline: 0 for characters whose foot juts out on the right
// ("A", "L", "_", "b", "h", "k" and 127), 2 for those whose top overhangs
// it ("F", "P", "T", "V", "W", "Y", "f", "v", "w"), 1 for every other.
int subscriptKick(unsigned char c) {
  switch (c) {
    case 'A': case 'L': case '_': case 'b': case 'h': case 'k': case 127: return 0;
    case 'F': case 'P': case 'T': case 'V': case 'W': case 'Y': case 'f': case 'v': case 'w': return 2;
    default: return 1;
  }
}

unsigned char lastCharacter(const char* str) {
  // An empty string gives 0, which subscriptKick treats as an ordinary character, so the subscript
  // is not shifted.
  const size_t length = std::strlen(str);
  return length ? static_cast<unsigned char>(str[length - 1]) : 0;
}
}  // namespace

// Widths come from the back end's fonts, heights from the font table's
// metrics.
oCoord oMeasurePort::stringWidth(const char* str, int fontix) {
  return oGetBackend().textWidth(str, fontix, sixteenPoints);
}

// The zone starts at (0, 0), with base and math measured down from its top: ascent 12 and math 4
// put math at 8.
void oMeasurePort::stringZone(const char* str, int fontix, oZone* zp) {
  const oFontMetrics m = *oGetMetrics(fontix, sixteenPoints);
  zp->left = 0;
  zp->top = 0;
  zp->right = stringWidth(str, fontix);
  zp->base = m.ascent;
  zp->bottom = m.ascent + m.descent;
  zp->math = m.ascent - m.math;
  // Italics lean out past their advance width, so the zone is widened, less for PostScript: base
  // 20 adds (20 + 2) / 4 = 5 on the screen and (20 + 4) / 8 = 3 there.
  if (isItalic(fontix)) zp->right += isPostScript ? (zp->base + 4) / 8 : (zp->base + 2) / 4;
}

// The subscript's shift follows the last character: with base 20, "T" gives (20 + 4) / 8 = 3, "A"
// gives (-20 + 4) / 8 = -2 and an ordinary letter 0.
void oMeasurePort::getAccentLoc(const char* str, int fontix, int32_t* left, int32_t* right, int32_t* subincurs) {
  oZone zone;
  stringZone(str, fontix, &zone);
  *left = zone.left;
  *right = zone.right;
  *subincurs = ((subscriptKick(lastCharacter(str)) - 1) * zone.base + 4) / 8;
  if (!isItalic(fontix)) return;
  // With base 20 the kick is 5: left moves by 5 and the subscript by 1 more. The right edge is
  // left alone, since stringZone has already widened it.
  const int32_t kick = (zone.base + 2) / 4;
  *left += kick;
  *subincurs += kick / 4;
}

void oMeasurePort::setPort() {
  // Measuring ports have no platform port of their own; they share mMiscGrafPort, which therefore
  // must not be disposed of with any one of them.
  internalport = &mMiscGrafPort;
  oPlatformPort = internalport;
}

void oMeasurePort::unsetPort() {
  // Does nothing when another port has become current in the meantime.
  if (oCurrentPort() == this) oSetCurrentPort(nullptr);
}

// Keeps the current port from pointing at a deleted object.
oMeasurePort::~oMeasurePort() { oMeasurePort::unsetPort(); }

// A drawing operation reached a port that does not provide it.
#define oPORT_LACKS(op) oAssertionFailed(__FILE__, __LINE__, "the port provides " op)

// The macro joins its argument to a string literal, so the operation must be given as a literal
// too.
void oGraphPort::unsetPort() { oPORT_LACKS("unsetPort"); }
void oGraphPort::setPort() { oPORT_LACKS("setPort"); }

void oGraphPort::drawString(const char* str, int fontix, oCoord x, oCoord y) {
  // Passes on the port's foreground, so overriding drawDeluxeString is enough to get plain strings
  // as well.
  drawDeluxeString(str, fontix, x, y, &foreground, 1);
}

void oGraphPort::drawDeluxeString(const char*, int, oCoord, oCoord, const oColor*, oMode) {
  oPORT_LACKS("drawDeluxeString");
}
void oGraphPort::drawRotatedString(const char*, int, oCoord, oCoord, const oColor*, oMode, int) {
  oPORT_LACKS("drawRotatedString");
}
void oGraphPort::drawAsianString(const UniChar*, int, oCoord, oCoord, const oColor*, oMode, int) {
  oPORT_LACKS("drawAsianString");
}
void oGraphPort::startDeluxeLine(oCoord, const oColor*, oLineStyle, oMode) { oPORT_LACKS("startDeluxeLine"); }

void oGraphPort::startLine(oCoord width) { startDeluxeLine(width, &foreground, oSolid, 1); }

void oGraphPort::moveTo(oCoord, oCoord) { oPORT_LACKS("moveTo"); }
void oGraphPort::move(oCoord, oCoord) { oPORT_LACKS("move"); }
void oGraphPort::lineTo(oCoord, oCoord) { oPORT_LACKS("lineTo"); }
void oGraphPort::line(oCoord, oCoord) { oPORT_LACKS("line"); }

// Goes on from the current position, so the line must have been started and moved to its first
// point before; with n = 0 nothing is drawn.
void oGraphPort::polyLineTo(const oPoint* points, int32_t n) {
  for (int32_t i = 0; i < n; ++i) lineTo(points[i].x, points[i].y);
}

void oGraphPort::dotAt(oCoord, oCoord) { oPORT_LACKS("dotAt"); }
void oGraphPort::arct(oCoord, oCoord, oCoord, oCoord, oCoord) { oPORT_LACKS("arct"); }
void oGraphPort::endLine() { oPORT_LACKS("endLine"); }
void oGraphPort::paintZone(const oZone*, const oColor*) { oPORT_LACKS("paintZone"); }
void oGraphPort::eraseZone(const oZone*) { oPORT_LACKS("eraseZone"); }
// An erase area is erased zone by zone.
void oGraphPort::eraseArea(oEraseArea* r) {
  for (const oZone& z : r->zones) eraseZone(&z);
}
void oGraphPort::paintPolygon(int, const oPoint*, const oColor*, oMode, oCoord, int) {
  oPORT_LACKS("paintPolygon");
}
void oGraphPort::frameZone(const oZone*, oCoord, const oColor*, oLineStyle, oMode) { oPORT_LACKS("frameZone"); }
void oGraphPort::paintCircle(const oZone*) { oPORT_LACKS("paintCircle"); }
void oGraphPort::integralSign(const oZone*, oCoord, int, int, oCoord, int) { oPORT_LACKS("integralSign"); }
void oGraphPort::paintHorn(const oZone*, oCoord, int, unsigned char) { oPORT_LACKS("paintHorn"); }

// Answers no instead of failing, so a caller can ask any port before it tries savePix, which does
// fail here.
uint8_t oGraphPort::saveIsOK(oCoord, oCoord, oPoint*) { return 0; }

void oGraphPort::savePix(oCoord, oCoord, oPixMap*) { oPORT_LACKS("savePix"); }
void oGraphPort::restorePix(oCoord, oCoord, oPixMap*) { oPORT_LACKS("restorePix"); }
void oGraphPort::restoreStretch(const oZone*, oPixMap*, oStretchMode) { oPORT_LACKS("restoreStretch"); }
void oGraphPort::restoreColorize(oCoord, oCoord, oPixMap*, const oColor*, const oColor*) {
  oPORT_LACKS("restoreColorize");
}
void oGraphPort::drawImage(int32_t, const oZone*, const oColor*, const oColor*, oMode) {
  oPORT_LACKS("drawImage");
}
void oGraphPort::stretchImage(int32_t, const oZone*) { oPORT_LACKS("stretchImage"); }
void oGraphPort::clipToZone(const oZone*) { oPORT_LACKS("clipToZone"); }
void oGraphPort::setColors(const oColor*, const oColor*) { oPORT_LACKS("setColors"); }

namespace {
// The first multiple of 25 at or below v (rounding toward minus infinity,
// so that a ruler starting above 0 still gets its first mark).
int32_t multipleOf25AtOrBelow(int32_t v) { return (v >= 0 ? v / 25 : -((-(int64_t)v + 24) / 25)) * 25; }
}  // namespace

void oGraphPort::drawGradations() {
  const oZone z = portzone;
  char label[16];
  // Adding 24 before rounding down gives the first multiple of 25 not above the top edge: top 30
  // gives 54 and then 50, top -30 gives -6 and then -25. The 64-bit y lets the last step go past
  // the range of oCoord without overflow.
  for (int64_t y = multipleOf25AtOrBelow(z.top + 24); z.bottom > y; y += 25) {
    const auto yc = static_cast<oCoord>(y);
    startLine(1);
    // Each mark is two strokes of length 10, running inward from the left and right edges.
    moveTo(z.left, yc);
    line(10, 0);
    moveTo(z.right - 1, yc);
    line(-10, 0);
    endLine();
    // The longest 32-bit number has 11 characters, so with the space and the closing null 13 of
    // the 16 bytes are used.
    std::snprintf(label, sizeof label, " %ld", static_cast<long>(yc));
    drawString(label, 0, z.left + 10, yc + 3);
    drawString(label, 0, z.right - 60, yc + 3);
  }
}

// The caller owns the port. Its platform port is set only by setPort, which the measuring methods
// here do not need.
oMeasurePort* oNewMeasurePort(oCoord sixteenPoints, uint8_t isPostScript) {
  auto* port = new oMeasurePort;
  port->sixteenPoints = sixteenPoints;
  port->onePoint = oOnePointOf(sixteenPoints);
  port->isPostScript = isPostScript;
  return port;
}

// The clip zone starts as the whole widget. The resolution is copied at this moment, so a later
// change of oScreenSixteenPoints does not reach widgets already set up.
void oWidget::initWidget(const oZone* bounds) {
  portzone = *bounds;
  clipzone = portzone;
  size = {portzone.right - portzone.left, portzone.bottom - portzone.top};
  foreground = oBlack;
  background = oWhite;
  sixteenPoints = oScreenSixteenPoints;
  onePoint = oOnePointOf(oScreenSixteenPoints);
  isPostScript = 0;
}
