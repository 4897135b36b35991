/*
 * Asks in a modal dialog; kRevertOK gives 1, every other result 0.
 */
#include "dialogs/revert.h"

#include "platform/dialoghost.h"
#include "platform/modaldialog.h"

int DoConfirmRevertDialog(ConfirmRevertAnswers*) {
  oDialogItems items;
  return mRunModalDialog(kConfirmRevertDialog, items, nullptr) == kRevertOK ? 1 : 0;
}
