// The modal dialog runtime: the one running dialog, opened from its
// resource, prepared, run one item hit at a time by its runner until
// oDialogStatus is 0 or more, and closed. Its key filter answers Return,
// Enter, Escape, Ctrl-period, Ctrl-Q, Ctrl-X, C and V and the letter keys
// that press buttons; while it runs, other windows keep being repainted and
// clicks outside it beep. A dialog opened while one runs puts the running
// one aside and gives it back when it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/dialogdesc.h"
#include "base/editfield.h"
#include "base/events.h"
#include "base/zone.h"
#include "platform/resourcetext.h"

struct mDialogPopup;

// One item of the running dialog.
struct mDialogItem {
  oDialogItemKind kind = oDialogItemKind::user;
  bool disabled = false;  // clicks on it do not close the dialog
  oZone bounds = {};
  std::string text;
  int16_t picture = 0;  // picture items: their PICT
  int16_t value = 0;   // check boxes and radio buttons
  uint8_t hilite = 0;  // controls: 0 active, 1 pressed, 255 inactive
  bool visible = true;
  bool hidden = false;                // an edit item showing bullets
  std::unique_ptr<oEditField> field;  // edit items
};

using mUserItemProc = void (*)(int16_t item);
using mDialogIdleProc = void (*)();
// The item a key hits, 0 when the dialog ignores the key, -1 when the key
// filter decides.
using mDialogKeyProc = int16_t (*)(uint8_t c, uint16_t modifiers);

struct mDialogRecord {
  int16_t id = 0;
  oPlatformWindow* window = nullptr;
  std::vector<mDialogItem> items;  // item n is items[n - 1]
  mUserItemProc userProc = nullptr;
  std::set<int16_t> userItems;  // the items userProc draws
  mDialogPopup* popups = nullptr;
  mDialogIdleProc idle = nullptr;  // run at every pass of mRunDialog
  mDialogKeyProc keys = nullptr;   // asked about keys before the filter
};

extern mDialogRecord* mTheDialog;  // null when no dialog runs
extern int16_t mOkButton, mCancelButton, mKeystrokeField;  // -1 for none
extern int16_t mKeystrokeValue;  // the key last captured or set
// -1 while the dialog runs; 0 Cancel, 1 OK, 2 and up other closing items.
extern int32_t oDialogStatus;

// The resource file has no layout for a dialog the program opens.
constexpr int16_t kErrDialogMissing = 13099;

// Opens dialog id in front of every window, at *dialogpos (its window's
// top-left on the screen) when that is not (0,0), else centred. The six
// unnamed item numbers are accepted and ignored. A dialog the resource
// file lacks opens no window: kErrDialogMissing is raised with the dialog
// named as the extra text.
void mOpenDialog(int16_t id, int16_t okid, int16_t cancelid, int16_t keyfieldid, int16_t, int16_t, int16_t, int16_t,
                 int16_t, int16_t, void* ans, oPoint* dialogpos);
void mPrepareDialog();
// One turn: returns when an item was hit (its number in *itemhitp),
// running the dialog's idle procedure at each pass of its wait;
// *dialogpos follows the dialog when the user moves it. Once termination
// is requested the turn answers the Cancel item with oDialogStatus 0, as
// Ctrl-Q does.
void mRunDialog(int16_t* itemhitp, oPoint* dialogpos);
void mCloseDialog();
// Makes the item a user item drawn by proc, the one procedure of the
// running dialog's user items.
void mRegisterUserItem(int16_t itemno, mUserItemProc proc);
// Waits about secs seconds, or less when a key or mouse press comes.
void oBePatient(int32_t secs);

// Buttons, check boxes and radio buttons.
bool mIsControlItem(const mDialogItem& item);
// The item of the running dialog; a number it lacks stops the program.
mDialogItem& mDialogItemOf(int32_t item);
// Follows a press held on the item until the button comes up, showing it
// pressed (show(true)) while the mouse is over it and as it was otherwise;
// true when the button comes up over it. A click whose release came
// already hits it.
bool mTrackItemPress(int16_t item, const std::function<void(bool pressed)>& show);
// Draws an item again; the whole dialog again.
void mDrawDialogItem(int32_t item);
void mDrawDialog();
// The port over the running dialog's window, set to its whole window.
class oWidget;
void mInitDialogPort(oWidget* port);
