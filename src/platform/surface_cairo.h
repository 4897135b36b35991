// The Cairo side of a surface, for the platform's own drawing code only.
#pragma once

#include <cairo.h>

#include "platform/surface.h"

struct oSurface {
  cairo_surface_t* image;
  cairo_t* cr;
  bool changed = false;  // drawn on since a window last showed it
  // White all over as made: nothing drawn on it, nor its pixels handed
  // out, since. Painting white there changes nothing.
  bool blank = false;
  bool bitmap = false;   // black and white only
  // The coordinates its top-left pixel stands for: (0, 0) but for a
  // window's overlay, which is drawn in the window's coordinates.
  oPoint origin = {};
};
