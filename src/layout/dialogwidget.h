// The expression a dialog's expression widget draws (the name being
// declared, for example).
#pragma once

struct Obj;

extern Obj** DialogWidgetObj;
