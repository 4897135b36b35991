/*
 * Hands the base layer two callbacks, one that ends the palette's help display and one for zoomed
 * windows.
 */
#include "dialogs/dialoghooks.h"

#include "base/pane.h"
#include "base/window.h"
#include "dialogs/palette.h"

namespace {
void switchHelpOff() {
  if (!IsHelpOn || !ThePalettePane) return;
  ThePalettePane->invalidate(nullptr);
  ThePalettePane->repaint();
  IsHelpOn = 0;
}
}  // namespace

void InstallDialogHooks() {
  oSetHelpOffHook(switchHelpOff);
  oSetZoomedHook(KeepClearOfPalette);
}
