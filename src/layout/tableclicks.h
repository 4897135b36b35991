// Presses in tables and typing into their cells: the details button, the
// Save, Load, Copy and Paste buttons, and the cells of the grid and of the
// values, one of which at a time is edited through the table's edit
// number.
#pragma once

#include <cstdint>

struct Obj;
struct oPoint;
struct Sel;

// The number node that edits a table's cells (child 1 of a table).
bool IsTableEditNumber(Obj** obj);
// Commits the pending edit, then edits cell newi (kNoCell: none): the
// edit number takes the cell's value and place.
void ReSelectTable(Obj** table, int32_t newi);
// The name node of a table (its funcname slot).
Obj** TableName(Obj** table);
// A press in a table's details button, or with its details shown in their
// buttons and cells; true when taken. A right click is taken the same way.
bool ClickTable(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel);
bool RClickTable(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel);
// A press in a table: its name, the details button, the buttons and cells
// of its details; else the table is selected whole.
void clTable(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel);
// The keys the number typing leaves to a table's edit number: "?" and
// the infinity sign replace the number, "-" is typed, Return, comma,
// semicolon and space move to the next cell (past the last value a new
// one); others are refused.
void TableKeystroke(Sel* sel);
// Backspace in the edit number: the text goes, then an empty value cell
// deletes its value and moves back.
void TableBS(Obj** table);
