#include "dialogs/predefname.h"

#include <cstdio>
#include <memory>

#include "expr/predef.h"
#include "platform/dialoghost.h"
#include "platform/dialogwidget.h"
#include "platform/modaldialog.h"

int DoConfirmPredefNameDialog(ConfirmPredefNameAnswers* answers) {
  oDialogItems items;
  const std::unique_ptr<oDlgWidget> widget(oNewDlgWidget(kConfirmPredefNameDialog, kConfirmNameWidget));
  answers->nameWidget = widget.get();
  const auto setUp = [] {
    InitConfirmPredefNameDialog();
    ConfirmNameDrawShortName();
  };
  const int closing = mRunModalDialog(kConfirmPredefNameDialog, items, setUp);
  answers->nameWidget = nullptr;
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
  const int closing = mRunModalDialog(kChoosePredefNameDialog, items, InitChoosePredefNameDialog);
  std::snprintf(answers->ShortName, sizeof answers->ShortName, "%s", items.text[kChooseNameText].c_str());
  return closing == kChooseNameOK ? 1 : 0;
}
