// The current drawing port of layout and drawing, and the layout units
// derived from it.
#pragma once

#include "base/port.h"

extern oGraphPort* DrawPort;

// Device units of 16, 8, 4, 2 and 1 points, and of half and a quarter of a
// point (at least one unit each).
extern oCoord dSixteen, dEight, dFour, dTwo, dOne, dHalf, dQuarter;

// Makes port the current drawing port and the measuring port, so that
// measuring and drawing agree (SetSizePort, layout/engine.h).
void SetDrawPort(oGraphPort* port);
