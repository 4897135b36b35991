// A menu of the resource file as the menu list holds it (base/menus.h).
#pragma once

#include <cstdint>

#include "base/menus.h"

// Fills *menu from the MENU of the id, every item enabled unless the
// resource disables it; false when the file has no such menu.
bool oLoadMenuResource(int16_t id, oMenu* menu);
