#include "base/error.h"
#include "base/pane.h"
#include "base/port.h"
#include "base/zone.h"
#include "expr/compile.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/limits.h"
#include "graphs/rotation.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/views.h"

namespace {
// A graph read animating or spinning starts moving at the first paint; an
// error leaves it still.
void startReadMotion(Notebook* notebook) {
  if (Obj** graph = notebook->newAnimatingGraph) {
    notebook->newAnimatingGraph = nullptr;
    if (oPROTECT(StartAnimating(graph))) oDropError();
  }
  if (Obj** graph = notebook->newRotatingGraph) {
    notebook->newRotatingGraph = nullptr;
    gRotatingGraph = graph;
    SettWhere(graph);
    if (oPROTECT(SetLimits(graph))) {
      oDropError();
      gRotatingGraph = nullptr;
    }
  }
}
}  // namespace

// The zone is erased and drawn; in the active view the selection is then
// shown over the fresh drawing as the highlight flags say, so that nothing
// drawn underneath decides what the inversion leaves. A notebook not yet
// compiled is not painted.
void Notebook::paint(oZone* rectp, oGraphPort* port) {
  if (!TheoryKnowledge(theory)) return;
  const PaintingNotebook painting;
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
  startReadMotion(this);
}

void Notebook::blink() {
  BlinkOnce();
  IdleComment();
}
