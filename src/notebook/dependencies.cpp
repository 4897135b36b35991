/*
 * Keeps derived props in step with the props they rest on, which a type 'C' prop or a graph lists
 * in its contings. A change or a deletion runs DQScan over a theory and its nested theories, and
 * CheckInfluence acts on the props that list the changed one. After a change DeQualify marks a
 * dependent conclusion unfounded and scans again from it, so the effect travels along the chain; a
 * deletion cuts the dependent loose instead. PropFuneral has to run while the prop still stands in
 * its theory.
 */
#include "notebook/dependencies.h"

#include <cstring>
#include <unordered_set>

#include "base/assert.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "graphs/animation.h"
#include "graphs/graphrecords.h"
#include "graphs/redraw.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "notebook/commands.h"
#include "notebook/notebook.h"
#include "notebook/replay.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "numeric/table.h"
#include "rewrite/apply.h"

namespace {
constexpr int32_t kImplicitForm = 1021;
constexpr int32_t kCopyOfExpression = 1022;
constexpr int32_t kCopyOfRelation = 1023;

void requestRecompile() {
  ReCompile = 1;
  ReMiniCompile = 1;
  ChangeNotebook();
}

bool restsOn(Obj** prop, Obj** chprop) {
  if (!prop || ((*prop)->type != 'C' && !IsGraph(prop))) return false;
  for (int32_t i = 0; i < ContingCount(prop); ++i) {
    if (ContingAt(prop, i) == chprop) return true;
  }
  return false;
}

// The props rested on in the main theory while a RestedOnIndex lives.
std::unordered_set<Obj**>* RestedOn = nullptr;
Obj** IndexedTheory = nullptr;

void gatherRestedOn(Obj** theory) {
  auto gather = [](Obj** prop) {
    // This filter has to match the one in restsOn, or the index would call a prop unrested on
    // while a scan would still find a dependent.
    if ((*prop)->type != 'C' && !IsGraph(prop)) return;
    for (int32_t i = 0; i < ContingCount(prop); ++i) RestedOn->insert(ContingAt(prop, i));
  };
  // The theory is gathered as well as its props, just as DQScan checks the theory itself before
  // its contents.
  gather(theory);
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** p = Slot(theory, i);
    gather(p);
    if (IsTheory(p)) gatherRestedOn(p);
  }
}

bool withinIndexedTheory(Obj** obj) {
  while (obj && obj != IndexedTheory) obj = (*obj)->parent;
  return obj != nullptr;
}

// Nothing can rest on the prop: the index says so for the theory it covers.
bool knownUnrestedOn(Obj** prop) {
  return RestedOn && withinIndexedTheory(prop) && !RestedOn->contains(prop);
}

void emptyContings(Obj** prop) {
  if (auto list = static_cast<ObjHandle>(ConclusionOf(prop)->contings)) _DisposeObjHandle(list);
  ConclusionOf(prop)->contings = nullptr;
}

void CheckInfluence(Obj** prop, Obj** chprop, bool deleting) {
  if (!restsOn(prop, chprop)) return;
  if (deleting && IsGraph(prop)) {
    ZeroContings(prop);
  } else if (deleting) {
    // The undo record is taken first, while the prop is still a conclusion with its contings.
    UndoSaveCutLoose(prop, chprop);
    DeContingentConclusion(prop);
    DeSizeObj(prop);
  }
  // A conclusion cut loose above is now of type 'A', so DeQualify leaves it alone; a graph is
  // still dequalified, though its contings are gone.
  DeQualify(prop);
}

// The graph holding the node, the node itself when it is one; null for none.
Obj** enclosingGraph(Obj** obj) {
  for (; obj; obj = (*obj)->parent) {
    if (IsGraph(obj)) return obj;
  }
  return nullptr;
}

// The references bound to a variable definition that goes become names.
void decodeem(Obj** obj, Obj** vardef) {
  if ((*obj)->type == 'v') {
    if (GetVarDef(obj) == vardef) DecodeVar(obj);
    return;
  }
  if (IsLeaf(obj)) return;
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) decodeem(Slot(obj, i), vardef);
}

bool isDivertible(Obj** prop) { return IsEquation(prop); }

// One of the two props of a diversion, after the exchange.
void cleanupdiversion(Obj** prop) {
  Obj** theory = (*prop)->parent;
  // A nonzero errorcode, which came over in the exchange, means the prop is removed together with
  // its kids. Each gets its funeral before DeleteObj, because PropFuneral looks up the theory
  // through the prop.
  if (ConclusionOf(prop)->errorcode != 0) {
    const int32_t index = (*prop)->parentindex;
    const int32_t end = PropAndKids(theory, index);
    for (int32_t i = index; i < end; ++i) PropFuneral(Slot(theory, i));
    DeleteObj(theory, index, end);
    DeSizeObj(theory);
    return;
  }
  // No steps means the other prop was an assumption before the exchange, so this one becomes type
  // 'A' in its turn.
  if (!ConclusionOf(prop)->steps) DeContingentConclusion(prop);
  DeSizeObj(prop);
  DQScan(theory, prop, false);
  Select(prop, kSelWhole);
}

template <class T>
void exchange(T& a, T& b) {
  T t = a;
  a = b;
  b = t;
}

// Both props stay where they are in the theory while their expressions and derivations cross over.
// The checkForUnknowns flag is not exchanged.
void exchangeDerivations(Obj** p0, Obj** p1) {
  Conclusion* c0 = ConclusionOf(p0);
  Conclusion* c1 = ConclusionOf(p1);
  exchange(c0->steps, c1->steps);
  exchange(c0->contings, c1->contings);
  exchange(c0->errorcode, c1->errorcode);
  const uint8_t unfounded = c0->unfounded;
  c0->unfounded = c1->unfounded;
  c1->unfounded = unfounded;
  const uint8_t definition = c0->definition;
  c0->definition = c1->definition;
  c1->definition = definition;
  // Both expressions are taken out before either is put back, so neither slot is overwritten while
  // it still holds one.
  Obj** e0 = TakeObj0(p0);
  Obj** e1 = TakeObj0(p1);
  SetObj0(p0, e1);
  SetObj0(p1, e0);
  c0->equation = e1;
  c1->equation = e0;
}
}  // namespace

void SetTheConclusion(Obj** prop) { TheConclusion = prop; }

// Makes the prop a conclusion with an empty derivation: an 'A' is converted and its fields reset,
// a 'C' loses its old derivation and its place in the queue. With a contingent, a first step
// records the prop as a copy of it; with null the prop is left without steps, as DoDivertCascade
// needs.
void TxConclusion(Obj** prop, Obj** contingent) {
  Conclusion* c = ConclusionOf(prop);
  if ((*prop)->type == 'A') {
    (*prop)->type = 'C';
    c->steps = nullptr;
    c->contings = nullptr;
    c->unfounded = 0;
    c->checkForUnknowns = 1;
    c->errorcode = 0;
  } else {
    oASSERT((*prop)->type == 'C');
    DeFrockConclusion(prop);
    DeQueueReManipulate(prop);
  }
  emptyContings(prop);
  if (!contingent) return;
  RememberStepContingent(prop, contingent);
  RememberStep(IsRelational(Slot(contingent, 0)) ? kCopyOfRelation : kCopyOfExpression, prop);
}

void ImplicitIzeStep(Obj** conclusion) {
  if (auto* first = static_cast<ManipStep*>(ConclusionOf(conclusion)->steps)) first->opcode = kImplicitForm;
}

void DeContingentConclusion(Obj** conclusion) {
  DeFrockConclusion(conclusion);
  DeQueueReManipulate(conclusion);
  (*conclusion)->type = 'A';
  ConclusionOf(conclusion)->unfounded = 0;
}

void DQScan(Obj** theory, Obj** prop, bool deleting) {
  CheckInfluence(theory, prop, deleting);
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** p = Slot(theory, i);
    CheckInfluence(p, prop, deleting);
    if (IsTheory(p)) DQScan(p, prop, deleting);
  }
}

void ZeroContings(Obj** prop) { emptyContings(prop); }

void DeQualify(Obj** prop) {
  if (IsGraph(prop)) return DeQualifyGraph(prop, false);
  if ((*prop)->type != 'C' || ConclusionOf(prop)->unfounded) return;
  // Setting the flag before the scan ends the recursion: a conclusion reached a second time is
  // already unfounded and returns above, even if props rest on each other in a circle.
  ConclusionOf(prop)->unfounded = 1;
  DeDrawObj(prop);
  if (ThePrefs && ThePrefs->autoReManipulate && ThePrefs->immediateRecalc) QueueReManipulate(prop);
  DQScan((*prop)->parent, prop, false);
}

void ChangeObj(Obj** obj) {
  requestRecompile();
  if ((*obj)->type == 'n' && (*obj)->parent && (*(*obj)->parent)->type == 'N') TableOf((*obj)->parent)->numbermod = 1;
  // The recompile request and the table's mark are made even in ApplyMode; only the search for
  // dependents is skipped.
  if (ApplyMode) return;
  Obj** prop = GetObjProp(obj);
  // The test for a nonzero type is needed because strchr also finds the string's terminating NUL,
  // so type 0 would otherwise pass.
  if (prop && (*prop)->type && std::strchr("AVNH", (*prop)->type) && !knownUnrestedOn(prop)) {
    DQScan(GetObjTheory(prop), prop, false);
  }
  if (Obj** graph = enclosingGraph(prop)) {
    if (GraphRecord(graph)->animated && FromKeyboard) FixAniParms(graph, obj);
    DeQualifyGraph(graph, false);
  }
}

RestedOnIndex::RestedOnIndex() {
  // Only the outermost index builds the set and later frees it; one made inside its lifetime does
  // nothing. The set is filled once, and this code adds no contings recorded afterwards.
  if (RestedOn || !MainTheory) return;
  owns_ = true;
  RestedOn = new std::unordered_set<Obj**>;
  IndexedTheory = MainTheory;
  gatherRestedOn(MainTheory);
}

RestedOnIndex::~RestedOnIndex() {
  if (!owns_) return;
  delete RestedOn;
  RestedOn = nullptr;
  IndexedTheory = nullptr;
}

void PropFuneral(Obj** prop) {
  requestRecompile();
  DQScan(GetObjTheory(prop), prop, true);
  if ((*prop)->type == 'V') decodeem(GetObjTheory(prop), prop);
  // The search starts at the parent, so a graph that is itself going is not dequalified here, only
  // one that contains the prop.
  if (Obj** graph = enclosingGraph((*prop)->parent)) DeQualifyGraph(graph, false);
  DeQueueReManipulate(prop);
  ForgetApplyingOn(prop);
}

void DoDeDependent() {
  if (!TheSelection) return;
  for (int32_t i = 0; TheSelection[i].obj; ++i) DQScan(MainTheory, GetSelProp(&TheSelection[i]), true);
}

void DoDeContingent() {
  if (!TheSelection || !TheSelection[0].obj) oError(kErrNotAConclusion);
  for (int32_t i = 0; TheSelection[i].obj; ++i) {
    Obj** prop = GetSelProp(&TheSelection[i]);
    if ((*prop)->type == 'C') {
      DeContingentConclusion(prop);
      DeSizeObj(prop);
    } else {
      ErrorNObjDialog(kErrNotAConclusion, prop);
    }
  }
}

void DoDivertCascade() {
  // The tests run left to right, so entry 2 is read only when entries 0 and 1 are filled.
  if (!TheSelection || !TheSelection[0].obj || !TheSelection[1].obj || TheSelection[2].obj)
    oError(kErrDivertNeedsTwo);
  Obj** p0 = GetSelProp(&TheSelection[0]);
  Obj** p1 = GetSelProp(&TheSelection[1]);
  for (Obj** p : {p0, p1}) {
    if (!isDivertible(p)) ErrorNObj(kErrDivertNeedsTwo, p);
  }
  if (p0 == p1 || (*p0)->parent != (*p1)->parent) ErrorNObj(kErrDivertNeedsTwo, p1);
  // If p0 rests on p1, the exchange would hand p1 a contings list that names p1 itself.
  if (restsOn(p0, p1) || restsOn(p1, p0)) oError(kErrDivertLoopsBack);
  ResetUndo();
  for (Obj** p : {p0, p1}) {
    // Assumptions become conclusions without steps so that both sides have the same shape for the
    // exchange; cleanupdiversion turns the side that receives no steps back into an assumption.
    if ((*p)->type == 'A') TxConclusion(p, nullptr);
  }
  exchangeDerivations(p0, p1);
  HiliteSel(false);
  ZeroTheSel();
  Obj** theory = (*p0)->parent;
  // These facts are read before any cleanup, since cleaning up p0 may delete it and shift the
  // indices.
  const bool p0Goes = ConclusionOf(p0)->errorcode != 0;
  const bool p1Goes = ConclusionOf(p1)->errorcode != 0;
  const int32_t i1 = (*p1)->parentindex;
  // With p0 at index 3 and its kids ending before 6, a p1 at 5 is deleted along with p0 and must
  // not be cleaned up again.
  const bool p1GoesWithP0 =
      p0Goes && i1 > (*p0)->parentindex && i1 < PropAndKids(theory, (*p0)->parentindex);
  cleanupdiversion(p0);
  if (!p1GoesWithP0) cleanupdiversion(p1);
  if (TheSelection[0].obj) ScrollToSel(p1Goes || p1GoesWithP0 ? TheSelection[0].obj : p1, kSelWhole);
  HiliteSel(true);
}
