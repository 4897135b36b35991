// Insertion commands of the box editor: each code builds a new box (a
// template with "?" placeholders, a fence, a mark, a matrix, a pseudo
// character, a numbered matrix entry) and inserts it at the working
// selection so that the old selection fills the first placeholder; and the
// reverse, which removes the templates around the selections.
#pragma once

#include "eqedit/typestyle.h"

class eExpr;
class eString;
struct esel;

void DoInsertionCommand();
// The template a code of the families 0x42 to 0x48 names; null for none.
eExpr* GetTemplate();
eExpr* GetPseudo();
// The numbered word for the matrix cell of the selection; raises 13171
// outside a matrix.
eExpr* DoInsertIJ();
// "? cont 0" in the selection's common style.
eString* ncondition(const char* cont);
// A row of one box per character: a space box for each blank, else a
// one-character word in the style.
eString* MakeEString(const char* in, const tsts* myType);
// With questwild, the old selection goes into the first placeholder.
void DoInsertionClean(eExpr* newexpr, bool questwild);
// A "?" character in the selection; sel then selects the last "?" of the
// first word that holds one.
bool FindQuest(esel* sel);
void DoUnmark();
