// The current drawing port of layout and drawing, and the layout units
// derived from it.
#pragma once

#include "base/port.h"

extern oGraphPort* DrawPort;

// Device units of 16, 8, 4, 2 and 1 points, and of half and a quarter of a
// point (at least one unit each).
extern oCoord dSixteen, dEight, dFour, dTwo, dOne, dHalf, dQuarter;
// The expression text sizes of the main and the tiny size step, and the
// main size's descent, from the layout settings (UpdatePrefs).
extern oCoord dMainSize, dTinySize, dMainDescent;

// Makes port the current drawing port and derives the layout units from
// its resolution; the text sizes only while there are layout settings.
void SetDrawPort(oGraphPort* port);
