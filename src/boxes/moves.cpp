// Caret movement and structural selection moves: each operation takes one
// saved selection of the box it is called on and adds the selection(s) it
// leads to; eArrowSel places a caret and extends with Shift.
#include <algorithm>

#include "base/breath.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "eqedit/command.h"

namespace {
// Returns a selection by value, so callers can pass its address on to a move and let that move
// change it freely.
esel wholeOf(eExpr* box) {
  esel s = {};
  box->getWholeSel(&s);
  return s;
}

void selectWhole(eExpr* box) {
  const esel s = wholeOf(box);
  eSelectSel(&s);
}

// Looks at columns only. A row caret in a matrix spans columns 0 to ncols, so it counts as a range
// here.
bool isRange(const esel* sel) { return sel->left != sel->right; }

// Without Shift, an arrow on a range only drops a caret at the edge it points to; the move itself
// starts with the next press.
bool collapses(const esel* sel) { return isRange(sel) && !mShiftModifier; }

// The whole-box range of a selection's box in its parent.
esel climb(const esel& s) {
  // Both axes get the same index pair. From the outermost box the result has a null expr, which
  // ends the loop in reach.
  const int32_t j = s.expr->parentindex;
  return {s.expr->parent, j, j + 1, j, j + 1};
}

// The first of the three levels above from at which the box is to's, or
// a null box.
esel reach(esel from, const eExpr* to) {
  // Level 0 is the box itself, so the search covers the box, its parent and its grandparent: from
  // a word, that is its row and the box holding the row.
  for (int level = 0; level < 3 && from.expr; ++level) {
    if (from.expr == to) return from;
    from = climb(from);
  }
  return {};
}

// Both selections must already be in this box, as bare indices are compared. The result covers
// both, so extending widens a range and never narrows it: 2..5 with a caret at 6 gives 2..6, with
// a caret at 3 it stays 2..5.
esel hull(eExpr* box, const esel& a, const esel& b) {
  return {box, std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top),
          std::max(a.bottom, b.bottom)};
}

// The selection's zone lies inside the pane.
bool shownInPane(esel sel) {
  // With no pane there is nothing to be outside of, so the answer is yes. The parameter is a copy
  // because getHiliteArea takes a pointer it may write through.
  if (!TheExprWidget) return true;
  SizePort = TheExprWidget;
  // The order matters: eSetWhere sets eWhere for the box, then getHiliteArea narrows it to the
  // selected part that is compared below.
  eSetWhere(sel.expr);
  sel.expr->getHiliteArea(&sel);
  const oZone& port = TheExprWidget->portzone;
  return eWhere.left >= port.left && eWhere.top >= port.top && eWhere.right <= port.right &&
         eWhere.bottom <= port.bottom;
}

// Carries on a move that has run off the edge of a word or matrix: it is replayed as if the caret
// stood in the row beside that box. The new selection is a caret, so the row's move steps on
// instead of collapsing.
void caretInRowAt(eExpr* row, int32_t at, void (eExpr::*move)(esel*)) {
  esel caret = {row, at, at, 0, 0};
  (row->*move)(&caret);
}

// Matrix carets are flat in one axis and full in the other: a column caret has left equal to right
// and covers all rows, a row caret the reverse.
void columnCaret(eMatrix* m, int32_t c) { eSelect(m, c, c, 0, m->nrows); }
void rowCaret(eMatrix* m, int32_t r) { eSelect(m, 0, m->ncols, r, r); }
}  // namespace

// With Shift the old selection and the new caret must be expressed in one box before they can be
// joined. Stepping from inside the word at index 2 out to row position 2 lifts the old selection
// to 2..3 of the row, and the hull with the caret selects the whole word.
void eArrowSel(eExpr* expr, int32_t x, int32_t y, const esel* oldsel) {
  esel sel = {expr, x, x, y, y};
  if (mShiftModifier && oldsel && oldsel->expr) {
    const esel up = reach(*oldsel, expr);
    const esel down = reach(sel, oldsel->expr);
    if (up.expr) {
      sel = hull(expr, up, sel);
    } else if (down.expr) {
      // The caret went deeper than the old selection, so the caret is lifted instead and the
      // result stays in the old box.
      sel = hull(oldsel->expr, *oldsel, down);
    } else {
      // No common box is near enough, so the old selection is kept and the caret is added beside
      // it.
      eSelectSel(oldsel);
    }
  }
  eSelectSel(&sel);
  if (!shownInPane(sel)) {
    PreModify(sel.expr);
    PostModify(sel.expr);
  }
}

// Templates and every box without a rule of its own.

void eExpr::selectIn(esel* sel) {
  if (!count) {
    eSelectSel(sel);
    return;
  }
  for (int i = 0; i < count; ++i) selectWhole(get(i));
}

void eExpr::selectOut(esel* sel) {
  if (parent) {
    selectWhole(parent);
  } else {
    eSelectSel(sel);
  }
}

void eExpr::selectFirst(esel* sel) {
  if (sel->expr->count) {
    selectWhole(sel->expr->get(0));
  } else {
    eSelectSel(sel);
  }
}

// Adding the argument back is how a move that leads nowhere keeps the selection.
void eExpr::escape(esel* sel) { eSelectSel(sel); }

void eExpr::selectNext(esel*) {}

void eExpr::arrowLeft(esel* sel) { eSelectSel(sel); }

void eExpr::arrowRight(esel* sel) { eSelectSel(sel); }

void eExpr::arrowUp(esel* sel) { eSelectSel(sel); }

void eExpr::arrowDown(esel* sel) { eSelectSel(sel); }

// Called by a row when the caret enters this box from the left. A box without slots is stepped
// over: at index 3 of its row, the caret goes to 4.
void eExpr::arrowFromLeft(esel* sel) {
  if (count) {
    eArrowSel(get(0), 0, 0, sel);
  } else {
    eArrowSel(parent, parentindex + 1, 0, sel);
  }
}

// Mirror of arrowFromLeft: the end of the last slot, or the position before a box without slots.
void eExpr::arrowFromRight(esel* sel) {
  if (count) {
    eExpr* last = get(count - 1);
    eArrowSel(last, last->count, 0, sel);
  } else {
    eArrowSel(parent, parentindex, 0, sel);
  }
}

// Words: a two-byte word steps by two bytes.

void eWord::selectIn(esel* sel) { eSelectSel(sel); }

void eWord::selectOut(esel* sel) {
  // A whole word alone in its row covers the same characters as the row, so selecting the row
  // would show no progress; the box around the row is taken instead.
  if (!parent) {
    eSelectSel(sel);
  } else if (sel->left == 0 && sel->right == charcount && parent->count == 1 && parent->parent) {
    selectWhole(parent->parent);
  } else {
    selectWhole(parent);
  }
}

void eWord::selectFirst(esel* sel) { eSelectSel(sel); }

// A word has no slots of its own, so its row does the work, and gets a selection in itself rather
// than one in the word.
void eWord::escape(esel*) {
  esel whole = wholeOf(parent);
  parent->escape(&whole);
}

void eWord::selectNext(esel*) {
  esel whole = wholeOf(parent);
  parent->selectNext(&whole);
}

void eWord::arrowLeft(esel* sel) {
  if (collapses(sel)) {
    eArrowSel(this, sel->left, 0, sel);
  } else if (sel->left <= 0) {
    caretInRowAt(parent, parentindex, &eExpr::arrowLeft);
  } else {
    eArrowSel(this, sel->left - step(), 0, sel);
  }
}

void eWord::arrowRight(esel* sel) {
  if (collapses(sel)) {
    eArrowSel(this, sel->right, 0, sel);
  } else if (sel->right >= charcount) {
    caretInRowAt(parent, parentindex + 1, &eExpr::arrowRight);
  } else {
    eArrowSel(this, sel->right + step(), 0, sel);
  }
}

void eWord::arrowUp(esel* sel) { eSelectSel(sel); }

void eWord::arrowDown(esel* sel) { eSelectSel(sel); }

// The row position before a word and offset 0 inside it are the same place, so entering the word
// already passes its first character.
void eWord::arrowFromLeft(esel* sel) { eArrowSel(this, step(), 0, sel); }

// Entering from the right passes the last character: three one-byte characters give offset 2.
void eWord::arrowFromRight(esel* sel) { eArrowSel(this, charcount - step(), 0, sel); }

// Rows.

void eString::selectIn(esel* sel) {
  for (int i = sel->left; i < sel->right; ++i) {
    eExpr* c = get(i);
    // A box with slots yields one selection per slot, a word its characters.
    for (int k = 0; k < c->count; ++k) selectWhole(c->get(k));
    if (c->isWord()) selectWhole(c);
  }
}

void eString::selectOut(esel* sel) {
  const bool whole = sel->left == 0 && sel->right == count;
  // Growth takes two steps: a partial selection first becomes the whole row, and only a whole row
  // moves out. A row directly inside the outermost box stops there.
  if (parent && parent->parent && whole) {
    selectWhole(parent);
  } else {
    eSelect(this, 0, count, 0, 0);
  }
}

void eString::selectFirst(esel* sel) {
  if (sel->left == sel->right - 1) {
    eExpr* c = get(sel->left);
    // One selected box is entered through its first slot, or selected itself if it has none. A
    // wider range or a caret selects the box at its left edge.
    selectWhole(c->count ? c->get(0) : c);
  } else if (sel->left < count) {
    selectWhole(get(sel->left));
  } else {
    eSelectSel(sel);
  }
}

void eString::escape(esel* sel) {
  if (!parent) {
    eSelectSel(sel);
    return;
  }
  esel end = {};
  parent->getEndSel(&end);
  eSelectSel(&end);
}

void eString::selectNext(esel*) {
  // Wraps round: from slot 2 of 3, (2 + 1) % 3 leads back to slot 0.
  if (parent) selectWhole(parent->get((parentindex + 1) % parent->count));
}

void eString::arrowLeft(esel* sel) {
  if (collapses(sel)) {
    eArrowSel(this, sel->left, 0, sel);
  } else if (sel->left > 0) {
    get(sel->left - 1)->arrowFromRight(sel);
  } else if (!parent) {
    // At the row's start the caret goes to the end of the previous slot, or from the first slot
    // out to the position before the parent box.
    eSelectSel(sel);
  } else if (parentindex == 0) {
    if (parent->parent) {
      eArrowSel(parent->parent, parent->parentindex, 0, sel);
    } else {
      eSelectSel(sel);
    }
  } else {
    eExpr* previous = parent->get(parentindex - 1);
    eArrowSel(previous, previous->count, 0, sel);
  }
}

void eString::arrowRight(esel* sel) {
  if (collapses(sel)) {
    eArrowSel(this, sel->right, 0, sel);
  } else if (sel->right < count) {
    get(sel->right)->arrowFromLeft(sel);
  } else if (!parent) {
    eSelectSel(sel);
  } else if (parentindex + 1 < parent->count) {
    eArrowSel(parent->get(parentindex + 1), 0, 0, sel);
  } else if (parent->parent) {
    eArrowSel(parent->parent, parent->parentindex + 1, 0, sel);
  } else {
    eSelectSel(sel);
  }
}

// Matrices: moves never extend with Shift; Shift only keeps a range from
// collapsing.

void eMatrix::selectIn(esel* sel) {
  for (int r = sel->top; r < sel->bottom; ++r) {
    for (int c = sel->left; c < sel->right; ++c) selectWhole(getMat(r, c));
  }
}

void eMatrix::selectFirst(esel* sel) {
  // A caret behind the last column or row has no cell after it to enter.
  if (sel->top < nrows && sel->left < ncols) {
    selectWhole(getMat(sel->top, sel->left));
  } else {
    eSelectSel(sel);
  }
}

void eMatrix::escape(esel*) {
  esel end = {};
  getEndSel(&end);
  eSelectSel(&end);
}

void eMatrix::selectNext(esel* sel) {
  esel next = *sel;
  ++next.left;
  ++next.right;
  if (next.right > ncols) {
    // The width must be taken before left is cleared. In a matrix of 2 rows and 3 columns, the
    // cell at row 1, column 2 steps to columns 3..4, wraps to 0..1 in row 2, then to row 0.
    next.right -= next.left;
    next.left = 0;
    ++next.top;
    ++next.bottom;
  }
  if (next.bottom > nrows) {
    next.bottom -= next.top;
    next.top = 0;
  }
  eSelectSel(&next);
}

void eMatrix::arrowLeft(esel* sel) {
  // A row caret passes this test too, so without Shift it turns into a column caret at the
  // matrix's left edge.
  if (collapses(sel)) {
    columnCaret(this, sel->left);
  } else if (sel->left < 1) {
    caretInRowAt(parent, parentindex, &eExpr::arrowLeft);
  } else {
    columnCaret(this, sel->left - 1);
  }
}

void eMatrix::arrowRight(esel* sel) {
  if (collapses(sel)) {
    columnCaret(this, sel->right);
  } else if (sel->right < ncols) {
    columnCaret(this, sel->right + 1);
  } else {
    caretInRowAt(parent, parentindex + 1, &eExpr::arrowRight);
  }
}

void eMatrix::arrowUp(esel* sel) {
  // Rows are tested directly because collapses sees only columns. A column caret covers all rows,
  // so Up turns it into a row caret at the top.
  if (sel->top != sel->bottom && !mShiftModifier) {
    rowCaret(this, sel->top);
  } else if (sel->top > 0) {
    rowCaret(this, sel->top - 1);
  } else {
    // Unlike the sideways arrows, Up and Down do not leave the matrix at its edge.
    eSelectSel(sel);
  }
}

void eMatrix::arrowDown(esel* sel) {
  if (sel->top != sel->bottom && !mShiftModifier) {
    rowCaret(this, sel->bottom);
  } else if (sel->bottom < nrows) {
    rowCaret(this, sel->bottom + 1);
  } else {
    eSelectSel(sel);
  }
}
