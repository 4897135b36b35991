// Drawing the expression a dialog's expression widget shows
// (DialogWidgetObj), and pressing such a widget like a button.
#pragma once

#include "expr/dialogwidget.h"

class oGraphPort;
class oWidget;

// Draws a copy of DialogWidgetObj centred in the dialog item whose port is
// given, the current ports and DialogWidgetObj left as they were; false
// when there is none (or no settings to lay it out by) and nothing was
// drawn.
bool DrawDialogWidgetObj(oGraphPort* port);

// A press on the widget of a running dialog: when WidgetClickable(ID)
// holds, the widget shows inverted while the mouse is over it until the
// button comes up, and a release over it closes the dialog with status
// ID + 1; released elsewhere the dialog goes on, the widget as it was.
// Otherwise nothing happens.
void DoWidgetClick(bool (*WidgetClickable)(int), oWidget* port, int ID);
