#include "shell/dialogs.h"

#include <algorithm>
#include <cstdio>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/cursors.h"
#include "base/dialoghost.h"
#include "base/errordialog.h"
#include "base/error.h"
#include "base/menus.h"
#include "base/nativeport.h"
#include "base/reals.h"
#include "base/region.h"
#include "layout/snoop.h"
#include "notebook/nbstart.h"
#include "platform/dialogdraw.h"
#include "platform/eventqueue.h"
#include "platform/resources.h"
#include "platform/windowrecord.h"
#include "shell/dialogitems.h"
#include "shell/events.h"
#include "shell/keyboard.h"
#include "shell/menubar.h"
#include "shell/startup.h"

mDialogRecord* mTheDialog = nullptr;
int16_t mOkButton = -1, mCancelButton = -1, mKeystrokeField = -1;
int16_t mKeystrokeValue = 0;
int32_t oDialogStatus = -1;

namespace {
constexpr int32_t kFlashTicks = 10;
constexpr int kSelectAll = 32000;
constexpr uint8_t kBullet = 0xA5;  // the bullet in Mac Roman

// Key characters of the filter.
constexpr uint8_t kReturnChar = 13, kEnterChar = 3, kEscapeChar = 27, kTabChar = 9;

// What the item calls of the lower layers reach while the dialog runs.
class RunningDialogAccess final : public oDialogItemAccess {
 public:
  void setText(int16_t item, const char* text) override { mSetItemText(item, text); }
  std::string text(int16_t item) override { return mItemText(item); }
  void enable(int16_t item, bool enable) override { mEnableItem(item, enable); }
  int32_t value(int16_t item) override {
    const mDialogPopup* popup = mFindPopupOn(item);
    return popup ? popup->popup.value : mDialogItemOf(item).value;
  }
  void setValue(int16_t item, int32_t value) override {
    mDialogItemOf(item).value = static_cast<int16_t>(value);
    mDrawDialogItem(item);
  }
  oZone zone(int16_t item) override { return mDialogItemOf(item).bounds; }
  oSurface* image() override { return mTheDialog ? mTheDialog->window->store : nullptr; }
  oPoint origin() override {
    return mTheDialog ? oPoint{mTheDialog->window->frame.left, mTheDialog->window->frame.top} : oPoint{};
  }
};
RunningDialogAccess runningAccess;

// The state of a dialog put aside while one opened over it runs.
struct PutAside {
  mDialogRecord* dialog;
  int16_t ok, cancel, keyfield, keyvalue;
  void* answers;
  int32_t status;
  oDialogItemAccess* access;
};
std::vector<PutAside> putAside;

bool activeButton(int16_t item) {
  if (!mTheDialog || item <= 0 || static_cast<size_t>(item) > mTheDialog->items.size()) return false;
  const mDialogItem& it = mDialogItemOf(item);
  return it.kind == oDialogItemKind::button && it.hilite != kItemInactive && it.visible;
}

// The button Escape, Command-period and the title bar's close button
// answer: Cancel when the dialog has it active, else OK when it is the
// dialog's only button (a message); 0 for none.
int16_t dismissingButton() {
  if (activeButton(mCancelButton)) return mCancelButton;
  if (!activeButton(mOkButton)) return 0;
  const auto buttons = std::count_if(mTheDialog->items.begin(), mTheDialog->items.end(), [](const mDialogItem& it) {
    return it.kind == oDialogItemKind::button && it.visible;
  });
  return buttons == 1 ? mOkButton : 0;
}

oZone windowZone() {
  const oZone frame = mTheDialog->window->frame;
  return {0, 0, frame.right - frame.left, frame.bottom - frame.top, 0, 0};
}

void setMouseRegion(const oZone& zone) { mCursorSameRect->zones = {zone}; }

void disposeDialog(mDialogRecord* dialog) {
  for (mDialogItem& item : dialog->items) item.field.reset();
  oGetBackend().disposePlatformWindow(dialog->window);
  delete dialog;
}

// The edit item with the keyboard focus; 0 for none.
int16_t focusedEditItem() {
  for (size_t i = 0; i < mTheDialog->items.size(); ++i) {
    const mDialogItem& item = mTheDialog->items[i];
    if (item.field && item.visible && item.field->hasFocus()) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

// Tab moves the focus to the next shown edit field, round the dialog.
void focusNextField() {
  const int count = static_cast<int>(mTheDialog->items.size());
  const int from = focusedEditItem();
  for (int step = 1; step <= count; ++step) {
    mDialogItem& item = mTheDialog->items[(from + step - 1) % count];
    if (!item.field || !item.visible) continue;
    item.field->focus();
    item.field->select(0, kSelectAll);
    return;
  }
}

// The button the ring marks, the one Return hits (the dialog's own keys
// say which when they decide Return); 0 for none.
int16_t ringedButton() {
  if (mKeystrokeField > 0) return 0;
  const int16_t own = mTheDialog->keys ? mTheDialog->keys(kReturnChar, 0) : -1;
  if (own >= 0) return own;
  return mOkButton > 0 ? mOkButton : std::max<int16_t>(mCancelButton, 0);
}

void drawDefaultRing() {
  const int16_t item = ringedButton();
  if (item <= 0) return;
  oWidget port;
  mInitDialogPort(&port);
  oDrawDefaultRing(&port, mDialogItemOf(item).bounds);
}

// Highlights a control for 10 ticks, so that a key's button is seen pressed.
void flash(int16_t item) {
  mDialogItem& it = mDialogItemOf(item);
  const uint8_t was = it.hilite;
  it.hilite = kItemPressed;
  mDrawDialogItem(item);
  oGetBackend().pumpEvents();
  oGetBackend().delay(kFlashTicks);
  it.hilite = was;
  mDrawDialogItem(item);
}

// The first active button, check box or radio button whose title begins
// with the key's character (for a letter, in either case).
int16_t keystrokeButton(uint8_t c) {
  const uint8_t upper = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  for (size_t i = 0; i < mTheDialog->items.size(); ++i) {
    const mDialogItem& item = mTheDialog->items[i];
    if (!mIsControlItem(item) || item.hilite == kItemInactive || !item.visible || item.text.empty()) continue;
    const auto first = static_cast<uint8_t>(item.text[0]);
    if (first != c && first != upper) continue;
    flash(static_cast<int16_t>(i + 1));
    return static_cast<int16_t>(i + 1);
  }
  return 0;
}

void turnIntoNullEvent(oEventRecord* ev) { ev->what = kNullEvent; }

// The keystroke field takes every key and shows its description, or "k"
// and its code with a beep when it has none; a key without a program
// code beeps and leaves the field as it was.
bool captureKeystroke(oEventRecord* ev) {
  const int code = mGetVellKeyCode(ev);
  if (code == 0) {
    oBeep();
    turnIntoNullEvent(ev);
    return false;
  }
  mKeystrokeValue = static_cast<int16_t>(code);
  char text[kDepictTextSize];
  oDepictKeystroke(code, text);
  if (!text[0]) {
    oBeep();
    std::snprintf(text, sizeof text, "k%x", static_cast<unsigned>(code));
  }
  mSetItemText(mKeystrokeField, text);
  return true;
}

bool keyFilter(oEventRecord* ev, int16_t* item) {
  const uint8_t c = ev->message & 0xFF;
  const uint16_t m = ev->modifiers;
  const bool command = m & kCommandKey;
  const int16_t focus = focusedEditItem();
  if (mKeystrokeField > 0 && focus == mKeystrokeField) {
    *item = mKeystrokeField;
    return captureKeystroke(ev);
  }
  if (mTheDialog->keys) {
    const int16_t answer = mTheDialog->keys(c, m);
    if (answer > 0 && activeButton(answer)) return *item = answer, true;
    if (answer >= 0) {
      turnIntoNullEvent(ev);
      return false;
    }
  }
  if (c == kReturnChar || c == kEnterChar) {
    if (activeButton(mOkButton)) return *item = mOkButton, true;
    if (activeButton(mCancelButton)) return *item = mCancelButton, true;
  }
  if ((c == kEscapeChar || (c == '.' && command)) && dismissingButton()) return *item = dismissingButton(), true;
  if (c == 'q' && ev->what == kKeyDown && command && !(m & (kShiftKey | kOptionKey | kControlKey))) {
    mInitiateQuit = 1;
    oDialogStatus = 0;
    *item = mCancelButton;
    return true;
  }
  if (command && focus) {
    oEditField& field = *mDialogItemOf(focus).field;
    if (c == 'x' || c == 'X' || c == 'c' || c == 'C') {
      if (c == 'x' || c == 'X') field.cut();
      else field.copy();
      turnIntoNullEvent(ev);
      return false;
    }
    if (c == 'v' || c == 'V') {
      field.paste();
      *item = focus;
      return true;
    }
    if ((*item = keystrokeButton(c))) return true;
    turnIntoNullEvent(ev);
    return false;
  }
  if (!focus && (*item = keystrokeButton(c))) return true;
  return false;
}

// The dialog filter on mTheEvent: keys through the key filter; presses
// are qualified for double clicks.
bool mFilterProc(int16_t* item) {
  switch (mTheEvent->what) {
    case kKeyDown:
    case kAutoKey:
      oSnoopKeystrokes(static_cast<int>(mTheEvent->message & 0xFF));
      return keyFilter(mTheEvent, item);
    case kMouseDown: mQualifyClick(mTheEvent); return false;
    default: return false;
  }
}

void otherWindowUpdate(oPlatformWindow* w) {
  if (mInhibitDialogRepaint) return;
  mUpdateEvent(w);
  oGetBackend().setCursor(-1);
}

// Of the menus, only the Edit menu's Cut, Copy and Paste serve the dialog:
// on its focused field.
void menuChoice(mMenuChoice choice) {
  const int16_t focus = focusedEditItem();
  if (focus && choice.menu == mEditMenuID) {
    oEditField& field = *mDialogItemOf(focus).field;
    if (choice.item == mEditMenuCut) field.cut();
    else if (choice.item == mEditMenuCopy) field.copy();
    else if (choice.item == mEditMenuPaste) field.paste();
  }
  mHiliteMenu(0);
}

// After a dialog the Edit menu and its items but the last are enabled,
// when the program has its menus.
void enableEditMenu() {
  const oMenu* edit = oFindMenu(mEditMenuID);
  if (!edit) return;
  oEnableMenu(mEditMenuID, true);
  const auto count = static_cast<int32_t>(edit->items.size());
  for (int32_t item = 1; item < count; ++item) oEnableMenu(mEditMenuID << 8 | item, true);
}

// The next event the running dialog takes. While the other windows'
// repainting waits, their updates stay queued; a request of the title
// bar's close button, which only the mask of every event names, is taken
// all the same.
bool nextDialogEvent() {
  if (!mInhibitDialogRepaint) return mGetNextImportantEvent(kEveryEvent);
  if (oTakeQueuedEventOf(kWindowCloseRequest, mTheDialog->window, mTheEvent)) return true;
  return mGetNextImportantEvent(kEveryEvent & ~(1u << kUpdateEvent));
}

// Events that are not the dialog's own: answers whether it took the event.
bool routeOtherEvent(oPoint* dialogpos) {
  if (mInTrouble) return false;
  const oEventRecord& ev = *mTheEvent;
  switch (ev.what) {
    case kUpdateEvent:
      if (ev.window == mTheDialog->window) return false;
      otherWindowUpdate(ev.window);
      return true;
    case kOSEvent: mOSEvent(); return true;
    case kWindowMoved:
      if (ev.window != mTheDialog->window) return false;
      if (dialogpos) *dialogpos = {mTheDialog->window->frame.left, mTheDialog->window->frame.top};
      return true;
    case kMouseDown:
      if (ev.part == kInMenuBar) {
        oGetBackend().setCursor(-1);
        menuChoice(mMenuBarChoice(ev.message));
        return true;
      }
      if (ev.window == mTheDialog->window) return false;
      oBeep();
      return true;
    default: return false;
  }
}

bool forTheDialog(const oEventRecord& ev) {
  switch (ev.what) {
    case kKeyDown:
    case kAutoKey: return true;
    case kMouseDown:
    case kWindowCloseRequest: return ev.window == mTheDialog->window;
    default: return false;
  }
}

// The item under a press in the dialog, when it takes clicks: a shown,
// enabled item whose control is active.
int16_t itemAt(oPoint p) {
  for (size_t i = 0; i < mTheDialog->items.size(); ++i) {
    const mDialogItem& item = mTheDialog->items[i];
    if (!item.visible || item.disabled || !oPtInZone(&item.bounds, &p)) continue;
    if (mIsControlItem(item) && item.hilite == kItemInactive) continue;
    return static_cast<int16_t>(i + 1);
  }
  return 0;
}

// A press on a control shows it pressed while the mouse is over it.
bool trackControl(int16_t item) {
  mDialogItem& it = mDialogItemOf(item);
  return mTrackItemPress(item, [&it, item](bool pressed) {
    it.hilite = pressed ? kItemPressed : kItemActive;
    mDrawDialogItem(item);
  });
}

// What the platform's dialog handling does with an event the filter left:
// a press hits the item under it (a field takes the focus), a key goes to
// the focused field, which it hits, or moves the focus on with Tab.
bool platformHandling(int16_t* item) {
  const oEventRecord& ev = *mTheEvent;
  if (ev.what == kWindowCloseRequest) {
    if (!dismissingButton()) return false;
    return *item = dismissingButton(), true;
  }
  if (ev.what == kMouseDown) {
    const oPoint p = {ev.where.x - mTheDialog->window->frame.left, ev.where.y - mTheDialog->window->frame.top};
    const int16_t hit = itemAt(p);
    if (!hit) return false;
    mDialogItem& it = mDialogItemOf(hit);
    if (it.field) it.field->focus();
    if (mIsControlItem(it) && !trackControl(hit)) return false;
    return *item = hit, true;
  }
  if ((ev.message & 0xFF) == kTabChar) {
    focusNextField();
    return false;
  }
  const int16_t focus = focusedEditItem();
  if (!focus) return false;
  mDialogItemOf(focus).field->type(ev);
  return *item = focus, true;
}

void restorePutAside() {
  const PutAside saved = putAside.back();
  putAside.pop_back();
  mTheDialog = saved.dialog;
  mOkButton = saved.ok;
  mCancelButton = saved.cancel;
  mKeystrokeField = saved.keyfield;
  mKeystrokeValue = saved.keyvalue;
  mTheAnswerStruct = saved.answers;
  oDialogStatus = saved.status;
  oSetDialogItemAccess(saved.access);
  oGetBackend().bringToFront(mTheDialog->window);
  mDrawDialog();
}
}  // namespace

bool mIsControlItem(const mDialogItem& item) {
  return item.kind == oDialogItemKind::button || item.kind == oDialogItemKind::check ||
         item.kind == oDialogItemKind::radio;
}

mDialogItem& mDialogItemOf(int32_t item) {
  oASSERT(mTheDialog != nullptr);
  oASSERT(item >= 1 && static_cast<size_t>(item) <= mTheDialog->items.size());
  return mTheDialog->items[static_cast<size_t>(item) - 1];
}

void mInitDialogPort(oWidget* port) {
  port->internalport = oGetBackend().windowStore(mTheDialog->window);
  port->offset = {0, 0};
  const oZone zone = windowZone();
  port->initWidget(&zone);
}

bool mTrackItemPress(int16_t item, const std::function<void(bool pressed)>& show) {
  oBackend& backend = oGetBackend();
  if (!backend.buttonDown()) return true;
  const oZone bounds = mDialogItemOf(item).bounds;
  bool inside = true;
  show(true);
  while (backend.buttonDown()) {
    backend.pumpEvents();
    backend.delay(1);
    const oPoint global = backend.mousePosition();
    const oPoint p = {global.x - mTheDialog->window->frame.left, global.y - mTheDialog->window->frame.top};
    if (oPtInZone(&bounds, &p) == inside) continue;
    inside = !inside;
    show(inside);
  }
  if (inside) show(false);
  return inside;
}

void mDrawDialogItem(int32_t item) {
  mDialogItem& it = mDialogItemOf(item);
  if (!it.visible) return;
  if (it.kind == oDialogItemKind::user) {
    if (mTheDialog->userProc && mTheDialog->userItems.count(static_cast<int16_t>(item))) {
      mTheDialog->userProc(static_cast<int16_t>(item));
      mResetThePort();
    }
    return;
  }
  oWidget port;
  mInitDialogPort(&port);
  std::string text = it.field ? it.field->text() : it.text;
  if (it.hidden) text.assign(text.size(), static_cast<char>(kBullet));
  oDrawDialogItem(&port, {it.kind, it.bounds, text.c_str(), it.value, it.hilite, it.picture});
}

void mDrawDialog() {
  oWidget port;
  mInitDialogPort(&port);
  oDrawDialogBackground(&port, windowZone());
  for (size_t i = 1; i <= mTheDialog->items.size(); ++i) mDrawDialogItem(static_cast<int32_t>(i));
  mDrawDialogPopups();
  drawDefaultRing();
}

void mOpenDialog(int16_t id, int16_t okid, int16_t cancelid, int16_t keyfieldid, int16_t, int16_t, int16_t, int16_t,
                 int16_t, int16_t, void* ans, oPoint* dialogpos) {
  const oDialogResource* resource = oGetDialog(id);
  if (!resource) {
    char name[32];
    std::snprintf(name, sizeof name, "DLOG %d", id);
    oErrorAuxString(name);
    oError(kErrDialogMissing);
  }
  if (mSplashDialog) mDisposeSplash();
  const oZone where = mCenterDialog(id, dialogpos);
  if (mTheDialog)
    putAside.push_back({mTheDialog, mOkButton, mCancelButton, mKeystrokeField, mKeystrokeValue, mTheAnswerStruct,
                        oDialogStatus, oSetDialogItemAccess(&runningAccess)});
  else
    oSetDialogItemAccess(&runningAccess);
  auto* dialog = new mDialogRecord;
  dialog->id = id;
  dialog->window = oGetBackend().newDialogWindow(resource->title.c_str(), where);
  if (!dialog->window) {
    delete dialog;
    if (!putAside.empty()) restorePutAside();
    else oSetDialogItemAccess(nullptr);
    oError(kErrOutOfMemory);
  }
  mTheDialog = dialog;
  for (const oDialogItemResource& r : resource->items) {
    mDialogItem item;
    item.kind = r.kind;
    item.disabled = r.disabled;
    item.bounds = r.bounds;
    item.text = r.text;
    item.picture = r.picture;
    if (r.kind == oDialogItemKind::edit) {
      item.field.reset(oGetBackend().newEditField(dialog->window, r.bounds));
      oASSERT(item.field != nullptr);
      item.field->setText(r.text);
      item.hidden = r.hidden;
      item.field->setHidden(r.hidden);
      item.field->select(0, kSelectAll);
    }
    dialog->items.push_back(std::move(item));
  }
  mOkButton = okid;
  mCancelButton = cancelid;
  mKeystrokeField = keyfieldid;
  mTheAnswerStruct = ans;
  for (mDialogItem& item : dialog->items)
    if (item.field) {
      item.field->focus();
      break;
    }
  oGetBackend().showPlatformWindow(dialog->window);
  oGetBackend().bringToFront(dialog->window);
  mDrawDialog();
}

void mPrepareDialog() {
  oGetBackend().setCursor(-1);
  oDialogStatus = -1;
}

void mRunDialog(int16_t* itemhitp, oPoint* dialogpos) {
  mResetThePort();
  oGetBackend().setCursor(-1);
  setMouseRegion(oGetBackend().screenZone());
  mDrawDialog();
  const oZone still = {0, 0, 10, 10, 0, 0};
  int16_t ringed = ringedButton();
  for (;;) {
    if (mTheDialog->idle) mTheDialog->idle();
    if (ringedButton() != ringed) {
      ringed = ringedButton();
      mDrawDialog();
    }
    if (mTermination != oTermination::none) {
      oDialogStatus = 0;
      *itemhitp = mCancelButton;
      return;
    }
    // A later start is not left waiting on the dialog.
    TurnAwayOpenRequests();
    if (!nextDialogEvent()) {
      oNoteProgramIdle(true);
      continue;
    }
    if (routeOtherEvent(dialogpos)) continue;
    if (!forTheDialog(*mTheEvent)) continue;
    if (mFilterProc(itemhitp)) {
      setMouseRegion(still);
      return;
    }
    if (mTheEvent->what == kNullEvent) continue;
    if (!platformHandling(itemhitp)) continue;
    setMouseRegion(still);
    mDrawDialog();
    return;
  }
}

void mCloseDialog() {
  if (!mTheDialog) return;
  disposeDialog(mTheDialog);
  mTheDialog = nullptr;
  enableEditMenu();
  if (!putAside.empty()) {
    restorePutAside();
    return;
  }
  oSetDialogItemAccess(nullptr);
}

void mRegisterUserItem(int16_t itemno, mUserItemProc proc) {
  oASSERT(mDialogItemOf(itemno).kind == oDialogItemKind::user);
  mTheDialog->userProc = proc;
  mTheDialog->userItems.insert(itemno);
  mDrawDialogItem(itemno);
}

// Each third of a second ends 20 ticks after the last, whatever the
// breath in it took.
void oBePatient(int32_t secs) {
  int64_t mark = oGetTicks();
  for (int32_t counted = 0; counted < secs && !oUserAnxious(); ++counted) {
    for (int i = 0; i < 3; ++i) {
      oTakeABreath();
      mark += 20;
      oGetBackend().delay(static_cast<int32_t>(std::max<int64_t>(0, mark - oGetTicks())));
    }
  }
}
