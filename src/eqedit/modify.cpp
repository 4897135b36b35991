// The modify protocol around every change of a box tree, the invalidation
// of box sizes, the immediate repaint of a changed leaf, and the colour of
// selections.
#include "base/breath.h"
#include "base/nativeport.h"
#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/hilite.h"
#include "boxes/selection.h"
#include "eqedit/command.h"
#include "eqedit/eundo.h"
#include "layout/boxhooks.h"

// While set, PrePreModify does nothing and PostModify does not paint. It is a flag and not a
// count: the end of an inner pair also ends the outer one.
uint8_t kBulkMode = 0;
uint8_t eChanges = 0;

namespace {
// Decided once per command: changes are not repainted one by one.
uint8_t fasterMode = 0;
// Advanced on each command started while input is pending.
uint8_t anxiousCommands = 0;

bool fourOrMoreSelections() {
  if (!eTheSelection) return false;
  // A null expr ends the list, so the loop must stop at the first one.
  for (int i = 0; i < 4; ++i) {
    if (!eTheSelection[i].expr) return false;
  }
  return true;
}

// Where a changed leaf lies in its parent: its left edge and baseline;
// false when a new box has no sized neighbour to stand beside.
bool placeInParent(eExpr* box, int32_t* left, int32_t* baseline) {
  // A box sized before keeps its old place; a new one starts at the right edge of the box before
  // it, on the same baseline.
  if (box->eversized) {
    *left = box->where.left;
    *baseline = box->where.top + box->where.base;
    return true;
  }
  if (!box->parent || box->parentindex == 0 || box->isString()) return false;
  eExpr* before = box->parent->get(box->parentindex - 1);
  if (!before || !before->sized) return false;
  *left = before->where.right;
  *baseline = before->where.top + before->where.base;
  return true;
}

// The traversal callbacks take no argument for extra data, so these three pass values to and from
// them.
uint8_t colorBeingSet;
int16_t colorFound;
bool caretInWord;

void setColorOf(eExpr* box) {
  box->colorbyte = colorBeingSet;
  if (box->isDxString()) eInvalAbove(box);
}

void takeColor(eExpr* box) {
  // The first box visited wins. For a caret in a word the choice is left to colorAtCaret.
  if (colorFound < 0 && !caretInWord) colorFound = box->colorbyte;
}

// Takes the colour to the left of the caret, or that of the first box at the start of a row. An
// empty row leaves colorFound at -1.
void colorAtCaret(esel* sel) {
  if (colorFound >= 0) return;
  eExpr* box = sel->expr;
  if (box->isString()) {
    if (sel->left > 0) {
      colorFound = box->get(sel->left - 1)->colorbyte;
    } else if (box->count > 0) {
      colorFound = box->get(0)->colorbyte;
    }
  } else if (box->isWord() && sel->left == 0 && box->parent && box->parent->isString()) {
    // At the start of a word the row decides: for a word in slot 2 the caret becomes 2 and slot 1
    // gives the colour.
    esel before = {box->parent, box->parentindex, box->parentindex, 0, 0};
    colorAtCaret(&before);
  } else {
    colorFound = box->colorbyte;
  }
}
}  // namespace

// Runs once before a command changes the tree, so that the undo state is saved first. In bulk mode
// PreBulkModify has already done this.
void PrePreModify(int typing) {
  if (kBulkMode) return;
  eUndoSave(typing);
  eChanges = 0;
  eHiliteToggle();
  if (fourOrMoreSelections()) {
    fasterMode = 1;
  } else if (oUserAnxious()) {
    // With input pending, the first command paints and the next three do not, and so on in fours.
    // The counter wraps at 256, a multiple of 4, which keeps the rhythm.
    fasterMode = anxiousCommands % 4 != 0;
    ++anxiousCommands;
  } else {
    fasterMode = 0;
  }
}

void PreModify(eExpr*) {}

void eResetCommandState() {
  eResetUndoState();
  kBulkMode = 0;
  eChanges = 0;
  fasterMode = 0;
  anxiousCommands = 0;
  PleaseSquelch = 0;
}

void PostModify(eExpr* box) {
  PostLazyModify(box);
  if (!kBulkMode && !fasterMode) PostModifyPaint(box);
}

// Repaints one leaf without laying out the rest; boxes with children are left alone.
void PostModifyPaint(eExpr* box) {
  if (!box || box->count != 0 || !TheExprWidget || !TheExprContext) return;
  int32_t left = 0, baseline = 0;
  // Must come before size, which overwrites the zone read here.
  if (!placeInParent(box, &left, &baseline)) return;
  SizePort = TheExprWidget;
  SetLocalTypeStyle(box);
  box->size();
  const int32_t width = box->where.right - box->where.left;
  const int32_t height = box->where.bottom - box->where.top;
  box->where.left = left;
  // Keeps the baseline: with baseline 40, base 12 and height 16 the box runs from 28 to 44.
  box->where.top = baseline - box->where.base;
  box->where.right = left + width;
  box->where.bottom = box->where.top + height;
  oPoint origin = eOrigin;
  // Zones are relative to the parent, so the offsets of all ancestors are added up.
  for (eExpr* p = box->parent; p; p = p->parent) {
    origin.x += p->where.left;
    origin.y += p->where.top;
  }
  oZone zone = box->where;
  oOffsetZone(&zone, origin.x, origin.y);
  SetProperColors(TheExprWidget, TheExprContext);
  TheExprWidget->eraseZone(&zone);
  DrawExpr(box, TheExprWidget, TheExprContext->guideMode, TheExprContext->magnifyMode, TheExprContext->rulerMode,
           TheExprContext->pdfPreviewMode, origin.x, origin.y);
}

void PreBulkModify() {
  // Must come before the flag is set, since PrePreModify returns at once in bulk mode.
  PrePreModify(0);
  kBulkMode = 1;
}

void PostBulkModify() {
  kBulkMode = 0;
  PostPostModify();
}

// Includes the box itself, while eInvalOver starts at its parent.
void eInvalAbove(eExpr* box) {
  for (eExpr* e = box; e; e = e->parent) e->desize();
}

void eInvalOver(eExpr* box) {
  if (box->parent) eInvalAbove(box->parent);
}

void InvalUnder(eExpr* box) {
  box->desize();
  for (int i = 0; i < box->count; ++i) {
    if (eExpr* child = box->get(i)) InvalUnder(child);
  }
}

void SetColor(esel* sel, int cmd) {
  PreModify(sel->expr);
  // Set before the traversal, whose callback reads it; the colour is the low byte of cmd.
  colorBeingSet = static_cast<uint8_t>(cmd & 0xFF);
  sel->expr->traverseSel(sel, true, true, setColorOf, nullptr, nullptr);
  eSelectSel(&InsertedSel);
  PostModify(InsertedSel.expr);
}

uint8_t GetSelColor(esel* sel) {
  // A colour chosen for the next input goes before that of the selection.
  if (TheExprContext && TheExprContext->nextcolorbyte >= 0) return static_cast<uint8_t>(TheExprContext->nextcolorbyte);
  // The traversal changes InsertedSel, and a mere query must leave it as it was.
  const esel inserted = InsertedSel;
  caretInWord = sel->left == sel->right && sel->expr->isWord();
  colorFound = -1;
  esel s = *sel;
  s.expr->traverseSel(&s, false, false, takeColor, nullptr, colorAtCaret);
  InsertedSel = inserted;
  // Colour 0 when nothing gave one.
  return colorFound < 0 ? 0 : static_cast<uint8_t>(colorFound);
}
