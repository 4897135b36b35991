/*
 * Builds assumptions and keeps, for a conclusion, a set of the props it depends on and a chain of
 * recorded steps. The set is one block, a count followed by prop pointers, reached through a
 * handle that stays null while the set is empty. A conclusion owns that block and its steps, while
 * the props in the list are merely referred to and outlive its disposal.
 */
#include "expr/conclusion.h"

#include <cstddef>

#include "base/objmem.h"

#include "expr/obj.h"
#include "expr/steps.h"

Obj** NewAssum(Obj** expr) {
  Obj** prop = NewObj('A', sizeof(Conclusion));
  Conclusion* c = ConclusionOf(prop);
  c->equation = nullptr;
  c->contings = nullptr;
  c->steps = nullptr;
  c->errorcode = 0;
  c->definition = 0;
  c->unfounded = 0;
  c->checkForUnknowns = 0;
  (*prop)->count = 1;
  SetObj0(prop, expr);
  return prop;
}

Obj** TheConclusion = nullptr;

namespace {
struct ContingList {
  int32_t count;
  Obj** props[1];
};

int32_t listBytes(int32_t count) { return static_cast<int32_t>(offsetof(ContingList, props) + count * sizeof(Obj**)); }

// The result points into the handle's block, so it has to be fetched again after the list is
// resized.
ContingList* listOf(Obj** conclusion) {
  void* h = ConclusionOf(conclusion)->contings;
  return h ? static_cast<ContingList*>(*static_cast<ObjHandle>(h)) : nullptr;
}
}  // namespace

void* NewContings(int32_t n) {
  ObjHandle handle = AllocObjHandle(listBytes(n));
  static_cast<ContingList*>(*handle)->count = 0;
  return handle;
}

void AppendConting(Obj** conclusion, Obj** obj) {
  if (!conclusion) conclusion = TheConclusion;
  if (!conclusion) return;
  Obj** prop = GetObjProp(obj);
  // A prop already listed is not added twice, and this scan also covers the null list, whose count
  // is 0.
  for (int32_t i = 0; i < ContingCount(conclusion); ++i) {
    if (ContingAt(conclusion, i) == prop) return;
  }
  auto handle = static_cast<ObjHandle>(ConclusionOf(conclusion)->contings);
  const int32_t count = ContingCount(conclusion);
  if (!handle) {
    handle = AllocObjHandle(listBytes(1));
    ConclusionOf(conclusion)->contings = handle;
  } else {
    _ResizeObjHandle(handle, listBytes(count + 1), static_cast<int32_t>((count / 2) * sizeof(Obj**)));
  }
  // The block is read through the handle only now, because resizing may have moved it; the
  // conclusion keeps the same handle.
  ContingList* list = static_cast<ContingList*>(*handle);
  list->props[count] = prop;
  list->count = count + 1;
}

int32_t ContingCount(Obj** conclusion) {
  const ContingList* list = listOf(conclusion);
  return list ? list->count : 0;
}

// Needs an existing list and i from 0 to ContingCount - 1; nothing is checked here.
Obj** ContingAt(Obj** conclusion, int32_t i) { return listOf(conclusion)->props[i]; }

bool ContingsHoldADisposedProp(void* contings) {
  if (!contings) return false;
  const auto* list = static_cast<const ContingList*>(*static_cast<ObjHandle>(contings));
  for (int32_t i = 0; i < list->count; ++i) {
    if (oHandleWentAway(reinterpret_cast<ObjHandle>(list->props[i]))) return true;
  }
  return false;
}

// The contingency list and the chain of steps are the copy's own; a copy
// is queued for nothing.
void DupConclusion(Obj** copy, Obj** source) {
  ConclusionOf(copy)->steps = DupSteps(static_cast<ManipStep*>(ConclusionOf(source)->steps));
  if (auto list = static_cast<ObjHandle>(ConclusionOf(source)->contings)) {
    // The byte copy still shares the source's handle, so without this both conclusions would free
    // the same block.
    _ObjHandleCopy(&list);
    ConclusionOf(copy)->contings = list;
  }
}

void DeFrockConclusion(Obj** conclusion) {
  if (auto list = static_cast<ObjHandle>(ConclusionOf(conclusion)->contings)) _DisposeObjHandle(list);
  // Clearing the field keeps a later reader from following the freed handle.
  ConclusionOf(conclusion)->contings = nullptr;
  DisposeSteps(static_cast<ManipStep*>(ConclusionOf(conclusion)->steps));
  ConclusionOf(conclusion)->steps = nullptr;
}
