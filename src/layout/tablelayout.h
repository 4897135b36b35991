// The layout of table props as their rows see it: until tables are drawn,
// a table is an empty framed box of a fixed size.
#pragma once

#include <cstdint>

struct Obj;

// The size of a table prop in units of the current measuring port.
void SizeTable(Obj** table, int32_t* width, int32_t* height, int32_t* math);
// Draws the table at tWhere.
void DrawTable(Obj** table);
