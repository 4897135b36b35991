// The declaration dialogs: a name met while compiling is not declared, and
// the user chooses its commutativity class or one of the predefined
// meanings the name has (dialogs 814 to 817, dialogs/dialogs.desc).
#pragma once

#include <cstdint>

#include "dialogs/gendialogs.h"

// The set-up of the dialogs of one, two and three predefined meanings: the
// long names of the meanings fill their texts, and a button is enabled.
void InitDeclareSpecial();
void InitDeclareSpecial2();
void InitDeclareSpecial3();

// Asks how to declare a name with meanings predefined meanings (0 to 3,
// their ids displayid1 to displayid3 of expr/variables.h) through the
// dialog of that many: returns its status (the kDeclare codes of
// expr/variables.h, 2 an ordinary variable); varClass is the class shown
// on entry and the one chosen on return.
int AskDeclaration(int32_t meanings, int32_t* varClass);
