// The platform's part of the dialog host (base/dialoghost.h): the items of
// a dialog as its resource lays them out.
#pragma once

#include <cstdint>

#include "base/dialoghost.h"

// Fills the items from the dialog's DLOG in the resource file, when it has
// one: each item's rectangle, the text of its static, edit and button
// items and whether it is disabled, wherever the items hold none yet.
void oLoadDialogItems(int16_t dialogId, oDialogItems* items);
