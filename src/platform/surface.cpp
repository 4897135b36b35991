/*
 * Makes, resizes and frees Cairo image surfaces that start white, each paired with its drawing
 * context, and opens their pixels to direct access. Code that writes pixels itself calls
 * oGetSurfacePixels first and oSurfacePixelsChanged afterwards, so that Cairo and the memory
 * agree. The blank flag is set on creation and dropped once pixels are handed out or the surface
 * is resized; changed is set by a resize or a reported pixel write.
 */
#include "platform/surface.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/surface_cairo.h"

namespace {
// The largest surface made: 1 GiB of pixels. A larger one would take the
// machine's memory before drawing could tell.
constexpr int64_t kLargestSurfaceBytes = int64_t{1} << 30;

// Cairo tells user data apart by the key's address, so its contents don't matter.
const cairo_user_data_key_t kPixelsKey = {};

// An image surface whose pixels start opaque white, written once: the
// bytes of white are all ones. The surface frees them when it goes.
cairo_surface_t* whiteImage(int32_t width, int32_t height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  if (stride <= 0 || bytes == 0) return nullptr;
  auto* pixels = static_cast<unsigned char*>(std::malloc(bytes));
  if (!pixels) return nullptr;
  std::memset(pixels, 0xFF, bytes);
  cairo_surface_t* image = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
  // Until the user data is attached the surface doesn't own the pixels, so on failure they are
  // freed here, after the surface that points to them.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(image, &kPixelsKey, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    std::free(pixels);
    return nullptr;
  }
  return image;
}
}  // namespace

oSurface* oNewSurface(int32_t width, int32_t height) {
  // Widened before multiplying so the product can't overflow 32 bits. 16384 by 16384 is exactly 1
  // GiB and passes.
  if (int64_t{width} * height * 4 > kLargestSurfaceBytes) return nullptr;
  if (cairo_surface_t* image = whiteImage(width, height))
    return new oSurface{.image = image, .cr = cairo_create(image), .blank = true};
  // Reached when whiteImage gives nothing, as for a width or height of 0. Cairo's own images start
  // transparent, so this one is painted white.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  return new oSurface{.image = image, .cr = cr, .blank = true};
}

oSurface* oNewBitmapSurface(int32_t width, int32_t height) {
  oSurface* surface = oNewSurface(width, height);
  if (surface) surface->bitmap = true;
  return surface;
}

bool oIsBitmapSurface(const oSurface* surface) { return surface->bitmap; }

void oDisposeSurface(oSurface* surface) {
  if (!surface) return;
  cairo_destroy(surface->cr);
  cairo_surface_destroy(surface->image);
  delete surface;
}

// The old picture keeps its place at the top left: growing from 100 to 200 wide leaves columns 100
// to 199 white, shrinking crops. On failure the surface is untouched.
bool oResizeSurface(oSurface* surface, int32_t width, int32_t height) {
  if (cairo_image_surface_get_width(surface->image) == width && cairo_image_surface_get_height(surface->image) == height)
    return true;
  oSurface* resized = oNewSurface(width, height);
  if (!resized) return false;
  cairo_surface_flush(surface->image);
  cairo_set_source_surface(resized->cr, surface->image, 0, 0);
  cairo_paint(resized->cr);
  // Swapping keeps the caller's oSurface pointer, origin and bitmap flag valid, while the old
  // image and context go with resized. Settings made on the old context are not carried over, and
  // pixel pointers got earlier must not be used again.
  std::swap(surface->image, resized->image);
  std::swap(surface->cr, resized->cr);
  oDisposeSurface(resized);
  surface->changed = true;
  surface->blank = false;
  return true;
}

oSurfacePixels oGetSurfacePixels(oSurface* surface) {
  // Drawing Cairo still holds back must reach memory before the caller reads or writes it.
  cairo_surface_flush(surface->image);
  surface->blank = false;
  return {cairo_image_surface_get_data(surface->image), cairo_image_surface_get_width(surface->image),
          cairo_image_surface_get_height(surface->image), cairo_image_surface_get_stride(surface->image)};
}

void oSurfacePixelsChanged(oSurface* surface) {
  cairo_surface_mark_dirty(surface->image);
  surface->blank = false;
  surface->changed = true;
}

oPoint oSurfaceOrigin(const oSurface* surface) { return surface->origin; }

// ARGB32 is a 32-bit word in native order with alpha on top, so on a little-endian machine blue
// comes first in memory.
oColorConf oSurfaceFormat() { return std::endian::native == std::endian::little ? occBGRA : occARGB; }
