#include "notebook/notebook.h"

#include "base/assert.h"
#include "base/error.h"
#include "expr/dialogwidget.h"
#include "expr/document.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/typing.h"
#include "layout/updateprefs.h"
#include "notebook/nbwindow.h"
#include "notebook/notebookmanips.h"
#include "notebook/undo.h"
#include "rewrite/apply.h"

Notebook* NotebookList = nullptr;
Notebook* ActiveNotebook = nullptr;
oPane* ActiveView = nullptr;
oPane* PrevActiveView = nullptr;
Prefs* ThePrefs = nullptr;

// A new notebook takes the settings of the active one, fonts included;
// the first gets the defaults.
Notebook::Notebook() {
  if (ThePrefs) prefs = *ThePrefs; else DefaultPrefs(&prefs);
  theory = NewMainTheory(this);
  theSelection[0] = {nullptr, 0};
  next = NotebookList;
  NotebookList = this;
}

namespace {
void unlinkNotebook(Notebook* notebook) {
  for (Notebook** link = &NotebookList; *link; link = &(*link)->next) {
    if (*link == notebook) {
      *link = notebook->next;
      return;
    }
  }
}

bool showsIn(const Notebook* notebook, const oPane* view) {
  for (int32_t i = 0; i < notebook->nviews; ++i)
    if (notebook->views[i] == view) return true;
  return false;
}

bool holds(const Notebook* notebook, Obj** node) { return node && RootObj(node) == notebook->theory; }

// The engine's globals may name this notebook's parts even when another
// notebook (or none) is the active one. The entry of a press being
// tracked is let go without looking at it (it may be a line deleted
// since); a dialog may show one of the notebook's expressions.
void forgetParts(Notebook* notebook) {
  oldsel = {nullptr, 0};
  ForgetManipulationDrag(notebook);
  if (holds(notebook, DialogWidgetObj)) DialogWidgetObj = nullptr;
  if (ActiveNotebook == notebook || MainTheory == notebook->theory || ThePrefs == &notebook->prefs ||
      TheSelection == notebook->theSelection)
    ResetActiveNotebook();
  if (ActiveView && showsIn(notebook, ActiveView)) ActiveView = nullptr;
  if (PrevActiveView && showsIn(notebook, PrevActiveView)) PrevActiveView = nullptr;
}
}  // namespace

Notebook::~Notebook() {
  unlinkNotebook(this);
  forgetParts(this);
  // A later notebook at the same address must not undo into disposed trees.
  ForgetUndoOf(this);
  // Layout must not go on reading the settings of a notebook that is gone.
  if (UpdatePrefs == &prefs) {
    UpdatePrefs = nullptr;
    UpdateSize = nullptr;
  }
  DispObj(theory);
}

void Notebook::marry(oPane* view) {
  if (nviews >= kMaxNotebookViews) oError(kErrTooManyViews);
  views[nviews++] = view;
}

void Notebook::divorce(oPane* view) {
  int32_t i = 0;
  while (i < nviews && views[i] != view) ++i;
  oASSERT(i < nviews);
  // A view is divorced as it goes away: nothing may go on drawing in it.
  if (ActiveView == view) ActiveView = nullptr;
  if (PrevActiveView == view) PrevActiveView = nullptr;
  --nviews;
  for (; i < nviews; ++i) views[i] = views[i + 1];
  views[nviews] = nullptr;
  if (nviews == 0) delete this;
}

void SetActiveNotebook(Notebook* notebook) {
  ActiveNotebook = notebook;
  ThePrefs = &notebook->prefs;
  SetActiveDocument(notebook->theory, &notebook->prefs, notebook->theSelection);
  SetUpdatePrefs(&notebook->prefs);
  AutoSimplifyMode = notebook->prefs.autoSimplify;
}

void ResetActiveNotebook() {
  ActiveNotebook = nullptr;
  ThePrefs = nullptr;
  ResetActiveDocument();
}

void EndApplyingIn(Notebook* notebook) {
  if (ApplyMode && !ReApplyingMode && holds(notebook, ApplyProp)) StopApplying();
}

void SetNotebookChanged(Notebook* notebook, uint8_t changed) {
  if (notebook->changed == changed) return;
  notebook->changed = changed;
  ShowNotebookTitles(notebook);
}

void ChangeNotebook() {
  ChangeThisTime = 1;
  if (!ActiveNotebook) return;
  SetNotebookChanged(ActiveNotebook, 1);
  ActiveNotebook->changedPrintDraw = 1;
  AutoSaveUserAction(1);
}
