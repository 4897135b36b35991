/*
 * Draws text, lines and filled or framed zones on a port's cairo surface. Each drawing operation
 * sets up a short-lived Drawing, which applies the port's offset and clip zone and undoes both at
 * its end. Lines go through a single path shared by all ports: startDeluxeLine opens it, the move,
 * line and dot calls use it, and endLine closes it, so two ports cannot draw lines in turns. The
 * current port is likewise one shared pointer, cleared when the port it names is destroyed.
 */
#include "platform/nativeport.h"

#include <algorithm>

#include "base/assert.h"
#include "platform/fonts_cairo.h"
#include "platform/surface_cairo.h"

namespace {
oMeasurePort* currentPort = nullptr;

// The one line path being drawn: its port, pen and position.
struct LinePath {
  // Null while no path is open; checkPath compares it with the calling port.
  oNativePort* port = nullptr;
  oCoord thickness = 1;
  oColor color = {0, 0, 0, 255};
  oLineStyle style = oSolid;
  oMode mode = 1;
  oCoord x = 0;
  oCoord y = 0;
};
LinePath path;

void setSource(cairo_t* cr, const oColor& c, double alphaScale = 1.0) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 * alphaScale);
}

// Draws on the port's surface in its local coordinates, clipped to its
// clip zone, for the life of the object.
class Drawing {
 public:
  explicit Drawing(const oNativePort* port) {
    oASSERT(port->internalport != nullptr);
    cr_ = static_cast<oSurface*>(port->internalport)->cr;
    // Paired with the restore in the destructor, so offset, clip, operator, colour and dash do not
    // leak into the next drawing.
    cairo_save(cr_);
    cairo_translate(cr_, port->offset.x, port->offset.y);
    const oZone& c = port->clipzone;
    // An empty clip zone (its edges may be crossed) lets nothing through.
    cairo_rectangle(cr_, c.left, c.top, std::max(0.0, static_cast<double>(c.right) - c.left),
                    std::max(0.0, static_cast<double>(c.bottom) - c.top));
    cairo_clip(cr_);
  }
  ~Drawing() { cairo_restore(cr_); }
  // A copy would restore the same cairo state a second time.
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  cairo_t* cr_;
};

void fillZone(cairo_t* cr, const oZone& z) {
  // The extents are computed as doubles because the difference of two far apart 32-bit edges could
  // overflow.
  cairo_rectangle(cr, z.left, z.top, static_cast<double>(z.right) - z.left, static_cast<double>(z.bottom) - z.top);
  cairo_fill(cr);
}

// Mode 0 replaces what is there, 2 takes the difference (opaque white inverts, and drawing it
// again restores), 3 draws at half the colour's alpha, and others paint over.
void setLineMode(cairo_t* cr, const oColor& color, oMode mode) {
  switch (mode) {
    case 0: cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); setSource(cr, color); break;
    case 2: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); setSource(cr, color); break;
    case 3: cairo_set_operator(cr, CAIRO_OPERATOR_OVER); setSource(cr, color, 0.5); break;
    default: cairo_set_operator(cr, CAIRO_OPERATOR_OVER); setSource(cr, color); break;
  }
}

// Dash lengths follow the pen: a dashed line of thickness 2 has the pattern 8 on, 4 off.
void setDash(cairo_t* cr, oLineStyle style, double thickness) {
  switch (style) {
    case oDotted: { const double d[] = {thickness, thickness}; cairo_set_dash(cr, d, 2, 0); break; }
    case oDashed: { const double d[] = {4 * thickness, 2 * thickness}; cairo_set_dash(cr, d, 2, 0); break; }
    case oSparseDotted: { const double d[] = {thickness, 3 * thickness}; cairo_set_dash(cr, d, 2, 0); break; }
    case oSolid: cairo_set_dash(cr, nullptr, 0, 0); break;
  }
}

// The pen's square swept from one point to another.
void strokeSegment(const oNativePort* port, oCoord x0, oCoord y0, oCoord x1, oCoord y1) {
  Drawing d(port);
  cairo_t* cr = d.cr();
  // Path positions mean the pen's top-left corner, but cairo strokes around the centre. From (10,
  // 10) to (20, 10) with thickness 2, the square caps make the ink cover 10 to 22 across and 10 to
  // 12 down.
  const double half = path.thickness / 2.0;
  setLineMode(cr, path.color, path.mode);
  setDash(cr, path.style, path.thickness);
  cairo_set_line_width(cr, path.thickness);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(cr, x0 + half, y0 + half);
  cairo_line_to(cr, x1 + half, y1 + half);
  cairo_stroke(cr);
}

void checkPath(const oNativePort* port) { oASSERT(path.port == port && "a line path was started on this port"); }
}  // namespace

oMeasurePort* oCurrentPort() { return currentPort; }
void oSetCurrentPort(oMeasurePort* port) { currentPort = port; }

void oNativePort::setPort() { oSetCurrentPort(this); }

void oNativePort::unsetPort() {
  // If another port has become current meanwhile, it stays so.
  if (oCurrentPort() == this) oSetCurrentPort(nullptr);
}

oNativePort::~oNativePort() {
  oNativePort::unsetPort();
  // An open path must not keep pointing to a destroyed port.
  if (path.port == this) path.port = nullptr;
}

// The mode is not used: text is blended over what is there.
void oNativePort::drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode) {
  Drawing d(this);
  cairo_set_operator(d.cr(), CAIRO_OPERATOR_OVER);
  setSource(d.cr(), *c);
  oShowText(d.cr(), s, fontix, sixteenPoints, x, y);
}

void oNativePort::startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) {
  // Replaces a path that is still open, on whichever port; the position is (0, 0) until the first
  // moveTo.
  path = {this, size, *color, linestyle, mode, 0, 0};
}

void oNativePort::moveTo(oCoord x, oCoord y) {
  checkPath(this);
  path.x = x;
  path.y = y;
}

void oNativePort::move(oCoord x, oCoord y) { moveTo(path.x + x, path.y + y); }

void oNativePort::lineTo(oCoord x, oCoord y) {
  checkPath(this);
  strokeSegment(this, path.x, path.y, x, y);
  // The end becomes the new position, so successive calls join up.
  path.x = x;
  path.y = y;
}

void oNativePort::line(oCoord x, oCoord y) { lineTo(path.x + x, path.y + y); }

void oNativePort::dotAt(oCoord x, oCoord y) {
  checkPath(this);
  Drawing d(this);
  setLineMode(d.cr(), path.color, path.mode);
  // The square has its top-left corner at the point, as a stroke's pen does; the path's position
  // does not change.
  fillZone(d.cr(), {x, y, x + path.thickness, y + path.thickness, 0, 0});
}

void oNativePort::endLine() {
  checkPath(this);
  path.port = nullptr;
}

void oNativePort::paintZone(const oZone* z, const oColor* c) {
  Drawing d(this);
  // The colour replaces the pixels, alpha included, and is not blended with them.
  cairo_set_operator(d.cr(), CAIRO_OPERATOR_SOURCE);
  setSource(d.cr(), *c);
  fillZone(d.cr(), *z);
}

void oNativePort::eraseZone(const oZone* z) { paintZone(z, &background); }

void oNativePort::frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                            oMode mode) {
  Drawing d(this);
  cairo_t* cr = d.cr();
  const double half = thickness / 2.0;
  setLineMode(cr, *color, mode);
  setDash(cr, linestyle, thickness);
  cairo_set_line_width(cr, thickness);
  // Moved in by half the thickness so that the ink stays inside the zone: for 0 to 10 with
  // thickness 2 the stroked rectangle runs from 1 to 9 and the ink from 0 to 10.
  cairo_rectangle(cr, zp->left + half, zp->top + half, static_cast<double>(zp->right) - zp->left - thickness,
                  static_cast<double>(zp->bottom) - zp->top - thickness);
  cairo_stroke(cr);
}

void oNativePort::clipToZone(const oZone* z) {
  if (!z) {
    clipzone = portzone;
    return;
  }
  // The intersection keeps the clip from reaching beyond the port's own zone.
  oSectZone(z, &portzone, &clipzone);
}

void oNativePort::setColors(const oColor* fore, const oColor* back) {
  // Null means the default black or white here, not the colour set before.
  foreground = fore ? *fore : oBlack;
  background = back ? *back : oWhite;
}
