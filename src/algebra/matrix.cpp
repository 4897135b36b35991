/*
 * Cells lie row after row in one flat slot array, cell (r, c) at r * cols + c, so a change of
 * shape means moving cells as well as recording new dimensions. Insertion grows the array first
 * and then shifts cells towards the end, while deletion removes cells and records the smaller
 * shape last. Block insertion clamps the block, opens it if it is a caret, then fills it with
 * copies; extraction clamps in the same way but leaves the source alone.
 */
#include "algebra/matrix.h"

#include <algorithm>

#include "base/assert.h"
#include "base/objmem.h"
#include "base/zone.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "base/breath.h"

namespace {
// Grows m to rows x cols cells, the new slots null, and records the new
// dimensions.
void growMatrix(Obj** m, int32_t rows, int32_t cols) {
  // Until the caller moves them, the old cells still sit at the indices of the old shape, so
  // callers keep the dimensions they read before growing.
  const int32_t oldcount = (*m)->count;
  const int32_t newcount = rows * cols;
  _ResizeObjHandle(reinterpret_cast<ObjHandle>(m), kObjHeaderSize + (newcount + 1) * kSlotSize, 0);
  for (int32_t i = oldcount; i < newcount; ++i) (*m)->data.subobj[i] = nullptr;
  (*m)->count = newcount;
  SetDimensions(m, rows, cols);
}

// The target slot is empty: cells move towards the end, the last first.
void moveCell(Obj** m, int32_t from, int32_t to) {
  if (from != to) SetObj(m, to, TakeObj(m, from));
}

// A block lying wholly beyond an edge collapses onto it: columns 5 to 7 of a 3-column matrix
// become 3 to 3.
void clampBlock(Obj** m, oZone* block) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  block->left = std::clamp(block->left, 0, cols);
  block->right = std::clamp(block->right, 0, cols);
  block->top = std::clamp(block->top, 0, rows);
  block->bottom = std::clamp(block->bottom, 0, rows);
}

// Cell (r, c) of obj, which stands for itself when it is not a matrix.
Obj** cellOf(Obj** obj, int32_t r, int32_t c) {
  if ((*obj)->type != 'm') return obj;
  int rows, cols;
  GetDimensions(obj, &rows, &cols);
  return Slot(obj, r * cols + c);
}

// Cells left empty by an interrupted fill become empty slots.
void fillEmptyCells(Obj** m) {
  for (int32_t i = 0; i < (*m)->count; ++i) {
    if (!Slot(m, i)) SetObj(m, i, NewUnk());
  }
}

// Opens the columns or rows of a caret block. The opened cells span the
// whole matrix, so the block covers them all and none stays empty.
void openCaretBlock(Obj** m, oZone* block, int32_t objrows, int32_t objcols) {
  // Columns are tested first, so a block empty in both directions opens columns. Dimensions are
  // read again after the insertions because the fill must reach the new last row or column.
  if (block->left == block->right) {
    for (int32_t k = 0; k < objcols; ++k) InsertCol(m, block->left);
    int rows, cols;
    GetDimensions(m, &rows, &cols);
    block->right = block->left + objcols;
    block->top = 0;
    block->bottom = rows;
  } else if (block->top == block->bottom) {
    for (int32_t k = 0; k < objrows; ++k) InsertRow(m, block->top);
    int rows, cols;
    GetDimensions(m, &rows, &cols);
    block->bottom = block->top + objrows;
    block->left = 0;
    block->right = cols;
  }
}

void fillBlock(Obj** m, const oZone* block, Obj** obj, int32_t objrows, int32_t objcols) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  for (int32_t r = block->top; r < block->bottom; ++r) {
    for (int32_t c = block->left; c < block->right; ++c) {
      // The remainders repeat obj from the block's top left corner: two source columns over a
      // block three wide give columns 0, 1, 0.
      SetObj(m, r * cols + c, DupObj(cellOf(obj, (r - block->top) % objrows, (c - block->left) % objcols)));
    }
    oTakeABreath();
  }
}
}  // namespace

void InsertCol(Obj** m, int32_t col) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  growMatrix(m, rows, cols + 1);
  // Going backwards keeps a move from landing on a cell not yet moved. In a 2 x 2 matrix with col
  // = 1, cells 3, 2, 1, 0 go to 5, 3, 2, 0, leaving slots 1 and 4 null.
  for (int32_t r = rows - 1; r >= 0; --r) {
    for (int32_t c = cols - 1; c >= 0; --c) moveCell(m, r * cols + c, r * (cols + 1) + c + (c >= col ? 1 : 0));
  }
}

void InsertRow(Obj** m, int32_t row) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  growMatrix(m, rows + 1, cols);
  // Rows above the insertion point keep their indices, since the row length is unchanged.
  for (int32_t r = rows - 1; r >= row; --r) {
    for (int32_t c = cols - 1; c >= 0; --c) moveCell(m, r * cols + c, (r + 1) * cols + c);
  }
}

void NewCol(Obj** m) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  InsertCol(m, cols);
  for (int32_t r = 0; r < rows; ++r) SetObj(m, r * (cols + 1) + cols, NewUnk());
}

void NewRow(Obj** m) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  InsertRow(m, rows);
  for (int32_t c = 0; c < cols; ++c) SetObj(m, rows * cols + c, NewUnk());
}

void DeleteCol(Obj** m, int32_t col) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  // Each earlier deletion has shifted the rest down by one, hence cols - 1. Deleting column 1 of a
  // 2 x 3 matrix removes index 1, then index 3, which was 4 before.
  for (int32_t r = 0; r < rows; ++r) DeleteObj(m, r * (cols - 1) + col, r * (cols - 1) + col + 1);
  SetDimensions(m, rows, cols - 1);
}

void DeleteRow(Obj** m, int32_t row) {
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  DeleteObj(m, row * cols, (row + 1) * cols);
  SetDimensions(m, rows - 1, cols);
}

Obj** ExtrMatrix(Obj** m, int32_t whole) {
  oZone block;
  GetSelMat(m, whole, &block);
  clampBlock(m, &block);
  const int32_t height = block.bottom - block.top;
  const int32_t width = block.right - block.left;
  if (height <= 0 || width <= 0) return nullptr;
  int rows, cols;
  GetDimensions(m, &rows, &cols);
  Obj** result = NewMatrix(height, width);
  try {
    for (int32_t r = 0; r < height; ++r) {
      for (int32_t c = 0; c < width; ++c) {
        SetObj(result, r * width + c, DupObj(Slot(m, (block.top + r) * cols + block.left + c)));
      }
    }
  } catch (...) {
    DispObj(result);
    throw;
  }
  return result;
}

void InsertMatrix(Obj** m, oZone* block, Obj** obj) {
  int objrows = 1, objcols = 1;
  if ((*obj)->type == 'm') GetDimensions(obj, &objrows, &objcols);
  // A zero dimension would make the remainders in fillBlock divide by zero.
  oASSERT(objrows > 0 && objcols > 0);
  clampBlock(m, block);
  try {
    openCaretBlock(m, block, objrows, objcols);
    fillBlock(m, block, obj, objrows, objcols);
  } catch (...) {
    // Opened slots may still be null here, so they are filled before the error travels on; obj is
    // consumed on this path too.
    fillEmptyCells(m);
    DispObj(obj);
    throw;
  }
  DispObj(obj);
}
