// Splitting a comment at the caret, the normalising of its content before,
// and merging a comment into the one before it.
#include "base/assert.h"
#include "base/error.h"
#include "base/reals.h"
#include "boxes/dxstring.h"
#include "boxes/hilite.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "eqedit/eundo.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "notebook/views.h"

namespace {

bool isGalley(eExpr* e) { return e && e->isMatrix() && static_cast<eMatrix*>(e)->ncols == 1 && e->get(0)->isDxString(); }

eMatrix* galleyOf(eString* top) { return static_cast<eMatrix*>(top->get(0)); }

// Cells of the matrix move into rows at..at + count of the galley.
void moveCells(eMatrix* from, eMatrix* galley, int at) {
  for (int j = 0; j < from->count; ++j) galley->set(at + j, from->take(j));
}

// One-column matrices inside a galley's rows spread into rows of their own.
eMatrix* spreadInnerGalleys(eMatrix* galley) {
  for (int i = 0; i < galley->count; ++i) {
    eExpr* row = galley->get(i);
    for (int j = 0; j < row->count; ++j) {
      eExpr* inner = row->get(j);
      if (!inner->isMatrix() || static_cast<eMatrix*>(inner)->ncols != 1) continue;
      auto* cells = static_cast<eMatrix*>(row->take(j));
      galley = galley->replaceRow(i, i + 1, cells->count);
      moveCells(cells, galley, i);
      delete cells;
      --i;
      break;
    }
  }
  return galley;
}

// The row's items from..to deleted; the row that holds the rest.
eString* dropItems(eString* row, int from, int to) { return from < to ? row->replace(from, to, 0) : row; }

// The halves of a cut: the copy keeps what stands before the selection,
// the edited row what stands after it. The rows that hold them come back.
void cutRows(const esel& sel, eString** before, eString** after) {
  if (!sel.expr->isWord()) {
    *before = dropItems(*before, sel.left, (*before)->count);
    *after = dropItems(*after, 0, sel.right);
    return;
  }
  auto* word = static_cast<eWord*>(sel.expr);
  const int w = word->parentindex;
  if (sel.left == 0) {
    *before = dropItems(*before, w, (*before)->count);
  } else {
    auto* copied = static_cast<eWord*>((*before)->get(w));
    copied->replace(sel.left, copied->charcount, "");
    *before = dropItems(*before, w + 1, (*before)->count);
  }
  if (sel.right == word->charcount) {
    *after = dropItems(*after, 0, w + 1);
  } else {
    word->replace(0, sel.right, "");
    *after = dropItems(*after, 0, w);
  }
}

// The galley keeps the rows from..to only; alone, its row becomes the top
// paragraph.
void keepGalleyRows(eHeader* header, int from, int to) {
  eMatrix* galley = galleyOf(static_cast<eString*>(header->get(0)));
  if (to < galley->count) galley = galley->replaceRow(to, galley->count, 0);
  if (from > 0) galley = galley->replaceRow(0, from, 0);
  if (galley->count == 1) header->set(0, galley->take(0));
}

// The copy's row standing where the selected row stands in the original.
eString* rowInCopy(eString* row, Obj** copy) {
  eString* top = CommentTop(copy);
  if (!row->parent->parent) return top;
  return static_cast<eString*>(galleyOf(top)->get(row->parentindex));
}
}  // namespace

bool hasgalley(eString* str) { return str->count == 1 && isGalley(str->get(0)); }

void CleanUpComment(eString* topstr) {
  int target = -1;
  bool others = false;
  for (int i = 0; i < topstr->count; ++i) {
    eExpr* child = topstr->get(i);
    if (isGalley(child)) spreadInnerGalleys(static_cast<eMatrix*>(child));
    if (isGalley(topstr->get(i)) && target < 0) target = i;
    else others = true;
  }
  if (target < 0 || !others) return;
  int before = 0;
  for (int i = 0; i < topstr->count;) {
    if (i == target) {
      ++i;
      continue;
    }
    auto* galley = static_cast<eMatrix*>(topstr->get(target));
    eExpr* child = topstr->get(i);
    const bool after = i > target;
    if (isGalley(child)) {
      auto* cells = static_cast<eMatrix*>(child);
      const int n = galley->count;
      galley = galley->replaceRow(n, n, cells->count);
      moveCells(cells, galley, n);
    } else {
      eDxString* paragraph = eNewDxString(1, static_cast<eDxString*>(topstr));
      paragraph->set(0, topstr->take(i));
      const int at = after ? galley->count : before++;
      galley = galley->replaceRow(at, at, 1);
      galley->set(at, paragraph);
    }
    topstr = topstr->replace(i, i + 1, 0);
    if (!after) --target;
  }
}

// Outside a comment (the equation panes of dialogs) there is nothing to
// split: the key only beeps.
void SplitComment() {
  if (!theComment || TheExprContext != &myContext) return oBeep();
  oASSERT(myContext.sels && myContext.sels[0].expr);
  CleanUpComment(CommentTop(theComment));
  const esel sel = myContext.sels[0];
  eExpr* box = sel.expr->isWord() ? sel.expr->parent : sel.expr;
  if (!box->isDxString() || !(box->parent == CommentRecord(theComment)->header || isGalley(box->parent))) {
    eUserCommand(kCmdNewLine, 1);
    return;
  }
  auto* row = static_cast<eString*>(box);
  eHiliteToggle();
  Obj** comment = theComment;
  SingleUndoSave(comment);
  Obj** copy = DupObj(comment);
  InsertObj((*comment)->parent, (*comment)->parentindex, copy);
  (*copy)->level = (*comment)->level;
  (*copy)->collapsed = 0;
  (*copy)->locked = 0;
  UndoSavePropIns(copy);
  const bool inGalley = row->parent->parent != nullptr;
  const int rowIndex = row->parentindex;
  eString* before = rowInCopy(row, copy);
  eString* after = row;
  myContext.sels[0].expr = nullptr;
  cutRows(sel, &before, &after);
  if (inGalley) {
    keepGalleyRows(CommentRecord(copy)->header, 0, rowIndex + 1);
    keepGalleyRows(CommentRecord(comment)->header, rowIndex, galleyOf(CommentTop(comment))->count);
  }
  eInvalAbove(before);
  eInvalAbove(after);
  DeSizeObj(copy);
  DeSizeObj(comment);
  ChangeNotebook();
  ScrollToSel(comment, kSelWhole);
  ShowCommentSelection(after, 0, 0);
}

namespace {
// Moves the text of comment c into comment p (edited now); the row the
// caret goes to comes back, the caret's place in it in caret, and the box
// that now holds the receiving paragraph in holder.
eString* mergeInto(Obj** c, Obj** p, int* caret, eExpr** holder) {
  eHeader* cHeader = CommentRecord(c)->header;
  eHeader* pHeader = CommentRecord(p)->header;
  auto* cTop = static_cast<eString*>(cHeader->get(0));
  auto* pTop = static_cast<eString*>(pHeader->get(0));
  *caret = 0;
  *holder = pHeader;
  if (hasgalley(cTop) && hasgalley(pTop)) {
    auto* cells = galleyOf(cTop);
    eMatrix* galley = galleyOf(pTop);
    const int n = galley->count;
    galley = galley->replaceRow(n, n, cells->count);
    moveCells(cells, galley, n);
    return static_cast<eString*>(galley->get(n));
  }
  if (hasgalley(cTop)) {
    eDxString* newTop = eNewDxString(1, static_cast<eDxString*>(pTop));
    auto* galley = static_cast<eMatrix*>(cTop->take(0));
    galley = galley->replaceRow(0, 0, 1);
    galley->set(0, pHeader->take(0));
    newTop->set(0, galley);
    pHeader->set(0, newTop);
    *holder = galley;
    return static_cast<eString*>(galley->get(1));
  }
  if (hasgalley(pTop)) {
    eMatrix* galley = galleyOf(pTop);
    const int n = galley->count;
    galley = galley->replaceRow(n, n, 1);
    galley->set(n, cHeader->take(0));
    return static_cast<eString*>(galley->get(n));
  }
  *caret = pTop->count;
  return pTop->replaceString(pTop->count, pTop->count, cHeader->take(0));
}
}  // namespace

void eDeleteAtStartOfExpr(eString* row) {
  Obj** comment = theComment;
  Obj** theory = comment ? (*comment)->parent : nullptr;
  const int32_t index = comment ? (*comment)->parentindex : 0;
  if (!comment || index <= FirstProp(theory)) {
    eSelect(row, 0, 0, 0, 0);
    return;
  }
  Obj** previous = Slot(theory, index - 1);
  if ((*previous)->type != 'Q') {
    HiliteSel(false);
    Select(comment, kSelWhole);
    HiliteSel(true);
    return;
  }
  PreModify(CommentTop(previous));
  SelectComment(previous);
  int caret = 0;
  eExpr* holder = nullptr;
  eString* joined = mergeInto(comment, previous, &caret, &holder);
  DeleteObj(theory, index, index + 1);
  holder->where = {};
  ShowCommentSelection(joined, caret, caret);
  PostModify(CommentTop(previous));
  DeDrawObj(theory);
  DeSizeObj(previous);
  eResetUndo();
  ResetUndo();
}
