// The current drawing port of layout and drawing, and the layout units
// derived from it.
#pragma once

#include "base/port.h"

extern oGraphPort* DrawPort;

// Device units of 16, 8, 4, 2 and 1 points, and of half and a quarter of a
// point (at least one unit each).
extern oCoord dSixteen, dEight, dFour, dTwo, dOne, dHalf, dQuarter;

// A measuring port at the screen's resolution, kept for the life of the
// program: names are measured with it when no port is given, and the ink
// of accent marks' letters.
oMeasurePort* ScreenMeasurePort();

// Makes port the current drawing port and the measuring port, so that
// measuring and drawing agree (SetSizePort, layout/engine.h).
void SetDrawPort(oGraphPort* port);
