// What the headless back end does with menus: it shows none, so tests
// script the choice of the next popup and read what was asked of it.
#pragma once

#include <cstdint>

#include "base/zone.h"

// The popup asked for last: its menu, the item put under the mouse and its
// top-left corner on its surface.
struct oHeadlessPopup {
  int16_t menu = 0;
  int16_t item = 0;
  oPoint where = {};
};
const oHeadlessPopup& oLastHeadlessPopup();
// The answer of the next popups, menu << 16 | item, 0 (the default) for
// none chosen.
void oScriptPopupChoice(int32_t choice);
// The title the back end was last asked to highlight (0 for none).
int16_t oHeadlessHilitedMenu();
