// How dialogs look: the background, buttons, check boxes, radio buttons,
// static texts, the frames of edit fields and the default ring, drawn on a
// port over a dialog's window, in the dialog font. The dialog windows of
// the display and the headless dialog images are drawn alike.
#pragma once

#include <cstdint>

#include "base/port.h"
#include "platform/resourcetext.h"

// Highlights of a control item.
constexpr uint8_t kItemActive = 0;
constexpr uint8_t kItemPressed = 1;
constexpr uint8_t kItemInactive = 255;

struct oItemLook {
  oDialogItemKind kind;
  oZone bounds;
  const char* text;
  int16_t value;   // a check box or radio button is on when not 0
  uint8_t hilite;  // kItemActive, kItemPressed or kItemInactive
  int16_t picture = 0;  // a picture item's PICT
};

void oDrawDialogBackground(oGraphPort* port, const oZone& window);
// Draws a button, check box, radio button, static text, picture or the
// frame and text of an edit field; user items are left to their owners.
void oDrawDialogItem(oGraphPort* port, const oItemLook& item);
// The ring that marks the button Return presses.
void oDrawDefaultRing(oGraphPort* port, const oZone& button);
// A popup's box showing the title of its chosen item.
void oDrawPopupBox(oGraphPort* port, const oZone& zone, const char* title);
