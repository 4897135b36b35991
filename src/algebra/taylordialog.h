// The hooks of the Taylor series dialog (823, dialogs/dialogs.desc): the
// two variable lists, the choice of the expansion point and the highest
// term kept from 1 to 99 as it is typed.
#pragma once

#include <cstdint>

#include "algebra/gendialogs.h"

class oListBox;

// The lists of the variable (item 4) and of the expansion point (item 8);
// until the Taylor command fills them they list nothing.
oListBox* InitTaylorVarList();
oListBox* InitTaylorEvalVarList();
// A point chosen in the second list expands about it: radio 7 goes on.
void TaylorEvalPointChosen(int16_t item);
// Reads item 10 as a number, keeps it from 1 to 99 (no number or one
// below 1 gives 1), writes it back when it changed and the number plus 1
// into item 12.
void TaylorMaxTCheck();
