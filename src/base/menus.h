// The menus of the program as they stand while it runs: the menu list
// (the bar's menus in order, and the submenus and popup menus beside them),
// each item's text, shortcut, submenu, enabling and check mark; the
// highlighted title; and the items added while the program runs, each with
// its handler. The shell fills the list from the resource file at start-up;
// the back end shows it (base/backend.h) and is told of every change.
// Items are named by an item code: menu id << 8 | item number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The platform's Help menu id; the Help menu stands last in the bar.
constexpr int16_t kHelpMenuId = -16490;

struct oMenuEntry {
  std::string text;  // Mac Roman; empty for a separator
  char key = 0;      // the Ctrl shortcut (an upper-case letter, digit or sign), 0 for none
  int16_t submenu = 0;  // the menu the item opens, 0 for none
  bool enabled = true;
  bool checked = false;
  bool separator = false;
};

struct oMenu {
  int16_t id = 0;
  std::string title;
  bool enabled = true;
  std::vector<oMenuEntry> items;  // item n is items[n - 1]
};

// The menu of the id in the list, or null.
oMenu* oFindMenu(int16_t id);
// Puts a menu into the list (in the bar after the menus there, or beside
// it as a submenu or popup menu); a menu of the same id is replaced.
void oInsertMenu(const oMenu& menu, bool inBar);
// The ids of the bar's menus, in order.
const std::vector<int16_t>& oMenuBarIds();
// Empties the list.
void oClearMenus();

// The item of an item code, or null when the list has no such item.
oMenuEntry* oMenuItemOf(int32_t code);

// The check mark of the item ((code & 0xFFFF) >> 8, code & 255).
void oCheckMenu(int32_t code, bool on);
// The item's text (Mac Roman); the back end is told only of a change.
void oSetMenuItemText(int32_t code, const std::string& text);
// Enables or disables the item, or the whole menu when the code has no
// item part (code & 0xFF00 is 0: code is the menu id); a whole menu also
// marks the bar for redrawing.
void oEnableMenu(int32_t code, bool on);

// The bar must be redrawn (the idle work does it while in front).
extern uint8_t mMenuBarRepaint;
// A title to highlight at the next resume; -1 for none.
extern int16_t mDeferredHiliteMenu;
// The title highlighted now; 0 for none.
extern int16_t mHilitedMenu;
// Highlights a title (0: none) while the program is in front; in the
// background the title waits for the resume in mDeferredHiliteMenu.
void mHiliteMenu(int16_t menu);

// Items added while the program runs: each one appended after the items of
// its menu, with a handler called with its argument when it is chosen.
using oMenuItemHandler = void (*)(void* arg);
// Appends the item (Mac Roman title) to the menu; pos is not used.
void oNewMenuItemUnicode(int32_t menu, int pos, const char* title, oMenuItemHandler handler, void* arg);
// Removes the run-time item with the argument (it must exist); later
// run-time items of its menu move up by one. menu is not used.
void oDeleteMenuItem(int32_t menu, void* arg);
// The check mark of the run-time item with the handler and argument, when
// there is one; menu is not used.
void oSetCheckMenuItem(int32_t menu, oMenuItemHandler handler, void* arg, bool on);
// Calls the handler of the run-time item at the menu and item, if any.
void mDoAdHocMenu(int16_t menu, int16_t item);
