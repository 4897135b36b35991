#include "notebook/undo.h"

#include <vector>

#include "base/assert.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/menus.h"
#include "base/objmem.h"
#include "eqedit/eundo.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/steps.h"
#include "expr/variables.h"
#include "graphs/animation.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/dependencies.h"
#include "notebook/notebook.h"
#include "notebook/replay.h"

namespace {
constexpr int32_t kUndoEntries = 251;
constexpr int16_t kErrUndoIncomplete = 13328;
constexpr int32_t kUndoItem = 130 << 8 | 1;
constexpr int32_t kUndoText = 622, kRedoText = 623;

enum : uint8_t { kModChild = 2, kModPropDeleted = 3, kModPropInserted = 4, kModCutLoose = 5, kModOutline = 6 };

// A prop's place in an outline: its handle, its level and its fold.
struct OutlinePlace {
  Obj** prop;
  uint8_t level;
  bool collapsed;
};
using Outline = std::vector<OutlinePlace>;

// What cutting a conclusion loose changes in it.
struct Derivation {
  void* contings;
  void* steps;
  uint8_t type;
  uint8_t unfounded;
  bool queued;
};

// Modes 2 and 3 hold a tree in obj; a conclusion cut loose (mode 5) is
// the parent, and derivation is what it has not now; an outline move
// (mode 6) holds in outline the slots of the parent from index as they
// were.
struct UndoEntry {
  Obj** obj;
  Obj** parent;
  int32_t index;
  uint8_t mode;
  Derivation derivation;
  Outline* outline = nullptr;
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

// False when the record takes no more entries, or is another notebook's.
bool record(const UndoEntry& entry) {
  if (modnotebook && modnotebook != ActiveNotebook) return false;
  if (nmods >= kUndoEntries) return false;
  entries[nmods++] = entry;
  modnotebook = ActiveNotebook;
  return true;
}

void recordCopy(Obj** copy, Obj** parent, int32_t index, uint8_t mode) {
  if (!record({copy, parent, index, mode, {}})) DispObj(copy);
}

// A deleted prop kept by its entry is the record's once it is out of its
// theory; an error that stopped the deletion before left it in place.
bool isInPlace(Obj** prop) { return prop && (*prop)->parent; }

void disposeEntry(const UndoEntry& e) {
  if (!isInPlace(e.obj)) DispObj(e.obj);
  if (auto list = static_cast<ObjHandle>(e.derivation.contings)) _DisposeObjHandle(list);
  DisposeSteps(static_cast<ManipStep*>(e.derivation.steps));
  delete e.outline;
}

// The slots of the theory from start to end as they stand.
Outline outlineOf(Obj** theory, int32_t start, int32_t end) {
  Outline places;
  for (int32_t i = start; i < end; ++i) {
    Obj** prop = Slot(theory, i);
    places.push_back({prop, (*prop)->level, (*prop)->collapsed != 0});
  }
  return places;
}

// The recorded props go back into their slots, with their levels and
// folds; the entry then holds the outline they replace.
void putOutlineBack(UndoEntry& e) {
  const auto n = static_cast<int32_t>(e.outline->size());
  if ((*e.parent)->count < e.index + n) return;
  Outline now = outlineOf(e.parent, e.index, e.index + n);
  for (int32_t k = 0; k < n; ++k) TakeObj(e.parent, e.index + k);
  for (int32_t k = 0; k < n; ++k) {
    const OutlinePlace& place = (*e.outline)[k];
    (*place.prop)->level = place.level;
    (*place.prop)->collapsed = place.collapsed;
    SetObj(e.parent, e.index + k, place.prop);
  }
  *e.outline = std::move(now);
  DeSizeObj(e.parent);
  ChangeNotebook();
}

Derivation takeDerivation(Obj** prop) {
  Conclusion* c = ConclusionOf(prop);
  const Derivation d = {c->contings, c->steps, (*prop)->type, c->unfounded, IsQueuedToReManipulate(prop)};
  c->contings = nullptr;
  c->steps = nullptr;
  return d;
}

void giveDerivation(Obj** prop, const Derivation& d) {
  Conclusion* c = ConclusionOf(prop);
  (*prop)->type = d.type;
  c->contings = d.contings;
  c->steps = d.steps;
  c->unfounded = d.unfounded;
  if (d.queued)
    QueueReManipulate(prop);
  else
    DeQueueReManipulate(prop);
}

template <class Test>
void dropEntriesWhere(Test test) {
  int32_t kept = 0;
  for (int32_t i = 0; i < nmods; ++i) {
    if (test(entries[i]))
      disposeEntry(entries[i]);
    else
      entries[kept++] = entries[i];
  }
  nmods = kept;
}

// The entry of the deletion that keeps prop, or -1.
int32_t keptDeletionOf(Obj** prop) {
  for (int32_t i = nmods - 1; i >= 0; --i) {
    if (entries[i].mode == kModPropDeleted && entries[i].obj == prop) return i;
  }
  return -1;
}

// A node put back is laid out again and, outside conclusions, changed.
void changed(Obj** obj) {
  LiteDeSize(obj);
  Obj** prop = GetObjProp(obj);
  if (!prop || (*prop)->type != 'C') ChangeObj(obj);
}

bool childIsThere(const UndoEntry& e) { return e.parent && (*e.parent)->count > e.index; }

// The children put back are unfolded into view once every entry has run:
// props put back one at a time stand, until their row heads are back too,
// under rows they were never under. A prop put back is not unfolded, so
// that the outline is again what it was, its collapsed rows included.
void exposeChildrenPutBack() {
  for (int32_t i = 0; i < nmods; ++i) {
    const UndoEntry& e = entries[i];
    if (e.mode != kModChild || !childIsThere(e)) continue;
    if ((*RootObj(e.parent))->type == 'M') ExposeThis(Slot(e.parent, e.index));
  }
}

void runEntry(UndoEntry& e) {
  switch (e.mode) {
    case kModChild: {
      if (!childIsThere(e)) return;
      Obj** current = TakeObj(e.parent, e.index);
      SetObj(e.parent, e.index, e.obj);
      changed(e.obj);
      decodeRefs(current);
      e.obj = current;
      return;
    }
    case kModPropDeleted:
      if (isInPlace(e.obj)) return;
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
    case kModCutLoose: {
      const Derivation now = takeDerivation(e.parent);
      giveDerivation(e.parent, e.derivation);
      e.derivation = now;
      LiteDeSize(e.parent);
      return;
    }
    case kModOutline: putOutlineBack(e); return;
  }
}
}  // namespace

void ResetUndo() {
  for (int32_t i = 0; i < nmods; ++i) disposeEntry(entries[i]);
  nmods = 0;
  undoundo = false;
  modnotebook = nullptr;
  eResetUndo();
}

void ForgetUndoOf(Notebook* notebook) {
  eForgetUndoOfNotebook(notebook);
  if (modnotebook == notebook) ResetUndo();
}

void UndoSave(Obj** parent, int32_t index) {
  Obj** copy = nullptr;
  if (oPROTECT(copy = decodedCopy(Slot(parent, index)))) {
    oDropError();
    return ResetUndo();
  }
  recordCopy(copy, parent, index, kModChild);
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
    e = {whole, (*obj)->parent, (*obj)->parentindex, kModChild, {}};
  }
}

// The second pass also sees the props disposed with the entries the first
// dropped.
void ForgetUndoInDisposedNodes() {
  dropEntriesWhere([](const UndoEntry& e) {
    return e.parent && oHandleWentAway(reinterpret_cast<ObjHandle>(e.parent));
  });
  dropEntriesWhere([](const UndoEntry& e) { return ContingsHoldADisposedProp(e.derivation.contings); });
}

void UndoSaveOutline(Obj** theory, int32_t start, int32_t end) {
  auto* outline = new Outline(outlineOf(theory, start, end));
  if (!record({nullptr, theory, start, kModOutline, {}, outline})) delete outline;
}

void UndoSavePropIns(Obj** prop) { record({nullptr, (*prop)->parent, (*prop)->parentindex, kModPropInserted, {}}); }

void UndoSavePropDel(Obj** prop) {
  recordCopy(decodedCopy(prop), (*prop)->parent, (*prop)->parentindex, kModPropDeleted);
}

bool UndoKeepPropDel(Obj** prop) {
  if (!record({prop, (*prop)->parent, (*prop)->parentindex, kModPropDeleted, {}})) return false;
  decodeRefs(prop);
  return true;
}

// The entry goes in front of the deletion's: undo puts the prop back
// before the conclusion rests on it again, so that putting it back
// dequalifies nothing.
void UndoSaveCutLoose(Obj** conclusion, Obj** gone) {
  const int32_t deletion = keptDeletionOf(gone);
  if (deletion < 0 || nmods >= kUndoEntries) return;
  for (int32_t i = nmods; i > deletion; --i) entries[i] = entries[i - 1];
  entries[deletion] = {nullptr, conclusion, 0, kModCutLoose, takeDerivation(conclusion)};
  ++nmods;
}

bool UndoWouldRedo() {
  if (CommentUndoWaits()) return CommentUndoRedoes();
  return undoundo && nmods > 0 && modnotebook && modnotebook == ActiveNotebook;
}

void MarkUndoItem() {
  const char* text = oGetString(UndoWouldRedo() ? kRedoText : kUndoText);
  if (text) oSetMenuItemText(kUndoItem, text);
}

void DoUndo() {
  StopMovingGraphs();
  if (DoCommentUndo()) return;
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
  exposeChildrenPutBack();
  ReCompile = 1;
  CheckReCompile();
  HiliteSel(true);
  undoundo = !undoundo;
}
