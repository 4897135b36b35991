#include "layout/dialogwidget.h"

// Drawing comes with the expression widgets of the dialogs.
bool DrawDialogWidgetObj(oGraphPort*) { return false; }
