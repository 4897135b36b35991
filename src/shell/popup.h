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
