// Structural operations on matrices: inserting rows and columns, and
// extracting and inserting blocks of cells. A block is an oZone whose left
// and right are column bounds and top and bottom row bounds (ends
// exclusive); left = right is a caret between columns, top = bottom one
// between rows.
#pragma once

#include <cstdint>

struct Obj;
struct oZone;

// The first index of the matrix positions the user writes.
constexpr int32_t MatStart = 1;

// Insert an empty column or row at a 0-based position, in place; the new
// slots are null for the caller to fill.
void InsertCol(Obj** m, int32_t col);
void InsertRow(Obj** m, int32_t row);
// Append a column or row of empty slots.
void NewCol(Obj** m);
void NewRow(Obj** m);
// Dispose the cells of a 0-based column or row and close the gap.
void DeleteCol(Obj** m, int32_t col);
void DeleteRow(Obj** m, int32_t row);
// A new matrix of copies of the block a selection code selects (clamped to
// the matrix), or null when it is empty; m is kept.
Obj** ExtrMatrix(Obj** m, int32_t whole);
// Puts obj (a matrix, or any other node taken as 1 x 1) into the block of
// m, repeated over a larger block; a caret block first opens as many
// columns or rows as obj has. block becomes the block filled; obj is
// consumed.
void InsertMatrix(Obj** m, oZone* block, Obj** obj);
