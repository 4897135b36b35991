#include "dialogs/declare.h"

#include "expr/predef.h"
#include "expr/variables.h"
#include "layout/dialogwidget.h"
#include "platform/dialoghost.h"
#include "platform/modaldialog.h"

namespace {
constexpr int32_t kClassMenu = 180;

// The item of each dialog that shows the name being declared.
int16_t nameItem(int16_t dialogId) {
  switch (dialogId) {
    case 816: return 6;
    case 817: return 7;
    default: return 4;
  }
}

// The name (DialogWidgetObj) is drawn in its item whenever the dialog
// shows it, through the answers' widget; the class is chosen from its
// popup.
int runDeclareDialog(int16_t dialogId, DeclareAnswers* answers, void (*setUp)()) {
  oDialogItems items;
  items.value[kDeclareClassItem] = answers->varClass;
  items.popupMenu[kDeclareClassItem] = kClassMenu;
  const int16_t name = nameItem(dialogId);
  items.disabled[name] = true;
  items.paint[name] = [answers](oGraphPort* port) {
    answers->myExprPort = port;
    DrawDialogWidgetObj(port);
    answers->myExprPort = nullptr;
  };
  const int status = mRunModalDialog(dialogId, items, setUp);
  answers->varClass = items.value[kDeclareClassItem];
  return status;
}

// The set-up of the dialogs of one, two and three predefined meanings: the
// long names of the meanings fill their texts, and the button of the first
// meaning is enabled.
void InitDeclareSpecial() {
  InitItemToLongName(displayid1, 6);
  oEnableDItem(3, true);
}

void InitDeclareSpecial2() {
  InitItemToLongName(displayid1, 7);
  InitItemToLongName(displayid2, 8);
  oEnableDItem(4, true);
}

void InitDeclareSpecial3() {
  InitItemToLongName(displayid1, 8);
  InitItemToLongName(displayid2, 9);
  InitItemToLongName(displayid3, 10);
  oEnableDItem(4, true);
}
}  // namespace

int DoDeclareNormalDialog(DeclareAnswers* answers) { return runDeclareDialog(814, answers, nullptr); }
int DoDeclareSpecialDialog(DeclareAnswers* answers, void (*setUp)()) { return runDeclareDialog(815, answers, setUp); }
int DoDeclareSpecial2Dialog(DeclareAnswers* answers, void (*setUp)()) { return runDeclareDialog(816, answers, setUp); }
int DoDeclareSpecial3Dialog(DeclareAnswers* answers, void (*setUp)()) { return runDeclareDialog(817, answers, setUp); }

int AskDeclaration(int32_t meanings, int32_t* varClass) {
  DeclareAnswers answers{nullptr, *varClass, nullptr};
  int status;
  switch (meanings) {
    case 0: status = DoDeclareNormalDialog(&answers); break;
    case 1: status = DoDeclareSpecialDialog(&answers, InitDeclareSpecial); break;
    case 2: status = DoDeclareSpecial2Dialog(&answers, InitDeclareSpecial2); break;
    default: status = DoDeclareSpecial3Dialog(&answers, InitDeclareSpecial3);
  }
  *varClass = answers.varClass;
  return status;
}
