#include "platform/gtkwindow.h"

gboolean oGtkDialogKey(oPlatformWindow*, GdkEventKey*) { return FALSE; }
