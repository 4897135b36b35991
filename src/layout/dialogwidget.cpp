#include "layout/dialogwidget.h"

Obj** DialogWidgetObj = nullptr;

// Drawing comes with the expression widgets of the dialogs.
bool DrawDialogWidgetObj(oGraphPort*) { return false; }
