#include "rewrite/substitute.h"

#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/hooks.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "algebra/integrate.h"
#include "rewrite/apply.h"
#include "rewrite/commands.h"
#include "rewrite/equiv.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"
#include "rewrite/wild.h"

Obj** names[kMaxSubSources] = {};
Obj** values[kMaxSubSources] = {};
Obj** forbidden[kMaxSubSources] = {};
Obj** inTheory[kMaxSubSources] = {};
int32_t nvars = 0;
Sel targetsels[kMaxSubTargets + 1] = {};
int32_t ntargets = 0;
uint8_t BackwardsSubstitute = 0;

namespace {
enum : int16_t {
  kErrNothingToSubstitute = 13256,
  kErrStepNotFound = 13270,
  kErrSourceNotEquality = 13285,
};
constexpr uint8_t kIntegral = 'j';

Obj** matchSide(int32_t i) { return BackwardsSubstitute ? values[i] : names[i]; }
Obj** replacementSide(int32_t i) { return BackwardsSubstitute ? names[i] : values[i]; }

bool isLine(Obj** prop) { return prop && IsEquation(prop); }
bool isSource(Obj** obj) { return (*obj)->type == '=' && isLine((*obj)->parent); }

void addSource(Obj** equation) {
  names[nvars] = SkipParens(Slot(equation, 0));
  values[nvars] = SkipParens(Slot(equation, 1));
  forbidden[nvars] = equation;
  inTheory[nvars] = GetObjTheory(equation);
  ++nvars;
}

// A definite integral whose variable of integration is a match side.
bool isForbiddenIntegral(Obj** e) {
  if ((*e)->type != kIntegral || (*e)->count <= 1) return false;
  bool everyBoundAnEquation = true;
  for (int32_t i = 1; i < (*e)->count; ++i) {
    if ((*Slot(e, i))->type != '=') everyBoundAnEquation = false;
  }
  if (everyBoundAnEquation) return false;
  Obj** var = GetIntegralVar(Slot(e, 0));
  if (!var) return false;
  for (int32_t i = 0; i < nvars; ++i) {
    if (Equivalent(var, matchSide(i))) return true;
  }
  return false;
}

Obj** replacementFor(int32_t i) { return PlugInWildcards(DupObj(replacementSide(i))); }

// The theory a node's matches are tried in while its own stays current.
Obj** targetTheory = nullptr;

// The side of the statement around e: the last node below the first prop
// or relation met climbing from e (a prop or relation is its own side).
Obj** sideAround(Obj** e) {
  if (IsProp(e) || IsRelational(e)) return e;
  while ((*e)->parent && !IsProp((*e)->parent) && !IsRelational((*e)->parent)) e = (*e)->parent;
  return e;
}

struct NotedSide {
  Obj** prop;
  Obj** side;
};

void noteSide(std::vector<NotedSide>* sides, Obj** prop, Obj** e) {
  Obj** side = sideAround(e);
  for (const NotedSide& noted : *sides) {
    if (noted.side == side) return;
  }
  sides->push_back({prop, side});
}

// The sources as step contingents with their flag words.
void rememberSubs(Obj** prop) {
  for (int32_t i = 0; i < nvars; ++i) {
    RememberStepContingent(prop, forbidden[i]);
    int32_t flag = BackwardsSubstitute ? kSubBackwards : 0;
    if (i == nvars - 1) flag |= kSubLast;
    RememberAdditionalStepData(&flag, 1);
  }
}

// The direction of a replay holds for the replay alone.
struct DirectionScope {
  ~DirectionScope() { BackwardsSubstitute = 0; }
};
}  // namespace

int PrepSubstitute() {
  nvars = 0;
  ntargets = 0;
  for (int32_t i = 0; TheSelection && TheSelection[i].obj && nvars < kMaxSubSources; ++i) {
    const Sel* sel = &TheSelection[i];
    if (ntargets == kMaxSubTargets) break;
    if (isSource(sel->obj)) {
      addSource(sel->obj);
    } else if (!IsEmptySelPlace(sel)) {
      targetsels[ntargets++] = *sel;
    }
  }
  ZeroSel(&targetsels[ntargets]);
  return ntargets == 0;
}

int MatchOne(Obj** e) {
  Obj** home = targetTheory ? targetTheory : GetObjTheory(e);
  int found = -1;
  for (int32_t i = 0; i < nvars && found < 0; ++i) {
    Obj** theory = LCTheory(home, inTheory[i]);
    if (!theory) continue;
    SetTheory(theory);
    if (EqWild(e, matchSide(i))) found = i;
  }
  SetTheory(home);
  return found;
}

void MultiMatch(Obj** e, bool doIt) {
  const int i = MatchOne(e);
  if (i >= 0) {
    if (!doIt) {
      oZone zone;
      if (ManipHooks().absoluteZone(e, &zone)) ManipHooks().invertInDragHighlight(&zone);
    } else if ((*e)->parent) {
      Obj** replacement = replacementFor(i);
      SetMe(e, replacement);
      DocumentHooks().markForReLayout(replacement);
    }
    return;
  }
  if (isForbiddenIntegral(e)) return;
  for (int32_t c = FirstSubObj(e); c < (*e)->count; ++c) {
    Obj** child = Slot(e, c);
    if (!doIt && (*child)->hidden) continue;
    MultiMatch(child, doIt);
  }
}

Obj** DoSubOnSel(Obj** obj, int32_t whole) {
  Obj** theory = GetObjTheory(obj);
  SetTheory(theory);
  targetTheory = theory;
  Obj** result = nullptr;
  try {
    Obj** part = ExtrSel(obj, whole, true);
    const int i = MatchOne(part);
    if (i >= 0) {
      Obj** replacement = MakeAfter(part, [&] { return replacementFor(i); });
      DispObj(part);
      part = replacement;
    } else {
      MakeAfter(part, [&] {
        MultiMatch(part, true);
        return part;
      });
    }
    Obj** parent = (*obj)->parent;
    const int32_t index = (*obj)->parentindex;
    result = InsertSel(TakeObj(parent, index), whole, part);
    SetObj(parent, index, result);
  } catch (...) {
    targetTheory = nullptr;
    ResetTheory();
    throw;
  }
  targetTheory = nullptr;
  ResetTheory();
  return result;
}

void autosimplify(Obj** prop, Obj** e) {
  if (!AutoSimplifyMode || IsProp(e) || (*e)->type == kIntegral) return;
  SetTheory(GetObjTheory(prop));
  Obj** side = sideAround(e);
  const int16_t error = oPROTECT(SetMe(side, DoAutoSimplify(DupObj(side))));
  if (error) {
    oErrorDialog(error);
    oDropError();
  }
  ResetTheory();
}

void DoSubstitute() {
  if (!TheSelection) return;
  StopApplying();
  DocumentHooks().highlightSelection(false);
  CheckReCompile();
  PrepSubstitute();
  if (nvars == 0 || ntargets == 0) {
    DocumentHooks().highlightSelection(true);
    oError(kErrNothingToSubstitute);
  }
  ZeroTheSel();
  ManipHooks().makeConclusions(targetsels, values, nvars, false);
  DocumentHooks().activeDocumentChanged();
  BackwardsSubstitute = 0;
  DocumentHooks().resetUndo();
  std::vector<NotedSide> sides;
  int16_t error = 0;
  Obj** lastProp = nullptr;
  for (int32_t t = 0; t < ntargets && !error; ++t) {
    Obj** obj = targetsels[t].obj;
    int32_t whole = targetsels[t].whole;
    if (IsProp(obj)) {
      obj = Slot(obj, 0);
      whole = kSelWhole;
    }
    Obj** prop = GetObjProp(obj);
    lastProp = prop;
    ManipHooks().undoSave((*obj)->parent, (*obj)->parentindex);
    ManipHooks().rememberStepSelection(prop, obj, whole);
    error = oPROTECT({
      Obj** result = DoSubOnSel(obj, whole);
      DocumentHooks().markForReLayout(result);
      noteSide(&sides, prop, result);
    });
    rememberSubs(prop);
    ManipHooks().rememberStep(kOpSubstitute, prop);
  }
  for (const NotedSide& noted : sides) {
    autosimplify(noted.prop, noted.side);
    Select(noted.prop, kSelWhole);
  }
  DocumentHooks().reLayOutAndDraw(lastProp);
  ManipHooks().scrollToSelection();
  DocumentHooks().highlightSelection(true);
  if (error) oError(error);
}

void ReSubstitute(Obj** conclusion, const Sel* sel, const int32_t* data, int32_t nwords) {
  nvars = 0;
  ntargets = 0;
  DirectionScope direction;
  for (int32_t pos = 0;; pos += 2) {
    if (pos + 1 >= nwords || nvars == kMaxSubSources) oError(kErrStepNotFound);
    Obj** equation = Slot(GetStepContingent(conclusion, data[pos]), 0);
    if ((*equation)->type != '=') ErrorNObj(kErrSourceNotEquality, equation);
    addSource(equation);
    const int32_t flag = data[pos + 1];
    BackwardsSubstitute = (flag & kSubBackwards) ? 1 : 0;
    if (flag & kSubLast) break;
  }
  Obj** result = DoSubOnSel(sel->obj, sel->whole);
  autosimplify(GetObjProp(result), result);
}
