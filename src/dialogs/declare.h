// The declaration dialogs: a name met while compiling is not declared, and
// the user chooses its commutativity class or one of the predefined
// meanings the name has. Each returns the number of the closing item.
#pragma once

#include <cstdint>

class oGraphPort;
struct popm;

struct DeclareAnswers {
  oGraphPort* myExprPort;  // the widget that draws the name
  int32_t varClass;        // class shown on entry, chosen on return
  popm* mvarClassPtr;
};

// The dialog item of the class popup in dialogs 814 to 817.
constexpr int16_t kDeclareClassItem = 16;

int DoDeclareNormalDialog(DeclareAnswers* answers);
int DoDeclareSpecialDialog(DeclareAnswers* answers, void (*setUp)());
int DoDeclareSpecial2Dialog(DeclareAnswers* answers, void (*setUp)());
int DoDeclareSpecial3Dialog(DeclareAnswers* answers, void (*setUp)());
