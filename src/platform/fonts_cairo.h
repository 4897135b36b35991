// Drawing text of a font entry with Cairo, for the platform's ports only.
#pragma once

#include <cairo.h>

#include "base/port.h"

// Draws the glyphs of the text at the positions the widths of
// oTextWidth give, baseline from (x, y) in the context's user space;
// smoothed unless a monochrome port draws them.
void oShowText(cairo_t* cr, const char* str, int fontix, oCoord sixteenPoints, double x, double y,
               bool smooth = true);

// The parts of oShowText. oSetTextFont makes the font the context's,
// setting only what differs, so that a context kept in that font keeps
// its scaled font; oShowGlyphs draws in the context's font with the
// glyphs moved by the shift.
void oSetTextFont(cairo_t* cr, int fontix, oCoord sixteenPoints, bool smooth);
void oShowGlyphs(cairo_t* cr, const char* str, int fontix, oCoord sixteenPoints, double x, double y, oPoint shift);
