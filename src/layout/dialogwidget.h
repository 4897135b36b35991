// The expression a dialog's expression widget draws (the name being
// declared, for example).
#pragma once

struct Obj;
class oGraphPort;

extern Obj** DialogWidgetObj;

// Draws DialogWidgetObj centred in the dialog item whose port is given;
// false when nothing was drawn. The dialogs have no expression widgets
// yet, so for now nothing is drawn.
bool DrawDialogWidgetObj(oGraphPort* port);
