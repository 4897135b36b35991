#include "notebook/undo.h"

#include "base/assert.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/objmem.h"
#include "expr/compile.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/variables.h"
#include "graphs/animation.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/dependencies.h"
#include "notebook/notebook.h"

namespace {
constexpr int32_t kUndoEntries = 251;
constexpr int16_t kErrUndoIncomplete = 13328;

enum : uint8_t { kModChild = 2, kModPropDeleted = 3, kModPropInserted = 4 };

struct UndoEntry {
  Obj** obj;
  Obj** parent;
  int32_t index;
  uint8_t mode;
};

UndoEntry entries[kUndoEntries];
int32_t nmods = 0;
Notebook* modnotebook = nullptr;
bool undoundo = false;

void decodeRefs(Obj** obj) {
  if (!obj) return;
  if ((*obj)->type == 'v') return DecodeVar(obj);
  if (IsLeaf(obj)) return;
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) decodeRefs(Slot(obj, i));
}

// A copy holding no binding to a definition that may go away.
Obj** decodedCopy(Obj** obj) {
  Obj** copy = DupObj(obj);
  decodeRefs(copy);
  return copy;
}

void record(Obj** obj, Obj** parent, int32_t index, uint8_t mode) {
  if (modnotebook && modnotebook != ActiveNotebook) return;
  if (nmods >= kUndoEntries) {
    DispObj(obj);
    return;
  }
  entries[nmods++] = {obj, parent, index, mode};
  modnotebook = ActiveNotebook;
}

// A node put back is unfolded into view, laid out again and, outside
// conclusions, changed.
void changed(Obj** obj) {
  ExposeThis(obj);
  LiteDeSize(obj);
  Obj** prop = GetObjProp(obj);
  if (!prop || (*prop)->type != 'C') ChangeObj(obj);
}

void runEntry(UndoEntry& e) {
  switch (e.mode) {
    case kModChild: {
      if (!e.parent || (*e.parent)->count <= e.index) return;
      Obj** current = TakeObj(e.parent, e.index);
      SetObj(e.parent, e.index, e.obj);
      changed(e.obj);
      decodeRefs(current);
      e.obj = current;
      return;
    }
    case kModPropDeleted:
      InsertObj(e.parent, e.index, e.obj);
      changed(e.obj);
      e.obj = nullptr;
      e.mode = kModPropInserted;
      return;
    case kModPropInserted: {
      Obj** prop = Slot(e.parent, e.index);
      PropFuneral(prop);
      LiteDeSize(e.parent);
      e.obj = TakeObj(e.parent, e.index);
      decodeRefs(e.obj);
      DeleteObj(e.parent, e.index, e.index + 1);
      e.mode = kModPropDeleted;
      return;
    }
  }
}
}  // namespace

void ResetUndo() {
  for (int32_t i = 0; i < nmods; ++i) DispObj(entries[i].obj);
  nmods = 0;
  undoundo = false;
  modnotebook = nullptr;
}

void ForgetUndoOf(Notebook* notebook) {
  if (modnotebook == notebook) ResetUndo();
}

void UndoSave(Obj** parent, int32_t index) {
  Obj** copy = nullptr;
  if (oPROTECT(copy = decodedCopy(Slot(parent, index)))) {
    oDropError();
    return ResetUndo();
  }
  record(copy, parent, index, kModChild);
}

void SingleUndoSave(Obj** obj) {
  ResetUndo();
  UndoSave((*obj)->parent, (*obj)->parentindex);
}

void ElevateUndo(Obj** obj) {
  for (int32_t i = 0; i < nmods; ++i) {
    UndoEntry& e = entries[i];
    if (e.mode != kModChild || e.parent != obj || !(*obj)->parent) continue;
    Obj** whole = DupObj(obj);
    SetObj(whole, e.index, e.obj);
    decodeRefs(whole);
    e = {whole, (*obj)->parent, (*obj)->parentindex, kModChild};
  }
}

void ForgetUndoInDisposedNodes() {
  int32_t kept = 0;
  for (int32_t i = 0; i < nmods; ++i) {
    UndoEntry& e = entries[i];
    if (e.parent && oHandleWentAway(reinterpret_cast<ObjHandle>(e.parent))) {
      DispObj(e.obj);
      continue;
    }
    entries[kept++] = e;
  }
  nmods = kept;
}

void UndoSavePropIns(Obj** prop) { record(nullptr, (*prop)->parent, (*prop)->parentindex, kModPropInserted); }

void UndoSavePropDel(Obj** prop) {
  record(decodedCopy(prop), (*prop)->parent, (*prop)->parentindex, kModPropDeleted);
}

void DoUndo() {
  StopMovingGraphs();
  if (!modnotebook || modnotebook != ActiveNotebook) return;
  if (nmods >= kUndoEntries) oErrorDialog(kErrUndoIncomplete);
  DeDrawNotebook(modnotebook);
  if (nmods == 0) return;
  HiliteSel(false);
  ZeroTheSel();
  if (!undoundo) {
    for (int32_t i = nmods - 1; i >= 0; --i) runEntry(entries[i]);
  } else {
    for (int32_t i = 0; i < nmods; ++i) runEntry(entries[i]);
  }
  ReCompile = 1;
  CheckReCompile();
  HiliteSel(true);
  undoundo = !undoundo;
}
