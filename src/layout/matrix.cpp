/*
 * Lays out a matrix in two passes: the elements are sized first, because the column width and row
 * height come from the largest of them, and are then moved to their grid places. dMatrix relies on
 * those stored places and must make the same one-row test as sMatrix, which hands a single row to
 * the infix layout.
 */
#include "layout/matrix.h"

#include <algorithm>

#include "expr/construct.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/infix.h"
#include "layout/text.h"

namespace {
// No coordinate of a matrix goes beyond this (device units at every
// resolution).
constexpr oCoord kFarthest = 16000;

// The largest width, ascent and descent of the elements.
struct Cells {
  oCoord colwidth = 0, ascent = 0, descent = 0;
};

Cells sizeElements(Obj** obj) {
  Cells cells;
  // The step is lowered once for the whole grid and put back before the matrix sets its own size.
  const int saved = theSize;
  theSize = LowerSize(theSize);
  for (int32_t i = 0; i < (*obj)->count; ++i) {
    SizeObj(Slot(obj, i));
    cells.colwidth = std::max(cells.colwidth, tWidth);
    cells.ascent = std::max(cells.ascent, tMath);
    cells.descent = std::max(cells.descent, tHeight - tMath);
  }
  theSize = saved;
  return cells;
}
}  // namespace

void sMatrix(Obj** obj) {
  int rows = 0, cols = 0;
  GetDimensions(obj, &rows, &cols);
  if (rows == 1) {
    SizeInfix(obj, ",", 0, 2);
    return;
  }
  Cells cells = sizeElements(obj);
  cells.colwidth += dFour;
  cells.ascent += dOne;
  cells.descent += dOne;
  const oCoord rowheight = cells.ascent + cells.descent;
  for (int32_t i = 0; i < (*obj)->count; ++i) {
    Obj** element = Slot(obj, i);
    const oZone& w = (*element)->where;
    // Elements are stored row by row: with 3 columns, element 5 is in row 1, column 2.
    const oCoord r = i / cols, c = i % cols;
    const oCoord x = std::min(kFarthest, c * cells.colwidth + (cells.colwidth - (w.right - w.left)) / 2);
    const oCoord y = std::min(kFarthest, r * rowheight + (cells.ascent - w.math));
    OffsetObj(element, x, y);
  }
  tWidth = std::min(cells.colwidth * cols, kFarthest);
  tHeight = std::min(rowheight * rows, kFarthest);
  // An odd number of rows takes the middle row's axis, an even number the line between the two
  // middle rows. Three rows of 20 with ascent 12 give 20 + 12 = 32.
  tMath = rows % 2 ? (tHeight - rowheight) / 2 + cells.ascent : tHeight / 2;
}

void dMatrix(Obj** obj) {
  int rows = 0, cols = 0;
  GetDimensions(obj, &rows, &cols);
  if (rows == 1) {
    DrawInfix(obj, ",", 0);
    return;
  }
  for (int32_t i = 0; i < (*obj)->count; ++i) DrawObj(Slot(obj, i));
}
