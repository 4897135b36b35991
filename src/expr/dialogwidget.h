// The expression a dialog's expression widget shows (the name being
// declared, for example); the layout draws it.
#pragma once

struct Obj;

// Null when the dialog shows none.
extern Obj** DialogWidgetObj;
