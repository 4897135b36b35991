// Drawing the expression a dialog's expression widget shows
// (DialogWidgetObj).
#pragma once

#include "expr/dialogwidget.h"

class oGraphPort;

// Draws a copy of DialogWidgetObj centred in the dialog item whose port is
// given, the current ports and DialogWidgetObj left as they were; false
// when there is none (or no settings to lay it out by) and nothing was
// drawn.
bool DrawDialogWidgetObj(oGraphPort* port);
