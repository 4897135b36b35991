#include "dialogs/predefname.h"

#include <cstdio>

#include "expr/predef.h"
#include "platform/dialoghost.h"
#include "shell/dialogitems.h"

int DoConfirmPredefNameDialog(ConfirmPredefNameAnswers* answers) {
  oDialogItems items;
  answers->nameWidget = nullptr;
  int closing;
  {
    oRunningDialog running(items);
    InitConfirmPredefNameDialog();
    closing = oGetDialogHost().runDialog(kConfirmPredefNameDialog, items);
  }
  switch (closing) {
    case kConfirmNameOK:
    case kConfirmNameWidget: return 1;
    case kConfirmNameChoose: return 2;
    default: return 0;
  }
}

int DoChoosePredefNameDialog(ChoosePredefNameAnswers* answers) {
  oDialogItems items;
  items.text[kChooseNameText] = answers->ShortName;
  oRunningDialog running(items);
  InitChoosePredefNameDialog();
  const int closing = oGetDialogHost().runDialog(kChoosePredefNameDialog, items);
  std::snprintf(answers->ShortName, sizeof answers->ShortName, "%s", oGetDText(kChooseNameText));
  return closing == kChooseNameOK ? 1 : 0;
}
