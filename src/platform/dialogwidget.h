// Widgets over the drawing items of dialogs, laid out by the dialogs'
// DLOG resources. Headless, each dialog is an image the size of its window
// holding its items as the resource lays them out, into which its
// widgets draw. The widgets made while one over the dialog lives share
// its image; the first made when none lives starts a fresh one. The image
// is kept after its widgets are gone, so that tests can read what was
// drawn.
#pragma once

#include <cstdint>

#include "base/nativeport.h"

struct oSurface;

constexpr int16_t kMessageDialogExtraItem = 4;

class oDlgWidget : public oWidget {
 public:
  int16_t dialogId = 0;
  int16_t item = 0;
  bool onDialogImage = false;  // drawing on the dialog's headless image
  ~oDlgWidget() override;
  // Makes the widget the current port and gives the mouse relative to the
  // item's top left.
  virtual void getMouse(int32_t* px, int32_t* py);
};

// A widget over the item; the caller deletes it. Over an item the
// resource file lacks it is empty and draws nowhere.
oDlgWidget* oNewDlgWidget(int16_t dialogId, int16_t item);
// The zone of an item in its dialog's window; empty when the resource file
// has no such item.
oZone oDialogItemZone(int16_t dialogId, int16_t item);
// Draws the dialog's items as its resource lays them out on an image the
// size of its window.
void oDrawDialogLayout(int16_t dialogId, oSurface* image);
// The dialog's image as its widgets drew it; null before its first widget.
oSurface* oDialogImage(int16_t dialogId);
