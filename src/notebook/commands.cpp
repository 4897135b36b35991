/*
 * Carries changed settings of the active notebook through to its layout, graphs, menus and
 * palette. The commands store a value in ThePrefs and then refresh what depends on it: DoShowIcons
 * through the full PrefsChanged, DoSetPrecision through a shorter path without fonts, palette or
 * graphs.
 */
#include "notebook/commands.h"

#include "base/error.h"
#include "base/fonttable.h"
#include "dialogs/palette.h"
#include "graphs/redraw.h"
#include "layout/desize.h"
#include "layout/updateprefs.h"
#include "notebook/manipulate.h"
#include "notebook/menustate.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"

uint8_t mCurrentContextMenu = 0;

// The notebook is laid out and its graphs drawn again with the settings,
// and the menus and the palette follow them.
void PrefsChanged() {
  if (!ThePrefs) return;
  AutoSimplifyMode = ThePrefs->autoSimplify;
  // Set before SetUpdatePrefs, which reads it to choose the symbol font.
  oUseQorbel = ThePrefs->useQorbelFont != 0;
  PrecalcFonts(ThePrefs);
  SetUpdatePrefs(ThePrefs);
  DeSizeNotebook(ActiveNotebook);
  InvalidatePalette();
  ScrollToCurrentSel();
  if (ActiveNotebook) DeDrawAllGraphs(ActiveNotebook);
  ChangeNotebook();
  ActualizePrefs();
  DrawToggleModeButtons();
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

