/*
 * Walks a dialog's description and moves values between the host and the untyped answers record,
 * each item naming its slots there by field and port. Read-back must come before release, because
 * a list's value is asked of the list object that release deletes.
 */
#include "platform/describeditems.h"

#include <cstdio>

#include "base/dialoghost.h"
#include "base/nativeport.h"
#include "platform/listbox.h"

void oReadBackDescribed(const oDialogDescription& d, void* a, oDescribedValue valueOf) {
  for (int16_t i = 0; i < d.count; ++i) {
    const oDescribedItem& it = d.items[i];
    if (it.field == kNoField) continue;
    switch (it.kind) {
      case oDescribedKind::edit:
      case oDescribedKind::statictext:
        std::snprintf(oAnswerText(a, it.field), kAnswerTextSize, "%s", oGetDText(it.item));
        break;
      case oDescribedKind::check: oAnswerField<uint8_t>(a, it.field) = valueOf(it, a) ? 1 : 0; break;
      case oDescribedKind::radio:
      case oDescribedKind::popup: oAnswerField<int32_t>(a, it.field) = valueOf(it, a); break;
      case oDescribedKind::list:
        // The list object holds the choice and is found through the item's port; while that
        // pointer is null, the field keeps its earlier value.
        if (oListBox* list = oAnswerField<oListBox*>(a, it.port)) oAnswerField<int32_t>(a, it.field) = list->getValue();
        break;
      default: break;
    }
  }
}

void oReleaseDescribed(const oDialogDescription& d, void* a) {
  for (int16_t i = 0; i < d.count; ++i) {
    const oDescribedItem& it = d.items[i];
    if (it.port == kNoField) continue;
    if (it.kind == oDescribedKind::list) delete oAnswerField<oListBox*>(a, it.port);
    if (it.kind == oDescribedKind::widget) delete oAnswerField<oWidget*>(a, it.port);
    // A second release then deletes null, which does nothing.
    oAnswerField<void*>(a, it.port) = nullptr;
  }
}
