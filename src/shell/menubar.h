// The menu bar: the menus of the resource file put into the menu list at
// start-up (the bar 129, 130, 137, 145, 158, 165 and Help, their submenus
// up to 175 and the popup menus 176 to 244), the Help menu's items from the
// string list 4000, the key equivalents, and the numbers the dialog
// runtime knows of the Edit menu.
#pragma once

#include <cstdint>

extern int16_t mLastMenuInBar;  // the last id of the bar's menus and submenus, 175
extern int16_t mEditMenuID;     // 130
extern int16_t mEditMenuCut;    // item numbers in the Edit menu
extern int16_t mEditMenuCopy;
extern int16_t mEditMenuPaste;
// The items the Help menu had before the program's were appended; the
// program's Help items count from 1.
extern int16_t mHelpMenuBareItems;

// The missing menu that stops start-up.
constexpr int16_t kErrMenuMissing = 13098;

// Puts the menus into the menu list, sets mSplashDialogID and shows the
// menu-bar window. A menu of the bar or its submenus (128 to 175, Help)
// that the resource file lacks raises kErrMenuMissing, the menu named in
// the error's extra text; a missing popup menu is loaded when it is
// first used.
void genInitRes();
// Shut-down: nothing to do.
void genExitRes();
// Appends the strings of STR# 4000 to the Help menu ("-" alone is a
// separator), then a separator and the About item of menu 128.
void mInitHelpMenu();
// The Apple menu's items: 1 the about box, 3 the preferences (nothing).
void mDoAppleMenu(int16_t item);
void mDoApplePrefs();
// Resource ids are passed through this before they are asked for.
int16_t mOwnerID(int16_t id);

// A menu and an item number as the dispatch takes them; menu 0: none.
struct mMenuChoice {
  int16_t menu;
  int16_t item;
};
// The enabled item of the bar's menus or their submenus whose key
// equivalent is the character (letters without regard to case).
mMenuChoice mMenuKey(uint8_t c);
// The choice of an item of the bar as the back end reports it (menu in the
// high 16 bits, item number in the low ones), as the dispatch takes it:
// Help items count from the program's first, and the About item at the end
// of Help is item 1 of menu 128.
mMenuChoice mMenuBarChoice(uint32_t message);
