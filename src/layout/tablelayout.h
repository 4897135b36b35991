// Tables as props: a sentence naming the table, a bar chart of its values
// and the details button; with the details shown, the Save, Load, Copy and
// Paste buttons, a header with the grid and the range of the values, and
// one row for each value. Coordinates are units of the ports in force.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct Obj;

// The least form of props not drawn yet: a box of the given size in units
// of 16 points, its axis halfway down, framed at tWhere.
void SizeFramedBox(int32_t columns, int32_t rows, int32_t* width, int32_t* height, int32_t* math);
void DrawFramedBox();

// The height of one row of the details.
int32_t TableLineHeight();
// The width and height of the details button.
oPoint TableDetailsIconSize();
// The size of a table prop in units of the current measuring port, before
// its row rounds the width.
void SizeTable(Obj** table, int32_t* width, int32_t* height, int32_t* math);
// Draws the table at tWhere.
void DrawTable(Obj** table);
// The zone, relative to the table, of a header cell (kStartCell to
// kIncrementCell; kNoCell gives the start cell) or of value slot i (in
// doubles for a complex table).
void GetTableCellLocation(Obj** table, int32_t whichval, oZone* zone);
