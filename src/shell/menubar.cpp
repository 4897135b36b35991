/*
 * Builds the program's menu list and turns key presses and bar clicks into one form, a menu and an
 * item number. genInitRes loads the menu resources and opens the bar's window; mInitHelpMenu then
 * refills Help in place and does nothing if Help is not yet in the list. The key search walks
 * menus and submenus, while clicks arrive packed in one number of which just the Help items need
 * translating. helpAboutItem ties the last two together: the refill sets it and mMenuBarChoice
 * reads it.
 */
#include "shell/menubar.h"

#include <cctype>
#include <cstdio>

#include "base/backend.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/menus.h"
#include "dialogs/about.h"
#include "expr/popup.h"
#include "platform/menuresource.h"
#include "platform/resources.h"
#include "shell/startup.h"

int16_t mLastMenuInBar = 0;
int16_t mEditMenuID = 130;
int16_t mEditMenuCut = 3;
int16_t mEditMenuCopy = 4;
int16_t mEditMenuPaste = 8;
int16_t mHelpMenuBareItems = 0;

namespace {
constexpr int32_t kSplashID = 1046;
constexpr int32_t kMenuBarHeight = 24;
constexpr int16_t kAppleMenu = 128;
constexpr int16_t kHelpStrings = 4000;
constexpr int16_t kFirstPopupMenu = 176;
constexpr int16_t kLastPopupMenu = 244;

// The bar's menus, each followed by the last of its submenus.
struct MenuGroup {
  int16_t first;
  int16_t last;
};
// {130, 136} puts 130 on the bar and 131 to 136 off it as submenus; {129, 129} has none.
constexpr MenuGroup kBarGroups[] = {{129, 129}, {130, 136}, {137, 144}, {145, 157}, {158, 164}, {165, 175}};

// The number of the About item at the end of the Help menu; 0 for none.
int16_t helpAboutItem = 0;

// The menu of the resource file, or the error naming it.
oMenu loadMenu(int16_t id) {
  oMenu menu;
  if (!oLoadMenuResource(mOwnerID(id), &menu)) {
    char name[32];
    std::snprintf(name, sizeof name, "MENU %d", id);
    oErrorAuxString(name);
    oError(kErrMenuMissing);
  }
  return menu;
}

bool keyMatches(char key, uint8_t c) {
  // A key of 0 means no equivalent and matches nothing. The cast keeps characters above 127 from
  // reaching toupper as negative numbers.
  return key && std::toupper(static_cast<unsigned char>(key)) == std::toupper(c);
}

// The key's item in the menu or the submenus below it.
mMenuChoice keyIn(int16_t id, uint8_t c) {
  const oMenu* menu = oFindMenu(id);
  // A disabled menu hides its whole subtree from the search.
  if (!menu || !menu->enabled) return {0, 0};
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const oMenuEntry& item = menu->items[i];
    if (!item.enabled) continue;
    // An item with a submenu is not matched by its own key; the search goes down and, finding
    // nothing, moves on to the next item.
    if (item.submenu) {
      if (const mMenuChoice found = keyIn(item.submenu, c); found.menu) return found;
    } else if (keyMatches(item.key, c)) {
      return {id, static_cast<int16_t>(i + 1)};
    }
  }
  return {0, 0};
}

void showMenuBarWindow() {
  const oZone screen = oGetBackend().screenZone();
  const oZone bar = {screen.left, screen.top, screen.right, screen.top + kMenuBarHeight, 0, 0};
  mMenuBarWindow = oGetBackend().newPlatformWindow("Zelkovar", bar, nullptr);
  if (!mMenuBarWindow) oError(kErrOutOfMemory);
  oGetBackend().setMenuBarWindow(mMenuBarWindow);
  oGetBackend().showPlatformWindow(mMenuBarWindow);
}
}  // namespace

void genInitRes() {
  oClearMenus();
  for (const MenuGroup& group : kBarGroups) {
    for (int16_t id = group.first; id <= group.last; ++id) oInsertMenu(loadMenu(id), id == group.first);
    mLastMenuInBar = group.last;
  }
  oInsertMenu(loadMenu(kHelpMenuId), true);
  oInsertMenu(loadMenu(kAppleMenu), false);
  for (int16_t id = kFirstPopupMenu; id <= kLastPopupMenu; ++id) {
    oMenu menu;
    if (oLoadMenuResource(mOwnerID(id), &menu)) oInsertMenu(menu, false);
  }
  mSplashDialogID = kSplashID;
  showMenuBarWindow();
}

void genExitRes() {}

void mInitHelpMenu() {
  oMenu* help = oFindMenu(kHelpMenuId);
  if (!help) return;
  mHelpMenuBareItems = 0;
  // Starting from an empty list lets this run again without doubling the items.
  help->items.clear();
  helpAboutItem = 0;
  if (const std::vector<std::string>* strings = oGetStringList(kHelpStrings)) {
    for (const std::string& text : *strings) {
      oMenuEntry item;
      item.separator = text == "-";
      if (!item.separator) item.text = text;
      help->items.push_back(item);
    }
  }
  if (const oMenuEntry* about = oMenuItemOf(MenuItemCode(kAppleMenu, 1))) {
    oMenuEntry separator;
    separator.separator = true;
    help->items.push_back(separator);
    oMenuEntry item = *about;
    item.submenu = 0;
    help->items.push_back(item);
    // Item numbers count from 1, so the size after the push is the About item's number: with 5
    // strings the separator is 6 and About is 7.
    helpAboutItem = static_cast<int16_t>(help->items.size());
  }
  oGetBackend().menusChanged(kHelpMenuId);
}

void mDoAppleMenu(int16_t item) {
  if (item == 1) oDoAboutDialog();
  else if (item == 3) mDoApplePrefs();
}

void mDoApplePrefs() {}

int16_t mOwnerID(int16_t id) { return id; }

mMenuChoice mMenuKey(uint8_t c) {
  for (const int16_t id : oMenuBarIds())
    if (const mMenuChoice found = keyIn(id, c); found.menu) return found;
  return {0, 0};
}

mMenuChoice mMenuBarChoice(uint32_t message) {
  // For example 0x00820003 is menu 130, item 3, which is Cut.
  const auto menu = static_cast<int16_t>(message >> 16);
  const auto item = static_cast<int16_t>(message & 0xFFFF);
  if (menu != kHelpMenuId) return {menu, item};
  if (helpAboutItem && item == helpAboutItem) return {kAppleMenu, 1};
  return {menu, static_cast<int16_t>(item - mHelpMenuBareItems)};
}
