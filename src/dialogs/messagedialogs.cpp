/*
 * Runs both message dialogs through one routine that draws the icon, loads the item texts, makes
 * them the running dialog's and hands the message to the host. The caller's record holds the
 * drawing widget just while the dialog runs.
 */
#include "dialogs/messagedialogs.h"

#include "base/error.h"
#include "base/errordialog.h"
#include "base/color.h"
#include "platform/dialoghost.h"
#include "platform/dialogwidget.h"

namespace {
void drawIcon(int16_t dialogId) {
  oDlgWidget* icon = oNewDlgWidget(dialogId, kMessageIconItem);
  icon->drawImage(oMessageDialogIcon(dialogId), &icon->portzone, &oBlack, &oWhite, 0);
  delete icon;
}

int runMessageDialog(int16_t dialogId, mErrorAnswers* answers) {
  answers->DisplayPort = oNewDlgWidget(dialogId, kMessageDialogExtraItem);
  drawIcon(dialogId);
  oDialogItems items;
  oLoadDialogItems(dialogId, &items);
  oDialogItems* previous = oSetRunningDialogItems(&items);
  int status = 0;
  // A failure is held here, so that the clean-up below runs before oCheck raises it.
  const int16_t failure = oPROTECT(mErrorDialogInit(); status = oGetDialogHost().showMessage(
                                       dialogId, items.text[kMessageTextItem].c_str(), oGetErrorAuxString(),
                                       mErrorDialogAuxDraw));
  // items is a local, so the earlier set must be back before it goes.
  oSetRunningDialogItems(previous);
  delete answers->DisplayPort;
  answers->DisplayPort = nullptr;
  oCheck(failure);
  return status;
}
}  // namespace

int DomErrorDialog(mErrorAnswers* answers) { return runMessageDialog(kErrorDialogId, answers); }
int DomInfoDialog(mErrorAnswers* answers) { return runMessageDialog(kInfoDialogId, answers); }
