/*
 * Turns each drawing call into one line of text appended to calls, in the order the calls arrive,
 * so a test can compare the list with what it expects. The helpers at the top format numbers,
 * colors and zones in one fixed manner, which makes their exact wording part of what such tests
 * depend on. Only the constructor, clipToZone and setColors change the port's own fields; the
 * other methods just record their arguments.
 */
#include "platform/recordport.h"

#include <cstdio>

namespace {
// Output is cut at 511 characters, so a very long string argument loses the end of its line.
// Strings must be passed as c_str(), since the arguments go straight to snprintf.
std::string text(const char* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

std::string colorText(const oColor* c) { return text("%d,%d,%d,%d", c->red, c->green, c->blue, c->alpha); }
std::string zoneText(const oZone* z) { return text("%d,%d,%d,%d", z->left, z->top, z->right, z->bottom); }
}  // namespace

// The fields are set directly instead of through setColors and clipToZone, so calls starts out
// empty.
oRecordingPort::oRecordingPort(const oZone& zone, oCoord resolution) {
  sixteenPoints = resolution;
  onePoint = oOnePointOf(resolution);
  portzone = zone;
  clipzone = zone;
  size = {zone.right - zone.left, zone.bottom - zone.top};
  foreground = oBlack;
  background = oWhite;
}

void oRecordingPort::drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) {
  calls.push_back(text("drawDeluxeString \"%s\" font %d at %d,%d color %s mode %d", s, fontix, x, y,
                       colorText(c).c_str(), m));
}

void oRecordingPort::drawRotatedString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                                       int rotation) {
  calls.push_back(text("drawRotatedString \"%s\" font %d at %d,%d color %s mode %d rotation %d", s, fontix, x, y,
                       colorText(c).c_str(), m, rotation));
}

// The rotation is accepted but left out of the line.
void oRecordingPort::drawAsianString(const UniChar* a, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                                     int) {
  std::string codes;
  // Reads up to the terminating zero, so the string must have one. Codes are parted by single
  // blanks and padded to four digits: 0x41 and 0x4E00 become "0041 4E00".
  for (const UniChar* p = a; *p; ++p) codes += text("%s%04X", codes.empty() ? "" : " ", *p);
  calls.push_back(text("drawAsianString %s font %d at %d,%d color %s mode %d", codes.c_str(), fontix, x, y,
                       colorText(c).c_str(), m));
}

void oRecordingPort::startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) {
  calls.push_back(text("startDeluxeLine %d color %s style %d mode %d", size, colorText(color).c_str(),
                       static_cast<int>(linestyle), mode));
}

// Coordinates are recorded as passed; no pen position is kept or worked out from them.
void oRecordingPort::moveTo(oCoord x, oCoord y) { calls.push_back(text("moveTo %d,%d", x, y)); }
void oRecordingPort::move(oCoord x, oCoord y) { calls.push_back(text("move %d,%d", x, y)); }
void oRecordingPort::lineTo(oCoord x, oCoord y) { calls.push_back(text("lineTo %d,%d", x, y)); }
void oRecordingPort::line(oCoord x, oCoord y) { calls.push_back(text("line %d,%d", x, y)); }
void oRecordingPort::dotAt(oCoord x, oCoord y) { calls.push_back(text("dotAt %d,%d", x, y)); }
void oRecordingPort::endLine() { calls.push_back("endLine"); }

void oRecordingPort::paintZone(const oZone* z, const oColor* c) {
  calls.push_back("paintZone " + zoneText(z) + " color " + colorText(c));
}

// No color is passed here, nor for horns, integral signs and erased zones, so their lines show
// none; an earlier setColors line tells which colors were set.
void oRecordingPort::paintCircle(const oZone* z) { calls.push_back("paintCircle " + zoneText(z)); }

void oRecordingPort::paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways) {
  calls.push_back(text("paintHorn %s thickness %d quadrant %d sideways %d", zoneText(z).c_str(), thickness, quadrant,
                       sideways));
}

void oRecordingPort::integralSign(const oZone* z, oCoord spacing, int multiplicity, int loop, oCoord thickness,
                                  int rotation) {
  calls.push_back(text("integralSign %s spacing %d multiplicity %d loop %d thickness %d rotation %d",
                       zoneText(z).c_str(), spacing, multiplicity, loop, thickness, rotation));
}

void oRecordingPort::eraseZone(const oZone* z) { calls.push_back("eraseZone " + zoneText(z)); }

void oRecordingPort::frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                               oMode mode) {
  calls.push_back(text("frameZone %s thickness %d color %s style %d mode %d", zoneText(zp).c_str(), thickness,
                       colorText(color).c_str(), static_cast<int>(linestyle), mode));
}

// The line shows the zone as requested, not the clipzone that results from it and portzone. Null
// lifts the clipping back to the whole port and is recorded as "null".
void oRecordingPort::clipToZone(const oZone* z) {
  if (z) oSectZone(z, &portzone, &clipzone); else clipzone = portzone;
  calls.push_back("clipToZone " + (z ? zoneText(z) : std::string("null")));
}

// Null stands for black in front and white behind. The line is written after that choice, so null
// and an explicit default color leave the same text.
void oRecordingPort::setColors(const oColor* fore, const oColor* back) {
  foreground = fore ? *fore : oBlack;
  background = back ? *back : oWhite;
  calls.push_back("setColors " + colorText(&foreground) + " " + colorText(&background));
}

void oRecordingPort::arct(oCoord x1, oCoord y1, oCoord x2, oCoord y2, oCoord amt) {
  calls.push_back(text("arct %d,%d %d,%d radius %d", x1, y1, x2, y2, amt));
}

// Both colors are read without a null test, so unlike in setColors they must be given.
void oRecordingPort::drawImage(int32_t imageno, const oZone* z, const oColor* fore, const oColor* back, oMode mode) {
  calls.push_back(text("drawImage %d %d,%d,%d,%d fore %s back %s mode %d", imageno, z->left, z->top, z->right,
                       z->bottom, colorText(fore).c_str(), colorText(back).c_str(), mode));
}

void oRecordingPort::stretchImage(int32_t imageno, const oZone* z) {
  calls.push_back(text("stretchImage %d ", imageno) + zoneText(z));
}

// The line is joined from one piece per vertex, so the buffer limit of text() applies to each
// piece and not to the whole polygon. A triangle starts "paintPolygon 0,0 10,0 5,8 color"; with no
// points the color follows at once.
void oRecordingPort::paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode,
                                  oCoord borthickness, int flags) {
  std::string line = "paintPolygon";
  for (int i = 0; i < npoints; ++i) line += text(" %d,%d", vertices[i].x, vertices[i].y);
  calls.push_back(line + " color " + colorText(color) + text(" mode %d border %d flags %d", mode, borthickness, flags));
}
