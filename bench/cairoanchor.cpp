// Cairo painting one image onto another, the anchor of showing a kept
// image, and showing lines of text on a cleared image, that of a view painted.
#include "cairoanchor.h"

#include <cairo.h>

#include <cstdint>

namespace {
// An image whose pixels all differ from their neighbours, so that Cairo
// cannot take it for a cleared or plain one.
cairo_surface_t* patternedImage(int width, int height) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(image);
  uint8_t* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u) & 0xffffffu;
  }
  cairo_surface_mark_dirty(image);
  return image;
}
}  // namespace

void CairoCopyEach(benchmark::State& state, int width, int height, int windowWidth, int windowHeight, int x, int y,
                   int copies) {
  cairo_surface_t* frame = patternedImage(width, height);
  cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, windowWidth, windowHeight);
  for (auto _ : state) {
    for (int copy = 0; copy < copies; ++copy) {
      cairo_t* cr = cairo_create(window);
      cairo_set_source_surface(cr, frame, x, y);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    cairo_surface_flush(window);
  }
  if (cairo_surface_status(window) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo could not paint");
  cairo_surface_destroy(window);
  cairo_surface_destroy(frame);
}

void CairoShowEach(benchmark::State& state, int width, int height, const std::vector<PlacedText>& texts) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    for (const PlacedText& placed : texts) {
      cairo_move_to(cr, placed.x, placed.y);
      cairo_show_text(cr, placed.text.c_str());
    }
    cairo_destroy(cr);
    cairo_surface_flush(image);
  }
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo could not draw");
  cairo_surface_destroy(image);
}
