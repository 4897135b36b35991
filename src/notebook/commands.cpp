#include "notebook/commands.h"

#include "base/error.h"
#include "layout/desize.h"
#include "layout/updateprefs.h"
#include "notebook/manipulate.h"
#include "notebook/menustate.h"
#include "notebook/notebook.h"

uint8_t mCurrentContextMenu = 0;

void PrefsChanged() {
  if (!ThePrefs) return;
  AutoSimplifyMode = ThePrefs->autoSimplify;
  SetUpdatePrefs(ThePrefs);
  ChangeNotebook();
}

void DoSetPrecision(int32_t digits) {
  if (!ThePrefs) return;
  ThePrefs->digits = digits;
  DeSizeNotebook(ActiveNotebook);
  DeSizeObj(MainTheory);
  ChangeNotebook();
  ScrollToCurrentSel();
  ActualizePrefs();
}

void DoShowIcons(int32_t mode) {
  if (!ThePrefs) return;
  ThePrefs->showIcons = mode;
  PrefsChanged();
}

void DoPrintPrefsDialog() { oError(kErrUnimplemented); }
void DoShowPageBreaks() { oError(kErrUnimplemented); }
void DoEnterKeyPrefs() { oError(kErrUnimplemented); }
void DoShowSteps() { oError(kErrUnimplemented); }
void FlipRulerMode() { oError(kErrUnimplemented); }
void DoNotebookFontPrefs() { oError(kErrUnimplemented); }
void DoCommentsDialog() { oError(kErrUnimplemented); }
void DoNumIntPrefs() { oError(kErrUnimplemented); }
void DoNewGraphPrefs() { oError(kErrUnimplemented); }
void DoGraphSavingPrefs() { oError(kErrUnimplemented); }
void DoGraphDialog() { oError(kErrUnimplemented); }
