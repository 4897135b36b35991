// The selection: items of whole nodes, character or operand ranges, blocks
// of matrix cells and caret positions.
//
// An item's code (whole) is one of the codes below, a range start << 16 |
// end (characters of a name or number, operands of a sum or product, 16
// bits each), or a block of matrix cells top << 24 | left << 16 | bottom
// << 8 | right (8 bits each, ends exclusive). Widened behaves as whole
// everywhere. A selection is an array of Sel ended by a null obj.
#pragma once

#include <cstdint>

struct Obj;
struct oZone;

enum : int32_t {
  kSelWhole = -1,
  kSelWidened = -2,  // whole, reached by widening; treated as kSelWhole
  kSelCaretBefore = -3,
  kSelCaretAfter = -4,
};

constexpr int kMaxSelItems = 250;
constexpr int16_t kErrTooManySelected = 13321;
constexpr int16_t kErrImproperSubproduct = 13174;

struct Sel {
  Obj** obj;
  int32_t whole;
};

// Codes -8 to -1 are not ranges or blocks.
bool IsSelRange(int32_t whole);

// Entries and codes.
void ZeroSel(Sel* sel);
void SetWholeSel(Sel* sel, Obj** obj, int32_t whole);
void SetStrSel(Sel* sel, Obj** obj, int32_t start, int32_t end);
void SetMatSel(Sel* sel, Obj** obj, int32_t top, int32_t left, int32_t bottom, int32_t right);
// First and end position of an item in a node of maxi positions.
int32_t GetSelStart(const Sel* sel, int32_t maxi);
int32_t GetSelEnd(const Sel* sel, int32_t maxi);
// A block held as an oZone: left and right the columns, top and bottom the
// rows.
int32_t MatWhole(const oZone* prect);
void GetSelMat(Obj** obj, int32_t whole, oZone* prect);
// Caret codes at the start and the end of a node.
int32_t StartWhole(Obj** obj);
int32_t EndWhole(Obj** obj);
int32_t SelSize(const Sel* sel);
// A caret before or after an object, or an empty range of characters or
// operands: a place where nothing is selected.
bool IsEmptySelPlace(const Sel* sel);
// Appends the entries of sel1 to sel2 while sel2 holds fewer than the
// limit.
void SelAppend(const Sel* sel1, Sel* sel2);
// The node an entry selects: the operand of a sum or product whose range
// holds that one operand, else the entry's own node.
Obj** SelectedNode(const Sel* sel);
// The prop holding the entry's node (which must lie in one).
Obj** GetSelProp(const Sel* sel);
// What a selected item stands for: a line (an assumption or conclusion)
// selected whole stands for its statement, as it does for every
// manipulation; anything else for itself.
Obj** RelationOf(Obj** item);

// The active document's selection, kMaxSelItems + 1 entries (the notebook
// points it at its own when it becomes active); null when no document is
// active.
extern Sel* TheSelection;

// Working on the active selection. Select, Unselect and SelectUnk require
// one, and so does CheckTheSel; the others do nothing without one. Saved
// selections need room for kMaxSelItems + 1 entries.
void Select(Obj** obj, int32_t whole);
void SelectStr(Obj** obj, int32_t start, int32_t end);
void Unselect(Obj** obj);
void ZeroTheSel();
void SelectUnk(Obj** obj);
void SaveSel(Sel* whereto);
void SaveAnySel(Sel* whereto);
void RestoreSel(const Sel* wherefrom);
void RestoreAnySel(const Sel* wherefrom);
// Re-lays out every selected node and drops the entries in hidden props.
void CheckTheSel();
// lowerobj is upperobj or lies below it, or in the outline extent of the
// prop upperobj.
bool AreNested(Obj** upperobj, Obj** lowerobj);

// The selected part of an expression. ExtrSel returns a new copy of it (or
// null); InsertSel consumes obj (a root) and subobj and returns the node to
// put where obj was; Trim keeps the selected characters of a text node, or
// disposes it and returns null when none remain.
Obj** ExtrSel(Obj** obj, int32_t whole, bool proper);
Obj** InsertSel(Obj** obj, int32_t whole, Obj** subobj);
Obj** Trim(Obj** strobj, int32_t whole);
// Whether operands start to end - 1 of a product may be taken out as a
// product of their own: no operator among them acts on operands after them.
bool checkprodsubselection(Obj** obj, int32_t start, int32_t end);
