// A described dialog on the dialog runtime: opened at its remembered
// position, its items filled from the answers record in item order, the
// starting-disabled items greyed, the set-up hook run; then one item hit
// at a time, each radio run turned first, then the hit item's reaction,
// until a reaction sets a status; the items read back into the record.
// An error of a hook ends the dialog at once, the record keeping its
// values. The lists, widgets and popups it made are released and their
// pointers in the record nulled however it ends.
#include <deque>

#include "base/assert.h"
#include "base/dialogdesc.h"
#include "base/error.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "layout/dialogwidget.h"
#include "platform/describeditems.h"
#include "platform/dialogwidget.h"
#include "platform/listbox.h"
#include "shell/dialogitems.h"
#include "shell/dialogs.h"
#include "shell/modalhost.h"

namespace {
bool hasField(int32_t offset) { return offset != kNoField; }

// The item is drawn by the dialog's repaint function once the dialog
// shows; nothing is drawn while the items are still being set up.
void registerUserItem(const oDialogDescription& d, int16_t item) {
  oASSERT(mDialogItemOf(item).kind == oDialogItemKind::user);
  mTheDialog->userProc = d.repaint;
  mTheDialog->userItems.insert(item);
}

template <class T>
T*& portOf(void* answers, const oDescribedItem& item) {
  return oAnswerField<T*>(answers, item.port);
}

void setUpItem(const oDialogDescription& d, const oDescribedItem& it, void* a, std::deque<mDialogPopup>* popups) {
  switch (it.kind) {
    case oDescribedKind::edit:
    case oDescribedKind::statictext:
      if (hasField(it.field)) oSetDText(it.item, oAnswerText(a, it.field));
      break;
    case oDescribedKind::check:
      if (hasField(it.field)) oSetCheck(it.item, oAnswerField<uint8_t>(a, it.field));
      break;
    case oDescribedKind::radio:
      if (hasField(it.field)) oSetRadio(it.item, it.last, oAnswerField<int32_t>(a, it.field));
      break;
    case oDescribedKind::popup:
      popups->emplace_back();
      mInitDlgPopup(&popups->back(), it.item, it.menu, oAnswerField<int32_t>(a, it.field));
      portOf<mDialogPopup>(a, it) = &popups->back();
      registerUserItem(d, it.item);
      break;
    case oDescribedKind::list:
      registerUserItem(d, it.item);
      portOf<oListBox>(a, it) = it.makeList();
      break;
    case oDescribedKind::widget:
      if (hasField(it.port)) portOf<oWidget>(a, it) = mInitDlgWidget(it.item);
      if (d.repaint) registerUserItem(d, it.item);
      break;
    case oDescribedKind::button: break;
  }
}

// A press on a clickable widget: released inside, it closes the dialog
// with its status.
void clickWidget(const oDescribedItem& it, void* a) {
  oWidget* widget = hasField(it.port) ? portOf<oWidget>(a, it) : nullptr;
  if (it.clickable && widget) DoWidgetClick(it.clickable, widget, it.clickId);
}

void clickList(const oDescribedItem& it, void* a) {
  oListBox* list = portOf<oListBox>(a, it);
  if (!list || !list->click()) return;
  if (it.changed) it.changed(it.item);
  if (it.closeOnDouble && oDoubleClick) oDialogStatus = 1;
}

void react(const oDialogDescription& d, void* a, int16_t hit) {
  for (int16_t i = 0; i < d.count; ++i)
    if (d.items[i].kind == oDescribedKind::radio) mClickRadio(d.items[i].item, d.items[i].last, hit);
  const oDescribedItem* it = oDescribedItemOf(d, hit);
  if (!it) return;
  switch (it->kind) {
    case oDescribedKind::check: mClickCheck(hit); break;
    case oDescribedKind::popup: mClickDlgPopup(portOf<mDialogPopup>(a, *it)); break;
    case oDescribedKind::list: clickList(*it, a); break;
    case oDescribedKind::widget: clickWidget(*it, a); break;
    default: break;
  }
  const int32_t status = oDescribedButtonStatus(d, *it);
  if (status != kNoStatus) oDialogStatus = status;
  if (!it->hook) return;
  it->hook(hit);
  if (const int32_t end = oTakeDescribedEnd(); end != kNoStatus) oDialogStatus = end;
}

int32_t valueOf(const oDescribedItem& it, void* a) {
  switch (it.kind) {
    case oDescribedKind::check: return oGetCheck(it.item);
    case oDescribedKind::radio: return oGetRadio(it.item, it.last);
    case oDescribedKind::popup: return portOf<mDialogPopup>(a, it)->popup.value;
    default: return 0;
  }
}

// The pointer fields start null, so that an error before an item is set
// up releases nothing of the caller's.
void clearPorts(const oDialogDescription& d, void* a) {
  for (int16_t i = 0; i < d.count; ++i)
    if (hasField(d.items[i].port)) oAnswerField<void*>(a, d.items[i].port) = nullptr;
}
}  // namespace

int32_t oRuntimeDialogHost::runDescribed(const oDialogDescription& d, void* answers, oPoint* dialogpos) {
  std::deque<mDialogPopup> popups;
  clearPorts(d, answers);
  mOpenDialog(d.id, d.ok, d.cancel, -1, -1, -1, -1, -1, -1, -1, answers, dialogpos);
  mTheDialog->idle = d.idle;
  mTheDialog->keys = d.keys;
  const int16_t code = oPROTECT({
    for (int16_t i = 0; i < d.count; ++i) setUpItem(d, d.items[i], answers, &popups);
    for (int16_t i = 0; i < d.count; ++i)
      if (d.items[i].disabled)
        for (int16_t item = d.items[i].item; item <= d.items[i].last; ++item) oEnableDItem(item, false);
    if (d.setup) d.setup();
    mDrawDialog();
    mPrepareDialog();
    while (oDialogStatus < 0) {
      int16_t hit = 0;
      mRunDialog(&hit, dialogpos);
      react(d, answers, hit);
    }
    mResetThePort();
  });
  if (!code) oReadBackDescribed(d, answers, valueOf);
  const int32_t status = oDialogStatus;
  oReleaseDescribed(d, answers);
  mCloseDialog();
  oCheck(code);
  return status;
}

oWidget* oRuntimeDialogHost::newItemWidget(int16_t, int16_t item) { return mInitDlgWidget(item); }
