// What the views forward: selecting presses and their tracking,
// activation and the idle work.
#include "notebook/notebook.h"

#include "base/breath.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "graphs/animation.h"
#include "graphs/redraw.h"
#include "layout/clicks.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/rclicks.h"
#include "layout/updateprefs.h"
#include "notebook/commands.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/menustate.h"
#include "notebook/nbwindow.h"
#include "notebook/notebookmanips.h"
#include "notebook/prefs.h"
#include "notebook/replay.h"
#include "rewrite/apply.h"

void Notebook::asianKeystroke(uint16_t c) { CommentAsianKeystroke(c); }

oPoint seldown = {0, 0};
Sel oldsel = {nullptr, 0};

namespace {
bool sameEntry(const Sel* a, const Sel* b) { return a->obj == b->obj && a->whole == b->whole; }

// The entry under the press and the mouse's place in the active notebook.
uint8_t entryAt(oPoint* pnt, Sel* sel) { return ClickSel(MainTheory, &seldown, pnt, sel); }

// A press that hit nothing with nothing selected catches up on what
// waits for it: replays and graphs that are not redone at once.
void catchUpOnEmptyPress(const Sel& hit) {
  if (hit.obj || ThePrefs->immediateRecalc || TheSelection[0].obj) return;
  if (ThePrefs->autoReManipulate) DoReManipulateAll();
  if (!ThePrefs->notAutoRedraw) DoReDrawAll();
}

void trackIn(oPane* view) { view->track(seltrack, selrelease, selghost, 0); }
}  // namespace

void MoveSel(Sel* sel, Sel* old) {
  if (sameEntry(sel, old)) return;
  if (old->obj) InvertSel(old);
  if (sel->obj) InvertSel(sel);
  *old = *sel;
}

void seltrack(oPoint* pnt) {
  Sel sel = {nullptr, 0};
  if (entryAt(pnt, &sel) > 0) MoveSel(&sel, &oldsel);
}

void selghost(oPoint*) {
  if (oldsel.obj) InvertSel(&oldsel);
}

void selrelease(oPoint* up) {
  if (!oldsel.obj) return;
  Sel sel = {nullptr, 0};
  if (mShiftModifier) {
    InvertSel(&oldsel);
    HiliteSel(false);
    if (entryAt(up, &sel) > 0) {
      Select(sel.obj, sel.whole);
      if (oDoubleClick) Select(sel.obj, sel.whole);
    }
    HiliteSel(true);
    return;
  }
  if (entryAt(up, &sel) > 0) {
    MoveSel(&sel, &oldsel);
    Select(sel.obj, sel.whole);
  } else {
    InvertSel(&oldsel);
  }
}

void Notebook::click(oPoint* dp) {
  SetUpdatePrefs(ThePrefs);
  if (ClickStopMovingGraphs(dp)) return;
  if (mCommandModifier && PointInSel(dp, nullptr, nullptr)) {
    ClickManipulate(dp);
    return;
  }
  StopApplying();
  if (!mShiftModifier) {
    HiliteSel(false);
    ZeroTheSel();
    HiliteSel(true);
  }
  seldown = *dp;
  oldsel.obj = nullptr;
  Sel sel = {nullptr, 0};
  if (!ActiveNotebook) {
    SetActiveNotebook(this);
    ActiveView = views[0];
    ClickSel(theory, &seldown, dp, &sel);
    trackIn(views[0]);
    return;
  }
  if (entryAt(dp, &sel) > 0) MoveSel(&sel, &oldsel);
  if (!sel.obj) {
    catchUpOnEmptyPress(sel);
    if (ActiveNBView && ActiveView) ActiveNBView->drawPanorama(&ActiveView->portzone);
    return;
  }
  if (mCurrentContextMenu) {
    mCurrentContextMenu = 0;
    selrelease(dp);
    return;
  }
  trackIn(ActiveView);
}

// A right press reaches only the active notebook: its view forwards it
// without activating.
void Notebook::rclick(oPoint* dp) {
  if (!ActiveNotebook) return;
  SetUpdatePrefs(ThePrefs);
  if (ClickStopMovingGraphs(dp)) return;
  StopApplying();
  seldown = *dp;
  oldsel.obj = nullptr;
  Sel sel = {nullptr, 0};
  if (RClickSel(MainTheory, &seldown, dp, &sel) > 0) MoveSel(&sel, &oldsel);
  catchUpOnEmptyPress(sel);
}

void Notebook::activate(oPane* view) {
  PrevActiveView = ActiveView;
  ActiveView = view;
  SetActiveNotebook(this);
  SetUpdatePrefs(&prefs);
  ActualizePrefs();
  SetDrawPort(view);
  HiliteSel(true);
}

void Notebook::deactivate(oPane* view) {
  SetUpdatePrefs(&prefs);
  SetDrawPort(view);
  StopMovingGraphs();
  HiliteSel(false);
  ResetBlink();
  ZeroComment();
  ResetActiveNotebook();
  ActiveView = nullptr;
}

// At most one kind of idle work a pass, replays first.
uint8_t Notebook::background() { return bgmanips() || bggraphs() || bgsaving(); }
uint8_t Notebook::bgmanips() { return DoOneReManipulate(this); }
uint8_t Notebook::bggraphs() { return GraphsBackground(this); }
