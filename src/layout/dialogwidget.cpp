#include "layout/dialogwidget.h"

Obj** DialogWidgetObj = nullptr;
