#include "layout/dialogwidget.h"

#include "base/port.h"
#include "layout/centred.h"
#include "layout/updateprefs.h"

bool DrawDialogWidgetObj(oGraphPort* port) {
  if (!DialogWidgetObj || !UpdatePrefs) return false;
  DrawCentred(DialogWidgetObj, port, &port->portzone);
  return true;
}
