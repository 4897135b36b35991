/*
 * Brings menu marks, menu enabling and the palette into line with the active notebook, and copies
 * a few settings into program-wide variables. ActualizePrefs is the refresh: it reads ThePrefs and
 * runs the menu and palette steps only with both an active view and an active notebook, but copies
 * the settings whenever ThePrefs is set. LastPaletteShown and PaletteHasChanged carry the
 * palette's state from one refresh to the next. NBMenuEnable works apart from this, switching
 * whole menus and single items on or off.
 */
#include "notebook/menustate.h"

#include <initializer_list>

#include "dialogs/palette.h"
#include "eqedit/exprpicture.h"
#include "layout/typing.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "shell/keys.h"

int32_t LastPaletteShown = 0;
uint8_t PaletteHasChanged = 0;

namespace {
// Menu in the high bits, item in the low eight: menu 129, item 10 gives 33034. A bare menu number
// stands for the whole menu.
constexpr int32_t code(int32_t menu, int32_t item) { return menu << 8 | item; }

// The notebook menus enabled whole, and the items of File and Edit that
// need a notebook.
constexpr int32_t kNotebookMenus[] = {137, 158, 145};
constexpr int32_t kFileMenu = 129, kEditMenu = 130;
constexpr int32_t kNotebookFileItems[] = {5, 7, 8, 9, 11, 10, 15, 14};
constexpr int32_t kNotebookEditItems[] = {1, 3, 4, 5, 7, 8, 10, 12, 14, 15, 16, 19};

// The digits each item of the Displayed Digits menu stands for.
constexpr int32_t kDigitsMenu = 140;
// Indexed by item less one, so 10 digits marks item 9; a value not listed, such as 9, leaves every
// item unmarked.
constexpr int32_t kDigitsOfItem[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 15};
// The icon mode of each item of the Property Icons menu.
constexpr int32_t kIconsMenu = 143;
constexpr int32_t kIconModeOfItem[] = {3, 4, 2, 0};
constexpr int32_t kLockMenu = 144;

void check(int32_t menu, int32_t item, bool on) { oCheckMenu(code(menu, item), on); }

void markSettings(const Prefs& p) {
  check(129, 10, p.autoSaveMode);
  check(136, 1, p.fortranish);
  check(136, 3, p.immediateRecalc);
  check(136, 4, p.copyDisplayedDigits);
  check(136, 5, p.useQorbelFont);
  check(156, 3, p.guessDefinitions);
  check(137, 9, p.showManipSteps);
  check(137, 10, p.rulers);
  check(139, 1, p.showPalette == 1);
  check(139, 2, p.showPalette == 2);
  for (int32_t item = 1; item <= 4; ++item) check(kIconsMenu, item, p.showIcons == kIconModeOfItem[item - 1]);
  check(157, 1, p.autoSimplify);
  check(157, 2, p.autoCasing);
  check(157, 3, p.autoCollapsar);
  check(155, 2, p.autoReManipulate);
  // The setting is stored negated, so the mark shows when it is off.
  check(164, 2, !p.notAutoRedraw);
  check(129, 16, p.printShowPageBreaks);
  check(159, 29, p.blankSlots);
  check(160, 23, p.blankSlots);
  oEnableMenu(code(159, 21), !p.blankSlots);
  oEnableMenu(code(160, 15), !p.blankSlots);
  for (int32_t item = 1; item <= 10; ++item) check(kDigitsMenu, item, p.digits == kDigitsOfItem[item - 1]);
}

// With no key and no lock only item 2 is enabled, with a key and no lock only item 3, and with
// both only item 4.
void enableLockItems(const Notebook& notebook) {
  oEnableMenu(code(kLockMenu, 2), notebook.encryptKey == 0);
  oEnableMenu(code(kLockMenu, 3), notebook.encryptKey != 0 && !notebook.encryptLock);
  oEnableMenu(code(kLockMenu, 4), notebook.encryptLock != 0);
}

// The palette is shown or hidden when its window disagrees with the
// settings or they changed; otherwise a window being brought to life
// makes room for it.
void followPalette(const Prefs& p) {
  const bool open = ThePalettePane != nullptr;
  // Comparing with the last value catches a change between two shown palettes: going from 1 to 2
  // with the window open meets neither open-or-closed test below. The flag may also be set from
  // outside to force the step.
  if ((!open && p.showPalette > 0) || p.showPalette != LastPaletteShown) PaletteHasChanged = 1;
  if ((open && p.showPalette == 0) || (!open && p.showPalette > 0) || PaletteHasChanged) {
    CurrentPalNum = p.showPalette;
    DoShowHidePalette();
    // Cleared once acted on, or every later refresh would repeat the step.
    PaletteHasChanged = 0;
  } else if (oInSpankBaby) {
    MakeRoomForPalette(&ThePaletteZone);
  }
  LastPaletteShown = p.showPalette;
}

void copySettings(const Prefs& p) {
  Fortranish = TypingModeOver(p.fortranish);
  // Without the command table the four key settings are skipped, while the other settings are
  // still copied.
  if (KeystrokeCommands) {
    KeystrokeCommands[kKeyCodeReturn] = p.ReturnKey;
    KeystrokeCommands[kKeyCodeEnter] = p.EnterKey;
    KeystrokeCommands[kKeyCodeShiftReturn] = p.ShReturnKey;
    KeystrokeCommands[kKeyCodeShiftEnter] = p.ShEnterKey;
  }
  PostScriptInPict = p.postscriptPict;
}
}  // namespace

void NBMenuEnable(uint8_t whetherto, oMenuItemHandler handlerproc, void* handlerarg) {
  const bool on = whetherto != 0;
  for (const int32_t menu : kNotebookMenus) oEnableMenu(menu, on);
  for (const int32_t item : kNotebookFileItems) oEnableMenu(code(kFileMenu, item), on);
  for (const int32_t item : kNotebookEditItems) oEnableMenu(code(kEditMenu, item), on);
  // Unlike the calls above, this sets the item's check mark, not whether it is enabled.
  oSetCheckMenuItem(kWindowMenu, handlerproc, handlerarg, on);
}

void ActualizePrefs() {
  if (!ThePrefs) return;
  if (ActiveView && ActiveNotebook) {
    markSettings(*ThePrefs);
    enableLockItems(*ActiveNotebook);
    followPalette(*ThePrefs);
  }
  copySettings(*ThePrefs);
}
