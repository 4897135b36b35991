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
constexpr int32_t S = kPopupSeparator;
constexpr int32_t U = kPopupSubmenu;
constexpr int32_t E = kPopupEnd;

constexpr int32_t m176[] = {0, 1, 0, S, 2, E};
constexpr int32_t m177[] = {0, 1, 3, 4, 0, S, 2, E};
constexpr int32_t m178[] = {0, 0, 1, 2, E};
constexpr int32_t m179[] = {0, 0, 1, E};  // also 199, 208
constexpr int32_t m180[] = {0, 1, 2, 3, 4, 5, E};  // also 192, 209
constexpr int32_t m181[] = {0, 1, 2, 5, 7, S, 4, S, 3, 9, 6, S, 8, E};
constexpr int32_t m182[] = {0, 1, 2, E};  // also 186, 188, 193, 202
constexpr int32_t m183[] = {0, 1, 2, 3, E};
constexpr int32_t m184[] = {0, 1, 2, 3, 4, 5, 6, 7, E};  // also 185, 191
constexpr int32_t m187[] = {0, 1, 2, 3, 4, 5, 6, E};  // also 201, 239
constexpr int32_t m189[] = {0, 1, 2, S, 3, 4, 5, E};
constexpr int32_t m190[] = {0, 1, 2, 3, S, 5, 6, E};
constexpr int32_t m194[] = {0, 1, 2, S, 3, 4, 5, 6, 7, 8, E};
constexpr int32_t m195[] = {0, 11, 12, 13, S, 21, 22, 23, S, 31, 32, 33, E};
constexpr int32_t m196[] = {0, 1, 0, E};
constexpr int32_t m197[] = {0, 1, 0, S, 2, E};
constexpr int32_t m198[] = {0, 2, 4, 6, 10, 15, 30, 60, 120, E};
constexpr int32_t m200[] = {0, 1, 2, 3, 4, 8, 9, E};
constexpr int32_t m203[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, E};
constexpr int32_t m204[] = {0, 1, 2, 3, 4, 5, 6, 0, E};
constexpr int32_t m205[] = {0, 1, 2, 3, 4, E};
constexpr int32_t m206[] = {0, 1, 2, 3, 4, 5, 6, S, 17, 21, E};
constexpr int32_t m207[] = {0, 1, 2, S, 5, 6, E};
constexpr int32_t m210[] = {0, 5, 4, 3, 2, 1, 0, E};
constexpr int32_t m211[] = {0, 5, 4, 3, 2, 1, E};
// Colours as 24-bit red-green-blue; -1 asks for another colour.
constexpr int32_t m212[] = {0,        0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000, S,        0xFF0000,
                            0xFF8000, 0xFFFF00, 0x00FF00, 0x005500, 0x00FFFF, 0x0000FF, 0x9900FF,
                            0xFF00FF, S,        0xFFAA55, 0x804000, 0x804080, S,        -1,
                            E};
// The behaviour of a variable: none, or a predefined id from a submenu.
constexpr int32_t m213[] = {0, 0, S, U, U, U, U, U, U, U, U, U, E};
constexpr int32_t m214[] = {0, 3, 1, 4, 2, 5, E};
constexpr int32_t m215[] = {0, 38, 36, 37, 160, S, 33, 34, 42, S, 161, 162, S, 169, 170, E};
constexpr int32_t m216[] = {0, 32, 307, 291, S, 16, 6, S, 35, E};
constexpr int32_t m217[] = {0, 256, 257, 258, 260, 261, 262, S, 272, 273, 274, 276, 277, 278, E};
constexpr int32_t m218[] = {0, 288, 289, 290, 292, 293, 294, S, 304, 305, 306, 308, 309, 310, E};
constexpr int32_t m219[] = {0, 128, 129, 130, 131, 132, 133, E};
constexpr int32_t m220[] = {0, 48, 49, 50, 51, 52, 53, E};
constexpr int32_t m221[] = {0, 144, 146, 145, 171, E};
constexpr int32_t m222[] = {0, 64, 65, 66, 67, 69, 68, 70, 71, 72, E};
constexpr int32_t m223[] = {0, 26177, 26178, 26115, E};  // also 224
constexpr int32_t m225[] = {0, 0, S, 1, 2, E};
constexpr int32_t m226[] = {0, 0, S, 1, E};
constexpr int32_t m227[] = {0, 0, 1, 2, 4, 6, 8, 10, 13, 16, E};
constexpr int32_t m228[] = {0, 10, 13, 16, 20, 23, 26, 29, 33, 36, 40, 43, E};
constexpr int32_t m229[] = {0, 0, 1, 3, E};
constexpr int32_t m230[] = {0, 301, 302, S, U, S, U, U, U, U, E};
constexpr int32_t m231[] = {0, 304, 305, 306, 307, 308, 309, E};
constexpr int32_t m232[] = {0, 310, 311, 312, 313, 314, S, 315, 316, E};
constexpr int32_t m233[] = {0, 318, 319, S, 320, 321, S, 322, 323, 324, S, 325, 326, S, 327, 328, E};
constexpr int32_t m234[] = {0, 330, 331, S, 332, 333, 334, E};
constexpr int32_t m235[] = {0, 336, 337, 338, 339, S, 340, 341, S, 342, 343, 344, E};
constexpr int32_t m236[] = {0, 0, S, 1, 2, 3, 4, 5, 6, S, 11, 12, 13, S, 14, 15, 32, 33, 34, E};
constexpr int32_t m237[] = {0, 0, S, 1, 2, 3, 4, 5, 6, S, 11, 12, 13, S, 14, 15, 32, 33, 34, S, 35, E};
constexpr int32_t m238[] = {0, 100, S, U, 201, U, U, S, U, E};
constexpr int32_t m240[] = {0, 203, S, 204, 205, 206, E};
constexpr int32_t m241[] = {0,   102, 103, 104, 105, S, 106, 107, 108, 109, 110,
                            111, 112, 113, S,   114, 115, S, 116, E};
constexpr int32_t m242[] = {0, 606, 607, S, U, U, S, 605, E};
constexpr int32_t m243[] = {0, 608, 610, 611, E};
constexpr int32_t m244[] = {0, 602, 603, 604, 613, 614, E};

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
  return oFindMenu(id);
}

// clang-format off
const int32_t* const mMenuTables[kLastMenuId - kFirstMenuId + 1] = {
    // 128 to 175: menus of commands, without values.
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    m176, m177, m178, m179, m180, m181, m182, m183,  // 176
    m184, m184, m182, m187, m182, m189, m190, m184,  // 184
    m180, m182, m194, m195, m196, m197, m198, m179,  // 192
    m200, m187, m182, m203, m204, m205, m206, m207,  // 200
    m179, m180, m210, m211, m212, m213, m214, m215,  // 208
    m216, m217, m218, m219, m220, m221, m222, m223,  // 216
    m223, m225, m226, m227, m228, m229, m230, m231,  // 224
    m232, m233, m234, m235, m236, m237, m238, m187,  // 232
    m240, m241, m242, m243, m244,                    // 240
};
// clang-format on

void oInitPopup(popm* p, int32_t rootmenu, int32_t item) {
  oASSERT(item != 0);
  const int32_t* values = valuesOf(MenuOfCode(item));
  oASSERT(values);
  p->rootmenu = rootmenu;
  p->item = item;
  p->zone.left = p->zone.top = p->zone.right = p->zone.bottom = 0;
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
  p->value = value;
}

int32_t oLookupPopupValue(int32_t menu, int32_t value) {
  const int32_t* values = valuesOf(menu);
  if (!values) return 0;
  for (int32_t i = 1; values[i] != kPopupEnd; ++i) {
    if (values[i] == value) return MenuItemCode(menu, i);
  }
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
  const oPoint platform = {pt->x + w->offset.x, pt->y + w->offset.y};
  return mClickPopup(p, &platform, w->offset.x + dx, w->offset.y + dy);
}

int mClickPopup(popm* p, const oPoint* pt, int32_t dx, int32_t dy) {
  oZone z = p->zone;
  oOffsetZone(&z, dx, dy);
  if (pt->x < z.left || pt->x >= z.right || pt->y < z.top || pt->y >= z.bottom) return 0;
  oGetBackend().setCursor(-1);
  const int32_t choice = oGetBackend().popUpMenu(static_cast<int16_t>(p->rootmenu),
                                                 static_cast<int16_t>(itemUnderMouse(p)),
                                                 static_cast<oSurface*>(oPlatformPort), {z.left + 1, z.top + 1});
  const int32_t item = MenuItemCode((choice >> 16) & 0xFF, choice & 0xFF);
  if (choice == 0 || item == p->item) return 1;
  const int32_t* values = valuesOf(MenuOfCode(item));
  if (!values) return 1;
  p->item = item;
  p->value = values[ItemOfCode(item)];
  return 2;
}
