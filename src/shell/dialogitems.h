// The items of the running dialog as its runner fills and reads them:
// radio groups, check boxes, enabling, texts holding text, integers, reals
// or a keystroke, popups, widgets over user items and small icons. Items
// are numbered from 1; a call on an item of the wrong kind is a
// programming error and stops the program. Texts are Mac Roman C strings,
// cut to 255 bytes going in and 239 coming out.
#pragma once

#include <cstdint>
#include <string>

#include "expr/popup.h"
#include "platform/dialogwidget.h"

// A popup inside a dialog, on one of its user items.
struct mDialogPopup {
  popm popup;
  mDialogPopup* next;
  int16_t dlgitem;
};

// Turns on the radio button at index value of the run and the others off.
void oSetRadio(int32_t firstradio, int32_t lastradio, int value);
// The index of the first button of the run that is on; -1 for none.
int oGetRadio(int32_t firstradio, int32_t lastradio);
// A hit on a button of the run turns it on and the others off.
void mClickRadio(int32_t firstradio, int32_t lastradio, int32_t itemHit);
void oSetCheck(int32_t item, unsigned char state);
unsigned char oGetCheck(int32_t item);
void mClickCheck(int32_t item);
// Shows an edit field (state not 0) or hides it.
void oEnableEditTextItem(int32_t item, unsigned char state);
void oEnablePopupMenuItem(int32_t item, unsigned char state);
// Selects characters start to end of an edit field; the keystroke field
// is always selected whole.
void oSelectDText(int32_t id, int start, int end);
void oSetDTextFont(int32_t id, const char* fontname);
// Integers as "%ld"; reading a text that holds no number gives 0, one
// beyond 32 bits the nearest 32-bit value.
void oSetDNum(int32_t id, int32_t num);
int32_t oGetDNum(int32_t id);
// Reals as "%Lg" with a point, whatever the locale.
void oSetDReal(int32_t id, double num);
double oGetDReal(int32_t id);
// Stores the key code in mKeystrokeValue and shows its description.
void oSetDKeystroke(int32_t id, int key);
int oGetDKeystroke(int32_t id);

// A widget over a user item, drawing into the dialog at the item's
// coordinates; the caller deletes it.
oDlgWidget* mInitDlgWidget(int32_t itemno);
// Sets a popup up on user item dlgitem from popup menu menu, showing the
// item whose value is startvalue (the first item with a value when none
// has it, keeping the value), draws it and links it into the dialog.
void mInitDlgPopup(mDialogPopup* pop, int32_t dlgitem, int32_t menu, int32_t startvalue);
void mDrawDlgPopup(mDialogPopup* pop);
// Lets the user choose from the popup's menu at the mouse and shows the
// choice.
void mClickDlgPopup(mDialogPopup* pop);
// The popup on the item; an item without one stops the program, or, for
// mFindPopupOn, gives null.
mDialogPopup* mPopupOn(int32_t item);
mDialogPopup* mFindPopupOn(int32_t item);
int32_t oGetPopup(int32_t item);
void oSetPopup(int32_t item, int32_t value);
// Draws the image number black on white into the item's rectangle.
void mDrawDlgSicn(int16_t id, int16_t item);

// What the item calls of the dialog host reach: the text of an item with
// text (the field's for an edit item), setting it, enabling a control.
std::string mItemText(int32_t item);
void mSetItemText(int32_t item, const char* text);
void mEnableItem(int32_t item, bool enable);
// Draws every popup of the running dialog again.
void mDrawDialogPopups();
