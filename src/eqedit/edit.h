// Editing services of the box editor: deep copies cut from the cohorts
// outside them, and the insertion of a new box at the working selection.
#pragma once

#include <cstdint>

class eExpr;
struct esel;

// A deep copy of a box tree, its rows severed from rings outside it.
eExpr* eDuplicate(eExpr* box);
// The selected part as a new box, severed like a duplicate.
eExpr* eExtract(esel* sel);
// Puts box in place of what TheSel selects; with questwild the old
// selection fills the box's first "?" placeholder. The "?" inserted is
// selected, else the caret after the insertion.
void DoInsertion(eExpr* box, int questwild);

// Set while a print job draws boxes; nothing prints boxes yet.
extern uint8_t ePrintDrawing;
