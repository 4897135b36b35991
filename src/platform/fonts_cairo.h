// Drawing text of a font entry with Cairo, for the platform's ports only.
#pragma once

#include <cairo.h>

#include "base/port.h"

// Draws the glyphs of the text at the positions the widths of
// oTextWidth give, baseline from (x, y) in the context's user space;
// smoothed unless a monochrome port draws them.
void oShowText(cairo_t* cr, const char* str, int fontix, oCoord sixteenPoints, double x, double y,
               bool smooth = true);
