/*
 * Copies a dialog resource's item layout into the host's maps, leaving entries already there
 * untouched.
 */
#include "platform/dialoghost.h"

#include "platform/resources.h"

void oLoadDialogItems(int16_t dialogId, oDialogItems* items) {
  const oDialogResource* dialog = oGetDialog(dialogId);
  if (!dialog) return;
  for (size_t i = 0; i < dialog->items.size(); ++i) {
    const oDialogItemResource& item = dialog->items[i];
    // Item numbers count from 1, so the resource's first item, at index 0, becomes number 1.
    const auto number = static_cast<int16_t>(i + 1);
    items->zone.try_emplace(number, item.bounds);
    if (item.kind != oDialogItemKind::user) items->text.try_emplace(number, item.text);
    items->disabled.try_emplace(number, item.disabled);
  }
}
