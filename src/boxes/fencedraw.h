// Stretchable brackets of editor fences.
#pragma once

#include "base/port.h"

// Draws one bracket of a fence kind (1 round, 7 square, 2 curly) at a font
// size in the zone, the right-hand one when right is 1, on the current
// drawing port.
void fencedraw(const oZone* zone, oCoord size, int kind, unsigned char right);
