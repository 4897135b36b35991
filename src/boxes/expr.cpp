/*
 * Supplies the behaviour a box has when its class does not override an operation, together with
 * the slot helpers that keep child and parent links consistent. Operations on a subtree recurse
 * through get, while raiseLower climbs the parent links until a box handles it. Editing steps hand
 * over ownership by taking a child out of its slot before its old holder is deleted. Sizes,
 * selections and links are kept in the boxes or in the shared selections TheSel and InsertedSel.
 */
#include "boxes/expr.h"

#include "base/assert.h"
#include "base/breath.h"
#include "base/reals.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "eqedit/command.h"

void InitExpr(eExpr* e) {
  e->eversized = 0;
  e->where.left = e->where.top = e->where.math = 0;
  e->tweak = {0, 0};
  e->colorbyte = 0;
}

void eExpr::init(int n) {
  parent = nullptr;
  count = n;
  sized = 0;
}

eExpr* eExpr::dupExpr() {
  auto* copy = static_cast<eExpr*>(dupBytes());
  // The byte copy brings along the original's parent and slot pointers, and set deletes whatever a
  // slot still holds. The init of a box with slots must therefore empty them before the loop fills
  // in the copies.
  copy->init(count);
  for (int i = 0; i < count; ++i) {
    if (eExpr* child = get(i)) copy->set(i, child->dupExpr());
  }
  oTakeABreath();
  return copy;
}

eExpr* eExpr::get(int) { return nullptr; }

eExpr* eExpr::take(int) {
  oASSERT(!"a leaf box has no slots to take");
  return nullptr;
}

void eExpr::set(int, eExpr*) { oASSERT(!"a leaf box has no slots to set"); }

void eExpr::getHiliteArea(esel*) {}

void eExpr::click(oPoint*, oPoint*, esel*) {}

void eExpr::rclick(oPoint*, oPoint*, esel*) {}

int eExpr::getSizeIndex(int) { return 0; }

// Inside a parent the caret goes just behind this box. A root has no such place, so the caret goes
// to the end of its first slot.
void eExpr::getEndSel(esel* sel) {
  if (parent) {
    *sel = {parent, parentindex + 1, parentindex + 1, 0, 0};
  } else {
    oASSERT(count > 0);
    eExpr* first = get(0);
    *sel = {first, first->count, first->count, 0, 0};
  }
}

// Only three fields are written, so the caller must clear the rest of the selection first.
void eExpr::getWholeSel(esel* sel) {
  sel->expr = parent;
  sel->left = parentindex;
  sel->right = parentindex + 1;
}

void eExpr::cursor(int*, int32_t*) {}

void eExpr::desize() { sized = 0; }

eExpr* eExpr::extract(esel*) { return dupExpr(); }

void eExpr::insert(esel*, eExpr*) {}

void eExpr::insertIntoString(esel* sel, eString* target) {
  // replace turns the selected range into one slot and returns the row to go on with, which is why
  // target is not used again.
  eString* row = target->replace(sel->left, sel->right, 1);
  row->set(sel->left, this);
  InsertedSel = {row, sel->left, sel->left + 1, 0, 0};
}

void eExpr::traverseSel(esel*, bool, bool, eTraverseExprProc, eTraverseCharProc, eTraverseSelProc) {
  oASSERT(!"a selection never lies in this kind of box");
}

void eExpr::traverseExpr(bool destructive, bool recurse, eTraverseExprProc exprproc, eTraverseCharProc charproc) {
  if (exprproc) exprproc(this);
  if (!recurse) return;
  for (int i = 0; i < count; ++i) get(i)->traverseExpr(destructive, true, exprproc, charproc);
}

void eExpr::keystroke() { oASSERT(!"only rows and words take typing"); }

void eExpr::backspace(int) {}

// Backspace at the start of slot n of a template.
void eExpr::firstPosBackspace(int slot) {
  if (slot == 0) {
    esel whole = {};
    getWholeSel(&whole);
    eSelectSel(&whole);
  } else if (count != 2) {
    get(slot - 1)->getEndSel(&TheSel);
    TheSel.expr->backspace(-1);
  } else {
    // The template dissolves into its row: the first slot's children in
    // its place, the second's after them; replacing it in the row deletes it.
    PreModify(this);
    auto* row = static_cast<eString*>(parent);
    const int i = parentindex;
    // Both rows are taken out first, since replacing the template deletes it with whatever its
    // slots still hold. With the template at index 2 and three children in the first row, those
    // land at 2 to 4, the second row's start at 5, and the caret goes to 5, where the slots met.
    eExpr* first = take(0);
    eExpr* second = take(1);
    const int firstCount = first->count;
    row = row->replaceString(i, i + 1, first);
    row = row->replaceString(i + firstCount, i + firstCount, second);
    PostModify(row);
    eSelect(row, i + firstCount, i + firstCount, 0, 0);
  }
}

int32_t eExpr::whereChar(char c) {
  for (int i = 0; i < count; ++i) {
    eExpr* child = get(i);
    const int32_t x = child->whereChar(c);
    // Adding the child's left edge at each level turns the offset into this box's coordinates. The
    // first child that holds the character wins.
    if (x != kNoSuchChar) return x + child->where.left;
  }
  return kNoSuchChar;
}

void eExpr::severCohorts(eExpr* root, bool resize) {
  for (int i = 0; i < count; ++i) get(i)->severCohorts(root, resize);
}

void eExpr::raiseLower(bool raise, int) {
  if (parent) {
    parent->raiseLower(raise, parentindex);
  } else {
    oBeep();
  }
}

bool eExpr::equal(eExpr*, int) { return false; }

void eExpr::asianKeystroke(uint16_t) { oASSERT(!"only rows, words and matrices take two-byte characters"); }

int32_t WhereChar(eExpr* expr, char c) {
  const int32_t x = expr->whereChar(c);
  // Any negative answer, kNoSuchChar included, falls back to half the width.
  return x >= 0 ? x : (expr->where.right - expr->where.left) / 2;
}

eExpr* eTakeSlot(eExpr** subs, int i) {
  eExpr* child = subs[i];
  subs[i] = nullptr;
  if (child) child->parent = nullptr;
  return child;
}

void eSetSlot(eExpr* owner, eExpr** subs, int i, eExpr* e) {
  // The old occupant is deleted before e is stored, so e must not be that occupant, and it must
  // already be out of any slot that held it.
  delete eTakeSlot(subs, i);
  if (e) {
    e->parent = owner;
    e->parentindex = i;
  }
  subs[i] = e;
}
