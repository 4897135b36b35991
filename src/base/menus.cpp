/*
 * Keeps the menus by id, the order of the bar separately, and a linked list that ties each
 * run-time item to its handler. Most changes find their entry through an item code, stop if
 * nothing would change, and otherwise tell the back end. A run-time item exists twice, as an entry
 * of its menu and as a list record holding its number, and the two must be kept in step.
 */
#include "base/menus.h"

#include <map>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"

uint8_t mMenuBarRepaint = 0;
int16_t mDeferredHiliteMenu = -1;
int16_t mHilitedMenu = 0;

namespace {
// A map keeps an oMenu at its address while others are inserted, so a pointer from oFindMenu lasts
// until oClearMenus. Pointers to entries do not: adding or removing items may move them.
std::map<int16_t, oMenu> menus;
std::vector<int16_t> barIds;

// An item added while the program runs; newest first.
struct AdHocItem {
  AdHocItem* next;
  int32_t menu;
  int32_t item;
  oMenuItemHandler handler;
  void* arg;
};
AdHocItem* AdHocList = nullptr;

void changed(int16_t menu) { oGetBackend().menusChanged(menu); }

// Code 0x0305 gives menu 3; bits above the low sixteen are dropped.
int16_t menuOf(int32_t code) { return static_cast<int16_t>((code & 0xFFFF) >> 8); }
}  // namespace

oMenu* oFindMenu(int16_t id) {
  const auto it = menus.find(id);
  return it == menus.end() ? nullptr : &it->second;
}

void oInsertMenu(const oMenu& menu, bool inBar) {
  menus[menu.id] = menu;
  if (inBar) {
    // Removing the id first keeps it from standing twice in the bar; a menu inserted again moves
    // to the end.
    std::erase(barIds, menu.id);
    barIds.push_back(menu.id);
  }
  changed(inBar ? 0 : menu.id);
}

const std::vector<int16_t>& oMenuBarIds() { return barIds; }

void oClearMenus() {
  menus.clear();
  barIds.clear();
  while (AdHocList) {
    AdHocItem* next = AdHocList->next;
    delete AdHocList;
    AdHocList = next;
  }
  changed(0);
}

oMenuEntry* oMenuItemOf(int32_t code) {
  oMenu* menu = oFindMenu(menuOf(code));
  const int32_t item = code & 255;
  // Item numbers start at 1, so a code with item 0 gives null, as does a number past the last
  // item.
  if (!menu || item < 1 || static_cast<size_t>(item) > menu->items.size()) return nullptr;
  return &menu->items[item - 1];
}

void oCheckMenu(int32_t code, bool on) {
  oMenuEntry* item = oMenuItemOf(code);
  if (!item || item->checked == on) return;
  item->checked = on;
  changed(menuOf(code));
}

void oSetMenuItemText(int32_t code, const std::string& text) {
  oMenuEntry* item = oMenuItemOf(code);
  if (!item || item->text == text) return;
  item->text = text;
  changed(menuOf(code));
}

void oEnableMenu(int32_t code, bool on) {
  if (code & 0xFF00) {
    oMenuEntry* item = oMenuItemOf(code);
    if (!item || item->enabled == on) return;
    item->enabled = on;
    changed(menuOf(code));
    return;
  }
  oMenu* menu = oFindMenu(static_cast<int16_t>(code));
  if (menu) menu->enabled = on;
  mMenuBarRepaint = 1;
  changed(static_cast<int16_t>(code));
}

void mHiliteMenu(int16_t menu) {
  if (!mWeAreInFront) {
    mDeferredHiliteMenu = menu;
    return;
  }
  mHilitedMenu = menu;
  oGetBackend().hiliteMenu(menu);
}

void oNewMenuItemUnicode(int32_t menu, int, const char* title, oMenuItemHandler handler, void* arg) {
  oMenu* m = oFindMenu(static_cast<int16_t>(menu));
  oASSERT(m);
  oMenuEntry entry;
  entry.text = title;
  m->items.push_back(entry);
  // The size after appending is the new item's number: a menu that had four items gives 5.
  const int32_t n = static_cast<int32_t>(m->items.size());
  AdHocList = new AdHocItem{AdHocList, menu, n, handler, arg};
  changed(static_cast<int16_t>(menu));
}

void oDeleteMenuItem(int32_t, void* arg) {
  // link points at the pointer that leads to the record, so the head and later records are
  // unlinked alike. Only arg is compared; if several records share it, the newest goes.
  AdHocItem** link = &AdHocList;
  while (*link && (*link)->arg != arg) link = &(*link)->next;
  oASSERT(*link);
  AdHocItem* gone = *link;
  // Keeps the numbers equal to the positions in the menu: when item 5 goes, a run-time item 6
  // becomes 5, and mDoAdHocMenu still finds its handler.
  for (AdHocItem* r = AdHocList; r; r = r->next)
    if (r->menu == gone->menu && r->item > gone->item) --r->item;
  if (oMenu* m = oFindMenu(static_cast<int16_t>(gone->menu)); m && gone->item <= static_cast<int32_t>(m->items.size()))
    m->items.erase(m->items.begin() + (gone->item - 1));
  *link = gone->next;
  changed(static_cast<int16_t>(gone->menu));
  delete gone;
}

void oSetCheckMenuItem(int32_t, oMenuItemHandler handler, void* arg, bool on) {
  for (AdHocItem* r = AdHocList; r; r = r->next) {
    if (r->handler == handler && r->arg == arg) {
      oCheckMenu(r->menu << 8 | r->item, on);
      return;
    }
  }
}

void mDoAdHocMenu(int16_t menu, int16_t item) {
  for (AdHocItem* r = AdHocList; r; r = r->next) {
    if (r->menu == menu && r->item == item) {
      r->handler(r->arg);
      // Returns without touching r again, since the handler may have deleted its own item.
      return;
    }
  }
}
