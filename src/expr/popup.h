// Popup menus: the record a notebook object or dialog keeps of its popup,
// and the program values of the items of the popup menus.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct oMenu;
class oMeasurePort;
class oGraphPort;
class oWidget;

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
// the value. When none has it (a damaged file), the popup shows the root
// menu's first item that has a value and keeps the value it was given
// until the user chooses.
void oInitPopupValue(popm* p, int32_t rootmenu, int32_t value);
// The code of the first item of the menu with the value, else of the first
// found in its submenus (in item order); 0 when none has it.
int32_t oLookupPopupValue(int32_t menu, int32_t value);

constexpr int kMenuTitleSize = 256;
// Copies the text of the item with the code into text (kMenuTitleSize
// bytes); empty when the resource file has no such item.
void oGetMenuTitle(int32_t item, char* text);

// The menu of the id from the menu list, else loaded from the resource
// file into the list; null when the file has none.
oMenu* mGetPopupHandle(int32_t menu);

// The popup box in the font: its right edge, bottom, baseline and maths
// axis from its left and top (the item text's width plus room for the
// frame and the arrow).
void oSizePopup(popm* p, oMeasurePort* port, int fontix);
// Draws the chosen item's text in a frame with a thin top and left edge,
// a double right and bottom one, and a downward arrow, moved by (dx, dy).
void oDrawPopup(popm* p, oGraphPort* port, int fontix, int32_t dx, int32_t dy);
// A click at pt in the widget's coordinates on the popup drawn moved by
// (dx, dy): 0 outside it; else the menu is shown: 1 when nothing else was
// chosen, 2 when another item was (item and value changed).
int oClickPopup(popm* p, oPoint* pt, oWidget* w, int fontix, int32_t dx, int32_t dy);
// The same at a point of the current platform port, the box moved by
// (dx, dy); the menu opens over the box with the current item (or the
// item opening its submenu) under the mouse.
int mClickPopup(popm* p, const oPoint* pt, int32_t dx, int32_t dy);
