/*
 * Parses calls recorded as text and performs each on a cairo context. Colour, line width, current
 * path and clip live in that context between calls, so a line's start, moves and end must be
 * replayed in order on the same one. Images come from a cache that lasts as long as the process.
 */
#include "cairoreplay.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "base/fonttable.h"
#include "base/images.h"

namespace {
struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
};

// The colour after the word "color" in a recorded call.
Rgba colourOf(const std::string& call) {
  // Without a colour in the call this stays opaque black. The 7 skips " color " itself, so " color
  // 255,0,0" gives red 255 and leaves a at 255.
  Rgba c;
  const size_t at = call.find(" color ");
  if (at != std::string::npos) std::sscanf(call.c_str() + at + 7, "%d,%d,%d,%d", &c.r, &c.g, &c.b, &c.a);
  return c;
}

void setColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// A numbered image as the peer paints it: an image of the image's pixel
// size, made once for each number.
cairo_surface_t* imageOf(int imageno) {
  static std::map<int, cairo_surface_t*> images;
  // A reference into the map: assigning to it below fills the cache for that number.
  cairo_surface_t*& image = images[imageno];
  if (image) return image;
  int32_t width = 0, height = 0;
  oGetImageSize(imageno, &width, &height);
  // At least one pixel each way, as paintImage divides by these sizes.
  image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

void paintImage(cairo_t* cr, int imageno, int l, int t, int r, int b) {
  cairo_surface_t* image = imageOf(imageno);
  cairo_save(cr);
  // Moving before scaling keeps the corner at l, t in unscaled units. An image 32 wide painted
  // from 10 to 74 is scaled by 2.
  cairo_translate(cr, l, t);
  cairo_scale(cr, double(r - l) / cairo_image_surface_get_width(image),
              double(b - t) / cairo_image_surface_get_height(image));
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

bool ReplayRecordedCall(cairo_t* cr, const std::string& call, int sixteenPoints) {
  int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0, size = 0, fontix = 0, imageno = 0;
  char text[512];
  // The width 511 leaves room in text for the closing null.
  if (std::sscanf(call.c_str(), "drawDeluxeString \"%511[^\"]\" font %d at %d,%d", text, &fontix, &x, &y) == 4) {
    setColour(cr, colourOf(call));
    cairo_select_font_face(cr, "Times", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Scales points to device units: size 12 at sixteenPoints 64 gives 48.
    cairo_set_font_size(cr, oFontTable[fontix].fontid.size * sixteenPoints / 16.0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
  } else if (std::sscanf(call.c_str(), "drawImage %d %d,%d,%d,%d", &imageno, &l, &t, &r, &b) == 5 ||
             std::sscanf(call.c_str(), "stretchImage %d %d,%d,%d,%d", &imageno, &l, &t, &r, &b) == 5) {
    paintImage(cr, imageno, l, t, r, b);
  } else if (std::sscanf(call.c_str(), "paintZone %d,%d,%d,%d", &l, &t, &r, &b) == 4) {
    setColour(cr, colourOf(call));
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
  } else if (std::sscanf(call.c_str(), "eraseZone %d,%d,%d,%d", &l, &t, &r, &b) == 4) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
  } else if (std::sscanf(call.c_str(), "startDeluxeLine %d", &size) == 1) {
    setColour(cr, colourOf(call));
    cairo_set_line_width(cr, size);
  } else if (std::sscanf(call.c_str(), "moveTo %d,%d", &x, &y) == 2) {
    cairo_move_to(cr, x, y);
  } else if (std::sscanf(call.c_str(), "lineTo %d,%d", &x, &y) == 2) {
    cairo_line_to(cr, x, y);
  } else if (call == "endLine") {
    // Strokes the path gathered by the moves and lines, and clears it for the next line.
    cairo_stroke(cr);
  } else if (std::sscanf(call.c_str(), "clipToZone %d,%d,%d,%d", &l, &t, &r, &b) == 4) {
    // Cairo intersects a new clip with the current one, so the old one is dropped first to let the
    // new zone replace it.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_clip(cr);
  } else {
    // These two are accepted without drawing; false is left for calls not recognised here.
    return call.starts_with("setColors") || call == "clipToZone null";
  }
  return true;
}

