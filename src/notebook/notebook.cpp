#include "notebook/notebook.h"

#include "expr/document.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/updateprefs.h"

Notebook* ActiveNotebook = nullptr;
Prefs* ThePrefs = nullptr;

// A new notebook takes the settings of the active one, fonts included;
// the first gets the defaults.
Notebook::Notebook() {
  if (ThePrefs) prefs = *ThePrefs; else DefaultPrefs(&prefs);
  theory = NewMainTheory(this);
  theSelection[0] = {nullptr, 0};
}

Notebook::~Notebook() {
  if (ActiveNotebook == this) ResetActiveNotebook();
  // Layout must not go on reading the settings of a notebook that is gone.
  if (UpdatePrefs == &prefs) {
    UpdatePrefs = nullptr;
    UpdateSize = nullptr;
  }
  DispObj(theory);
}

void SetActiveNotebook(Notebook* notebook) {
  ActiveNotebook = notebook;
  ThePrefs = &notebook->prefs;
  SetActiveDocument(notebook->theory, &notebook->prefs, notebook->theSelection);
  SetUpdatePrefs(&notebook->prefs);
}

void ResetActiveNotebook() {
  ActiveNotebook = nullptr;
  ThePrefs = nullptr;
  ResetActiveDocument();
}

void ChangeNotebook() {
  if (!ActiveNotebook) return;
  ActiveNotebook->changed = 1;
  ActiveNotebook->changedPrintDraw = 1;
}
