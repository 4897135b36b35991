// Items of the modal dialog being prepared or run: the set-up hooks of the
// dialog runners read and write them by item number.
#pragma once

#include <cstdint>

#include "platform/dialoghost.h"

// Runs dialog dialogId through the dialog host with its items; while setUp
// runs (before the dialog shows) and while it runs, oSetDText, oGetDText
// and oEnableDItem act on these items. Returns the closing item.
int mRunModalDialog(int16_t dialogId, oDialogItems& items, void (*setUp)());

// Sets the text of an item (null changes nothing).
void oSetDText(int16_t item, const char* text);
// The text of an item, valid until the next call (at most 239 characters).
const char* oGetDText(int16_t item);
// Enables an item or greys it out.
void oEnableDItem(int16_t item, bool enable);
// The value of a check box, radio button or popup item.
int32_t oGetDValue(int16_t item);
void oSetDValue(int16_t item, int32_t value);
