// The headless back end's drawing on native ports: Cairo on the image
// surface a port's internalport names.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "base/assert.h"
#include "base/nativeport.h"
#include "platform/fonts_cairo.h"
#include "platform/headless.h"
#include "base/images.h"
#include "platform/patterns.h"
#include "platform/pixelbox.h"
#include "platform/resources.h"
#include "platform/strokerun.h"
#include "platform/surface_cairo.h"

namespace {
// Pens draw on the surface as on a monochrome port: it is a bitmap, or the
// screen has one bit a pixel.
bool drawsMonochrome(const oSurface* surface) { return surface->bitmap || oScreenDepth == 1; }

// A pixel word 0xAARRGGBB is dark when its grey, (2 red + 3 green + blue)
// / 6, is below the middle.
bool isDarkWord(uint32_t p) { return (2 * (p >> 16 & 0xFF) + 3 * (p >> 8 & 0xFF) + (p & 0xFF)) / 6 < 128; }

void setSource(cairo_t* cr, const oColor& c, double alphaScale = 1.0) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 * alphaScale);
}

// The pixel of the surface a port's local point lands on is the point
// plus this.
oPoint pixelShift(const oNativePort& port) {
  const oPoint origin = static_cast<const oSurface*>(port.internalport)->origin;
  return {port.offset.x - origin.x, port.offset.y - origin.y};
}

// Whether the context draws in its surface's pixels as they are.
bool hasIdentityMatrix(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == 0 && m.y0 == 0;
}

// The coordinates a drawing takes: the port's local ones, or those of the
// surface's context itself (the local ones plus the port's pixel shift).
enum class Space { Local, Surface };

// Draws on the port's surface, clipped to its clip zone, for the life of
// the object.
class Drawing {
 public:
  // Geometry is drawn without antialiasing, text with it.
  explicit Drawing(const oNativePort& port, bool geometry = true, Space space = Space::Local) {
    oASSERT(port.internalport != nullptr);
    oSurface* surface = static_cast<oSurface*>(port.internalport);
    surface->changed = true;
    surface->blank = false;
    monochrome_ = drawsMonochrome(surface);
    cr_ = surface->cr;
    cairo_save(cr_);
    const oPoint shift = pixelShift(port);
    const oPoint at = space == Space::Local ? oPoint{0, 0} : shift;
    if (space == Space::Local) cairo_translate(cr_, shift.x, shift.y);
    const oZone& c = port.clipzone;
    // An empty clip zone (its edges may be crossed) lets nothing through.
    cairo_rectangle(cr_, static_cast<double>(c.left) + at.x, static_cast<double>(c.top) + at.y,
                    std::max(0.0, static_cast<double>(c.right) - c.left),
                    std::max(0.0, static_cast<double>(c.bottom) - c.top));
    cairo_clip(cr_);
    if (geometry || monochrome_) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    offset_ = port.offset;
    surface_ = surface;
    background_ = port.background;
  }
  oPoint offset() const { return offset_; }
  const oColor& background() const { return background_; }
  oSurface* surface() const { return surface_; }
  // The port draws as a monochrome one: its surface is a bitmap or the
  // screen has one bit a pixel.
  bool monochrome() const { return monochrome_; }
  ~Drawing() { cairo_restore(cr_); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  cairo_t* cr() const { return cr_; }

 private:
  cairo_t* cr_;
  oPoint offset_ = {};
  oSurface* surface_ = nullptr;
  oColor background_ = {};
  bool monochrome_ = false;
};

// A pen or fill that copies or overlays an opaque colour in colour inks
// the union of its shapes in that colour, whatever their order.
bool inksOpaque(const oSurface* surface, const oColor& color, oMode mode) {
  return !drawsMonochrome(surface) && (mode == 0 || mode == 1) && color.alpha == 255;
}

// The surface keeps 32-bit pixels that a port's drawing reaches by a
// whole-pixel shift alone: an image surface not scaled as a printed page is.
bool takesWholePixels(const oSurface* surface) {
  if (cairo_surface_get_type(surface->image) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface->image) != CAIRO_FORMAT_ARGB32)
    return false;
  return hasIdentityMatrix(surface->cr);
}

// The pixels of the port's surface that the box of its local coordinates
// between x0 and x1, y0 and y1 (in either order) covers inside the clip
// zone; empty when it covers none.
PixelBox wholePixelBox(const oNativePort& port, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  cairo_surface_t* image = static_cast<const oSurface*>(port.internalport)->image;
  const oZone& c = port.clipzone;
  const oPoint shift = pixelShift(port);
  const int64_t width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  const auto device = [](int64_t v, int64_t shift, int64_t size) { return std::clamp<int64_t>(v + shift, 0, size); };
  return {device(std::max<int64_t>(std::min(x0, x1), c.left), shift.x, width),
          device(std::max<int64_t>(std::min(y0, y1), c.top), shift.y, height),
          device(std::min<int64_t>(std::max(x0, x1), c.right), shift.x, width),
          device(std::min<int64_t>(std::max(y0, y1), c.bottom), shift.y, height)};
}

uint32_t opaqueWord(const oColor& color) {
  return 0xFF000000u | uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | uint32_t{color.blue};
}

// Fills the box of the port's local coordinates between x0 and x1, y0 and
// y1 (in either order) with an opaque colour, inside the clip zone: a box
// at whole pixels covers exactly the pixels inside it, as Cairo's fill of
// it does, so they are written directly, without a path; white on a blank
// surface is there already. False, with nothing drawn, when the port's
// surface is not one such writing reaches.
bool fillWholePixels(const oNativePort& port, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const oColor& color) {
  oASSERT(port.internalport != nullptr);
  auto* surface = static_cast<oSurface*>(port.internalport);
  if (!takesWholePixels(surface)) return false;
  surface->changed = true;
  cairo_surface_t* image = surface->image;
  const PixelBox box = wholePixelBox(port, x0, y0, x1, y1);
  const uint32_t word = opaqueWord(color);
  if (box.empty() || (surface->blank && word == 0xFFFFFFFFu)) return true;
  surface->blank = false;
  cairo_surface_flush(image);
  oFillPixelBox(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image)),
                cairo_image_surface_get_stride(image) / 4, box, word);
  cairo_surface_mark_dirty_rectangle(image, static_cast<int>(box.left), static_cast<int>(box.top),
                                     static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top));
  return true;
}

// A segment of a solid opaque pen along a row or a column is the box its
// square caps end, at whole pixels: the pen's square swept from one
// corner to the other. False, with nothing drawn, for any other segment.
bool strokeWholePixels(const oNativePort& port, const oPen& pen, oPoint from, oPoint to) {
  if (pen.thickness < 1 || (from.x != to.x && from.y != to.y) || (from.x == to.x && from.y == to.y)) return false;
  return fillWholePixels(port, std::min(from.x, to.x), std::min(from.y, to.y),
                         int64_t{std::max(from.x, to.x)} + pen.thickness,
                         int64_t{std::max(from.y, to.y)} + pen.thickness, pen.color);
}

// How far past its points Cairo reckons a square-capped stroke of the
// width may reach, as it bounds a stroke not along rows and columns: the
// cap's corner, or the longest miter when joins are mitred.
double squareCappedReach(cairo_t* cr, double width) {
  double reach = M_SQRT1_2;
  const double miter = M_SQRT2 * cairo_get_miter_limit(cr);
  if (cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER && reach < miter) reach = miter;
  return reach * width;
}

// A run of a solid opaque pen on a surface of whole pixels is inked as
// Cairo strokes it, without a path. False, with nothing drawn, for any
// other run or one Cairo strokes another way.
bool strokeRunPixels(const oNativePort& port, const oPen& pen, oPoint from, const oPoint* points, int32_t n) {
  oASSERT(port.internalport != nullptr);
  auto* surface = static_cast<oSurface*>(port.internalport);
  if (pen.style != oSolid || !inksOpaque(surface, pen.color, pen.mode) || !takesWholePixels(surface) ||
      !(cairo_get_tolerance(surface->cr) < pen.thickness / 2.0))
    return false;
  cairo_surface_t* image = surface->image;
  cairo_surface_flush(image);
  const oRunImage pixels = {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image)),
                            cairo_image_surface_get_stride(image) / 4, cairo_image_surface_get_width(image),
                            cairo_image_surface_get_height(image)};
  cairo_t* cr = surface->cr;
  const oRunStroke stroke = {pixelShift(port), port.clipzone, pen.thickness, squareCappedReach(cr, pen.thickness),
                             cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER && cairo_get_miter_limit(cr) >= M_SQRT2};
  if (!oInkSquareCappedRun(pixels, stroke, from, points, n, opaqueWord(pen.color))) return false;
  surface->changed = true;
  surface->blank = false;
  cairo_surface_mark_dirty(image);
  return true;
}

void setLineMode(cairo_t* cr, const oColor& color, oMode mode) {
  switch (mode) {
    case 0: cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); setSource(cr, color); break;
    case 2: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); setSource(cr, color); break;
    case 3: cairo_set_operator(cr, CAIRO_OPERATOR_OVER); setSource(cr, color, 0.5); break;
    default: cairo_set_operator(cr, CAIRO_OPERATOR_OVER); setSource(cr, color); break;
  }
}

void setPen(cairo_t* cr, const oPen& pen) {
  setLineMode(cr, pen.color, pen.mode);
  cairo_set_line_width(cr, pen.thickness);
}

// An 8 by 8 pattern repeated from the surface's origin: set bits opaque.
cairo_pattern_t* patternMask(const oPattern& bits, oPoint offset) {
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
  unsigned char* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) data[y * stride + x] = (bits[y] >> (7 - x)) & 1 ? 255 : 0;
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* mask = cairo_pattern_create_for_surface(tile);
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(mask, CAIRO_EXTEND_REPEAT);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, offset.x, offset.y);
  cairo_pattern_set_matrix(mask, &m);
  return mask;
}

// Strokes the current path; with a pattern (a styled pen) only where the
// pattern has set bits, repeated from the surface's origin (offset in the
// path's coordinates).
void strokeWithPattern(cairo_t* cr, const oPattern* pattern, oPoint offset) {
  if (!pattern) {
    cairo_stroke(cr);
    return;
  }
  cairo_push_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_stroke(cr);
  cairo_pop_group_to_source(cr);
  // Outside the stroke the group is clear: copying it would clear the
  // destination there too.
  if (cairo_get_operator(cr) == CAIRO_OPERATOR_SOURCE) cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pattern_t* mask = patternMask(*pattern, offset);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
}

// The pixel combinations Cairo has no operator for.
uint32_t combined(uint32_t word, const oColor& color, const oColor& back, oMode mode) {
  const uint32_t rgb = word & 0xFFFFFF;
  const auto wordOf = [](const oColor& c) {
    return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | uint32_t{c.blue};
  };
  if (mode == kInvertMode) return 0xFF000000u | (rgb ^ 0xFFFFFF);
  if (mode == kExchangeMode) {
    const uint32_t b = wordOf(back), h = wordOf(color);
    return 0xFF000000u | (rgb == b ? h : rgb == h ? b : rgb);
  }
  const int src[3] = {color.red, color.green, color.blue};
  int c[3] = {static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
  for (int k = 0; k < 3; ++k)
    c[k] = mode == 2 ? std::max(0, c[k] - (255 - src[k])) : c[k] + (src[k] - c[k]) * 49152 / 65535;
  return 0xFF000000u | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 |
         static_cast<uint32_t>(c[2]);
}

bool isCombined(oMode mode) { return mode == 2 || mode == 3 || mode == kInvertMode || mode == kExchangeMode; }

bool isFeedback(oMode mode) { return mode == kInvertMode || mode == kExchangeMode; }

// A monochrome port has no shades to subtract or blend: subtracting adds
// the pattern's black, as overlaying does, and blending copies.
oMode monochromeMode(oMode mode) { return mode == 2 ? 1 : mode == 3 ? 0 : mode; }

// Combines with the colour each pixel of the box that the coverage mask
// (its rows from the box's top left, null for all of them) covers at
// least half.
void combineCovered(cairo_surface_t* target, const PixelBox& box, const unsigned char* cov, int cstride,
                    const oColor& color, const oColor& back, oMode mode) {
  unsigned char* px = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int64_t y = box.top; y < box.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(px + y * stride);
    const unsigned char* covered = cov ? cov + (y - box.top) * cstride - box.left : nullptr;
    for (int64_t x = box.left; x < box.right; ++x)
      if (!covered || covered[x] >= 128) row[x] = combined(row[x], color, back, mode);
  }
  cairo_surface_mark_dirty(target);
}

// Subtracting, blending and feedback are done on the pixels: drawMask
// draws the shape opaque on a mask with the drawing's coordinates and
// clip, and each pixel the mask covers at least half is combined with the
// colour (feedback exchanges the port's background and the colour). With
// a reach (0 or more) the mask covers only the path's extent widened by
// it, so that feedback on a small zone does not pass over the whole clip.
template <class DrawMask>
void combinePixels(const Drawing& d, const oColor& color, const oColor& back, oMode mode, DrawMask drawMask,
                   double reach = -1) {
  cairo_t* cr = d.cr();
  cairo_surface_t* target = d.surface()->image;
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  if (reach >= 0) {
    double px1, py1, px2, py2;
    cairo_path_extents(cr, &px1, &py1, &px2, &py2);
    x1 = std::max(x1, px1 - reach - 1);
    y1 = std::max(y1, py1 - reach - 1);
    x2 = std::min(x2, px2 + reach + 1);
    y2 = std::min(y2, py2 + reach + 1);
    if (x2 <= x1 || y2 <= y1) {
      cairo_new_path(cr);
      return;
    }
  }
  cairo_user_to_device(cr, &x1, &y1);
  cairo_user_to_device(cr, &x2, &y2);
  const int left = std::clamp(static_cast<int>(std::floor(x1)), 0, width);
  const int top = std::clamp(static_cast<int>(std::floor(y1)), 0, height);
  const int right = std::clamp(static_cast<int>(std::ceil(x2)), left, width);
  const int bottom = std::clamp(static_cast<int>(std::ceil(y2)), top, height);
  if (right == left || bottom == top) {
    cairo_new_path(cr);
    return;
  }
  // The mask covers only the clip's bounds, at their device position.
  cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top);
  cairo_t* mc = cairo_create(coverage);
  cairo_translate(mc, -left, -top);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_transform(mc, &m);
  cairo_set_antialias(mc, CAIRO_ANTIALIAS_NONE);
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_rectangle(mc, x1, y1, x2 - x1, y2 - y1);
  cairo_clip(mc);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_append_path(mc, path);
  cairo_path_destroy(path);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  drawMask(mc);
  cairo_destroy(mc);
  cairo_surface_flush(coverage);
  cairo_surface_flush(target);
  combineCovered(target, {left, top, right, bottom}, cairo_image_surface_get_data(coverage),
                 cairo_image_surface_get_stride(coverage), color, back, mode);
  cairo_surface_destroy(coverage);
}

// A zone of the port, and its clip zone, at whole device pixels cover
// exactly the pixels inside both, as their mask would: they are combined
// without drawing one. False when the port is scaled or placed between
// pixels.
bool combineWholePixelZone(const Drawing& d, const oNativePort& port, const oZone& z, const oColor& color,
                           oMode mode) {
  cairo_t* cr = d.cr();
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const auto whole = [](double v) { return v == std::floor(v); };
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || !whole(m.x0) || !whole(m.y0)) return false;
  const PixelBox box = wholePixelBox(port, z.left, z.top, z.right, z.bottom);
  if (!box.empty()) {
    cairo_surface_t* target = d.surface()->image;
    cairo_surface_flush(target);
    combineCovered(target, box, nullptr, 0, color, d.background(), mode);
  }
  return true;
}

// Fills the current path black through the pattern; copying (mode 0)
// paints the pattern's clear bits white, overlaying leaves them.
void fillThroughPattern(const Drawing& d, const oPattern& pattern, oMode mode) {
  cairo_t* cr = d.cr();
  cairo_save(cr);
  cairo_clip(cr);
  if (mode == 0) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSource(cr, oWhite);
    cairo_paint(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  setSource(cr, oBlack);
  cairo_pattern_t* mask = patternMask(pattern, d.offset());
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_restore(cr);
}

void fillPath(const Drawing& d, const oColor& color, oMode mode) {
  if (d.monochrome() && !isFeedback(mode)) {
    fillThroughPattern(d, *fillStyle(true, color).pattern, monochromeMode(mode));
    return;
  }
  if (isCombined(mode)) {
    combinePixels(d, color, d.background(), mode, [](cairo_t* mc) { cairo_fill(mc); }, 0);
    return;
  }
  setLineMode(d.cr(), color, mode);
  cairo_fill(d.cr());
}

// Strokes the current path with the pen through its pattern (null for
// none); a combined mode strokes a mask. On a monochrome port the pen is
// black through its pattern, which copying (mode 0) lays on white.
void strokePath(const Drawing& d, const oPen& pen, const oPattern* pattern) {
  cairo_t* cr = d.cr();
  if (d.monochrome() && !isFeedback(pen.mode)) {
    cairo_set_line_width(cr, pen.thickness);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (monochromeMode(pen.mode) == 0) {
      setSource(cr, oWhite);
      cairo_stroke_preserve(cr);
    }
    setSource(cr, oBlack);
    strokeWithPattern(cr, pattern, d.offset());
    return;
  }
  if (!isCombined(pen.mode)) {
    setPen(cr, pen);
    strokeWithPattern(cr, pattern, d.offset());
    return;
  }
  const cairo_line_cap_t cap = cairo_get_line_cap(cr);
  combinePixels(
      d, pen.color, d.background(), pen.mode,
      [&](cairo_t* mc) {
        cairo_set_line_width(mc, pen.thickness);
        cairo_set_line_cap(mc, cap);
        strokeWithPattern(mc, pattern, d.offset());
      },
      pen.thickness);
}
}  // namespace

void oHeadlessBackend::drawText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y,
                                const oColor& color) {
  // The font is set outside the drawing's saved state, where the surface's
  // context keeps its scaled font from one text to the next; on a context
  // drawing in its pixels as they are, the glyphs are placed in its own
  // coordinates, since a translation would drop the scaled font.
  auto* surface = static_cast<oSurface*>(port.internalport);
  oSetTextFont(surface->cr, fontix, port.sixteenPoints, !drawsMonochrome(surface));
  const Space space = hasIdentityMatrix(surface->cr) ? Space::Surface : Space::Local;
  Drawing d(port, false, space);
  cairo_set_operator(d.cr(), CAIRO_OPERATOR_OVER);
  setSource(d.cr(), d.monochrome() ? oBlack : color);
  oShowGlyphs(d.cr(), str, fontix, port.sixteenPoints, x, y, space == Space::Surface ? pixelShift(port) : oPoint{0, 0});
}

void oHeadlessBackend::ghostText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y,
                                 const oColor& color, oMode mode) {
  if (!*str) return;
  Drawing d(port, false);
  combinePixels(d, color, port.background, mode,
                [&](cairo_t* mc) { oShowText(mc, str, fontix, port.sixteenPoints, x, y); });
}

void oHeadlessBackend::fillZone(const oNativePort& port, const oZone& z, const oColor& color, oMode mode) {
  if (inksOpaque(static_cast<const oSurface*>(port.internalport), color, mode) &&
      fillWholePixels(port, z.left, z.top, z.right, z.bottom, color))
    return;
  Drawing d(port);
  const bool throughPattern = d.monochrome() && !isFeedback(mode);
  if (isCombined(mode) && !throughPattern && combineWholePixelZone(d, port, z, color, mode)) return;
  cairo_rectangle(d.cr(), z.left, z.top, static_cast<double>(z.right) - z.left,
                  static_cast<double>(z.bottom) - z.top);
  fillPath(d, color, mode);
}

// A lone segment of a solid opaque pen along a row or a column is filled
// at whole pixels; any other is a run of one.
void oHeadlessBackend::strokeSegment(const oNativePort& port, const oPen& pen, oPoint from, oPoint to) {
  if (pen.style == oSolid && inksOpaque(static_cast<const oSurface*>(port.internalport), pen.color, pen.mode) &&
      strokeWholePixels(port, pen, from, to))
    return;
  strokeRun(port, pen, from, &to, 1);
}

// Each segment is a path of its own, with its own square caps. An opaque
// pen copying or overlaying in colour inks the union of its segments, so
// the segments that share a pattern are stroked together (a solid one's
// pixels found without Cairo where they can be); any other pen combines
// pixels where segments overlap and strokes them one by one.
void oHeadlessBackend::strokeRun(const oNativePort& port, const oPen& pen, oPoint from, const oPoint* points,
                                 int32_t n) {
  if (strokeRunPixels(port, pen, from, points, n)) return;
  Drawing d(port);
  cairo_t* cr = d.cr();
  const double half = pen.thickness / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  const bool together = inksOpaque(d.surface(), pen.color, pen.mode);
  const oPattern* pathPattern = nullptr;
  bool pathHolds = false;
  for (int32_t i = 0; i < n; ++i) {
    const oPoint to = points[i];
    const oPattern* pattern =
        SetDrawStyle(d.monochrome(), pen.color, pen.style, to.x - from.x, to.y - from.y).pattern;
    if (pathHolds && (!together || pattern != pathPattern)) strokePath(d, pen, pathPattern);
    cairo_move_to(cr, from.x + half, from.y + half);
    cairo_line_to(cr, to.x + half, to.y + half);
    pathPattern = pattern;
    pathHolds = true;
    from = to;
  }
  if (pathHolds) strokePath(d, pen, pathPattern);
}

namespace {
// A frame of a solid opaque pen round an inside it leaves open is four
// boxes at whole pixels: the rows along the top and the bottom, the
// columns between them. False, with nothing drawn, for any other frame.
bool frameWholePixels(const oNativePort& port, const oPen& pen, const oZone& z) {
  const int64_t t = pen.thickness, left = z.left, top = z.top, right = z.right, bottom = z.bottom;
  if (pen.style != oSolid || t < 1 || right - left <= 2 * t || bottom - top <= 2 * t ||
      !inksOpaque(static_cast<const oSurface*>(port.internalport), pen.color, pen.mode) ||
      !takesWholePixels(static_cast<const oSurface*>(port.internalport)))
    return false;
  fillWholePixels(port, left, top, right, top + t, pen.color);
  fillWholePixels(port, left, bottom - t, right, bottom, pen.color);
  fillWholePixels(port, left, top + t, left + t, bottom - t, pen.color);
  fillWholePixels(port, right - t, top + t, right, bottom - t, pen.color);
  return true;
}
}  // namespace

void oHeadlessBackend::strokeFrame(const oNativePort& port, const oPen& pen, const oZone& z) {
  if (frameWholePixels(port, pen, z)) return;
  Drawing d(port);
  cairo_t* cr = d.cr();
  const double half = pen.thickness / 2.0;
  cairo_rectangle(cr, z.left + half, z.top + half, static_cast<double>(z.right) - z.left - pen.thickness,
                  static_cast<double>(z.bottom) - z.top - pen.thickness);
  // Feedback frames are drag outlines: grey. Other frames take the frame
  // patterns of their style, and on a monochrome port of their shade.
  const oPattern* pattern = nullptr;
  if (isFeedback(pen.mode)) pattern = &mGrayPat;
  else if (d.monochrome()) pattern = MacLinePats[2][pen.style][mMonoLineColor(pen.color)];
  else if (pen.style != oSolid) pattern = MacLinePats[2][pen.style][0];
  strokePath(d, pen, pattern);
}

void oHeadlessBackend::fillPolygon(const oNativePort& port, const oPoint* points, int npoints, const oColor& color,
                                   oMode mode) {
  if (npoints < 1) return;
  Drawing d(port);
  cairo_move_to(d.cr(), points[0].x, points[0].y);
  for (int i = 1; i < npoints; ++i) cairo_line_to(d.cr(), points[i].x, points[i].y);
  cairo_close_path(d.cr());
  fillPath(d, color, mode);
}

void oHeadlessBackend::fillOval(const oNativePort& port, const oZone& z, const oColor& color) {
  const double w = static_cast<double>(z.right) - z.left, h = static_cast<double>(z.bottom) - z.top;
  if (w <= 0 || h <= 0) return;
  Drawing d(port);
  cairo_save(d.cr());
  cairo_translate(d.cr(), z.left + w / 2, z.top + h / 2);
  cairo_scale(d.cr(), w / 2, h / 2);
  cairo_arc(d.cr(), 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(d.cr());
  fillPath(d, color, 0);
}

// The pen's rectangle is set down along the arc, close enough that the
// marks join; its top left runs on the oval inscribed in the zone less the
// pen's size, so that the pen stays inside the zone.
void oHeadlessBackend::frameArc(const oNativePort& port, const oZone& z, int startAngle, int arcAngle,
                                oPoint penSize, const oColor& color) {
  const double rx = (static_cast<double>(z.right) - z.left - penSize.x) / 2;
  const double ry = (static_cast<double>(z.bottom) - z.top - penSize.y) / 2;
  if (rx < 0 || ry < 0) return;
  const double cx = z.left + rx, cy = z.top + ry;
  Drawing d(port);
  const int steps = std::max(8, static_cast<int>(std::ceil((rx + ry) * std::abs(arcAngle) / 90.0 * 2)));
  for (int i = 0; i <= steps; ++i) {
    const double a = (startAngle + static_cast<double>(arcAngle) * i / steps) * std::numbers::pi / 180;
    const double x = std::round(cx + rx * std::sin(a)), y = std::round(cy - ry * std::cos(a));
    cairo_rectangle(d.cr(), x, y, penSize.x, penSize.y);
  }
  cairo_set_fill_rule(d.cr(), CAIRO_FILL_RULE_WINDING);
  fillPath(d, color, 0);
}

namespace {
// The source's pixels as a mask: dark pixels opaque.
cairo_surface_t* darkPixels(cairo_surface_t* image) {
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_surface_flush(image);
  const unsigned char* src = cairo_image_surface_get_data(image);
  const int sstride = cairo_image_surface_get_stride(image);
  unsigned char* dst = cairo_image_surface_get_data(mask);
  const int dstride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(src + y * sstride)[x];
      dst[y * dstride + x] = isDarkWord(p) ? 255 : 0;
    }
  }
  cairo_surface_mark_dirty(mask);
  return mask;
}
}  // namespace

namespace {
// On a monochrome port what was copied or drawn into the zone becomes
// black where it is dark and white elsewhere.
void keepBlackAndWhite(const oNativePort& port, const oZone& zone) {
  auto* surface = static_cast<oSurface*>(port.internalport);
  if (!drawsMonochrome(surface)) return;
  oZone z;
  if (!oSectZone(&zone, &port.clipzone, &z)) return;
  const oSurfacePixels px = oGetSurfacePixels(surface);
  const oPoint shift = pixelShift(port);
  const int left = std::clamp(z.left + shift.x, 0, px.width);
  const int right = std::clamp(z.right + shift.x, left, px.width);
  const int top = std::clamp(z.top + shift.y, 0, px.height);
  const int bottom = std::clamp(z.bottom + shift.y, top, px.height);
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(px.data + static_cast<size_t>(y) * px.stride);
    for (int x = left; x < right; ++x) row[x] = isDarkWord(row[x]) ? 0xFF000000u : 0xFFFFFFFFu;
  }
  oSurfacePixelsChanged(surface);
}

void copyOnto(oSurface* from, const oZone& fz, const oNativePort& to, const oZone& tz, const oColor* fore,
              const oColor* back) {
  const double fw = static_cast<double>(fz.right) - fz.left, fh = static_cast<double>(fz.bottom) - fz.top;
  const double tw = static_cast<double>(tz.right) - tz.left, th = static_cast<double>(tz.bottom) - tz.top;
  if (fw <= 0 || fh <= 0 || tw <= 0 || th <= 0) return;
  cairo_surface_flush(from->image);
  Drawing d(to);
  cairo_t* cr = d.cr();
  cairo_rectangle(cr, tz.left, tz.top, tw, th);
  cairo_clip(cr);
  if (back || !fore) {
    if (back) setSource(cr, *back);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  }
  cairo_translate(cr, tz.left, tz.top);
  cairo_scale(cr, tw / fw, th / fh);
  cairo_translate(cr, -fz.left, -fz.top);
  if (!fore) {
    cairo_set_source_surface(cr, from->image, from->origin.x, from->origin.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    return;
  }
  if (back) cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  setSource(cr, *fore);
  cairo_surface_t* mask = darkPixels(from->image);
  cairo_mask_surface(cr, mask, from->origin.x, from->origin.y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_surface_destroy(mask);
}
}  // namespace

void oHeadlessBackend::copyPixels(oSurface* from, const oZone& fz, const oNativePort& to, const oZone& tz,
                                  const oColor* fore, const oColor* back) {
  copyOnto(from, fz, to, tz, fore, back);
  keepBlackAndWhite(to, tz);
}

namespace {
// An icon's bits as a surface: set bits in fore, clear ones in back or
// clear. Rows are rowBytes bytes, the most significant bit the leftmost.
cairo_surface_t* iconSurface(const uint8_t* bits, int size, int rowBytes, const oColor& fore, const oColor* back) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  auto word = [](const oColor& c) {
    return 0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | uint32_t{c.blue};
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool set = bits[y * rowBytes + x / 8] & (0x80 >> (x % 8));
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = set ? word(fore) : back ? word(*back) : 0u;
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// A surface a cache holds: released with its entry, and with the cache
// when the program ends.
struct HeldSurface {
  cairo_surface_t* surface = nullptr;
  HeldSurface() = default;
  explicit HeldSurface(cairo_surface_t* s) : surface(s) {}
  HeldSurface(const HeldSurface&) = delete;
  HeldSurface& operator=(const HeldSurface&) = delete;
  ~HeldSurface() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// The pictures of the resource file, each read once: a graph's frame draws
// its picture at every image, and a PNG file is slow to decode.
cairo_surface_t* pictureFile(const std::string& path) {
  static std::map<std::string, HeldSurface> read;
  HeldSurface& picture = read[path];
  if (!picture.surface) picture.surface = cairo_image_surface_create_from_png(path.c_str());
  return picture.surface;
}

// The picture of the resource file in force with the id, or null when the
// file has none; the path of each is found once for the file.
cairo_surface_t* pictureOf(int16_t id) {
  static std::map<int16_t, cairo_surface_t*> found;
  static uint32_t foundIn = 0;
  if (foundIn != oResourceFileNumber()) {
    found.clear();
    foundIn = oResourceFileNumber();
  }
  const auto [at, added] = found.try_emplace(id, nullptr);
  if (added) {
    const std::string path = oGetPicturePath(id);
    if (!path.empty()) at->second = pictureFile(path);
  }
  return at->second;
}

cairo_surface_t* imageSurface(int32_t imageno, const oColor& fore, const oColor* back) {
  const int16_t id = mImageResourceID(imageno);
  switch (oImageKind(imageno)) {
    case kIconImage: {
      const std::vector<uint8_t>* icon = oGetIcon(id);
      oASSERT(icon && "the icon is in the resource file");
      return iconSurface(icon->data(), 32, 4, fore, back);
    }
    case kSmallIconImage: {
      const std::vector<uint8_t>* icons = oGetSmallIcons(id);
      const size_t at = 32 * static_cast<size_t>(imageno & 15);
      oASSERT(icons && icons->size() >= at + 32 && "the small icon is in the resource file");
      return iconSurface(icons->data() + at, 16, 2, fore, back);
    }
    case kPictureImage:
    case kOtherPictureImage: {
      cairo_surface_t* picture = pictureOf(id);
      oASSERT(picture && cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS && "the picture is in the resource file");
      return cairo_surface_reference(picture);
    }
    default: oASSERT(false && "an image number of a known kind"); return nullptr;
  }
}
}  // namespace

bool oHeadlessBackend::pictureSize(int16_t id, int32_t* width, int32_t* height) {
  cairo_surface_t* picture = pictureOf(id);
  const bool read = picture && cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
  if (read) {
    *width = cairo_image_surface_get_width(picture);
    *height = cairo_image_surface_get_height(picture);
  }
  return read;
}

namespace {
// A premultiplied pixel word over another, each component as Pixman takes
// it: the source's plus the destination's times the source's complement of
// alpha (divided by 255, rounded), at most 255.
uint32_t over(uint32_t src, uint32_t dst) {
  const uint32_t rest = 255 - (src >> 24);
  uint32_t word = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t t = (dst >> shift & 0xFF) * rest + 0x80;
    word |= std::min<uint32_t>(255, (src >> shift & 0xFF) + ((t + (t >> 8)) >> 8)) << shift;
  }
  return word;
}

// The source part of an image at its own size in the zone, at whole pixels:
// each pixel over what is there, as Cairo's paint combines them, written
// directly. False, with nothing drawn, for an image of another format or a
// port whose surface such writing does not reach.
bool copyWholePixels(const oNativePort& port, cairo_surface_t* image, const oZone& source, const oZone& zone) {
  auto* surface = static_cast<oSurface*>(port.internalport);
  if (!takesWholePixels(surface) || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
  cairo_surface_flush(image);
  const int64_t iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
  // The zone's pixels cut to the clip zone and to the image's, in the
  // port's local coordinates.
  const int64_t dx = int64_t{source.left} - zone.left, dy = int64_t{source.top} - zone.top;
  const oZone& c = port.clipzone;
  int64_t left = std::max({int64_t{zone.left}, int64_t{c.left}, -dx});
  int64_t right = std::min({int64_t{zone.right}, int64_t{c.right}, iw - dx});
  int64_t top = std::max({int64_t{zone.top}, int64_t{c.top}, -dy});
  int64_t bottom = std::min({int64_t{zone.bottom}, int64_t{c.bottom}, ih - dy});
  cairo_surface_t* target = surface->image;
  const oPoint shift = pixelShift(port);
  left = std::max<int64_t>(left, -shift.x);
  top = std::max<int64_t>(top, -shift.y);
  right = std::min<int64_t>(right, cairo_image_surface_get_width(target) - shift.x);
  bottom = std::min<int64_t>(bottom, cairo_image_surface_get_height(target) - shift.y);
  if (right <= left || bottom <= top) return true;
  surface->changed = true;
  surface->blank = false;
  // An image without alpha is opaque all over.
  const uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
  const unsigned char* from = cairo_image_surface_get_data(image);
  const int64_t fromStride = cairo_image_surface_get_stride(image);
  cairo_surface_flush(target);
  unsigned char* to = cairo_image_surface_get_data(target);
  const int64_t toStride = cairo_image_surface_get_stride(target);
  for (int64_t y = top; y < bottom; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(from + (y + dy) * fromStride) + dx;
    auto* dst = reinterpret_cast<uint32_t*>(to + (y + shift.y) * toStride) + shift.x;
    for (int64_t x = left; x < right; ++x) {
      const uint32_t word = src[x] | opaque;
      if (word >> 24 == 255) dst[x] = word;
      else if (word) dst[x] = over(word, dst[x]);
    }
  }
  cairo_surface_mark_dirty_rectangle(target, static_cast<int>(left + shift.x), static_cast<int>(top + shift.y),
                                     static_cast<int>(right - left), static_cast<int>(bottom - top));
  return true;
}

// The source part of the image scaled into the zone of the port over what
// is there, a source pixel a block of whole pixels.
void paintScaled(const oNativePort& port, cairo_surface_t* image, const oZone& source, const oZone& zone) {
  const double sw = static_cast<double>(source.right) - source.left, sh = static_cast<double>(source.bottom) - source.top;
  const double w = static_cast<double>(zone.right) - zone.left, h = static_cast<double>(zone.bottom) - zone.top;
  if (sw == w && sh == h && copyWholePixels(port, image, source, zone)) return;
  Drawing d(port);
  cairo_t* cr = d.cr();
  cairo_rectangle(cr, zone.left, zone.top, w, h);
  cairo_clip(cr);
  cairo_translate(cr, zone.left, zone.top);
  cairo_scale(cr, w / sw, h / sh);
  cairo_set_source_surface(cr, image, -source.left, -source.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
}

// A picture's part scaled to a size, made once: the palette's buttons and
// a graph's frame draw the same pictures at the same sizes again and
// again, and a copy at the size is a plain blit where a scaled paint
// samples every pixel. The renditions kept are dropped together when they
// would hold more than kRenditionBytes.
constexpr int64_t kRenditionBytes = 8 << 20;

struct Rendition {
  cairo_surface_t* picture;
  int32_t left, top, right, bottom;  // of the part
  int32_t width, height;
  auto operator<=>(const Rendition&) const = default;
};

cairo_surface_t* scaledPicture(cairo_surface_t* picture, const oZone& source, int32_t width, int32_t height) {
  static std::map<Rendition, HeldSurface> made;
  static int64_t bytes = 0;
  const Rendition key = {picture, source.left, source.top, source.right, source.bottom, width, height};
  if (const auto found = made.find(key); found != made.end()) return found->second.surface;
  const int64_t size = int64_t{width} * height * 4;
  if (size > kRenditionBytes) return nullptr;
  if (bytes + size > kRenditionBytes) {
    made.clear();
    bytes = 0;
  }
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(scaled);
  cairo_scale(cr, static_cast<double>(width) / (source.right - source.left),
              static_cast<double>(height) / (source.bottom - source.top));
  cairo_set_source_surface(cr, picture, -source.left, -source.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  made.try_emplace(key, scaled);
  bytes += size;
  return scaled;
}

void drawImageOnto(const oNativePort& port, int32_t imageno, const oZone& source, const oZone& zone,
                   const oColor& fore, const oColor* back) {
  const double sw = static_cast<double>(source.right) - source.left, sh = static_cast<double>(source.bottom) - source.top;
  const double w = static_cast<double>(zone.right) - zone.left, h = static_cast<double>(zone.bottom) - zone.top;
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
  cairo_surface_t* image = imageSurface(imageno, fore, back);
  const bool picture = oImageKind(imageno) == kPictureImage || oImageKind(imageno) == kOtherPictureImage;
  cairo_surface_t* scaled = picture && (sw != w || sh != h)
                                ? scaledPicture(image, source, zone.right - zone.left, zone.bottom - zone.top)
                                : nullptr;
  if (scaled) paintScaled(port, scaled, {0, 0, zone.right - zone.left, zone.bottom - zone.top, 0, 0}, zone);
  else paintScaled(port, image, source, zone);
  cairo_surface_destroy(image);
}
}  // namespace

void oHeadlessBackend::drawPixels(const oNativePort& port, const void* pixels, int32_t width, int32_t height,
                                  const oZone& zone) {
  const double w = static_cast<double>(zone.right) - zone.left, h = static_cast<double>(zone.bottom) - zone.top;
  if (width < 1 || height < 1 || w <= 0 || h <= 0) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return;
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const auto* from = static_cast<const unsigned char*>(pixels);
  for (int32_t y = 0; y < height; ++y) {
    auto* to = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < width; ++x, from += 4) to[x] = uint32_t{from[1]} << 16 | uint32_t{from[2]} << 8 | from[3];
  }
  cairo_surface_mark_dirty(image);
  paintScaled(port, image, {0, 0, width, height, 0, 0}, zone);
  cairo_surface_destroy(image);
}

void oHeadlessBackend::drawImage(const oNativePort& port, int32_t imageno, const oZone& source, const oZone& zone,
                                 const oColor& fore, const oColor* back) {
  drawImageOnto(port, imageno, source, zone, fore, back);
  keepBlackAndWhite(port, zone);
}
