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
