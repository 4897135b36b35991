#include "base/pane.h"
#include "base/port.h"
#include "base/zone.h"
#include "expr/compile.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"

// The zone is erased and drawn; in the active view the selection is then
// shown over the fresh drawing as the highlight flags say, so that nothing
// drawn underneath decides what the inversion leaves. A notebook not yet
// compiled is not painted.
void Notebook::paint(oZone* rectp, oGraphPort* port) {
  if (!TheoryKnowledge(theory)) return;
  Obj** current = TheTheory;
  ResetTheory();
  if (ActiveNotebook == this) CheckReMiniCompile();
  port->clipToZone(rectp);
  port->eraseZone(rectp);
  SetUpdatePrefs(&prefs);
  SetDrawPort(port);
  VisDrawArea = *rectp;
  const oPoint origin = {dEight, dEight};
  DrawMainTheory(theory, &origin);
  if (port == ActiveView) HiliteAfterPaint();
  port->clipToZone(nullptr);
  if (current) SetTheory(current);
}

void Notebook::blink() {
  BlinkOnce();
  IdleComment();
}
