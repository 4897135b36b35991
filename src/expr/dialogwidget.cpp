/*
 * Holds the shared pointer to the dialog's expression, initially null.
 */
#include "expr/dialogwidget.h"

Obj** DialogWidgetObj = nullptr;
