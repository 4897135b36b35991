#include "dialogs/declare.h"

#include "platform/modaldialog.h"

namespace {
int runDeclareDialog(int16_t dialogId, DeclareAnswers* answers, void (*setUp)()) {
  oDialogItems items;
  items.value[kDeclareClassItem] = answers->varClass;
  const int status = mRunModalDialog(dialogId, items, setUp);
  answers->varClass = items.value[kDeclareClassItem];
  return status;
}
}  // namespace

int DoDeclareNormalDialog(DeclareAnswers* answers) { return runDeclareDialog(814, answers, nullptr); }
int DoDeclareSpecialDialog(DeclareAnswers* answers, void (*setUp)()) { return runDeclareDialog(815, answers, setUp); }
int DoDeclareSpecial2Dialog(DeclareAnswers* answers, void (*setUp)()) { return runDeclareDialog(816, answers, setUp); }
int DoDeclareSpecial3Dialog(DeclareAnswers* answers, void (*setUp)()) { return runDeclareDialog(817, answers, setUp); }
