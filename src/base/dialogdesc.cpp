/*
 * Passes described dialogs to the dialog host in force and works out what a hit on their items
 * means. Hooks and host share one pending status, set by oEndDescribedDialog and emptied by
 * oTakeDescribedEnd.
 */
#include "base/dialogdesc.h"

#include "base/dialoghost.h"

void* mTheAnswerStruct = nullptr;

namespace {
int32_t requestedEnd = kNoStatus;
}

int32_t oRunDescribedDialog(const oDialogDescription& description, void* answers, oPoint* dialogpos) {
  return oGetDialogHost().runDescribed(description, answers, dialogpos);
}

oWidget* oNewItemWidget(int16_t dialogId, int16_t item) { return oGetDialogHost().newItemWidget(dialogId, item); }

const oDescribedItem* oDescribedItemOf(const oDialogDescription& description, int16_t item) {
  for (int16_t i = 0; i < description.count; ++i) {
    const oDescribedItem& entry = description.items[i];
    if (item >= entry.item && item <= entry.last) return &entry;
  }
  return nullptr;
}

int32_t oDescribedButtonStatus(const oDialogDescription& description, const oDescribedItem& item) {
  // An explicit status outranks the OK and Cancel defaults, whatever the item's kind.
  if (item.status != kNoStatus) return item.status;
  if (item.kind != oDescribedKind::button) return kNoStatus;
  if (item.item == description.ok) return 1;
  if (item.item == description.cancel) return 0;
  return kNoStatus;
}

void oEndDescribedDialog(int32_t status) { requestedEnd = status; }

int32_t oTakeDescribedEnd() {
  const int32_t status = requestedEnd;
  // Keeps one dialog's request from closing the next; of two requests before a take, the later
  // wins.
  requestedEnd = kNoStatus;
  return status;
}
