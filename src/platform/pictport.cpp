/*
 * Turns port drawing calls into opcodes of one picture writer. Colour, pen, font and text mode are
 * state in a picture, so the port remembers what it last recorded and writes a change ahead of the
 * shape that needs it. Shapes without an opcode here are drawn on a temporary pixel map, whose
 * pixels are then recorded. The port comes from oNewPictPort and ends with finish or finishUFO,
 * which delete it, so no call may follow them.
 */
#include "platform/pictport.h"

#include <algorithm>
#include <cstring>

#include "base/assert.h"
#include "base/error.h"
#include "base/fonttable.h"
#include "base/pixmap.h"
#include "platform/fonts.h"
#include "platform/mufo.h"

namespace {
bool sameColor(const oColor& a, const oColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
bool monochrome(oColorConf c) { return !(c & occColor); }
constexpr int16_t kFrameCommentKind = 0x5745;  // "WE"
constexpr uint8_t kBoldAndItalic = 1 | 2;
}  // namespace

oPictPort* oNewPictPort(const oZone& bounds, oColorConf colorCap, uint8_t, int32_t, int32_t resArg) {
  const int32_t resolution = resArg ? resArg : 72;
  auto* port = new oPictPort;
  port->colorCap = colorCap;
  port->offset = {0, 0};
  port->portzone = bounds;
  // Sixteen points at the resolution are 16 * resolution / 72, or 2 * resolution / 9, rounded by
  // the added 4. At 300 dots per inch that is 604 / 9 = 67, and onePoint becomes 75 / 16 = 4.
  port->sixteenPoints = resArg ? (2 * resolution + 4) / 9 : 16;
  port->onePoint = resArg ? (port->sixteenPoints + 8) / 16 : 1;
  port->isPostScript = 0;
  port->clipzone = bounds;
  port->foreground = oBlack;
  port->background = oWhite;
  port->size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
  port->internalpict = std::make_unique<oPictWriter>(bounds, resolution);
  // A width of 400 gives dx = 105. The wider clip lets ink that strays somewhat past the bounds
  // stay in the picture.
  const int16_t dx = static_cast<int16_t>(port->size.x / 4 + 5), dy = static_cast<int16_t>(port->size.y / 4 + 5);
  port->internalpict->clip({static_cast<int16_t>(bounds.left - dx), static_cast<int16_t>(bounds.top - dy),
                            static_cast<int16_t>(bounds.right + dx), static_cast<int16_t>(bounds.bottom + dy), 0, 0});
  mSetThePort(port);
  // Records a space in each document font at the top left corner, so that the picture names these
  // fonts even when no later text uses them. Style bits other than the two lowest are dropped
  // first.
  for (const opsdf* p = opsDocFonts; p; p = p->next) {
    const oFontID font = oFontTable[p->fontix].fontid;
    const oFontID declared = {font.font, font.size, static_cast<uint8_t>(font.style & kBoldAndItalic)};
    port->drawDeluxeString(" ", oGetFontIndex(&declared, declared.size), bounds.left, bounds.top, &oBlack, 1);
  }
  return port;
}

oPictPort::~oPictPort() = default;

void oPictPort::setPort() {
  internalport = &mMiscGrafPort;
  oPlatformPort = internalport;
}

mHandle oPictPort::finish() {
  // The bytes are copied into the handle before the port goes, since deleting the port also
  // destroys the writer.
  mSetThePort(this);
  const std::vector<uint8_t> bytes = internalpict->finish();
  mHandle pict = mNewHandle(static_cast<int32_t>(bytes.size()));
  std::memcpy(*pict, bytes.data(), bytes.size());
  delete this;
  return pict;
}

mUFO* oPictPort::finishUFO() { return mCreateUFO(finish(), nullptr); }

void oPictPort::comment(int16_t datasize, const void* data) {
  oASSERT(datasize >= 0 && datasize <= 30);
  if (commentBuffer.empty()) commentBuffer.resize(30);
  std::memcpy(commentBuffer.data(), data, datasize);
  internalpict->comment(kFrameCommentKind, commentBuffer.data(), datasize);
}

// The remembered colours and pen start as black, white and 1, the state in which a picture begins,
// so a first use of those values records nothing.
void oPictPort::useFore(const oColor& c) {
  if (sameColor(c, recordedFore)) return;
  recordedFore = c;
  internalpict->foreColor(c);
}

void oPictPort::useBack(const oColor& c) {
  if (sameColor(c, recordedBack)) return;
  recordedBack = c;
  internalpict->backColor(c);
}

void oPictPort::usePen(oCoord thickness) {
  if (thickness == recordedPen) return;
  recordedPen = thickness;
  internalpict->penSize(thickness, thickness);
}

// recordedFont and recordedTextMode start at -1, so the first string records its font and mode.
// Mode 1 lays the glyphs over what is there; other modes become kSrcCopy. The size recorded is in
// pixels at the port's resolution.
void oPictPort::drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) {
  if (fontix != recordedFont) {
    const oFontID& fid = oFontTable[fontix].fontid;
    char name[kFontFamilyNameSize] = "";
    oGetFontFamilyName(fid, name);
    internalpict->font(fid.font, name, static_cast<int16_t>(oFontPixelSize(fontix, sixteenPoints)), fid.style);
    recordedFont = fontix;
  }
  const int16_t mode = m == 1 ? kSrcOr : kSrcCopy;
  if (mode != recordedTextMode) {
    internalpict->textMode(mode);
    recordedTextMode = mode;
  }
  useFore(*c);
  internalpict->text({x, y}, s);
}

// Records nothing yet: the size and colour wait in pen and penColor until lineTo. Line style and
// mode are not recorded.
void oPictPort::startDeluxeLine(oCoord size, const oColor* color, oLineStyle, oMode) {
  pen = size;
  penColor = *color;
}

void oPictPort::moveTo(oCoord x, oCoord y) { location = {x, y}; }
void oPictPort::move(oCoord x, oCoord y) { moveTo(location.x + x, location.y + y); }

// Pen and colour go first because they affect the opcodes after them. The end point then becomes
// the start of the next line.
void oPictPort::lineTo(oCoord x, oCoord y) {
  usePen(pen);
  useFore(penColor);
  internalpict->line(location, {x, y});
  location = {x, y};
}

void oPictPort::line(oCoord x, oCoord y) { lineTo(location.x + x, location.y + y); }

// A line from a point to itself still marks one pen's width and height, which makes the dot.
void oPictPort::dotAt(oCoord x, oCoord y) {
  moveTo(x, y);
  lineTo(x, y);
}

void oPictPort::endLine() {}

void oPictPort::paintZone(const oZone* z, const oColor* c) {
  useFore(*c);
  internalpict->shape(kOpPaintRect, *z);
}

void oPictPort::eraseZone(const oZone* z) {
  // Erasing fills with the picture's background colour, so that must be up to date first.
  useBack(background);
  internalpict->shape(kOpEraseRect, *z);
}

void oPictPort::frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle, oMode) {
  usePen(thickness);
  useFore(*color);
  internalpict->shape(kOpFrameRect, *zp);
}

// A null colour means no fill and a zero borthickness no border. The border takes the port's
// foreground, not the fill colour.
void oPictPort::paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode, oCoord borthickness,
                             int) {
  if (npoints < 1) return;
  if (color) {
    useFore(*color);
    internalpict->polygon(kOpPaintPoly, vertices, npoints);
  }
  if (borthickness == 0) return;
  // The frame opcode joins consecutive points, so the first is repeated to draw the closing side:
  // a triangle is framed with four points.
  std::vector<oPoint> closed(vertices, vertices + npoints);
  closed.push_back(vertices[0]);
  usePen(borthickness);
  useFore(foreground);
  internalpict->polygon(kOpFramePoly, closed.data(), static_cast<int>(closed.size()));
}

void oPictPort::paintCircle(const oZone* z) {
  useFore(foreground);
  internalpict->shape(kOpPaintOval, *z);
}

// Draws on a one-bit map laid over the same zone, so the callback can use the port's own
// coordinates. Passing no background to recordPixels selects kSrcOr, which leaves what lies under
// the clear bits as it was. A zone without width or height gives no map and records nothing.
void oPictPort::recordInk(const oZone& zone, const oColor& color, const std::function<void(oNativePort*)>& draw) {
  oZone mapZone = zone;
  std::unique_ptr<oPixMap> map(oNewPixMap(&mapZone, sixteenPoints, occMono));
  if (!map) return;
  map->onePoint = onePoint;
  map->eraseZone(&map->portzone);
  draw(map.get());
  recordPixels(map.get(), map->portzone, &color, nullptr);
}

void oPictPort::integralSign(const oZone* z, oCoord spacing, int multiplicity, int flags, oCoord thickness,
                             int rotation) {
  recordInk(*z, foreground, [&](oNativePort* map) {
    map->integralSign(z, spacing, multiplicity, flags, thickness, rotation);
  });
}

void oPictPort::paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways) {
  recordInk(*z, foreground, [&](oNativePort* map) { map->paintHorn(z, thickness, quadrant, sideways); });
}

// One-bit maps use fore and back, with a null back meaning that clear bits are transparent. Colour
// maps ignore both and are copied opaquely.
void oPictPort::recordPixels(oPixMap* map, const oZone& dest, const oColor* fore, const oColor* back) {
  uint8_t* brick;
  int32_t rowBytes;
  map->get24Data(&brick, &rowBytes);
  const int32_t w = map->size.x, h = map->size.y;
  if (monochrome(map->colorCap)) {
    useFore(fore ? *fore : oBlack);
    if (back) useBack(*back);
    internalpict->bitmap(brick, rowBytes, w, h, dest, back ? kSrcCopy : kSrcOr);
  } else {
    const oColorConf format = map->colorCap;
    const int step = occSizeByte(format);
    // Repacks the pixels as the pad, red, green, blue that directPixels takes, whatever the order
    // in the map. With w = 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The pad byte
    // stays zero.
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* p = brick + static_cast<size_t>(y) * rowBytes + x * step;
        uint8_t* q = rows.data() + (static_cast<size_t>(y) * w + x) * 4;
        q[1] = p[occRedPos(format)];
        q[2] = p[occGreenPos(format)];
        q[3] = p[occBluePos(format)];
      }
    internalpict->directPixels(rows.data(), 4 * w, w, h, dest, kSrcCopy);
  }
  // get24Data converts the pixels in place, so the map must get them back; false says they were
  // only read.
  map->set24Data(brick, false);
}

namespace {
// Where a pixel map lands at (x, y): scaled by the resolutions.
oZone landingOf(const oGraphPort* port, oCoord x, oCoord y, const oPixMap* from) {
  // The product is taken in 64 bits so that large maps do not overflow, and the divisor is at
  // least 1. A map 100 wide at sixteenPoints 16 lands on a port at 67 as 100 * 67 / 16 = 418.
  const int64_t w = int64_t{from->size.x} * port->sixteenPoints / std::max(1, from->sixteenPoints);
  const int64_t h = int64_t{from->size.y} * port->sixteenPoints / std::max(1, from->sixteenPoints);
  return {x, y, static_cast<int32_t>(x + w), static_cast<int32_t>(y + h), 0, 0};
}
}  // namespace

void oPictPort::restorePix(oCoord x, oCoord y, oPixMap* from) {
  recordPixels(from, landingOf(this, x, y, from), &oBlack, &oWhite);
}

void oPictPort::restoreColorize(oCoord x, oCoord y, oPixMap* from, const oColor* fore, const oColor* back) {
  recordPixels(from, landingOf(this, x, y, from), fore, back);
}

void oPictPort::restoreStretch(const oZone* z, oPixMap* from, oStretchMode) {
  recordPixels(from, *z, &oBlack, &oWhite);
}

void oPictPort::drawImage(int32_t imageno, const oZone* z, const oColor* fore, const oColor* back, oMode mode) {
  oZone mapZone = *z;
  std::unique_ptr<oPixMap> map(oNewPixMap(&mapZone, sixteenPoints, occXRGB));
  if (!map) return;
  // The copy into the picture is opaque, so parts the image leaves unpainted must already hold the
  // port's background.
  map->paintZone(&map->portzone, &background);
  map->drawImage(imageno, z, fore, back, mode);
  recordPixels(map.get(), map->portzone, nullptr, nullptr);
}

void oPictPort::stretchImage(int32_t imageno, const oZone* z) {
  oZone mapZone = *z;
  std::unique_ptr<oPixMap> map(oNewPixMap(&mapZone, sixteenPoints, occXRGB));
  if (!map) return;
  map->setColors(&foreground, &background);
  map->stretchImage(imageno, z);
  recordPixels(map.get(), map->portzone, nullptr, nullptr);
}

void oPictPort::clipToZone(const oZone* z) {
  // The base class goes first because the clip recorded is the clipzone it leaves, not z itself.
  oNativePort::clipToZone(z);
  internalpict->clip(clipzone);
}

// Records nothing here; a colour reaches the picture when a later drawing uses it.
void oPictPort::setColors(const oColor* fore, const oColor* back) { oNativePort::setColors(fore, back); }
