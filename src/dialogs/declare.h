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

// Asks how to declare a name with meanings predefined meanings (0 to 3,
// their ids displayid1 to displayid3 of expr/variables.h) through the
// dialog of that many: returns its closing item; varClass is the class
// shown on entry and the one chosen on return.
int AskDeclaration(int32_t meanings, int32_t* varClass);
