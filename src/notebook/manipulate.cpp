#include "notebook/manipulate.h"

#include <vector>

#include "algebra/inttable.h"
#include "base/breath.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "expr/numbers.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/usercommand.h"
#include "notebook/dependencies.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "numeric/calculate.h"
#include "rewrite/apply.h"
#include "rewrite/equiv.h"
#include "rewrite/rules.h"

uint8_t inplace = 0;

namespace {
constexpr int32_t kTableSize = kMaxSelItems + 1;
constexpr uint8_t kDeepestLevel = kContinuesRow - 1;

// The current command's sources, in order of first appearance in the
// selection, and what became of each.
Obj** sProps[kTableSize];
Obj** sNewProps[kTableSize];
// Per selection entry: the index of its source, -1 when worked in place.
int32_t sWhichProp[kTableSize];
// Per source: the new line copies the source's expression (else it holds
// e = e and the work is on the right side); the new line is to go again.
uint8_t noDupToRHS[kTableSize];
uint8_t sEliminate[kTableSize];
int32_t sNProps = 0;
// Set when an entry's statement is rewritten where it stands.
bool sRewroteInPlace = false;

bool isNewConclusion(Obj** prop) {
  for (int32_t k = 0; k < sNProps; ++k) {
    if (sNewProps[k] == prop) return true;
  }
  return false;
}

Obj** rightCopy(int32_t k) { return Slot(Slot(sNewProps[k], 0), 1); }

// A statement rewritten where it stands: what rests on it is to be derived
// again, as after any other edit.
void changedInPlace(Obj** prop) {
  sRewroteInPlace = true;
  if ((*prop)->type == 'C') {
    ChangeNotebook();
    DQScan(GetObjTheory(prop), prop, false);
  } else {
    ChangeObj(prop);
  }
}

void builduniqueprops(const Sel* asel) {
  ResetUndo();
  sNProps = 0;
  std::vector<Obj**> saved;
  for (int32_t i = 0; asel[i].obj; ++i) {
    Obj** prop = GetSelProp(&asel[i]);
    if ((*prop)->type == 'N' || (*prop)->type == 'V') oError(kErrInTableOrDefinition);
    if (inplace || !IsEquation(prop)) {
      sWhichProp[i] = -1;
      bool known = false;
      for (Obj** p : saved) known = known || p == prop;
      if (!known) {
        UndoSave((*prop)->parent, (*prop)->parentindex);
        saved.push_back(prop);
      }
      continue;
    }
    int32_t k = 0;
    while (k < sNProps && sProps[k] != prop) ++k;
    if (k == sNProps) sProps[sNProps++] = prop;
    sWhichProp[i] = k;
  }
}

// The theory the new line goes to: the innermost of the source's and the
// other objects' theories, where they are nested.
Obj** placementTheory(Obj** source, Obj*** otherobjs, int32_t nobjs) {
  Obj** theory = (*source)->parent;
  for (int32_t j = 0; j < nobjs; ++j) {
    if (Obj** inner = LCTheory(theory, GetObjTheory(otherobjs[j]))) theory = inner;
  }
  return theory;
}

// Below the source as its kid; a collapsed row that may open opens so that
// the new line shows.
void insertBelowSource(Obj** copy, Obj** source) {
  InsertProp(copy, source);
  if ((*copy)->level < kDeepestLevel) ++(*copy)->level;
  Obj** row = StartOfRowProp(source);
  if ((*row)->collapsed && !(*row)->locked) {
    (*row)->collapsed = 0;
    (*copy)->collapsed = 0;
    DeSizeObj(row);
    DeDrawNotebook(ActiveNotebook);
  }
}

void makenewconclusions(Obj*** otherobjs, int32_t nobjs, bool exprconclusions) {
  for (int32_t k = 0; k < sNProps; ++k) {
    Obj** source = sProps[k];
    Obj** copy = DupObj(source);
    ConclusionOf(copy)->definition = 0;
    noDupToRHS[k] = IsRelational(Slot(source, 0)) || exprconclusions;
    if (!noDupToRHS[k]) {
      Obj** e = TakeObj0(copy);
      SetObj0(copy, nEqual(e, DupObj(e)));
    }
    ConclusionOf(copy)->equation = Slot(copy, 0);
    TxConclusion(copy, source);
    for (int32_t j = 0; j < nobjs; ++j) AppendConting(copy, otherobjs[j]);
    Obj** theory = placementTheory(source, otherobjs, nobjs);
    if (theory != (*source)->parent) {
      AppendProp(copy, theory);
    } else {
      insertBelowSource(copy, source);
    }
    sNewProps[k] = copy;
    UndoSavePropIns(copy);
  }
}

// The new lines laid out and shown, the active view scrolled to the first:
// the work may ask a question meanwhile, while the windows repaint.
void shownewconclusions() {
  if (sNProps > 0) ScrollToSel(sNewProps[0], kSelWhole);
}

void reformsellist(Sel* asel) {
  for (int32_t i = 0; asel[i].obj; ++i) {
    const int32_t k = sWhichProp[i];
    if (k < 0) continue;
    Obj** obj = asel[i].obj;
    if (noDupToRHS[k]) {
      asel[i].obj = InsideObj(sProps[k], obj, sNewProps[k]);
    } else {
      asel[i].obj = IsProp(obj) ? rightCopy(k) : InsideObj(Slot(sProps[k], 0), obj, rightCopy(k));
    }
  }
}

// A line of the command kept, or a statement rewritten in place.
bool anyWorkKept() {
  for (int32_t k = 0; k < sNProps; ++k) {
    if (sNewProps[k]) return true;
  }
  return sRewroteInPlace;
}

// Removes the lines marked in sEliminate; the entries of asel inside them
// go back to the same places in their sources.
void eliminateMarked(Sel* asel) {
  bool any = false;
  for (int32_t k = 0; k < sNProps; ++k) any = any || sEliminate[k];
  if (!any) return;
  ResetUndo();
  for (int32_t i = 0; asel[i].obj; ++i) {
    const int32_t k = sWhichProp[i];
    if (k < 0 || !sEliminate[k]) continue;
    if (noDupToRHS[k]) {
      asel[i].obj = InsideObj(sNewProps[k], asel[i].obj, sProps[k]);
    } else {
      asel[i].obj = InsideObj(rightCopy(k), asel[i].obj, Slot(sProps[k], 0));
    }
  }
  for (int32_t k = 0; k < sNProps; ++k) {
    if (!sEliminate[k]) continue;
    Obj** theory = (*sNewProps[k])->parent;
    const int32_t index = (*sNewProps[k])->parentindex;
    DeleteObj(theory, index, index + 1);
    sNewProps[k] = nullptr;
    if (index < (*theory)->count) DeSizeObj(Slot(theory, index));
  }
}

// A line already taken away is not looked at again.
void markUnchanged() {
  for (int32_t k = 0; k < sNProps; ++k) {
    sEliminate[k] = 0;
    if (!sNewProps[k]) continue;
    Obj** now = noDupToRHS[k] ? Slot(sNewProps[k], 0) : rightCopy(k);
    sEliminate[k] = IsSameThing(Slot(sProps[k], 0), now) != 0;
  }
}

// The theory and the conclusion in force for one entry's work.
struct WorkingOn {
  explicit WorkingOn(Obj** prop) {
    BigExpandAnswerBits = kNoAnswers;
    SetTheConclusion(prop);
    SetTheory((*prop)->parent);
  }
  ~WorkingOn() {
    ResetTheory();
    SetTheConclusion(nullptr);
  }
};

void manipulateStatement(Obj** (*manproc)(Obj**), Obj** prop, int16_t opcode) {
  Obj** result = nullptr;
  oCheck(oPROTECT(RememberStepSelection(prop, Slot(prop, 0), kSelWhole); result = manproc(DupObj(Slot(prop, 0)));
                  RememberStep(opcode, prop)));
  DispObj(TakeObj0(prop));
  SetObj0(prop, result);
  ConclusionOf(prop)->equation = result;
  Select(result, kSelWhole);
  if (!isNewConclusion(prop)) changedInPlace(prop);
  ChangeNotebook();
  DeSizeNDraw(prop);
}

void manipulatePart(Obj** (*manproc)(Obj**), Obj** obj, int32_t whole, int16_t opcode) {
  Obj** prop = GetObjProp(obj);
  Obj** result = nullptr;
  const int16_t error = oPROTECT(Obj** part = ExtrSel(obj, whole, true); if (!part) oError(kErrNothingAtCaret);
                                 RememberStepSelection(prop, obj, whole); result = manproc(part);
                                 RememberStep(opcode, prop));
  if (error) {
    ForgetAdditionalStepData();
    oError(error);
  }
  const bool matrix = (*obj)->type == 'm';
  Obj** combined = ReplaceSelectedPart(obj, whole, result);
  if (matrix) {
    Select(combined, whole);
  } else {
    Select(result, kSelWhole);
  }
  ConclusionOf(prop)->equation = Slot(prop, 0);
  DeSizeObj(combined);
  if (!isNewConclusion(prop)) changedInPlace(prop);
  ChangeNotebook();
  DeSizeNDraw(prop);
}
}  // namespace

Obj** InsideObj(Obj** root1, Obj** inside1, Obj** root2) {
  std::vector<int32_t> path;
  Obj** n = inside1;
  for (; n && n != root1; n = (*n)->parent) path.push_back((*n)->parentindex);
  oASSERT(n == root1);
  Obj** at = root2;
  for (auto it = path.rbegin(); it != path.rend() && *it < (*at)->count; ++it) at = Slot(at, *it);
  return at;
}

Obj** ReplaceSelectedPart(Obj** obj, int32_t whole, Obj** result) {
  Obj** parent = (*obj)->parent;
  const int32_t index = (*obj)->parentindex;
  Obj** combined = InsertSel(TakeObj(parent, index), whole, result);
  SetObj(parent, index, combined);
  return combined;
}

void MakeConclusions(Sel* asel, Obj*** otherobjs, int32_t nobjs, bool exprconclusions) {
  builduniqueprops(asel);
  makenewconclusions(otherobjs, nobjs, exprconclusions);
  shownewconclusions();
  reformsellist(asel);
}

void ElimConclusions(Sel* asel) {
  markUnchanged();
  eliminateMarked(asel);
}

void ElimAllConclusions(Sel* asel) {
  for (int32_t k = 0; k < sNProps; ++k) sEliminate[k] = sNewProps[k] != nullptr;
  eliminateMarked(asel);
}

void do1manip(Obj** (*manproc)(Obj**), Sel* sel, int16_t opcode) {
  Obj** obj = sel->obj;
  Obj** prop = GetObjProp(obj);
  WorkingOn working(prop);
  if (obj != prop) return manipulatePart(manproc, obj, sel->whole, opcode);
  if (!IsEquation(prop)) return Select(prop, kSelWhole);
  manipulateStatement(manproc, prop, opcode);
}

bool SingleManipulate(Obj** (*manproc)(Obj**), int16_t opcode) {
  if (!ActiveNotebook) return false;
  sRewroteInPlace = false;
  inplace = mCommandModifier && mOptionModifier;
  InterruptApplying();
  if (!TheSelection[0].obj) oError(kErrNothingSelected);
  if (!TheSelection[1].obj && (*TheSelection[0].obj)->type == '?') oError(kErrOnlyEmptySlot);
  HiliteSel(false);
  CheckReCompile();
  Sel local[kTableSize];
  SaveSel(local);
  ZeroTheSel();
  if (const int16_t error = oPROTECT(MakeConclusions(local, nullptr, 0, false))) {
    RestoreSel(local);
    HiliteSel(true);
    oError(error);
  }
  // The selected items are one command to the integral table's question.
  const IntegralTableWork command;
  const int16_t error = oPROTECT(for (int32_t i = 0; local[i].obj; ++i) do1manip(manproc, &local[i], opcode);
                                 ElimConclusions(TheSelection));
  if (error) {
    ElimConclusions(TheSelection);
    HiliteSel(true);
    oError(error);
  }
  ResumeApplying();
  if (sNProps > 1) DeDrawNotebook(ActiveNotebook);
  HiliteSel(true);
  ScrollToCurrentSel();
  return anyWorkKept();
}

// Without a selection the views still take the notebook's new size.
void ScrollToCurrentSel() {
  if (TheSelection && TheSelection[0].obj) ScrollToSel(TheSelection[0].obj, TheSelection[0].whole);
  else ScrollToSel(nullptr, kSelWhole);
}

void DoTransform() { SingleManipulate(UserTransform, 3); }
void DoCalculate() { SingleManipulate(CalculateIt, 4); }

namespace {
// The rule an entry's prop gives: an equality's sides as pattern and
// result, else two empty slots.
Obj** ruleFrom(Obj** prop) {
  if (prop && ((*prop)->type == 'A' || (*prop)->type == 'C')) {
    Obj** equation = Slot(prop, 0);
    if ((*equation)->type == '=') return NewRule(DupObj(Slot(equation, 0)), DupObj(Slot(equation, 1)));
  }
  return NewRule(NewUnk(), NewUnk());
}

// A new rule after the prop (at the end of the main theory for none), its
// pattern selected.
void newRuleAfter(Obj** prop) {
  Obj** rule = ruleFrom(prop);
  InsertProp(rule, prop);
  UndoSavePropIns(rule);
  DeSizeObj(rule);
  Select(Slot(rule, 0), kSelWhole);
  ScrollToSel(Slot(rule, 0), kSelWhole);
}
}  // namespace

void DoNewRule() {
  if (!ActiveNotebook) return;
  HiliteSel(false);
  Sel local[kTableSize];
  SaveSel(local);
  ZeroTheSel();
  ResetUndo();
  if (!local[0].obj) newRuleAfter(nullptr);
  for (int32_t i = 0; local[i].obj; ++i) newRuleAfter(GetObjProp(local[i].obj));
  HiliteSel(true);
}

void DoRoundIt() { tUserCommand(kCmdRoundIt, 0); }
void DoRoundItUp() { tUserCommand(kCmdRoundItUp, 0); }
void DoRoundItDown() { tUserCommand(kCmdRoundItDown, 0); }
void DoGetRealPart() { tUserCommand(kCmdGetRealPart, 0); }
void DoGetImagPart() { tUserCommand(kCmdGetImagPart, 0); }
void DoGetComplexConjugate() { tUserCommand(kCmdGetComplexConjugate, 0); }
