/*
 * Moves a selected prop, with the props below it, one step left or right in its theory's outline.
 * Both commands go through indent, which saves undo, runs the move and selects the entry again;
 * they differ in how they choose the target row head and the relation to it. Where no target
 * exists they beep.
 */
#include "notebook/indent.h"

#include "base/reals.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/typing.h"
#include "notebook/outline.h"
#include "notebook/undo.h"

namespace {
uint8_t levelAt(Obj** theory, int32_t i) { return (*Slot(theory, i))->level; }

// The nearest earlier row head of the theory whose level passes the test;
// -1 when there is none.
template <class Test>
int32_t earlierHead(Obj** theory, int32_t index, Test passes) {
  for (int32_t i = index - 1; i >= FirstProp(theory); --i) {
    const uint8_t l = levelAt(theory, i);
    if (l != kContinuesRow && passes(l)) return i;
  }
  return -1;
}

// Runs the move of the entry's prop, its theory's outline saved for undo
// when typed, then selects the entry again.
template <class Move>
void indent(Sel* sel, Move move) {
  // Copied first, because sel may point into the selection, which the move can change.
  const Sel entry = *sel;
  Obj** prop = GetSelProp(&entry);
  Obj** theory = (*prop)->parent;
  // The first prop has nothing before it to attach to, so it stays; this also makes index i - 1
  // valid in IndentRight.
  if (theory && IsTheory(theory) && (*prop)->parentindex > FirstProp(theory)) {
    if (FromKeyboard) UndoSaveOutline(theory, FirstProp(theory), (*theory)->count);
    move(theory, (*prop)->parentindex);
  }
  Select(entry.obj, entry.whole);
}

void moveOrBeep(Obj** theory, int32_t from, int32_t to, bool sister, bool daughter, bool inlaw) {
  if (to < 0) return oBeep();
  MovePropWithKids(theory, from, to, sister, daughter, inlaw);
}
}  // namespace

void IndentLeft(Sel* sel) {
  indent(sel, [](Obj** theory, int32_t i) {
    const uint8_t level = levelAt(theory, i);
    if (level == kContinuesRow) {
      moveOrBeep(theory, i, (*StartOfRowProp(Slot(theory, i)))->parentindex, false, true, false);
    } else if (level == 0) {
      oBeep();
    } else {
      // The nearest shallower head becomes the sister: after heads of levels 0, 1 and 2, a prop of
      // level 2 goes beside the one of level 1.
      moveOrBeep(theory, i, earlierHead(theory, i, [level](uint8_t l) { return l < level; }), true, false, false);
    }
  });
}

void IndentRight(Sel* sel) {
  indent(sel, [](Obj** theory, int32_t i) {
    const uint8_t level = levelAt(theory, i);
    // The previous prop may itself continue a row and then has no comparable level, so its row's
    // head is used.
    Obj** head = StartOfRowProp(Slot(theory, i - 1));
    const uint8_t headLevel = (*head)->level;
    if (level == kContinuesRow) {
      oBeep();
    } else if (level >= headLevel + 1) {
      MovePropWithKids(theory, i, (*head)->parentindex, false, false, true);
    } else if (level == headLevel) {
      MovePropWithKids(theory, i, (*head)->parentindex, false, true, false);
    } else {
      // The handle is taken before the move, after which index i may hold another prop. After
      // heads of levels 0, 1 and 2, a prop of level 0 becomes sister of the level 1 head.
      Obj** prop = Slot(theory, i);
      moveOrBeep(theory, i, earlierHead(theory, i, [level](uint8_t l) { return l == level + 1; }), true, false,
                 false);
      ExposeThis(prop);
    }
  });
}
