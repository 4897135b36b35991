#include "expr/popup.h"

#include <cstdio>

#include "base/assert.h"
#include "platform/resources.h"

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

// The item of a code, or null when the resource file has no such item.
const oMenuItem* menuItemOf(int32_t code) {
  const oMenuResource* menu = oGetMenu(static_cast<int16_t>(MenuOfCode(code)));
  const int32_t item = ItemOfCode(code);
  if (!menu || item < 1 || static_cast<size_t>(item) > menu->items.size()) return nullptr;
  return &menu->items[item - 1];
}
}  // namespace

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
  const int32_t item = oLookupPopupValue(rootmenu, value);
  oInitPopup(p, rootmenu, item ? item : MenuItemCode(rootmenu, 1));
}

int32_t oLookupPopupValue(int32_t menu, int32_t value) {
  const int32_t* values = valuesOf(menu);
  if (!values) return 0;
  for (int32_t i = 1; values[i] != kPopupEnd; ++i) {
    if (values[i] == value) return MenuItemCode(menu, i);
  }
  if (!hasSubmenuItems(values)) return 0;
  const oMenuResource* resource = oGetMenu(static_cast<int16_t>(menu));
  oASSERT(resource);  // the application resource file holds every menu with submenus
  for (const oMenuItem& item : resource->items) {
    if (item.submenu == 0) continue;
    if (const int32_t found = oLookupPopupValue(item.submenu, value)) return found;
  }
  return 0;
}

void oGetMenuTitle(int32_t item, char* text) {
  const oMenuItem* found = menuItemOf(item);
  std::snprintf(text, kMenuTitleSize, "%s", found ? found->text.c_str() : "");
}
