// The hooks of the Taylor series dialog (823, dialogs/dialogs.desc): the
// two variable lists, the choice of the expansion point and the highest
// term kept from 1 to 99 as it is typed.
#pragma once

#include <cstdint>
#include <vector>

#include "algebra/gendialogs.h"

class oListBox;
struct Obj;

// The variables both lists offer, and the rows chosen when the dialog
// opens (-1 none); the Taylor command sets them while it runs the dialog
// (null: the lists offer nothing).
void OfferTaylorVariables(const std::vector<Obj**>* variables, int32_t variable, int32_t point);
// The lists of the variable (item 4) and of the expansion point (item 8),
// a row for each variable offered, drawn as the notebook draws it.
oListBox* InitTaylorVarList();
oListBox* InitTaylorEvalVarList();
// A point chosen in the second list expands about it: radio 7 goes on.
void TaylorEvalPointChosen(int16_t item);
// Reads item 10 as a number, keeps it from 1 to 99 (no number or one
// below 1 gives 1), writes it back when it changed and the number plus 1
// into item 12.
void TaylorMaxTCheck();
