/*
 * Rewrites statements by replacing what matches one side of a source equation with a copy of the
 * other side. Sources and targets are kept in the globals below, which must be filled, and
 * BackwardsSubstitute set, before any matching. DoSubstitute works on selected targets,
 * TrySubstitute on the place under a dragged point; both work in new conclusion lines and record
 * their sources with flag words. ReSubstitute reads those words back to repeat the step. Changed
 * sides are then simplified through autosimplify.
 */
#include "rewrite/substitute.h"

#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/selection.h"
#include "expr/hooks.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "algebra/integrate.h"
#include "base/zone.h"
#include "rewrite/apply.h"
#include "rewrite/commands.h"
#include "rewrite/equiv.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"
#include "rewrite/wild.h"

// Parallel arrays: entry i of each describes one source, and only entries below nvars are current.
// The pointers lead into the equations' own trees, so a side is duplicated before it is put
// anywhere else.
Obj** names[kMaxSubSources] = {};
Obj** values[kMaxSubSources] = {};
Obj** forbidden[kMaxSubSources] = {};
Obj** inTheory[kMaxSubSources] = {};
int32_t nvars = 0;
// One slot more than the limit, for the zeroed entry that ends the list.
Sel targetsels[kMaxSubTargets + 1] = {};
int32_t ntargets = 0;
uint8_t BackwardsSubstitute = 0;
int32_t howmanyIgot = 0;
oZone IgotTheRest = {};
int32_t scatterN = 0;
int32_t scatterI = 0;

namespace {
enum : int16_t {
  kErrNothingToSubstitute = 13256,
  kErrStepNotFound = 13270,
  kErrSourceNotEquality = 13285,
};
constexpr uint8_t kIntegral = 'j';
constexpr int32_t kShownOneByOne = 256;
constexpr int32_t kMostHighlighted = 16383;
constexpr int32_t kHighlightRow = 2;
constexpr int32_t kHighlightCol = 3;

Obj** matchSide(int32_t i) { return BackwardsSubstitute ? values[i] : names[i]; }
Obj** replacementSide(int32_t i) { return BackwardsSubstitute ? names[i] : values[i]; }

bool isLine(Obj** prop) { return prop && IsEquation(prop); }
bool isSource(Obj** obj) { return (*obj)->type == '=' && isLine((*obj)->parent); }

// Does not check for room: callers make sure that nvars is below kMaxSubSources.
void addSource(Obj** equation) {
  names[nvars] = SkipParens(Slot(equation, 0));
  values[nvars] = SkipParens(Slot(equation, 1));
  forbidden[nvars] = equation;
  inTheory[nvars] = GetObjTheory(equation);
  ++nvars;
}

// A definite integral whose variable of integration is a match side.
bool isForbiddenIntegral(Obj** e) {
  // An integral from 0 to 1 over x is closed to a source x = 3, which would otherwise put 3 in
  // place of the variable of integration. With count 1 there are no bounds, and when every bound
  // is itself an equation the integral stays open.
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

// To be called right after the MatchOne that returned i, since the wildcards plugged into the copy
// come from that match.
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
  // Each source gives a contingent and one flag word, the pairs ReSubstitute reads. Of three
  // sources only the third carries kSubLast, which ends that reading.
  for (int32_t i = 0; i < nvars; ++i) {
    RememberStepContingent(prop, forbidden[i]);
    int32_t flag = BackwardsSubstitute ? kSubBackwards : 0;
    if (i == nvars - 1) flag |= kSubLast;
    RememberAdditionalStepData(&flag, 1);
  }
}

// The direction of a replay or a drag holds for it alone.
struct DirectionScope {
  ~DirectionScope() { BackwardsSubstitute = 0; }
};

void startHighlightCount() {
  howmanyIgot = 0;
  scatterN = 0;
  scatterI = 0;
}

// The first 256 matches are shown one by one; beyond them a thinning
// sample, and their union once at the end (endHighlightCount).
void highlightMatch(Obj** e) {
  oZone zone;
  if (!ManipHooks().absoluteZone(e, &zone)) return;
  if (++howmanyIgot <= kShownOneByOne) {
    ManipHooks().invertInDragHighlight(&zone);
    return;
  }
  if (howmanyIgot == kShownOneByOne + 1) {
    IgotTheRest = zone;
  } else {
    oUnionZone(&IgotTheRest, &IgotTheRest, &zone);
  }
  // scatterN is the current gap and scatterI the position in it; only position 0 is drawn. Matches
  // 257, 258, 259, 261, 264 and 268 are drawn, the gap growing by one each time.
  if (scatterI == 0) ManipHooks().invertInDragHighlight(&zone);
  if (++scatterI >= scatterN) {
    scatterI = 0;
    ++scatterN;
  }
}

// Only once the union holds zones: with exactly 256 matches it is empty.
void endHighlightCount() {
  if (howmanyIgot > kShownOneByOne) ManipHooks().invertInDragHighlight(&IgotTheRest);
}

bool isSourceEquation(Obj** equation) {
  for (int32_t i = 0; i < nvars; ++i) {
    if (forbidden[i] == equation) return true;
  }
  return false;
}

// Whether a source matches e or a node below it (hidden ones included).
bool matchesSomewhere(Obj** e) {
  if (MatchOne(e) >= 0) return true;
  // Tested after the match, as in MultiMatch: an integral that matches as a whole still counts,
  // only its inside is closed.
  if (isForbiddenIntegral(e)) return false;
  for (int32_t c = FirstSubObj(e); c < (*e)->count; ++c) {
    if (matchesSomewhere(Slot(e, c))) return true;
  }
  return false;
}

// The outermost node under the point, from e down, that a source matches;
// null when none.
Obj** matchedPlaceAt(Obj** e, const oPoint* point, int* source) {
  while (e && !(*e)->hidden && HoldsPoint(e, point)) {
    *source = MatchOne(e);
    if (*source >= 0) return e;
    Obj** inner = nullptr;
    for (int32_t c = FirstSubObj(e); c < (*e)->count && !inner; ++c) {
      if (HoldsPoint(Slot(e, c), point) && !(*Slot(e, c))->hidden) inner = Slot(e, c);
    }
    e = inner;
  }
  return nullptr;
}

// The line under the point whose equation is no source; null when none.
Obj** targetLineAt(const oPoint* point) {
  Obj** line = MainTheory ? LineAtPoint(MainTheory, point) : nullptr;
  if (!line || isSourceEquation(Slot(line, 0))) return nullptr;
  return line;
}

// A new line for the statement around node, its entry moved into it, with
// the props of the sources as contingencies; the node in the new line.
Obj** newLineFor(Obj** node, Obj*** sources, int32_t nsources) {
  BeginManipulating();
  ZeroTheSel();
  Sel sel[2];
  SetWholeSel(&sel[0], node, kSelWhole);
  ZeroSel(&sel[1]);
  ManipHooks().makeConclusions(sel, sources, nsources, false);
  Obj** prop = GetObjProp(sel[0].obj);
  Select(prop, kSelWhole);
  DocumentHooks().highlightSelection(true);
  DocumentHooks().activeDocumentChanged();
  ManipHooks().singleUndoSave(prop);
  return sel[0].obj;
}

// Takes the slot rather than the node, since the substitution may have put another node there.
void finishDrag(Obj** prop, Obj** parent, int32_t index) {
  ManipHooks().rememberStep(kOpSubstituteDrag, prop);
  autosimplify(prop, Slot(parent, index));
  DocumentHooks().reLayOutAndDraw(prop);
  ManipHooks().scrollToSelection();
}

bool substituteAtPlace(const oPoint* point, bool doIt) {
  Obj** line = targetLineAt(point);
  int source = -1;
  Obj** place = line ? matchedPlaceAt(Slot(line, 0), point, &source) : nullptr;
  if (!place) return false;
  if (!doIt) {
    oZone zone;
    ManipHooks().absoluteZone(place, &zone);
    ManipHooks().setDragHighlight(&zone, kHighlightRow, kHighlightCol);
    return true;
  }
  place = newLineFor(place, &forbidden[source], 1);
  Obj** prop = GetObjProp(place);
  ManipHooks().rememberStepSelection(prop, place, kSelWhole);
  // Matched again now that the place is in the new line; the replacement and the recorded
  // contingent follow this result, not the first one.
  source = MatchOne(place);
  Obj** parent = (*place)->parent;
  const int32_t index = (*place)->parentindex;
  Obj** replacement = replacementFor(source);
  SetMe(place, replacement);
  DocumentHooks().markForReLayout(replacement);
  RememberStepContingent(prop, forbidden[source]);
  const int32_t flag = (BackwardsSubstitute ? kSubBackwards : 0) | kSubLast;
  RememberAdditionalStepData(&flag, 1);
  finishDrag(prop, parent, index);
  return true;
}

// The side of an equation under the point that holds a match, else the
// whole equation when it holds one.
Obj** takenLineOrSide(Obj** equation, const oPoint* point) {
  // The side under the point comes first, so that the other side is left alone; the whole equation
  // is taken only when no side both holds the point and has a match.
  if ((*equation)->type == '=') {
    for (int32_t side = 0; side < 2; ++side) {
      Obj** e = Slot(equation, side);
      if (HoldsPoint(e, point) && matchesSomewhere(e)) return e;
    }
  }
  return matchesSomewhere(equation) ? equation : nullptr;
}

void showFrameAndMatches(Obj** taken) {
  oZone zone;
  if (!ManipHooks().absoluteZone(taken, &zone)) return;
  ManipHooks().setDragHighlight(&zone, kHighlightRow, kHighlightCol);
  oInsetZone(&zone, 1, 1);
  ManipHooks().invertInDragHighlight(&zone);
  startHighlightCount();
  MultiMatch(taken, false);
  endHighlightCount();
}

bool substituteInLineOrSide(const oPoint* point, bool doIt) {
  Obj** line = targetLineAt(point);
  Obj** taken = line ? takenLineOrSide(Slot(line, 0), point) : nullptr;
  if (!taken) return false;
  if (!doIt) {
    showFrameAndMatches(taken);
    return true;
  }
  taken = newLineFor(taken, forbidden, nvars);
  Obj** prop = GetObjProp(taken);
  ManipHooks().rememberStepSelection(prop, taken, kSelWhole);
  // Noted before MultiMatch, which may replace taken itself.
  Obj** parent = (*taken)->parent;
  const int32_t index = (*taken)->parentindex;
  MultiMatch(taken, true);
  rememberSubs(prop);
  finishDrag(prop, parent, index);
  return true;
}
}  // namespace

int PrepSubstitute() {
  nvars = 0;
  ntargets = 0;
  for (int32_t i = 0; TheSelection && TheSelection[i].obj && nvars < kMaxSubSources; ++i) {
    const Sel* sel = &TheSelection[i];
    if (ntargets == kMaxSubTargets) break;
    if (isSource(RelationOf(sel->obj))) {
      addSource(RelationOf(sel->obj));
    } else if (!IsEmptySelPlace(sel)) {
      targetsels[ntargets++] = *sel;
    }
  }
  ZeroSel(&targetsels[ntargets]);
  // Nonzero means no targets, which is what a drag needs; an empty selection gives it too, with
  // nvars 0.
  return ntargets == 0;
}

int MatchOne(Obj** e) {
  // DoSubOnSel works on a part held apart from its statement, so it supplies the theory through
  // targetTheory.
  Obj** home = targetTheory ? targetTheory : GetObjTheory(e);
  int found = -1;
  for (int32_t i = 0; i < nvars && found < 0; ++i) {
    // A source for which LCTheory gives no theory is skipped. The first source that matches wins,
    // so their order matters.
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
    // A matched node without a parent has no slot to be replaced in and is left alone; DoSubOnSel
    // handles a match of its whole part before calling here.
    if (!doIt) {
      highlightMatch(e);
    } else if ((*e)->parent) {
      Obj** replacement = replacementFor(i);
      SetMe(e, replacement);
      DocumentHooks().markForReLayout(replacement);
    }
    // The replacement is not searched in turn, so a source x = x + 1 is applied once per
    // occurrence instead of without end.
    return;
  }
  if (isForbiddenIntegral(e)) return;
  for (int32_t c = FirstSubObj(e); c < (*e)->count; ++c) {
    Obj** child = Slot(e, c);
    // Highlighting skips hidden nodes and stops descending once 16384 matches are counted; a real
    // substitution does neither.
    if (!doIt && ((*child)->hidden || howmanyIgot > kMostHighlighted)) continue;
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
    // Cleared on both ways out, or a later MatchOne would use this target's theory for other
    // nodes.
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
  // A copy is simplified and SetMe runs only when that succeeds, so an error leaves the side as
  // substituted. The error is shown and dropped here, and the substitution stands.
  const int16_t error = oPROTECT(SetMe(side, DoAutoSimplify(DupObj(side))));
  if (error) {
    oErrorDialog(error);
    oDropError();
  }
  ResetTheory();
}

void DoSubstitute() {
  if (!TheSelection) return;
  BeginManipulating();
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
    // An error ends the loop but is held back: the step is still recorded, the sides noted so far
    // are simplified and the line is redrawn before it is raised.
    error = oPROTECT({
      Obj** result = DoSubOnSel(obj, whole);
      DocumentHooks().markForReLayout(result);
      noteSide(&sides, prop, result);
    });
    rememberSubs(prop);
    ManipHooks().rememberStep(kOpSubstitute, prop);
  }
  // Left until the loop is over, because autosimplify puts a new tree in place of the side, and a
  // later target in that side would point into the old one.
  for (const NotedSide& noted : sides) {
    autosimplify(noted.prop, noted.side);
    Select(noted.prop, kSelWhole);
  }
  DocumentHooks().reLayOutAndDraw(lastProp);
  ManipHooks().scrollToSelection();
  DocumentHooks().highlightSelection(true);
  if (error) oError(error);
}

int TrySubstitute(const oPoint* point, bool doIt) {
  if (PrepSubstitute() == 0) return 0;
  DirectionScope direction;
  // With a source a = b, pointing at a gives b on the first turn, and pointing at b gives a on the
  // second. A whole line or side is tried forwards only.
  for (uint8_t backwards = 0; backwards < 2; ++backwards) {
    BackwardsSubstitute = backwards;
    if (substituteAtPlace(point, doIt)) return 1;
  }
  BackwardsSubstitute = 0;
  if (substituteInLineOrSide(point, doIt)) return 1;
  // MatchOne leaves the theory of the last node it tried current, so a miss has to reset it.
  ResetTheory();
  return 0;
}

void ReSubstitute(Obj** conclusion, const Sel* sel, const int32_t* data, int32_t nwords) {
  nvars = 0;
  ntargets = 0;
  DirectionScope direction;
  for (int32_t pos = 0;; pos += 2) {
    // Words that run out before a kSubLast, or more sources than the arrays hold, raise an error
    // before anything is read or written out of range.
    if (pos + 1 >= nwords || nvars == kMaxSubSources) oError(kErrStepNotFound);
    Obj** equation = Slot(GetStepContingent(conclusion, data[pos]), 0);
    if ((*equation)->type != '=') ErrorNObj(kErrSourceNotEquality, equation);
    addSource(equation);
    const int32_t flag = data[pos + 1];
    // Each pair overwrites the direction, so the last one decides for all sources; rememberSubs
    // writes the same direction into every pair.
    BackwardsSubstitute = (flag & kSubBackwards) ? 1 : 0;
    if (flag & kSubLast) break;
  }
  Obj** result = DoSubOnSel(sel->obj, sel->whole);
  autosimplify(GetObjProp(result), result);
}
