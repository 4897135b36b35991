// Popup menus: the record a notebook object or dialog keeps of its popup,
// and the program values of the items of the popup menus.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct popm {
  oZone zone;        // the popup box in its owner's coordinates
  int32_t value;     // program value of the chosen item
  int32_t rootmenu;  // the menu that pops up
  int32_t item;      // chosen item as menu << 8 | item (may lie in a submenu)
  int32_t fontix;    // font the box was last sized or drawn with
};
using oPopupMenu = popm;

constexpr int32_t kFirstMenuId = 128;
constexpr int32_t kLastMenuId = 244;

// Markers in the value array of a menu.
constexpr int32_t kPopupSubmenu = INT32_MIN + 2;    // the item opens a submenu
constexpr int32_t kPopupSeparator = INT32_MIN + 3;  // a separator line
constexpr int32_t kPopupEnd = INT32_MIN + 4;        // ends the array

// The program values of the menu items, by menu id - kFirstMenuId: element
// i is the value of item i (element 0 is unused), the array ended by
// kPopupEnd; null for the menus whose items have no values.
extern const int32_t* const mMenuTables[kLastMenuId - kFirstMenuId + 1];

// The code of an item, and its menu and item number.
constexpr int32_t MenuItemCode(int32_t menu, int32_t item) { return menu << 8 | item; }
constexpr int32_t MenuOfCode(int32_t code) { return (code & 0xFFFF) >> 8; }
constexpr int32_t ItemOfCode(int32_t code) { return code & 255; }

// Sets a popup up on its root menu with the item code chosen (not 0); the
// value is the item's from the value tables.
void oInitPopup(popm* p, int32_t rootmenu, int32_t item);
// Sets a popup up on the item of the root menu or its submenus that has
// the value; on the first item of the root menu when none has it.
void oInitPopupValue(popm* p, int32_t rootmenu, int32_t value);
// The code of the first item of the menu with the value, else of the first
// found in its submenus (in item order); 0 when none has it.
int32_t oLookupPopupValue(int32_t menu, int32_t value);

constexpr int kMenuTitleSize = 256;
// Copies the text of the item with the code into text (kMenuTitleSize
// bytes); empty when the resource file has no such item.
void oGetMenuTitle(int32_t item, char* text);
