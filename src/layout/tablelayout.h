// The layout of table props as their rows see it: until tables are drawn,
// a table is an empty framed box of a fixed size.
#pragma once

#include <cstdint>

struct Obj;

// The least form of props not drawn yet: a box of the given size in units
// of 16 points, its axis halfway down, framed at tWhere.
void SizeFramedBox(int32_t columns, int32_t rows, int32_t* width, int32_t* height, int32_t* math);
void DrawFramedBox();

// The size of a table prop in units of the current measuring port.
void SizeTable(Obj** table, int32_t* width, int32_t* height, int32_t* math);
// Draws the table at tWhere.
void DrawTable(Obj** table);
