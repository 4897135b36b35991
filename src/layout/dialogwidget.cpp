#include "layout/dialogwidget.h"

Obj** DialogWidgetObj = nullptr;

// Drawing comes with the layout of expressions.
bool DrawDialogWidgetObj(oGraphPort*) { return false; }
