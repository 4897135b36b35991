#include "dialogs/predefname.h"

#include <cstdio>

#include "expr/predef.h"
#include "platform/dialoghost.h"
#include "shell/dialogitems.h"

int DoConfirmPredefNameDialog(ConfirmPredefNameAnswers* answers) {
  oDialogItems items;
  answers->nameWidget = nullptr;
  switch (mRunModalDialog(kConfirmPredefNameDialog, items, InitConfirmPredefNameDialog)) {
    case kConfirmNameOK:
    case kConfirmNameWidget: return 1;
    case kConfirmNameChoose: return 2;
    default: return 0;
  }
}

int DoChoosePredefNameDialog(ChoosePredefNameAnswers* answers) {
  oDialogItems items;
  items.text[kChooseNameText] = answers->ShortName;
  const int closing = mRunModalDialog(kChoosePredefNameDialog, items, InitChoosePredefNameDialog);
  std::snprintf(answers->ShortName, sizeof answers->ShortName, "%s", items.text[kChooseNameText].c_str());
  return closing == kChooseNameOK ? 1 : 0;
}
