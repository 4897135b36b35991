/*
 * Makes the caller's items current, fills them, runs the set-up hook and the painters, then hands
 * control to the dialog host.
 */
#include "platform/modaldialog.h"

#include <memory>
#include <vector>

#include "platform/dialogwidget.h"

namespace {
// The dialog's image shows what the runner draws in its user items.
void paintOnImage(int16_t dialogId, const oDialogItems& items) {
  // The widgets stay alive until the last painter has run.
  std::vector<std::unique_ptr<oDlgWidget>> widgets;
  for (const auto& [item, paint] : items.paint) {
    widgets.emplace_back(oNewDlgWidget(dialogId, item));
    paint(widgets.back().get());
  }
}
}  // namespace

int mRunModalDialog(int16_t dialogId, oDialogItems& items, void (*setUp)()) {
  struct Running {
    oDialogItems* outer;
    explicit Running(oDialogItems* items) : outer(oSetRunningDialogItems(items)) {}
    // Restoring the outer items on return lets one dialog run inside another.
    ~Running() { oSetRunningDialogItems(outer); }
  } running(&items);
  oLoadDialogItems(dialogId, &items);
  if (setUp) setUp();
  paintOnImage(dialogId, items);
  return oGetDialogHost().runDialog(dialogId, items);
}
