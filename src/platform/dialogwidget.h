// Widgets over the drawing items of dialogs. Headless, each dialog is an
// image the size of its window into which its widgets draw, kept until the
// dialog's next widget is made, so that tests can read what was drawn.
// Until dialogs are read from the resource file, the headless back end
// knows the layout of the message dialogs 803 and 804 and of the name item
// of dialog 818.
#pragma once

#include <cstdint>

#include "platform/nativeport.h"

struct oSurface;

constexpr int16_t kMessageDialogExtraItem = 4;
constexpr int16_t kConfirmNameWidgetItem = 5;

class oDlgWidget : public oWidget {
 public:
  int16_t dialogId = 0;
  int16_t item = 0;
};

// A widget over the item; the caller deletes it.
oDlgWidget* oNewDlgWidget(int16_t dialogId, int16_t item);
// The zone of an item in its dialog's window.
oZone oDialogItemZone(int16_t dialogId, int16_t item);
// The dialog's image as its widgets drew it; null before its first widget.
oSurface* oDialogImage(int16_t dialogId);
