// The headless back end's drawing on native ports: Cairo on the image
// surface a port's internalport names.
#include <algorithm>

#include "base/assert.h"
#include "base/nativeport.h"
#include "platform/fonts_cairo.h"
#include "platform/headless.h"
#include "platform/surface_cairo.h"

namespace {
void setSource(cairo_t* cr, const oColor& c, double alphaScale = 1.0) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 * alphaScale);
}

// Draws on the port's surface in its local coordinates, clipped to its
// clip zone, for the life of the object.
class Drawing {
 public:
  explicit Drawing(const oNativePort& port) {
    oASSERT(port.internalport != nullptr);
    oSurface* surface = static_cast<oSurface*>(port.internalport);
    surface->changed = true;
    cr_ = surface->cr;
    cairo_save(cr_);
    cairo_translate(cr_, port.offset.x, port.offset.y);
    const oZone& c = port.clipzone;
    // An empty clip zone (its edges may be crossed) lets nothing through.
    cairo_rectangle(cr_, c.left, c.top, std::max(0.0, static_cast<double>(c.right) - c.left),
                    std::max(0.0, static_cast<double>(c.bottom) - c.top));
    cairo_clip(cr_);
  }
  ~Drawing() { cairo_restore(cr_); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  cairo_t* cr_;
};

void setLineMode(cairo_t* cr, const oColor& color, oMode mode) {
  switch (mode) {
    case 0: cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); setSource(cr, color); break;
    case 2: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); setSource(cr, color); break;
    case 3: cairo_set_operator(cr, CAIRO_OPERATOR_OVER); setSource(cr, color, 0.5); break;
    default: cairo_set_operator(cr, CAIRO_OPERATOR_OVER); setSource(cr, color); break;
  }
}

void setDash(cairo_t* cr, oLineStyle style, double thickness) {
  switch (style) {
    case oDotted: { const double d[] = {thickness, thickness}; cairo_set_dash(cr, d, 2, 0); break; }
    case oDashed: { const double d[] = {4 * thickness, 2 * thickness}; cairo_set_dash(cr, d, 2, 0); break; }
    case oSparseDotted: { const double d[] = {thickness, 3 * thickness}; cairo_set_dash(cr, d, 2, 0); break; }
    case oSolid: cairo_set_dash(cr, nullptr, 0, 0); break;
  }
}

void setPen(cairo_t* cr, const oPen& pen) {
  setLineMode(cr, pen.color, pen.mode);
  setDash(cr, pen.style, pen.thickness);
  cairo_set_line_width(cr, pen.thickness);
}
}  // namespace

void oHeadlessBackend::drawText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y,
                                const oColor& color) {
  Drawing d(port);
  cairo_set_operator(d.cr(), CAIRO_OPERATOR_OVER);
  setSource(d.cr(), color);
  oShowText(d.cr(), str, fontix, port.sixteenPoints, x, y);
}

void oHeadlessBackend::fillZone(const oNativePort& port, const oZone& z, const oColor& color, oMode mode) {
  Drawing d(port);
  setLineMode(d.cr(), color, mode);
  cairo_rectangle(d.cr(), z.left, z.top, static_cast<double>(z.right) - z.left,
                  static_cast<double>(z.bottom) - z.top);
  cairo_fill(d.cr());
}

void oHeadlessBackend::strokeSegment(const oNativePort& port, const oPen& pen, oPoint from, oPoint to) {
  Drawing d(port);
  cairo_t* cr = d.cr();
  const double half = pen.thickness / 2.0;
  setPen(cr, pen);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(cr, from.x + half, from.y + half);
  cairo_line_to(cr, to.x + half, to.y + half);
  cairo_stroke(cr);
}

void oHeadlessBackend::strokeFrame(const oNativePort& port, const oPen& pen, const oZone& z) {
  Drawing d(port);
  cairo_t* cr = d.cr();
  const double half = pen.thickness / 2.0;
  setPen(cr, pen);
  cairo_rectangle(cr, z.left + half, z.top + half, static_cast<double>(z.right) - z.left - pen.thickness,
                  static_cast<double>(z.bottom) - z.top - pen.thickness);
  cairo_stroke(cr);
}
