#include "layout/dialogwidget.h"

#include "base/nativeport.h"
#include "base/port.h"
#include "layout/centred.h"
#include "layout/updateprefs.h"
#include "shell/dialogs.h"

bool DrawDialogWidgetObj(oGraphPort* port) {
  if (!DialogWidgetObj || !UpdatePrefs) return false;
  DrawCentred(DialogWidgetObj, port, &port->portzone);
  return true;
}

namespace {
// The widget being pressed, its zone, its id and whether it shows pressed.
oWidget* activePort = nullptr;
oZone activeZone = {};
int activeID = 0;
bool buttonOn = false;

void drag(oPoint* pt) {
  if (oPtInZone(&activeZone, pt) == buttonOn) return;
  buttonOn = !buttonOn;
  activePort->invertZone(&activeZone, nullptr);
}

// The widget first follows the release point, so that a release outside
// leaves it unpressed even when the mouse left between two polls.
void release(oPoint* pt) {
  drag(pt);
  if (buttonOn) oDialogStatus = activeID + 1;
}
}  // namespace

void DoWidgetClick(bool (*WidgetClickable)(int), oWidget* port, int ID) {
  if (!WidgetClickable(ID)) return;
  activePort = port;
  activeZone = port->portzone;
  activeID = ID;
  port->invertZone(&activeZone, nullptr);
  buttonOn = true;
  port->track(drag, release, nullptr, 1);
  activePort = nullptr;
}
