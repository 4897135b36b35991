/*
 * Keeps the tree of theories and props: it creates theories, finds where a new prop belongs, and
 * moves props into a new case theory. Placement yields a theory, a slot and an outline level,
 * which the insert functions apply before asking the document hooks for a new layout. For a case,
 * DoNewCase finds an anchor among the selected props, inserts the theory there and pulls the props
 * over, and each pull brings along the conclusions that depend on what moved. One command shares a
 * list of props already saved for undo.
 */
#include "expr/theory.h"

#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "base/breath.h"

Obj** MainTheory = nullptr;
Obj** TheTheory = nullptr;
ObjHandle TheTheoryKnowledge = nullptr;

namespace {
struct PropPlace {
  Obj** theory;
  int32_t slot;
  uint8_t level;
};

// An empty theory takes the new prop inside itself, at its first prop slot. Otherwise the prop
// goes into the parent theory, after prop and its kids, at the same level.
PropPlace placeNextTo(Obj** prop) {
  if (IsTheory(prop) && (*prop)->count <= FirstProp(prop)) return {prop, FirstProp(prop), 0};
  Obj** theory = (*prop)->parent;
  PropPlace place{theory, PropAndKids(theory, (*prop)->parentindex), (*prop)->level};
  // kContinuesRow is a marker and not a depth, so the level comes from the prop that starts the
  // row.
  if (place.level == kContinuesRow) place.level = (*StartOfRowProp(prop))->level;
  return place;
}

// Tries where first, then the first selected item, then the end of MainTheory. Without a
// MainTheory the place has a null theory, which insertAt refuses with an error.
PropPlace placeFor(Obj** where) {
  if (where) return placeNextTo(GetObjProp(where));
  if (TheSelection && TheSelection[0].obj) return placeNextTo(GetObjProp(TheSelection[0].obj));
  return {MainTheory, MainTheory ? (*MainTheory)->count : 0, 0};
}

// The theory is laid out again at its next paint, which may come before
// the caller has done with the new prop (a question while a command works).
void insertAt(Obj** prop, const PropPlace& place, uint8_t level) {
  (*prop)->level = level;
  if (!place.theory) oError(kErrBadStreamData);
  InsertObj(place.theory, place.slot, prop);
  DocumentHooks().markForReLayout(prop);
}

void markDocumentChanged(Obj** theory) {
  if (oObject* document = GetObjDocument(theory)) DocumentHooks().documentChanged(document);
}

bool isAncestorOrSelf(Obj** ancestor, Obj** node) {
  for (Obj** n = node; n; n = (*n)->parent) {
    if (n == ancestor) return true;
  }
  return false;
}
}  // namespace

// The knowledge handle lives in word 0 of the theory node; returning a reference lets callers set
// it there.
ObjHandle& TheoryKnowledge(Obj** theory) { return reinterpret_cast<ObjHandle&>(ObjWord(theory, 0)); }

// Clears first, so a null theory leaves both globals null. The theory must already have its
// knowledge, which NewTheory and NewMainTheory leave null.
void SetTheory(Obj** theory) {
  if (theory == TheTheory) return;
  ResetTheory();
  if (!theory) return;
  oASSERT(TheoryKnowledge(theory));
  TheTheory = theory;
  TheTheoryKnowledge = TheoryKnowledge(theory);
}

void ResetTheory() {
  TheTheory = nullptr;
  TheTheoryKnowledge = nullptr;
}

// The slots below this index hold data instead of props: in a 'T' the knowledge, in an 'M' the
// knowledge and the document. Loops over props must start here.
int32_t FirstProp(Obj** theory) {
  switch ((*theory)->type) {
    case 'M': return 2;
    case 'T': return 1;
    case 'G': return 87;
    case 'Z': return 116;
    default: oASSERT(!"FirstProp of a node that is not a theory");
  }
}

Obj** NewTheory() {
  Obj** theory = NewObj('T', kSlotSize);
  (*theory)->count = 1;
  TheoryKnowledge(theory) = nullptr;
  return theory;
}

Obj** NewMainTheory(oObject* document) {
  Obj** theory = NewObj('M', 2 * kSlotSize);
  (*theory)->count = 2;
  TheoryKnowledge(theory) = nullptr;
  ObjWord(theory, 1) = document;
  return theory;
}

// The declaration goes first in the theory, or at level 1 behind a leading 'Q' prop and its
// inlaws. Returns false when that 'Q' is collapsed, since the declaration is then hidden. The
// theory must already belong to a document.
bool InsertDeclaration(Obj** decl, Obj** theory) {
  int32_t slot = FirstProp(theory);
  uint8_t level = 0;
  bool shown = true;
  if (slot < (*theory)->count && (*Slot(theory, slot))->type == 'Q') {
    shown = !(*Slot(theory, slot))->collapsed;
    slot = PropAndInlaws(theory, slot);
    level = 1;
  }
  (*decl)->level = level;
  InsertObj(theory, slot, decl);
  DocumentHooks().markForReLayout(decl);
  oObject* document = GetObjDocument(theory);
  oASSERT(document);
  DocumentHooks().documentChanged(document);
  return shown;
}

// An object outside any prop is taken to belong to the theory at work, or to MainTheory when none
// is set.
Obj** GetObjTheory(Obj** obj) {
  if (Obj** prop = GetObjProp(obj)) return (*prop)->parent;
  return TheTheory ? TheTheory : MainTheory;
}

// Only a root of type 'M' stores a document, so an object not yet inserted into such a tree gives
// null.
oObject* GetObjDocument(Obj** obj) {
  oASSERT(obj);
  Obj** root = RootObj(obj);
  return (*root)->type == 'M' ? static_cast<oObject*>(ObjWord(root, 1)) : nullptr;
}

// Returns the deeper of two theories when one contains the other, a when they are the same, and
// null when they lie in separate branches.
Obj** LCTheory(Obj** a, Obj** b) {
  if (isAncestorOrSelf(b, a)) return a;
  if (isAncestorOrSelf(a, b)) return b;
  return nullptr;
}

// Called on the way down a recursion, so that excessive depth ends in an error naming obj before
// the stack runs out.
void GoDeeper(Obj** obj) {
  if (oStackOverflow()) ErrorNObj(kErrTooDeep, obj);
  oTakeABreath();
}

// Nothing to undo, as GoDeeper keeps no depth count.
void ComeBack() {}

void InsertProp(Obj** prop, Obj** where) {
  const PropPlace place = placeFor(where);
  insertAt(prop, place, place.level);
}

// One level deeper than InsertProp would place it, in the same slot.
void InsertGraphProp(Obj** prop, Obj** where) {
  const PropPlace place = placeFor(where);
  insertAt(prop, place, static_cast<uint8_t>(place.level + 1));
}

void AppendProp(Obj** prop, Obj** theory) {
  (*prop)->level = 0;
  InsertObj(theory, (*theory)->count, prop);
  DocumentHooks().markForReLayout(prop);
  markDocumentChanged(theory);
}

namespace {
constexpr int16_t kErrNotNested = 13198;

// Props already saved for undo during one case command.
std::vector<Obj**> undoodlist;

// Saves a prop at most once per command, however often it is reached through dependencies.
void UndoSaveRight(Obj** prop) {
  for (Obj** saved : undoodlist) {
    if (saved == prop) return;
  }
  DocumentHooks().undoSavePropDelete(prop);
  undoodlist.push_back(prop);
}

// Looks at direct contingencies only; longer chains are followed by the recursion between PullOver
// and PullDepsOver.
bool dependsOn(Obj** conclusion, Obj** prop) {
  for (int32_t i = 0; i < ContingCount(conclusion); ++i) {
    if (ContingAt(conclusion, i) == prop) return true;
  }
  return false;
}

// Moves what in the old theory depends on a moved prop. A conclusion moved
// away lets the next prop slide into its slot, so that slot is examined
// again.
void PullDepsOver(Obj** old, Obj** moved, Obj** caseTheory) {
  int32_t i = FirstProp(old);
  while (i < (*old)->count) {
    Obj** prop = Slot(old, i);
    if ((*prop)->type == 'C' && dependsOn(prop, moved)) {
      PullOver(prop, caseTheory);
      continue;
    }
    // Theories inside the old one stay where they are and are passed to the hook instead. The case
    // theory is left out because it now holds the moved props.
    if (IsTheory(prop) && prop != caseTheory) DocumentHooks().invalidateDependents(prop, moved, false);
    ++i;
  }
}

struct CaseAnchor {
  Obj** inner;
  Obj** anchor;
  Obj** outer;
};

// Finds the deepest and the shallowest theory among those of the selected props, and as anchor the
// first selected prop in the deepest. These theories must all lie on one line of nesting, or an
// error is raised.
CaseAnchor findAnchor() {
  CaseAnchor found{nullptr, nullptr, nullptr};
  for (Sel* s = TheSelection; s->obj; ++s) {
    Obj** prop = GetSelProp(s);
    Obj** theory = (*prop)->parent;
    if (!found.inner) {
      found = {theory, prop, theory};
      continue;
    }
    Obj** inner = LCTheory(found.inner, theory);
    if (!inner) oError(kErrNotNested);
    if (inner != found.inner) {
      found.inner = theory;
      found.anchor = prop;
      continue;
    }
    Obj** outer = LCTheory(found.outer, theory);
    if (!outer) oError(kErrNotNested);
    // LCTheory returns the deeper theory, so getting found.outer back means that this one is the
    // same or shallower.
    if (outer == found.outer) found.outer = theory;
  }
  return found;
}
}  // namespace

void PullOver(Obj** prop, Obj** caseTheory) {
  Obj** old = (*prop)->parent;
  // A selected prop may already have come over as a kid or a dependent of an earlier one.
  if (old == caseTheory) return;
  const int32_t s = (*prop)->parentindex;
  const uint8_t level = (*prop)->level;
  const int32_t e = PropAndKids(old, s);
  const int32_t first = (*caseTheory)->count;
  for (int32_t n = s; n < e; ++n) {
    // Reads slot s on every turn, because each removal slides the next kid into it.
    Obj** moving = Slot(old, s);
    UndoSaveRight(moving);
    TakeObj(old, s);
    DeleteObj(old, s, s + 1);
    // Levels are counted from the pulled prop: levels 2 and 3 become 0 and 1.
    if ((*moving)->level != kContinuesRow) (*moving)->level = static_cast<uint8_t>((*moving)->level - level);
    InsertObj(caseTheory, (*caseTheory)->count, moving);
  }
  // A prop that continued a row in the old theory starts a row of its own here.
  if (level == kContinuesRow) (*prop)->level = 0;
  DocumentHooks().reLayOut(old);
  DocumentHooks().reLayOut(caseTheory);
  DocumentHooks().activeDocumentChanged();
  // If B depends on the moved prop and C on B, B is pulled here and its own PullOver fetches C.
  // The count is read again on each turn because these pulls append to the case theory.
  for (int32_t i = first; i < (*caseTheory)->count; ++i) PullDepsOver(old, Slot(caseTheory, i), caseTheory);
}

void DoNewCase() {
  if (!TheSelection) return;
  CheckReCompile();
  const bool selected = TheSelection[0].obj;
  // Runs before anything is inserted, so selected props that are not nested raise their error with
  // no case theory in the document.
  const CaseAnchor found = selected ? findAnchor() : CaseAnchor{nullptr, nullptr, nullptr};
  Obj** caseTheory = NewTheory();
  Obj** outer = selected ? found.outer : caseTheory;
  DocumentHooks().resetUndo();
  DocumentHooks().highlightSelection(false);
  if (selected) {
    Obj** theory = (*found.anchor)->parent;
    (*caseTheory)->level = (*found.anchor)->level;
    // The case theory takes the anchor's slot and level, and so stands where the anchor stood once
    // that has been pulled in.
    InsertObj(theory, (*found.anchor)->parentindex, caseTheory);
    DocumentHooks().undoSavePropInsert(caseTheory);
    // Collected before the first move, so that the selection is not walked while PullOver
    // rearranges the tree.
    std::vector<Obj**> props;
    for (Sel* s = TheSelection; s->obj; ++s) props.push_back(GetSelProp(s));
    for (Obj** prop : props) PullOver(prop, caseTheory);
  } else {
    // With nothing selected the case goes to the end of MainTheory and gets one assumption with an
    // empty expression, which is then selected.
    InsertProp(caseTheory, nullptr);
    DocumentHooks().undoSavePropInsert(caseTheory);
    ZeroTheSel();
    Obj** empty = NewUnk();
    InsertObj(caseTheory, (*caseTheory)->count, NewAssum(empty));
    Select(empty, kSelWhole);
  }
  DocumentHooks().highlightSelection(true);
  DocumentHooks().reLayOutAndDraw(caseTheory);
  // Starts at the shallowest theory that a selected prop came from, which contains the others.
  Compile(outer);
  undoodlist.clear();
}
