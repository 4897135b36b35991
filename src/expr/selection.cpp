/*
 * Keeps the list of selected nodes and converts, cuts out and replaces selected parts of
 * expressions. Each entry pairs a node with a code saying which part is meant: the whole, a caret
 * before or after it, a run of operands or characters, or a matrix block. The active list is
 * changed by selecting, unselecting, saving and restoring, and a node with a null pointer ends it.
 * Extraction builds a new node and leaves the source alone, whereas insertion consumes the node it
 * changes and returns what takes its place.
 */
#include "expr/selection.h"

#include <algorithm>
#include <cstring>

#include "algebra/matrix.h"
#include "base/error.h"
#include "base/zone.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"

// An array ended by an entry with a null obj, so it needs room for kMaxSelItems + 1 entries. It is
// null while there is no active selection, which saving, restoring and clearing allow but Select
// and Unselect do not.
Sel* TheSelection = nullptr;

namespace {
constexpr uint8_t kClassOperator = 4;

int32_t plainCode(int32_t whole) { return whole == kSelWidened ? kSelWhole : whole; }

// A run is packed as start in the high 16 bits and exclusive end in the low 16: 2 to 5 is
// 0x00020005. The unsigned shift keeps a start of 0x8000 or more from coming out negative.
int32_t rangeStart(int32_t whole) { return static_cast<int32_t>(static_cast<uint32_t>(whole) >> 16); }
int32_t rangeEnd(int32_t whole) { return whole & 0xFFFF; }
int32_t rangeCode(int32_t start, int32_t end) {
  return static_cast<int32_t>(static_cast<uint32_t>(start) << 16 | static_cast<uint16_t>(end));
}

bool isSumOrProduct(Obj** obj) { return (*obj)->type == '+' || (*obj)->type == '*'; }

bool isBelowOrSelf(Obj** upper, Obj** lower) {
  for (Obj** n = lower; n; n = (*n)->parent) {
    if (n == upper) return true;
  }
  return false;
}

bool isInHiddenProp(Obj** obj) {
  for (Obj** n = obj; n; n = (*n)->parent) {
    if ((*n)->hidden) return true;
  }
  return false;
}

// Removes entry i of the active selection; later entries move down.
void removeEntry(int32_t i) {
  // The closing null entry is moved down as well, so the list stays terminated.
  for (; TheSelection[i].obj; ++i) TheSelection[i] = TheSelection[i + 1];
}

// The target must hold kMaxSelItems + 1 entries, the last for the terminator.
void copySel(const Sel* from, Sel* to) {
  int32_t i = 0;
  for (; from[i].obj && i < kMaxSelItems; ++i) to[i] = from[i];
  to[i] = {nullptr, 0};
}

// A copy of a variable reference turned back into its name, trimmed, and
// bound again when something remains, so that part of a name may name
// another variable.
Obj** extrVarRefPart(Obj** ref, int32_t whole) {
  Obj** copy = DupObj(ref);
  DecodeVar(copy);
  // If decoding did not leave a name there is no text to cut, and the whole copy is returned.
  if ((*copy)->type != '\'') return copy;
  Obj** part = Trim(copy, whole);
  if (part) EncodeVar(part);
  return part;
}

Obj** extrRealPart(Obj** real, int32_t whole, bool proper) {
  Obj** copy = DupObj(real);
  // DecodeReal gets the address of this copy of the code and can adjust it to the decoded text, so
  // the trimming uses moved and not whole.
  int32_t moved = whole;
  DecodeReal(copy, &moved);
  return proper ? copy : Trim(copy, moved);
}

Obj** extrIntPart(Obj** integer, int32_t whole) {
  Obj** copy = DupObj(integer);
  DecodeInt(copy);
  return Trim(copy, whole);
}

// Replaces the operands from start up to but not including end: with 1 to 3 in a + b + c + d,
// subobj takes the place of b and c. Equal ends delete nothing and only insert. When the run
// covers everything, subobj itself is the result and obj is disposed.
Obj** insertIntoRun(Obj** obj, int32_t whole, Obj** subobj) {
  const int32_t count = (*obj)->count;
  const int32_t start = std::clamp(rangeStart(whole), 0, count);
  const int32_t end = std::clamp(rangeEnd(whole), 0, count);
  if (start == 0 && end == count) {
    DispObj(obj);
    return subobj;
  }
  DeleteObj(obj, start, end);
  InsertObj(obj, start, subobj);
  return obj;
}

void setBlock(oZone* prect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  *prect = {left, top, right, bottom, 0, 0};
}

Obj** insertIntoMatrix(Obj** obj, int32_t whole, Obj** subobj) {
  int rows, cols;
  GetDimensions(obj, &rows, &cols);
  oZone block;
  GetSelMat(obj, whole, &block);
  if (block.left == 0 && block.top == 0 && block.right == cols && block.bottom == rows) {
    DispObj(obj);
    return subobj;
  }
  InsertMatrix(obj, &block, subobj);
  return obj;
}

bool isindofv(Obj** var, Obj** obj2);

// Whether obj1, an operator of class 4, leaves obj2 alone.
bool isindofd(Obj** obj1, Obj** obj2) {
  if (IsKnowable(obj1)) return isindofv(obj1, obj2);
  switch ((*obj1)->type) {
    case '\'': case '?': case '`': return false;
    // For these types the last slot alone decides.
    case '*': case 'c': case 'd': return isindofd(Slot(obj1, (*obj1)->count - 1), obj2);
    case 'i': case 'n': case 'r': return true;
    case 'p': case 's': return IsKnowable(Slot(obj1, 0)) && isindofv(Slot(obj1, 0), obj2);
    default:
      // An operator with nothing inside to judge counts as dependent, the cautious answer;
      // otherwise each operand of class 4 has to leave obj2 alone.
      if ((*obj1)->count == 0) return false;
      for (int32_t i = 0; i < (*obj1)->count; ++i) {
        Obj** c = Slot(obj1, i);
        if (GetClass(c) == kClassOperator && !isindofd(c, obj2)) return false;
      }
      return true;
  }
}

// Whether obj2 is independent of the variable var.
bool isindofv(Obj** var, Obj** obj2) {
  // The differential counts as independent of every variable, and this test has to precede the
  // lookup for ordinary variables.
  if (IsD(obj2)) return true;
  if (IsKnowable(obj2)) return IsIndependent(var, obj2);
  switch ((*obj2)->type) {
    // Nodes of these types give no grounds for independence, so the answer is the cautious one.
    case '\'': case '?': case '`': return false;
    case 'i': case 'n': case 'p': case 'r': case 's': return true;
    default:
      for (int32_t i = 0; i < (*obj2)->count; ++i) {
        if (!isindofv(var, Slot(obj2, i))) return false;
      }
      return true;
  }
}
}  // namespace

// The codes -8 to -1 are set apart from ranges. A run starting at 0x8000 or later is also negative
// as an int32 but lies far below -8; only a start of 65535 with an end of 65528 or more would
// collide.
bool IsSelRange(int32_t whole) { return whole < -8 || whole > -1; }

void ZeroSel(Sel* sel) {
  if (sel) sel[0] = {nullptr, 0};
}

void SetWholeSel(Sel* sel, Obj** obj, int32_t whole) { *sel = {obj, whole}; }

void SetStrSel(Sel* sel, Obj** obj, int32_t start, int32_t end) { *sel = {obj, rangeCode(start, end)}; }

// The edges come in the order top, left, bottom, right, while setBlock takes left, top, right,
// bottom.
void SetMatSel(Sel* sel, Obj** obj, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  oZone block;
  setBlock(&block, left, top, right, bottom);
  *sel = {obj, MatWhole(&block)};
}

// maxi is the operand count or text length that a caret after the node resolves to. An explicit
// range is returned as stored, not limited to maxi, so callers check it themselves.
int32_t GetSelStart(const Sel* sel, int32_t maxi) {
  switch (plainCode(sel->whole)) {
    case kSelWhole: case kSelCaretBefore: return 0;
    case kSelCaretAfter: return maxi;
    default: return rangeStart(sel->whole);
  }
}

int32_t GetSelEnd(const Sel* sel, int32_t maxi) {
  switch (plainCode(sel->whole)) {
    case kSelWhole: case kSelCaretAfter: return maxi;
    case kSelCaretBefore: return 0;
    default: return rangeEnd(sel->whole);
  }
}

// A run of exactly one operand stands for that operand: 2 to 3 in a sum of four gives its slot 2.
// The checks against count make a range that does not fit fall back to the node itself.
Obj** SelectedNode(const Sel* sel) {
  Obj** obj = sel->obj;
  if (!obj || !IsSelRange(sel->whole) || !IsNary(obj)) return obj;
  const int32_t start = GetSelStart(sel, (*obj)->count), end = GetSelEnd(sel, (*obj)->count);
  return start >= 0 && end == start + 1 && end <= (*obj)->count ? Slot(obj, start) : obj;
}

bool IsEmptySelPlace(const Sel* sel) {
  constexpr int32_t kLargestRangeEnd = 4095;
  const int32_t code = plainCode(sel->whole);
  if (code == kSelCaretBefore || code == kSelCaretAfter) return true;
  return IsSelRange(code) && rangeStart(code) == rangeEnd(code) && rangeStart(code) <= kLargestRangeEnd;
}

// Packs one byte per edge, from the high end top, left, bottom, right: 1, 2, 3, 4 gives
// 0x01020304. Edges above 255 lose their upper bits.
int32_t MatWhole(const oZone* prect) {
  const uint32_t code = static_cast<uint32_t>(prect->top & 0xFF) << 24 | static_cast<uint32_t>(prect->left & 0xFF) << 16 |
                        static_cast<uint32_t>(prect->bottom & 0xFF) << 8 | static_cast<uint32_t>(prect->right & 0xFF);
  return static_cast<int32_t>(code);
}

// The inverse of MatWhole. The carets become blocks of no width at the left or right edge,
// spanning all rows.
void GetSelMat(Obj** obj, int32_t whole, oZone* prect) {
  int rows, cols;
  GetDimensions(obj, &rows, &cols);
  const auto code = static_cast<uint32_t>(whole);
  switch (plainCode(whole)) {
    case kSelWhole: setBlock(prect, 0, 0, cols, rows); break;
    case kSelCaretBefore: setBlock(prect, 0, 0, 0, rows); break;
    case kSelCaretAfter: setBlock(prect, cols, 0, cols, rows); break;
    default: setBlock(prect, code >> 16 & 0xFF, code >> 24, code & 0xFF, code >> 8 & 0xFF);
  }
}

int32_t StartWhole(Obj** obj) { return isSumOrProduct(obj) || IsStrVal(obj) ? 0 : kSelCaretBefore; }

// The place after the last operand or character is an empty run at the end, so a sum of three
// gives 0x00030003; nodes without such positions use the caret code.
int32_t EndWhole(Obj** obj) {
  if (isSumOrProduct(obj)) return rangeCode((*obj)->count, (*obj)->count);
  if (IsStrVal(obj)) {
    const auto length = static_cast<int32_t>(std::strlen((*obj)->data.strval));
    return rangeCode(length, length);
  }
  return kSelCaretAfter;
}

int32_t SelSize(const Sel* sel) {
  int32_t n = 0;
  while (sel[n].obj) ++n;
  return n;
}

// Entries that no longer fit are dropped without an error, and unlike in Select nothing is checked
// for nesting.
void SelAppend(const Sel* sel1, Sel* sel2) {
  int32_t n = SelSize(sel2);
  for (const Sel* e = sel1; e->obj && n < kMaxSelItems; ++e) sel2[n++] = *e;
  sel2[n] = {nullptr, 0};
}

Obj** GetSelProp(const Sel* sel) {
  Obj** prop = GetObjProp(sel->obj);
  oASSERT(prop);
  return prop;
}

Obj** RelationOf(Obj** item) { return IsEquation(item) ? Slot(item, 0) : item; }

// A node nested with selected items unselects them instead of being added.
void Select(Obj** obj, int32_t whole) {
  if (!obj) return;
  oASSERT(TheSelection);
  DocumentHooks().endCommentEditing();
  bool nested = false;
  int32_t i = 0;
  while (TheSelection[i].obj) {
    Obj** e = TheSelection[i].obj;
    // Nesting is tested both ways, and a node is nested with itself, so selecting a selected node
    // again unselects it, and selecting an ancestor clears all selected items inside it. The index
    // stays put after a removal because the next entry has moved into its place.
    if (AreNested(obj, e) || AreNested(e, obj)) {
      removeEntry(i);
      nested = true;
    } else {
      ++i;
    }
  }
  if (nested) return;
  // Checked before anything is written, so the error leaves the existing entries as they were.
  if (i >= kMaxSelItems) oError(kErrTooManySelected);
  TheSelection[i] = {obj, whole};
  TheSelection[i + 1] = {nullptr, 0};
}

void SelectStr(Obj** obj, int32_t start, int32_t end) { Select(obj, rangeCode(start, end)); }

// Removes the first entry that is obj or lies inside it, and no more than that one; an entry that
// merely contains obj stays.
void Unselect(Obj** obj) {
  oASSERT(TheSelection);
  for (int32_t i = 0; TheSelection[i].obj; ++i) {
    if (isBelowOrSelf(obj, TheSelection[i].obj)) {
      removeEntry(i);
      return;
    }
  }
}

void ZeroTheSel() {
  if (!TheSelection) return;
  DocumentHooks().endCommentEditing();
  DocumentHooks().hideCaret();
  ZeroSel(TheSelection);
}

// Prefers the first unknown among the operands and otherwise takes the first operand; a node
// without operands leaves the selection as it is.
void SelectUnk(Obj** obj) {
  const int32_t first = FirstSubObj(obj);
  for (int32_t i = first; i < (*obj)->count; ++i) {
    if (IsUnk(Slot(obj, i))) {
      Select(Slot(obj, i), kSelWhole);
      return;
    }
  }
  if (first < (*obj)->count) Select(Slot(obj, first), kSelWhole);
}

void SaveSel(Sel* whereto) {
  if (!TheSelection) {
    ZeroSel(whereto);
    return;
  }
  copySel(TheSelection, whereto);
}

void SaveAnySel(Sel* whereto) {
  SaveSel(whereto);
  ZeroTheSel();
}

// The saved entries are node pointers, not copies, so the nodes must still exist. wherefrom must
// not be TheSelection itself, which is emptied before the copying.
void RestoreSel(const Sel* wherefrom) {
  if (!TheSelection) return;
  ZeroTheSel();
  copySel(wherefrom, TheSelection);
}

void RestoreAnySel(const Sel* wherefrom) { RestoreSel(wherefrom); }

void CheckTheSel() {
  oASSERT(TheSelection);
  int32_t i = 0;
  while (Obj** obj = TheSelection[i].obj) {
    // Layout is asked for even for items about to be dropped because they or an ancestor are
    // hidden.
    DocumentHooks().reLayOut(obj);
    if (isInHiddenProp(obj)) {
      removeEntry(i);
    } else {
      ++i;
    }
  }
}

// A prop also holds the props of its outline sub-rows.
bool AreNested(Obj** upperobj, Obj** lowerobj) {
  if (isBelowOrSelf(upperobj, lowerobj)) return true;
  if (!IsProp(upperobj)) return false;
  Obj** theory = (*upperobj)->parent;
  Obj** lowerprop = GetObjProp(lowerobj);
  if (!theory || !lowerprop || (*lowerprop)->parent != theory) return false;
  const int32_t upperslot = (*upperobj)->parentindex;
  const int32_t lowerslot = (*lowerprop)->parentindex;
  // PropAndKids gives the slot after the last sub-row: for a prop in slot 4 with the limit 7, the
  // props in slots 4 to 6 count as inside it.
  return lowerslot >= upperslot && lowerslot < PropAndKids(theory, upperslot);
}

// The result is a new node, or null for a caret or when trimming leaves nothing. With proper set,
// numbers and names are never cut: selecting the middle digit of 123 gives 123, without it the
// text 2.
Obj** ExtrSel(Obj** obj, int32_t whole, bool proper) {
  const int32_t code = plainCode(whole);
  if (code == kSelCaretBefore || code == kSelCaretAfter) return nullptr;
  if (code == kSelWhole) return DupObj(obj);
  switch ((*obj)->type) {
    case '+': case '*': {
      const int32_t start = rangeStart(code);
      const int32_t end = rangeEnd(code);
      if (proper && !checkprodsubselection(obj, start, end)) oError(kErrImproperSubproduct);
      return ExtrObj(obj, start, end);
    }
    case 'r': return extrRealPart(obj, code, proper);
    case 'v': return proper ? DupObj(obj) : extrVarRefPart(obj, code);
    case 'i': return proper ? DupObj(obj) : extrIntPart(obj, code);
    case 'n': case '\'': return proper ? DupObj(obj) : Trim(DupObj(obj), code);
    case 'm': return ExtrMatrix(obj, code);
    default: return DupObj(obj);
  }
}

// Takes over both nodes. At a caret the two are multiplied, with subobj on the caret's side since
// the order of factors can matter. Runs in sums and products and blocks in matrices are replaced
// in part; any other selection, even some digits of a number, replaces obj entirely.
Obj** InsertSel(Obj** obj, int32_t whole, Obj** subobj) {
  const int32_t code = plainCode(whole);
  if (code == kSelCaretBefore) return nTimes(subobj, obj);
  if (code == kSelCaretAfter) return nTimes(obj, subobj);
  if (IsSelRange(code)) {
    if (isSumOrProduct(obj)) return insertIntoRun(obj, code, subobj);
    if ((*obj)->type == 'm') return insertIntoMatrix(obj, code, subobj);
  }
  DispObj(obj);
  return subobj;
}

// An end before the start keeps nothing.
Obj** Trim(Obj** strobj, int32_t whole) {
  // Cuts the text in place: 1 to 3 of "12345" leaves "23". The node is disposed when nothing
  // remains, so the caller must go on with the result and not with strobj.
  char* text = (*strobj)->data.strval;
  const auto len = static_cast<int32_t>(std::strlen(text));
  const int32_t start = std::clamp(rangeStart(whole), 0, len);
  const int32_t end = std::clamp(rangeEnd(whole), 0, len);
  if (end <= start) {
    DispObj(strobj);
    return nullptr;
  }
  // Source and target overlap, which memmove allows and memcpy does not.
  std::memmove(text, text + start, end - start);
  text[end - start] = 0;
  return strobj;
}

bool checkprodsubselection(Obj** obj, int32_t start, int32_t end) {
  // A run reaching the end of the product leaves no factor to its right for an operator to act on,
  // so it is acceptable without looking further.
  if ((*obj)->type != '*' || (*obj)->count == end) return true;
  const int32_t count = (*obj)->count;
  start = std::clamp(start, 0, count);
  end = std::clamp(end, 0, count);
  for (int32_t i = start; i < end; ++i) {
    Obj** op = Slot(obj, i);
    if (GetClass(op) != kClassOperator) continue;
    // An operator acts on what follows it, so only the factors after the run matter. With an
    // operator in x first in a product followed by x and y, the run 0 to 1 is refused because of
    // x, while 0 to 2 is tested against y alone.
    for (int32_t j = end; j < count; ++j) {
      if (!isindofd(op, Slot(obj, j))) return false;
    }
  }
  return true;
}
