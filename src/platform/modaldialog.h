// Running a modal dialog with its items: the set-up hooks of the dialog
// runners read and write the items by number (oSetDText, oGetDText,
// oEnableDItem, oGetDValue, oSetDValue of the dialog host).
#pragma once

#include <cstdint>

#include "platform/dialoghost.h"

// Runs dialog dialogId through the dialog host with its items, filled
// from the dialog's resource where they are not set; setUp runs first,
// before the dialog shows, and then the items' painters draw on the
// dialog's image. Returns the closing item.
int mRunModalDialog(int16_t dialogId, oDialogItems& items, void (*setUp)());
