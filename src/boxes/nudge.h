// Nudging boxes by dragging them with Command held.
#pragma once

#include "base/zone.h"

// A Command-press in the equation pane; nudges are not built yet, so the
// press changes nothing.
void DoDragTweak(oPoint* d);
