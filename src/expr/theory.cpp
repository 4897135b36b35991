#include "expr/theory.h"

#include "base/error.h"
#include "base/memory.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "layout/desize.h"
#include "notebook/notebook.h"
#include "notebook/outline.h"
#include "shell/breath.h"

Obj** TheTheory = nullptr;
ObjHandle TheTheoryKnowledge = nullptr;

namespace {
struct PropPlace {
  Obj** theory;
  int32_t slot;
  uint8_t level;
};

PropPlace placeNextTo(Obj** prop) {
  if (IsTheory(prop) && (*prop)->count <= FirstProp(prop)) return {prop, FirstProp(prop), 0};
  Obj** theory = (*prop)->parent;
  PropPlace place{theory, PropAndKids(theory, (*prop)->parentindex), (*prop)->level};
  if (place.level == kContinuesRow) place.level = (*StartOfRowProp(prop))->level;
  return place;
}

PropPlace placeFor(Obj** where) {
  if (where) return placeNextTo(GetObjProp(where));
  if (TheSelection && TheSelection[0].obj) return placeNextTo(GetObjProp(TheSelection[0].obj));
  return {MainTheory, MainTheory ? (*MainTheory)->count : 0, 0};
}

void insertAt(Obj** prop, const PropPlace& place, uint8_t level) {
  (*prop)->level = level;
  if (!place.theory) oError(kErrBadStreamData);
  InsertObj(place.theory, place.slot, prop);
}

void markNotebookChanged(Obj** theory) {
  if (Notebook* notebook = GetObjNotebook(theory)) notebook->changed = 1;
}

bool isAncestorOrSelf(Obj** ancestor, Obj** node) {
  for (Obj** n = node; n; n = (*n)->parent) {
    if (n == ancestor) return true;
  }
  return false;
}
}  // namespace

ObjHandle& TheoryKnowledge(Obj** theory) { return reinterpret_cast<ObjHandle&>(ObjWord(theory, 0)); }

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

Obj** NewMainTheory(Notebook* notebook) {
  Obj** theory = NewObj('M', 2 * kSlotSize);
  (*theory)->count = 2;
  TheoryKnowledge(theory) = nullptr;
  ObjWord(theory, 1) = notebook;
  return theory;
}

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
  LiteDeSize(decl);
  Notebook* notebook = GetObjNotebook(theory);
  oASSERT(notebook);
  notebook->changed = 1;
  return shown;
}

Obj** GetObjTheory(Obj** obj) {
  if (Obj** prop = GetObjProp(obj)) return (*prop)->parent;
  return TheTheory ? TheTheory : MainTheory;
}

Notebook* GetObjNotebook(Obj** obj) {
  oASSERT(obj);
  Obj** root = obj;
  while ((*root)->parent) root = (*root)->parent;
  return (*root)->type == 'M' ? static_cast<Notebook*>(ObjWord(root, 1)) : nullptr;
}

Obj** LCTheory(Obj** a, Obj** b) {
  if (isAncestorOrSelf(b, a)) return a;
  if (isAncestorOrSelf(a, b)) return b;
  return nullptr;
}

void GoDeeper(Obj** obj) {
  if (oStackOverflow()) ErrorNObj(kErrTooDeep, obj);
  oTakeABreath();
}

void ComeBack() {}

void InsertProp(Obj** prop, Obj** where) {
  const PropPlace place = placeFor(where);
  insertAt(prop, place, place.level);
}

void InsertGraphProp(Obj** prop, Obj** where) {
  const PropPlace place = placeFor(where);
  insertAt(prop, place, static_cast<uint8_t>(place.level + 1));
}

void AppendProp(Obj** prop, Obj** theory) {
  (*prop)->level = 0;
  InsertObj(theory, (*theory)->count, prop);
  LiteDeSize(prop);
  markNotebookChanged(theory);
}
