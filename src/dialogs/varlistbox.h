// Variable list boxes: dialogs of tables, graphs, solving and notebook
// commands let the user pick a variable from a list of the variables known
// in the current theory, optionally with their subscripted elements and
// their constants, each cell showing the name as a typeset expression, and
// optionally a first cell with a text label that stands for no variable.
// There is one collected list at a time.
//
// Calling order: with the dialog's theory current (SetTheory),
// PreflightVarListBox of the proposed variable, PrepVarListBox, one
// NewVarListBox per list box of the dialog, and after the dialog
// GetVarListBox of the chosen cell.
#pragma once

#include <cstdint>

struct Obj;
class oListBox;

// Raises the variable's knowledge errors before a dialog opens.
void PreflightVarListBox(Obj** var);
// Collects the current theory's variables of class 2, with those of class
// 1 (consts) and class 3 (mlinears), each followed by its subscripted
// elements (substoo); with nullItems every list box made from this
// collection gets a first cell showing a label. 13208 when the theory
// knows no variable.
void PrepVarListBox(uint8_t substoo, uint8_t consts, uint8_t mlinears, uint8_t nullItems);
// A list box of the collected names over dialog item itemno, the name of
// selvar selected (the label cell, or none, when it is not listed), with
// nulllabel as the text of its label cell. Raises selvar's knowledge
// errors. The caller deletes the list box.
oListBox* NewVarListBox(int32_t itemno, Obj** selvar, const char* nulllabel);
// A copy of the name in a cell, owned by the caller; null for the label
// cell and for a cell outside the list.
Obj** GetVarListBox(int32_t cell);
// Draws a cell of a variable list box: the label, or the name centred.
void drawNameItem(oListBox* listbox, int cell);
