/*
 * Keeps a popup's chosen item code and its program value in step, and sizes, draws and tracks the
 * popup's box. Program values come from static tables indexed by menu id, while item texts and
 * submenu links come from menu resources loaded on demand. Initialising sets the item and value
 * and empties the box; sizing then fills the box from its left and top, and drawing and clicking
 * rely on that result. A click replaces the item and value together, and the return code tells the
 * caller whether they changed.
 */
#include "expr/popup.h"

#include <cstdio>

#include <algorithm>

#include "base/assert.h"
#include "base/backend.h"
#include "base/fonttable.h"
#include "base/menus.h"
#include "base/nativeport.h"
#include "platform/menuresource.h"

namespace {
const int32_t* valuesOf(int32_t menu) {
  if (menu < kFirstMenuId || menu > kLastMenuId) return nullptr;
  return mMenuTables[menu - kFirstMenuId];
}

bool hasSubmenuItems(const int32_t* values) {
  for (const int32_t* v = values + 1; *v != kPopupEnd; ++v) {
    if (*v == kPopupSubmenu) return true;
  }
  return false;
}

// The item of a code, or null when the menu has no such item.
const oMenuEntry* menuItemOf(int32_t code) {
  const oMenu* menu = mGetPopupHandle(MenuOfCode(code));
  const int32_t item = ItemOfCode(code);
  // Item numbers count from 1, so 0 is rejected here and item n is found at index n - 1.
  if (!menu || item < 1 || static_cast<size_t>(item) > menu->items.size()) return nullptr;
  return &menu->items[item - 1];
}

// The first item of the menu that has a value of its own.
int32_t firstValuedItem(int32_t menu, const int32_t* values) {
  for (int32_t i = 1; values[i] != kPopupEnd; ++i)
    if (values[i] != kPopupSeparator && values[i] != kPopupSubmenu) return MenuItemCode(menu, i);
  return MenuItemCode(menu, 1);
}

// The measures of a popup's box in the font at the port's resolution.
struct PopupMeasures {
  oCoord ascent, descent, q, u;
};
PopupMeasures measuresOf(const oMeasurePort* port, int fontix) {
  const oFontMetrics m = *oGetMetrics(fontix, port->sixteenPoints);
  const oCoord q = (m.ascent + m.descent) / 4;
  // The frame unit u never drops below one point, so lines stay visible in small fonts. With
  // ascent 12, descent 4 and a point of 1, q is 4 and u is 1.
  return {m.ascent, m.descent, q, std::max(port->onePoint, q / 4)};
}

void popupText(const popm* p, char* text) { oGetMenuTitle(p->item, text); }

// The number of the item of the root menu shown under the mouse: the
// current item's when it lies in the root menu, else that of the root
// menu's item that opens the current item's menu.
int32_t itemUnderMouse(const popm* p) {
  if (MenuOfCode(p->item) == p->rootmenu) return ItemOfCode(p->item);
  const oMenu* root = mGetPopupHandle(p->rootmenu);
  if (!root) return 1;
  // Only items that open the current menu directly are matched; a menu nested deeper falls back to
  // item 1.
  for (size_t i = 0; i < root->items.size(); ++i)
    if (root->items[i].submenu == MenuOfCode(p->item)) return static_cast<int32_t>(i + 1);
  return 1;
}
}  // namespace

oMenu* mGetPopupHandle(int32_t menu) {
  const auto id = static_cast<int16_t>(menu);
  if (oMenu* found = oFindMenu(id)) return found;
  oMenu loaded;
  if (!oLoadMenuResource(id, &loaded)) return nullptr;
  oInsertMenu(loaded, false);
  // Looked up again because the caller needs the list's own entry, not the local that dies on
  // return.
  return oFindMenu(id);
}


void oInitPopup(popm* p, int32_t rootmenu, int32_t item) {
  oASSERT(item != 0);
  const int32_t* values = valuesOf(MenuOfCode(item));
  oASSERT(values);
  p->rootmenu = rootmenu;
  p->item = item;
  p->zone.left = p->zone.top = p->zone.right = p->zone.bottom = 0;
  // The item number is not checked against the table's length, so the code must name an existing
  // item.
  p->value = values[ItemOfCode(item)];
}

void oInitPopupValue(popm* p, int32_t rootmenu, int32_t value) {
  if (const int32_t item = oLookupPopupValue(rootmenu, value)) {
    oInitPopup(p, rootmenu, item);
    return;
  }
  const int32_t* values = valuesOf(rootmenu);
  oASSERT(values);
  oInitPopup(p, rootmenu, firstValuedItem(rootmenu, values));
  // Must follow oInitPopup, which has just stored the shown item's own value.
  p->value = value;
}

int32_t oLookupPopupValue(int32_t menu, int32_t value) {
  const int32_t* values = valuesOf(menu);
  if (!values) return 0;
  for (int32_t i = 1; values[i] != kPopupEnd; ++i) {
    if (values[i] == value) return MenuItemCode(menu, i);
  }
  // Menus without submenus end here, so their resource is not loaded for a failed lookup.
  if (!hasSubmenuItems(values)) return 0;
  const oMenu* resource = mGetPopupHandle(menu);
  oASSERT(resource);  // the application resource file holds every menu with submenus
  for (const oMenuEntry& item : resource->items) {
    if (item.submenu == 0) continue;
    if (const int32_t found = oLookupPopupValue(item.submenu, value)) return found;
  }
  return 0;
}

void oGetMenuTitle(int32_t item, char* text) {
  const oMenuEntry* found = menuItemOf(item);
  std::snprintf(text, kMenuTitleSize, "%s", found ? found->text.c_str() : "");
}

void oSizePopup(popm* p, oMeasurePort* port, int fontix) {
  mSetAPortLikeThis(port);
  char text[kMenuTitleSize];
  popupText(p, text);
  p->fontix = fontix;
  const PopupMeasures m = measuresOf(port, fontix);
  p->zone.right = p->zone.left + 7 * m.u + 5 * m.q + port->stringWidth(text, fontix);
  // Base and math are offsets from the top, whereas right and bottom are coordinates. With ascent
  // 12, descent 4, u 1 and q 4, base is 15, math 11 and the height 23.
  p->zone.base = m.ascent + 3 * m.u;
  p->zone.math = p->zone.base - m.q;
  p->zone.bottom = p->zone.top + p->zone.base + m.descent + 4 * m.u;
}

void oDrawPopup(popm* p, oGraphPort* port, int fontix, int32_t dx, int32_t dy) {
  mSetThePort(port);
  char text[kMenuTitleSize];
  popupText(p, text);
  const PopupMeasures m = measuresOf(port, fontix);
  const oCoord u = m.u, q = m.q, w = 2 * u;
  oZone z = p->zone;
  oOffsetZone(&z, dx, dy);
  port->drawString(text, fontix, z.left + 4 * u, z.top + p->zone.base);
  p->fontix = fontix;
  oInsetZone(&z, u, u);
  port->startLine(u);
  port->moveTo(z.left, z.bottom - w);
  port->lineTo(z.left, z.top);
  port->lineTo(z.right - w, z.top);
  port->endLine();
  port->startLine(w);
  port->moveTo(z.right - w, z.top + u);
  port->lineTo(z.right - w, z.bottom - w);
  port->lineTo(z.left + u, z.bottom - w);
  port->endLine();
  const oCoord x0 = z.right - 4 * q - w - 2 * u, y0 = (z.top + z.bottom) / 2 - q;
  const oPoint arrow[3] = {{x0, y0}, {x0 + 2 * q, y0 + 2 * q}, {x0 + 4 * q, y0}};
  const oColor black = {0, 0, 0, 255};
  port->paintPolygon(3, arrow, &black, 0, 0, 0);
}

int oClickPopup(popm* p, oPoint* pt, oWidget* w, int fontix, int32_t dx, int32_t dy) {
  mSetThePort(w);
  p->fontix = fontix;
  // The widget's offset is added to both the point and the box, so the hit test is unaffected
  // while the menu opens at port coordinates.
  const oPoint platform = {pt->x + w->offset.x, pt->y + w->offset.y};
  return mClickPopup(p, &platform, w->offset.x + dx, w->offset.y + dy);
}

int mClickPopup(popm* p, const oPoint* pt, int32_t dx, int32_t dy) {
  oZone z = p->zone;
  oOffsetZone(&z, dx, dy);
  // The right and bottom edges lie outside the box.
  if (pt->x < z.left || pt->x >= z.right || pt->y < z.top || pt->y >= z.bottom) return 0;
  oGetBackend().setCursor(-1);
  const int32_t choice = oGetBackend().popUpMenu(static_cast<int16_t>(p->rootmenu),
                                                 static_cast<int16_t>(itemUnderMouse(p)),
                                                 static_cast<oSurface*>(oPlatformPort), {z.left + 1, z.top + 1});
  // The menu id sits in the high word and the item in the low byte: 0x00D70002 gives menu 215,
  // item 2.
  const int32_t item = MenuItemCode((choice >> 16) & 0xFF, choice & 0xFF);
  if (choice == 0 || item == p->item) return 1;
  const int32_t* values = valuesOf(MenuOfCode(item));
  // Leaving before either field is written keeps the old item and value paired.
  if (!values) return 1;
  p->item = item;
  p->value = values[ItemOfCode(item)];
  return 2;
}
