#include "base/port.h"
#include "base/zone.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"

void Notebook::paint(oZone* rectp, oGraphPort* port) {
  port->clipToZone(rectp);
  port->eraseZone(rectp);
  SetUpdatePrefs(&prefs);
  SetDrawPort(port);
  VisDrawArea = *rectp;
  const oPoint origin = {dEight, dEight};
  DrawMainTheory(theory, &origin);
  port->clipToZone(nullptr);
}

void Notebook::blink() {
  BlinkOnce();
  IdleComment();
}
