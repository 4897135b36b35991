// The protocol of typed changes (preserve a conclusion, save for undo,
// change hook, redraw) and the selection moves keys make.
#include <algorithm>
#include <cstring>

#include "algebra/matrix.h"
#include "base/breath.h"
#include "base/objmem.h"
#include "base/zone.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "notebook/dependencies.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "rewrite/apply.h"

// Keeps a derived conclusion as it was when something inside it is about to be typed over. Null, a
// placeholder, an obj that is itself the prop, and a call under ApplyMode change nothing.
void PreserveConclusion(Obj** obj) {
  if (!obj || IsUnk(obj)) return;
  Obj** prop = GetObjProp(obj);
  if (!prop || prop == obj || (*prop)->type != 'C' || ApplyMode) return;
  Obj** copy = DupObj(prop);
  InsertProp(copy, prop);
  // Undone, the new assumption goes again and the conclusion is as it was.
  UndoSavePropIns(copy);
  // The two equations change places: the tree that holds obj moves into the copy and the duplicate
  // stays in the conclusion, so the caller's handle now lies in the new assumption. Both equation
  // pointers have to follow the swap.
  Obj** edited = TakeObj0(prop);
  SetObj0(prop, TakeObj0(copy));
  SetObj0(copy, edited);
  ConclusionOf(prop)->equation = Slot(prop, 0);
  ConclusionOf(copy)->equation = Slot(copy, 0);
  DeFrockConclusion(copy);
  ConclusionOf(copy)->definition = 0;
  (*copy)->type = 'A';
  LiteDeSize(Slot(prop, 0));
  ChangeNotebook();
}

void ForeModify(Obj** obj) {
  if (FromFile) return;
  PreserveConclusion(obj);
  // The parent is read after PreserveConclusion, which can move obj under another prop; a parent
  // fetched earlier could name the wrong slot for undo.
  if (FromKeyboard && (*obj)->parent) UndoSave((*obj)->parent, (*obj)->parentindex);
}

// File loading skips the hook and the redraw, typing gets undo, hook and redraw, and other changes
// get the hook and a lighter desizing.
void KChangeObj(Obj** obj) {
  if (FromFile) return oTakeABreath();
  if (FromKeyboard) {
    ForeModify(obj);
    ChangeObj(obj);
    DeSizeNDraw(obj);
    return;
  }
  ChangeObj(obj);
  LiteDeSize(obj);
  oTakeABreath();
}

void PChangeObj(Obj** obj) {
  ChangeObj(obj);
  DeSizeNDraw(obj);
}

bool WentAway(const Sel* sel) { return oHandleWentAway(reinterpret_cast<ObjHandle>(sel->obj)); }

void CleanseSelection() {
  if (!TheSelection) return;
  // The list ends at a null obj, so clearing the first entry that went away also drops the entries
  // after it.
  for (Sel* s = TheSelection; s->obj; ++s) {
    if (WentAway(s)) {
      s->obj = nullptr;
      return;
    }
  }
}

namespace {
// The entry covers its whole node (so select-out widens it).
bool coversWholeNode(const Sel* sel) {
  Obj** obj = sel->obj;
  if (sel->whole == kSelWhole || sel->whole == kSelWidened) return true;
  if (!IsSelRange(sel->whole)) return false;
  // The length stays -1 for kinds that are neither text nor n-ary, so a range in them does not
  // count as whole. In the text abc the range 0 to 3 does.
  int32_t n = -1;
  if (IsStrVal(obj)) n = static_cast<int32_t>(std::strlen((*obj)->data.strval));
  else if (IsNary(obj)) n = (*obj)->count;
  return n >= 0 && GetSelStart(sel, n) == 0 && GetSelEnd(sel, n) == n;
}

bool isMatrix(Obj** obj) { return obj && (*obj)->type == 'm'; }

// Selects children start to end - 1 of obj, each whole, stepping into
// parentheses and passing hidden ones.
void selastretch(Obj** obj, int32_t start, int32_t end) {
  for (int32_t i = start; i < end; ++i) {
    Obj** child = Slot(obj, i);
    if (child && (*child)->type == '(') child = Slot(child, 0);
    if (child && !(*child)->hidden) Select(child, kSelWhole);
  }
}
}  // namespace

void SelOut(Sel* sel) {
  Obj** obj = sel->obj;
  // A partial selection first widens to its own node; the kSelWidened mark makes the next call
  // climb to the parent. A parenthesis node is stepped over, and the climb stops below an 'M'
  // node.
  if (coversWholeNode(sel)) {
    Obj** parent = (*obj)->parent;
    if (parent && (*parent)->type != 'M') obj = parent;
    if ((*obj)->type == '(' && (*obj)->parent && (*(*obj)->parent)->type != 'M') obj = (*obj)->parent;
  }
  Select(obj, kSelWidened);
}

void SelIn(Sel* sel, bool firstonly) {
  Obj** obj = sel->obj;
  ExposeThis(obj);
  const int32_t first = FirstSubObj(obj);
  if (IsLeaf(obj) || (*obj)->count <= first) {
    Select(obj, sel->whole);
    return;
  }
  const int32_t whole = sel->whole;
  if (whole == kSelCaretBefore || whole == kSelCaretAfter) return;
  if (whole == kSelWhole || whole == kSelWidened) {
    selastretch(obj, first, firstonly ? first + 1 : (*obj)->count);
  } else if (isMatrix(obj)) {
    oZone block;
    GetSelMat(obj, whole, &block);
    int rows = 0, cols = 0;
    GetDimensions(obj, &rows, &cols);
    for (int32_t r = block.top; r < block.bottom; ++r) {
      // Cells are numbered row by row: with 3 columns, row 1 and columns 1 up to 3 give children 4
      // and 5.
      selastretch(obj, r * cols + block.left, firstonly ? r * cols + block.left + 1 : r * cols + block.right);
      if (firstonly) break;
    }
  } else if (IsNary(obj)) {
    const int32_t start = GetSelStart(sel, (*obj)->count), end = GetSelEnd(sel, (*obj)->count);
    // The minimum keeps an empty range empty: start and end both 2 give 2, not 3, and nothing is
    // selected.
    selastretch(obj, start, firstonly ? std::min(start + 1, end) : end);
  } else {
    selastretch(obj, first, firstonly ? first + 1 : (*obj)->count);
  }
}

void SelAll(Obj** obj) {
  Obj** prop = GetObjProp(obj);
  Unselect(prop);
  Select(prop, kSelWhole);
}

// strchr also finds the terminating zero, so a type of 0 needs the second test to be refused.
bool IsRelation(Obj** obj) { return obj && std::strchr("<=>[]", (*obj)->type) && (*obj)->type; }

void SelWhole(Sel* sel) {
  Obj** obj = sel->obj;
  while (!IsProp(obj) && !IsRelation(obj) && (*obj)->parent) obj = (*obj)->parent;
  Select(obj, kSelWhole);
}

void SelectEverything() {
  Obj** theory = MainTheory;
  if (!theory) return;
  HiliteSel(false);
  for (int32_t i = FirstProp(theory); i < (*theory)->count; i = PropAndKids(theory, i)) {
    Select(Slot(theory, i), kSelWhole);
  }
  HiliteSel(true);
}

bool NewLineNewField(Sel* sel) {
  Obj** m = isMatrix(sel->obj) ? sel->obj : (*sel->obj)->parent;
  if (!isMatrix(m)) return false;
  ForeModify(m);
  int rows = 0, cols = 0;
  if (thechar == kCmdNewField) {
    NewCol(m);
    // The size is read again after the growth: 2 by 2 with a new column is 2 by 3 and selects cell
    // 5, while with a new row it is 3 by 2 and selects cell 4.
    GetDimensions(m, &rows, &cols);
    Select(Slot(m, rows * cols - 1), kSelWhole);
  } else {
    NewRow(m);
    GetDimensions(m, &rows, &cols);
    Select(Slot(m, (rows - 1) * cols), kSelWhole);
  }
  KChangeObj(m);
  return true;
}

void StickInMatrix(Sel* sel) {
  // The low byte of the key holds the shape, one hex digit each: 0x23 asks for 2 rows and 3
  // columns.
  const int32_t rows = (thechar >> 4) & 15, cols = thechar & 15;
  Obj** node = sel->obj;
  ForeModify(node);
  Obj** m = NewMatrix(rows, cols);
  // Parent and index are noted before the node moves into cell 0, since they are needed to put the
  // matrix in its old place.
  Obj** parent = (*node)->parent;
  const int32_t index = (*node)->parentindex;
  SetObj(m, 0, TakeObj(parent, index));
  for (int32_t i = 1; i < rows * cols; ++i) SetObj(m, i, NewUnk());
  SetObj(parent, index, m);
  // Typing goes on at the next gap: the node itself if it is a placeholder or the sole cell,
  // otherwise the placeholder in cell 1.
  Select(IsUnk(node) || rows * cols < 2 ? node : Slot(m, 1), kSelWhole);
  KChangeObj(m);
}
