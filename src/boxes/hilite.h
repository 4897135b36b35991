// Selection feedback in the active equation pane, drawn exclusive-or so
// that drawing it twice removes it: a caret is a one-unit inverted bar that
// blinks, a range a highlighted zone that may start and end part way along
// the first and last of its lines.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct esel;

extern uint8_t BlinkThere;  // the carets are shown
// Cut-outs of a range highlight set by getHiliteArea: the first y units
// highlighted only from left + x, the last y only up to right - x.
extern oPoint eUpperLeftExclusion;
extern oPoint eLowerRightExclusion;

void eInvertSel(esel* sel, bool thins, bool thicks);
void eHiliteThem(bool thins, bool thicks);
// Switches the range highlights, and the carets when they are shown.
void eHiliteToggle();
// One blink of the carets.
void eHiliteBlink();
