// Drawing the expression a dialog's expression widget shows
// (DialogWidgetObj).
#pragma once

#include "expr/dialogwidget.h"

class oGraphPort;

// Draws DialogWidgetObj centred in the dialog item whose port is given;
// false when nothing was drawn. The dialogs have no expression widgets
// yet, so for now nothing is drawn.
bool DrawDialogWidgetObj(oGraphPort* port);
