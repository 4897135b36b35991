// The new-line and new-field commands: the box holding the caret removes
// what is selected, turns the caret into a place in its row and hands the
// decision to the box holding the row: a matrix adds a row or a column,
// an expandable template a slot, any other template stacks the row into
// a two-line grid or splits it into a two-field grid.
#include <algorithm>

#include "base/assert.h"
#include "base/reals.h"
#include "boxes/char.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"

namespace {
constexpr int kMostSlots = 15;

// Cuts the row at the caret: the row keeps what lies before it, in its
// place, and the part after it comes back as a new row of its own.
eString* cutAtCaret(eString*& row) {
  const int p = TheSel.left;
  eString* rest = static_cast<eString*>(eDuplicate(row))->replace(0, p, 0);
  row = row->replace(p, row->count, 0);
  return rest;
}

// The question-mark cells a new row or column of a matrix gets, copied
// from one model made per command.
class Placeholders {
 public:
  Placeholders(uint8_t colorbyte, bool pickupfont) : model(eNewQuest(colorbyte, pickupfont)) {}
  ~Placeholders() { delete model; }
  eString* copy() const { return static_cast<eString*>(eDuplicate(model)); }

 private:
  eString* model;
};

// Fills row r (or column c) of a matrix: the chosen cell gets content,
// every other cell a placeholder.
void fillLine(eMatrix* m, int r, int c, bool row, eString* content, const Placeholders& quest) {
  const int n = row ? m->ncols : m->nrows;
  for (int k = 0; k < n; ++k) {
    const int rr = row ? r : k;
    const int cc = row ? k : c;
    m->setMat(rr, cc, (row ? k == c : k == r) ? content : quest.copy());
  }
}

eString* emptyRow(uint8_t colorbyte) {
  eString* blank = eNewBlank();
  blank->colorbyte = colorbyte;
  return blank;
}

void stackOrSplit(eTemplate* t, int n, bool line) {
  oASSERT(n >= 0);
  auto* after = static_cast<eString*>(t->take(n));
  eString* before = after;
  after = cutAtCaret(before);
  eDxMatrix* grid = eNewDxMatrix(line ? 2 : 1, line ? 1 : 2, nullptr);
  if (after->isDxString()) grid->hjust = 0;
  grid->rowuneven = grid->coluneven = 1;
  if (line) grid->nooverhang = 1;
  grid->colorbyte = before->colorbyte;
  grid->set(0, before);
  grid->set(1, after);
  eString* holder = static_cast<eString*>(eDuplicate(after));
  holder = holder->replace(0, holder->count, 1);
  holder->set(0, grid);
  t->set(n, holder);
  eSelect(after, 0, 0, 0, 0);
  PostModify(holder);
}
}  // namespace

void eExpr::newLine(int) {}

void eExpr::newField(int) {}

// Words: the selected characters go; an emptied word leaves its row, a
// caret inside splits the word; the row then gets the caret.
eExpr* eWord::caretInRow() {
  PreModify(this);
  const int i = parentindex;
  eWord* w = replace(TheSel.left, TheSel.right, "");
  auto* row = static_cast<eString*>(w->parent);
  const int left = TheSel.left;
  int caret = i;
  if (w->charcount == 0) {
    row = row->replace(i, i + 1, 0);
  } else if (left > 0 && left < w->charcount) {
    eWord* rest = static_cast<eWord*>(eDuplicate(w))->replace(0, left, "");
    w->charcount = left;
    w->text[left] = 0;
    w->sized = 0;
    row = row->replace(i + 1, i + 1, 1);
    row->set(i + 1, rest);
    caret = i + 1;
  } else if (left >= w->charcount) {
    caret = i + 1;
  }
  TheSel = {row, caret, caret, 0, 0};
  return row;
}

void eWord::newLine(int n) {
  oASSERT(n == -1);
  caretInRow()->newLine(TheSel.left);
}

void eWord::newField(int n) {
  oASSERT(n == -1);
  caretInRow()->newField(TheSel.left);
}

namespace {
// Rows: with -1 the selected children go first; the holder decides.
void handToHolder(eString* row, int n, void (eExpr::*op)(int)) {
  if (n == -1) {
    PreModify(row);
    row = row->replace(TheSel.left, TheSel.right, 0);
    TheSel = {row, TheSel.left, TheSel.left, 0, 0};
  }
  PreModify(row);
  if (row->parent) (row->parent->*op)(row->parentindex);
}
}  // namespace

void eString::newLine(int n) { handToHolder(this, n, &eExpr::newLine); }

void eString::newField(int n) { handToHolder(this, n, &eExpr::newField); }

void eTemplate::newLine(int n) { stackOrSplit(this, n, true); }

void eTemplate::newField(int n) { stackOrSplit(this, n, false); }

void eExpandable::newField(int n) {
  oASSERT(n != -1);
  if (count >= kMostSlots) {
    oBeep();
    eSelectSel(&TheSel);
    return;
  }
  auto* slot = static_cast<eString*>(get(n));
  eString* rest = cutAtCaret(slot);
  eExpandable* box = replace(n + 1, n + 1, 1);
  box->set(n + 1, rest);
  eSelect(rest, 0, rest->count, 0, 0);
  PostModify(box);
}

void eMatrix::newLine(int n) {
  const Placeholders quest(colorbyte, n == -1);
  eString* content = nullptr;
  int r = 0;
  eMatrix* m = this;
  if (n >= 0) {
    auto* cell = static_cast<eString*>(get(n));
    content = cutAtCaret(cell);
    r = n / ncols + 1;
  } else {
    PreModify(this);
    content = emptyRow(colorbyte);
    const esel s = TheSel;
    // Removing every row would leave no matrix: the new row goes below.
    if (s.left == 0 && s.right == ncols && s.bottom - s.top < nrows) {
      m = replaceRow(s.top, s.bottom, 0);
      r = s.top;
    } else {
      r = s.bottom;
    }
  }
  m = m->replaceRow(r, r, 1);
  fillLine(m, r, 0, true, content, quest);
  eSelect(content, 0, 0, 0, 0);
  PostModify(m);
}

void eMatrix::newField(int n) {
  const Placeholders quest(colorbyte, n == -1);
  eString* content = nullptr;
  int c = 0, r = 0;
  eMatrix* m = this;
  if (n >= 0) {
    auto* cell = static_cast<eString*>(get(n));
    content = cutAtCaret(cell);
    c = n % ncols;
    r = n / ncols;
    if (nrows > 1 && c != ncols - 1) {
      auto* next = static_cast<eString*>(get(n + 1));
      const int k = content->count;
      next = next->replace(0, 0, k);
      for (int i = 0; i < k; ++i) next->set(i, content->take(i));
      delete content;
      eSelect(next, 0, next->count, 0, 0);
      PostModify(this);
      return;
    }
    ++c;
  } else {
    PreModify(this);
    content = emptyRow(colorbyte);
    const esel s = TheSel;
    if (s.top == 0 && s.bottom == nrows && s.right - s.left < ncols) {
      m = replaceCol(s.left, s.right, 0);
      c = s.left;
      r = 0;
    } else {
      c = std::max(0, s.right - 1);
      r = std::max(0, s.bottom - 1);
    }
  }
  m = m->replaceCol(c, c, 1);
  fillLine(m, r, c, false, content, quest);
  eSelect(content, 0, content->count, 0, 0);
  PostModify(m);
}
