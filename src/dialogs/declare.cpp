/*
 * Runs one of four declaration dialogs, chosen by how many predefined meanings a name has, and
 * carries the commutativity class into it and back out. The set-up routines fill in the texts of
 * the dialogs that offer meanings.
 */
#include "dialogs/declare.h"

#include "base/dialoghost.h"
#include "expr/predef.h"
#include "expr/variables.h"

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

namespace {
// Runs the dialog on a record whose class starts as *varClass and leaves
// the chosen class there.
template <class Answers>
int declare(int32_t (*run)(Answers*), int32_t* varClass) {
  Answers answers{};
  answers.varClass = *varClass;
  // The class goes back to the caller whatever the status is.
  const int status = run(&answers);
  *varClass = answers.varClass;
  return status;
}
}  // namespace

int AskDeclaration(int32_t meanings, int32_t* varClass) {
  switch (meanings) {
    case 0: return declare(DoDeclareNormalDialog, varClass);
    case 1: return declare(DoDeclareSpecialDialog, varClass);
    case 2: return declare(DoDeclareSpecial2Dialog, varClass);
    // Every count other than 0, 1 and 2 lands here.
    default: return declare(DoDeclareSpecial3Dialog, varClass);
  }
}
