/*
 * Lays out a grid of string cells and carries out clicking, typing, deleting and pasting on a
 * block of it. A selection holds column bounds in left and right and row bounds in top and bottom;
 * equal bounds make a caret between columns or rows, and a block spanning the whole grid is
 * handled as one item of the parent row. Adding or removing rows or columns goes through
 * rebuild(), which moves the cells into a new matrix and retires the old one, so callers go on
 * with the returned pointer. eMatrix holds the logic, while eSimpMatrix stores the cells.
 */
#include "boxes/matrix.h"

#include <algorithm>
#include <utility>

#include "base/assert.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "boxes/char.h"
#include "boxes/click.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"

namespace {
bool spansRows(const esel& s, const eMatrix* m) { return s.top == 0 && s.bottom == m->nrows; }
bool spansCols(const esel& s, const eMatrix* m) { return s.left == 0 && s.right == m->ncols; }

// Calls f(row, col) for every cell of the selection's block.
template <class F>
void forBlock(const esel& s, F f) {
  for (int r = s.top; r < s.bottom; ++r) {
    for (int c = s.left; c < s.right; ++c) f(r, c);
  }
}

// A box's place in its parent row: the parent and the index.
std::pair<eString*, int> placeOf(eExpr* box) { return {static_cast<eString*>(box->parent), box->parentindex}; }

// Entering a row or column once the drag passes its first quarter: the
// boundary index of the smaller end and of the larger end.
std::pair<int32_t, int32_t> rangeOf(int n, int32_t origin, int32_t lo, int32_t hi, eMatrix* m, bool rows) {
  int32_t from = 0, to = 0;
  int32_t before = origin;
  for (int i = 0; i <= n; ++i) {
    const int32_t b = origin + (rows ? m->topOffset(i) : m->leftOffset(i));
    // With boundaries at 0, 100 and 200, a click at 50 gives from 0 and to 1, which is the first
    // cell. A click at 80 has passed 75 but not 125, so both are 1, the boundary between the
    // cells.
    if ((3 * b + before) / 4 < lo) from = i;
    if ((3 * before + b) / 4 < hi) to = i;
    before = b;
  }
  return {from, to};
}

// A range left reversed or outside the matrix is reported, then put in
// order and into range.
void orderAndClamp(int32_t* from, int32_t* to, int32_t n) {
  oSOFTASSERT(*from <= *to);
  if (*from > *to) std::swap(*from, *to);
  *from = std::clamp(*from, 0, n);
  *to = std::clamp(*to, 0, n);
}
}  // namespace

eExpr* eMatrix::get(int) {
  oASSERT(!"the abstract matrix stores no cells");
  return nullptr;
}

eExpr* eMatrix::take(int) {
  oASSERT(!"the abstract matrix stores no cells");
  return nullptr;
}

void eMatrix::set(int, eExpr*) { oASSERT(!"the abstract matrix stores no cells"); }

eExpr* eMatrix::extract(esel*) {
  oASSERT(!"the abstract matrix stores no cells");
  return nullptr;
}

// Cells are numbered row by row, so with 3 columns row 1, column 2 is slot 5.
eString* eMatrix::getMat(int row, int col) { return static_cast<eString*>(get(row * ncols + col)); }

eString* eMatrix::takeMat(int row, int col) { return static_cast<eString*>(take(row * ncols + col)); }

void eMatrix::setMat(int row, int col, eString* cell) { set(row * ncols + col, cell); }

void eMatrix::disposeCells() {
  // take() detaches each cell before it is deleted. The deriving class has to call this from its
  // own destructor, since in the base destructor take() would resolve to the asserting version
  // above.
  for (int i = 0; i < count; ++i) delete take(i);
  eReplaceSel(this, nullptr);
}

eMatrix* eMatrix::copyBlock(eMatrix* fresh, const esel* sel) {
  fresh->colorbyte = colorbyte;
  forBlock(*sel, [&](int r, int c) {
    fresh->setMat(r - sel->top, c - sel->left, static_cast<eString*>(getMat(r, c)->dupExpr()));
  });
  return fresh;
}

eMatrix* eMatrix::replaceRow(int, int, int) {
  oASSERT(!"the abstract matrix stores no cells");
  return nullptr;
}

eMatrix* eMatrix::replaceCol(int, int, int) {
  oASSERT(!"the abstract matrix stores no cells");
  return nullptr;
}

// Only the first cell is looked at; it decides for the whole column.
bool eMatrix::isGalley() { return ncols == 1 && get(0)->isDxString(); }

void eMatrix::size() {
  int32_t rowabove = 0, rowbelow = 0, colwidth = 0, maxfsize = 6 * Magnify2;
  for (int i = 0; i < count; ++i) {
    eExpr* cell = get(i);
    SizeSubExpr(cell);
    rowabove = std::max(rowabove, cell->where.math);
    rowbelow = std::max(rowbelow, cell->where.bottom - cell->where.math);
    colwidth = std::max(colwidth, cell->where.right);
    maxfsize = std::max(maxfsize, cell->fontsize);
  }
  if (isGalley()) {
    sizeGalley(maxfsize);
    where.right = colwidth;
  } else {
    sizeNormal(rowabove, rowbelow, colwidth, maxfsize);
  }
  finishSize(maxfsize);
}

// Runs after the cells are placed, as it reads their offsets. Three rows take the axis of row 1;
// four rows take the midpoint between the bottom of row 1 and the top of row 2.
void eMatrix::finishSize(int32_t maxfsize) {
  if (nrows % 2) {
    const eExpr* middle = getMat(nrows / 2, 0);
    where.math = middle->where.top + middle->where.math;
  } else {
    where.math = (getMat(nrows / 2 - 1, 0)->where.bottom + getMat(nrows / 2, 0)->where.top) / 2;
  }
  const eExpr* last = getMat(nrows - 1, 0);
  where.base = last->where.top + last->where.base;
  fontsize = maxfsize;
  sized = eversized = 1;
}

// Equal columns and rows, each cell centred in its column with its axis
// on its row's.
void eMatrix::sizeNormal(int32_t rowabove, int32_t rowbelow, int32_t colwidth, int32_t maxfsize) {
  int32_t W = colwidth + maxfsize / 4;
  int32_t A = rowabove + maxfsize / 8;
  int32_t D = rowbelow + maxfsize / 8;
  const int32_t t = std::max(1, maxfsize / 32);
  // The rule's thickness t is split between the two sides without loss: 3 becomes 1 above and 2
  // below.
  A += t / 2;
  D += (t + 1) / 2;
  W += t;
  if (GuideMode) {
    A += Guide1;
    D += Guide1;
    W += Guide2;
  }
  for (int i = 0; i < nrows; ++i) {
    for (int j = 0; j < ncols; ++j) {
      eExpr* cell = getMat(i, j);
      const int32_t w = cell->where.right - cell->where.left;
      eOffsetSub(cell, j * W + Guide1 + (W - w) / 2, i * (A + D) + Guide1 + A - cell->where.math);
    }
  }
  where.left = where.top = 0;
  where.right = ncols * W + Guide2;
  where.bottom = nrows * (A + D) + Guide2;
}

// Paragraphs stacked with a leading of an eighth of the largest size.
void eMatrix::sizeGalley(int32_t maxfsize) {
  const int32_t leading = maxfsize / 8 + Guide2;
  int32_t y = 0;
  for (int i = 0; i < nrows; ++i) {
    eExpr* cell = getMat(i, 0);
    eOffsetSub(cell, 0, y);
    y = cell->where.bottom + leading;
  }
  where.left = where.top = 0;
  where.bottom = y - leading;
}

// Undoes the sum in sizeNormal(): a width of ncols * W + Guide2 yields col * W + Guide1, the left
// edge of that column.
int32_t eMatrix::leftOffset(int col) { return (where.right - where.left - Guide2) * col / ncols + Guide1; }

int32_t eMatrix::topOffset(int row) {
  if (!isGalley()) return (where.bottom - where.top - Guide2) * row / nrows + Guide1;
  if (row <= 0) return 0;
  if (row >= nrows) return where.bottom - where.top;
  // Galley rows differ in height, so a boundary is the middle of the gap between two neighbours.
  return (getMat(row - 1, 0)->where.bottom + getMat(row, 0)->where.top) / 2;
}

void eMatrix::getHiliteArea(esel* sel) {
  // The copy is needed because eWhere.top and eWhere.left are overwritten before the other two
  // edges are worked out from them.
  const oZone z = eWhere;
  eWhere.top = z.top + topOffset(sel->top);
  eWhere.bottom = z.top + topOffset(sel->bottom);
  eWhere.left = z.left + leftOffset(sel->left);
  eWhere.right = z.left + leftOffset(sel->right);
}

void eMatrix::getWholeSel(esel* sel) { *sel = {this, 0, ncols, 0, nrows}; }

void eMatrix::click(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateClick); }

void eMatrix::rclick(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateRClick); }

// The cells get the first chance, and only a click or drag that none of them accepts selects in
// the grid itself. A whole grid becomes an item of the parent row, and a single cell becomes its
// full contents.
void eMatrix::clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*)) {
  for (int i = 0; i < count; ++i) {
    if (locate(get(i), from, to, sel)) return;
  }
  if (oDoubleClick) {
    *sel = {this, 0, ncols, 0, nrows};
    return;
  }
  auto [top, bottom] = rangeOf(nrows, eWhere.top, std::min(from->y, to->y), std::max(from->y, to->y), this, true);
  auto [left, right] = rangeOf(ncols, eWhere.left, std::min(from->x, to->x), std::max(from->x, to->x), this, false);
  orderAndClamp(&top, &bottom, nrows);
  orderAndClamp(&left, &right, ncols);
  *sel = {this, left, right, top, bottom};
  if (spansRows(*sel, this) && spansCols(*sel, this)) {
    *sel = {parent, parentindex, parentindex + 1, 0, 1};
    return;
  }
  if (right - left == 1 && bottom - top == 1) {
    eString* cell = getMat(top, left);
    *sel = {cell, 0, cell->count, 0, 1};
    return;
  }
  if (left == right) {
    // A galley takes no caret between columns, so a click at its side becomes a row boundary: a
    // one-row range collapses above the row at the left edge and below it at the right.
    if (isGalley()) {
      if (sel->top < sel->bottom) {
        if (left == 0) {
          --sel->bottom;
        } else {
          ++sel->top;
        }
      }
      sel->left = 0;
      sel->right = 1;
    } else {
      sel->top = 0;
      sel->bottom = nrows;
    }
  }
  if (sel->top == sel->bottom) {
    sel->left = 0;
    sel->right = ncols;
  }
}

void eMatrix::traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                          eTraverseCharProc charproc, eTraverseSelProc selproc) {
  // An empty block has no cells to visit, so the caret itself goes to selproc when there is one.
  if ((sel->left == sel->right || sel->top == sel->bottom) && selproc) {
    selproc(sel);
  } else {
    forBlock(*sel, [&](int r, int c) { getMat(r, c)->traverseExpr(destructive, recurse, exprproc, charproc); });
  }
  InsertedSel = *sel;
}

// The typed character goes into every selected cell.
void eMatrix::keystroke() { typeBox(TheCommandWord(), [](eString* row) { row->keystroke(); }); }

// Takes ownership of typed: it is placed in the parent row, deleted at an outer edge where atEdge
// handles the input anew, or wrapped as a model that is copied into each cell of the block and
// then deleted.
void eMatrix::typeBox(eExpr* typed, const std::function<void(eString*)>& atEdge) {
  PreModify(this);
  esel s = TheSel;
  eMatrix* m = this;
  if (spansRows(s, this)) {
    if (spansCols(s, this)) {
      auto [row, at] = placeOf(this);
      row->set(at, typed);
      eSelect(row, at + 1, at + 1, 0, 0);
      PostModify(typed);
      return;
    }
    if (s.left == s.right && (s.left == 0 || s.left == ncols)) {
      auto [row, at] = placeOf(this);
      const int32_t caret = s.left == 0 ? at : at + 1;
      TheSel = {row, caret, caret, 0, 0};
      delete typed;
      atEdge(row);
      return;
    }
    // Selected columns shrink to one, and a caret opens a new one: with left and right both 1 in a
    // matrix of 3 columns, the result has 4 and the new column is 1. From here on only m may be
    // used.
    m = replaceCol(s.left, s.right, 1);
    s.right = s.left + 1;
  } else if (spansCols(s, this)) {
    m = replaceRow(s.top, s.bottom, 1);
    s.bottom = s.top + 1;
  }
  eString* model = eNewStr1(typed);
  forBlock(s, [&](int r, int c) {
    auto* copy = static_cast<eString*>(eDuplicate(model));
    m->setMat(r, c, copy);
    esel end = {};
    copy->get(0)->getEndSel(&end);
    eSelectSel(&end);
  });
  delete model;
  PostModify(m);
}

void eMatrix::backspace(int which) {
  PreModify(this);
  esel s = TheSel;
  auto leave = [&] {
    auto [row, at] = placeOf(this);
    TheSel = {row, at, at, 0, 0};
    row->backspace(which);
  };
  // Backspacing from a caret widens it over the column before, so a caret at 2 removes column 1.
  // At 0 there is nothing before it, and the parent row takes over.
  if (which < 0 && s.left == s.right && --s.left < 0) return leave();
  if (which < 0 && s.top == s.bottom && --s.top < 0) return leave();
  if (spansRows(s, this)) {
    if (spansCols(s, this)) {
      auto [row, at] = placeOf(this);
      // replace() hands back the row to go on with, so the caret is set on its result.
      row = row->replace(at, at + 1, 0);
      eSelect(row, at, at, 0, 0);
      PostModify(row);
      return;
    }
    eMatrix* m = replaceCol(s.left, s.right, 0);
    if (delcleanup(m, s.left > 0)) return;
    eSelect(m, s.left, s.left, 0, m->nrows);
    PostModify(m);
    return;
  }
  if (spansCols(s, this)) {
    eMatrix* m = replaceRow(s.top, s.bottom, 0);
    if (delcleanup(m, s.top > 0)) return;
    eSelect(m, 0, m->ncols, s.top, s.top);
    PostModify(m);
    return;
  }
  // A partial block cannot be removed without breaking the rectangle, so its cells are refilled
  // with fresh placeholders.
  forBlock(s, [&](int r, int c) {
    eString* quest = eNewQuest(colorbyte, true);
    setMat(r, c, quest);
    eSelect(quest->get(0), 1, 1, 0, 0);
  });
  PostModify(this);
}

// True means that the matrix had a single cell left, has been dissolved into its row and the caret
// is set; the caller must then leave the matrix alone. The flag after puts the caret behind the
// first inserted item.
bool delcleanup(eMatrix* matrix, bool after) {
  if (matrix->nrows != 1 || matrix->ncols != 1) return false;
  eString* cell = matrix->takeMat(0, 0);
  auto [row, at] = placeOf(matrix);
  esel place = {row, at, at + 1, 0, 0};
  row->insert(&place, cell);
  const int32_t caret = InsertedSel.left + (after ? 1 : 0);
  eSelect(InsertedSel.expr, caret, caret, 0, 0);
  PostModify(InsertedSel.expr);
  return true;
}

// Backspace at the start of a cell joins it to the end of the cell
// before; a single row loses the emptied column, a row whose cells are all
// empty goes, and a matrix left with one cell dissolves into its row.
void eMatrix::firstPosBackspace(int slot) {
  // Needs slot to be at least 1, since the cell before it is read.
  PreModify(this);
  const int row = slot / ncols, col = slot % ncols;
  eString* front = static_cast<eString*>(get(slot - 1));
  eString* back = static_cast<eString*>(get(slot));
  const int start = front->count, n = back->count;
  // Opens n empty places at the end, which the loop fills. A front of 3 items and a back of 2 give
  // places 3 and 4, with the caret later at 3, where they join.
  front = front->replace(start, start, n);
  for (int k = 0; k < n; ++k) front->set(start + k, back->take(k));
  back->replace(0, n, 0);
  eMatrix* m = this;
  if (nrows == 1) {
    m = replaceCol(col, col + 1, 0);
  } else if (col == 0) {
    bool empty = true;
    for (int c = 0; c < ncols; ++c) empty &= getMat(row, c)->count == 0;
    if (empty) m = replaceRow(row, row + 1, 0);
  }
  if (m->count > 1) {
    PostModify(m);
    eSelect(front, start, start, 0, 0);
    return;
  }
  eString* cell = m->takeMat(0, 0);
  auto [parentRow, at] = placeOf(m);
  // The remaining cell's items now start at index at in the parent row, so the join lies at at +
  // start.
  parentRow = parentRow->replaceString(at, at + 1, cell);
  PostModify(parentRow);
  eSelect(parentRow, at + start, at + start, 0, 0);
}

void eMatrix::insert(esel* sel, eExpr* e) {
  // A string holding nothing but a matrix is unwrapped, so that its cells spread over the block
  // and are not nested in one cell. The matrix is taken out before the string is deleted.
  if (e->isString() && e->count == 1 && e->get(0)->isMatrix()) {
    eExpr* inner = e->take(0);
    delete e;
    e = inner;
  }
  e->insertIntoMatrix(sel, this);
}

void eExpr::insertIntoMatrix(esel* sel, eMatrix* target) { eNewStr1(this)->insertIntoMatrix(sel, target); }

void eString::insertIntoMatrix(esel* sel, eMatrix* target) {
  esel s = *sel;
  if (spansRows(s, target) && spansCols(s, target)) {
    auto [row, at] = placeOf(target);
    // The count is kept before this string is handed to replaceString(), because InsertedSel needs
    // it afterwards.
    const int n = count;
    row = row->replaceString(at, at + 1, this);
    InsertedSel = {row, at, at + n, 0, 0};
    return;
  }
  eMatrix* m = target;
  if (spansRows(s, target)) {
    m = target->replaceCol(s.left, s.right, 1);
    s.right = s.left + 1;
  } else if (spansCols(s, target)) {
    m = target->replaceRow(s.top, s.bottom, 1);
    s.bottom = s.top + 1;
  }
  forBlock(s, [&](int r, int c) { m->setMat(r, c, static_cast<eString*>(eDuplicate(this))); });
  // Each cell has its own duplicate by now, so the original goes; after this line only locals may
  // be used.
  delete this;
  InsertedSel = {m, s.left, s.right, s.top, s.bottom};
}

// A smaller pasted matrix repeats over the block.
void eMatrix::insertIntoMatrix(esel* sel, eMatrix* target) {
  InsertedSel = *sel;
  if (spansRows(*sel, target) && spansCols(*sel, target)) {
    auto [row, at] = placeOf(target);
    InsertedSel = {row, at, at + 1, 0, 0};
    row->set(at, this);
    return;
  }
  eMatrix* m = target;
  if (spansRows(*sel, target)) {
    m = target->replaceCol(sel->left, sel->right, ncols);
    InsertedSel.right = sel->left + ncols;
  } else if (spansCols(*sel, target)) {
    m = target->replaceRow(sel->top, sel->bottom, nrows);
    InsertedSel.bottom = sel->top + nrows;
  }
  const esel s = InsertedSel;
  forBlock(s, [&](int r, int c) {
    // The remainders wrap around the pasted matrix: with 2 by 2 cells, block position (3, 2) takes
    // cell (1, 0). A pasted matrix larger than the block is cut off.
    m->setMat(r, c, static_cast<eString*>(eDuplicate(getMat((r - s.top) % nrows, (c - s.left) % ncols))));
  });
  delete this;
  InsertedSel.expr = m;
}

// Replaces the rows or columns from start up to end with nnew empty ones. With 3 columns, start 1,
// end 2 and nnew 2, shift is 1: column 0 stays, column 2 becomes 3, and 1 and 2 stay null for the
// caller to fill. Cells in the replaced range are not moved and remain with the old matrix.
eMatrix* eMatrix::rebuild(eMatrix* fresh, int start, int end, int nnew, bool rows) {
  fresh->colorbyte = colorbyte;
  const int shift = nnew - (end - start);
  for (int r = 0; r < nrows; ++r) {
    for (int c = 0; c < ncols; ++c) {
      const int i = rows ? r : c;
      if (i >= start && i < end) continue;
      const int moved = i < start ? i : i + shift;
      eString* cell = takeMat(r, c);
      if (rows) cell->severCohorts(cell, true);
      fresh->setMat(rows ? moved : r, rows ? c : moved, cell);
    }
  }
  // Selections are switched to the new matrix before the old one is given up.
  eReplaceSel(this, fresh);
  if (parent) {
    parent->set(parentindex, fresh);
  } else {
    delete this;
  }
  return fresh;
}

eMatrix* eNewMatrix(int nrows, int ncols) {
  if (nrows < 1 || ncols < 1) return nullptr;
  const int n = nrows * ncols;
  // Has to be set just before new, as it enlarges that allocation for the cell pointers after the
  // first; 3 by 2 cells need 5 extra.
  mObjectExtraSize = static_cast<int32_t>((n - 1) * sizeof(eExpr*));
  auto* m = new eSimpMatrix;
  InitExpr(m);
  m->init(n);
  m->debugclass = 'm';
  m->nrows = nrows;
  m->ncols = ncols;
  return m;
}

eMatrix* eNewFilledMatrix(int nrows, int ncols) {
  eMatrix* m = eNewMatrix(nrows, ncols);
  if (!m) return nullptr;
  for (int i = 0; i < m->count; ++i) m->set(i, eNewQuest(0, true));
  return m;
}

void eSimpMatrix::init(int n) {
  eExpr::init(n);
  // Null marks a cell not yet filled, so disposeCells() can also run on a partly filled matrix.
  std::fill(subs, subs + n, nullptr);
}

eSimpMatrix::~eSimpMatrix() { disposeCells(); }

eExpr* eSimpMatrix::take(int i) { return eTakeSlot(subs, i); }

void eSimpMatrix::set(int i, eExpr* e) { eSetSlot(this, subs, i, e); }

eExpr* eSimpMatrix::extract(esel* sel) {
  // An empty block yields null; otherwise the result holds copies and this matrix keeps its cells.
  if (sel->left >= sel->right || sel->top >= sel->bottom) return nullptr;
  return copyBlock(eNewMatrix(sel->bottom - sel->top, sel->right - sel->left), sel);
}

// At least one row must remain, because eNewMatrix() returns null for none and rebuild() uses its
// result at once. The callers deal with a full selection beforehand.
eMatrix* eSimpMatrix::replaceRow(int start, int end, int nnew) {
  return rebuild(eNewMatrix(nrows - (end - start) + nnew, ncols), start, end, nnew, true);
}

eMatrix* eSimpMatrix::replaceCol(int start, int end, int nnew) {
  return rebuild(eNewMatrix(nrows, ncols - (end - start) + nnew), start, end, nnew, false);
}
