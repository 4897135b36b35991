/*
 * Copies selected material into new conclusion lines or into a blank, and records the step so that
 * it can be replayed. PrepTake sorts the active selection into the shared targets, totake and
 * takeprop, which TryTake and fillBlank then use, so it has to run first. DoTake works from its
 * own saved copy of the selection, and ReTake uses nothing but the recorded words.
 */
#include "rewrite/take.h"

#include "base/error.h"
#include "base/zone.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "rewrite/apply.h"
#include "rewrite/manipulationhooks.h"

uint8_t sCanTake = 0;
Sel targets[kMaxTakeTargets + 1] = {};
Sel totake = {};
Obj** takeprop = nullptr;

namespace {
constexpr int16_t kErrStepNotFound = 13270;

int32_t ntaketargets = 0;

// An unknown counts as a blank when it is selected as a whole; otherwise it is treated as a part
// to take.
bool isBlankTarget(const Sel* sel) {
  return IsUnk(sel->obj) && (sel->whole == kSelWhole || sel->whole == kSelWidened);
}

// The command form records the mark as its last word, which no recorded
// selection ends with.
bool isCommandStep(const int32_t* data, int32_t nwords) { return nwords > 0 && data[nwords - 1] == kTakeMark; }

void fillBlank(Obj** blank, Obj** prop) {
  Obj** part = ExtrSel(totake.obj, totake.whole, true);
  SetMe(blank, part);
  DocumentHooks().markForReLayout(part);
  DocumentHooks().reLayOutAndDraw(prop);
  ManipHooks().scrollToSelection();
}
}  // namespace

int PrepTake() {
  ntaketargets = 0;
  ZeroSel(&totake);
  takeprop = nullptr;
  for (int32_t i = 0; TheSelection && TheSelection[i].obj && ntaketargets < kMaxTakeTargets; ++i) {
    const Sel* sel = &TheSelection[i];
    if (isBlankTarget(sel)) {
      targets[ntaketargets++] = *sel;
    } else if (!IsProp(sel->obj) && !IsEmptySelPlace(sel)) {
      // Later entries overwrite earlier ones, so the last part selected is the one taken.
      totake = *sel;
      takeprop = GetObjProp(sel->obj);
    }
  }
  ZeroSel(&targets[ntaketargets]);
  return ntaketargets == 0;
}

// The first visible child in slot order that holds the point wins. When none does, e itself is
// returned, even if the point lies outside it.
Obj** GetPointedToSubexpr(Obj** e, const oPoint* point) {
  for (;;) {
    Obj** inner = nullptr;
    for (int32_t i = FirstSubObj(e); i < (*e)->count && !inner; ++i) {
      Obj** child = Slot(e, i);
      if (!(*child)->hidden && HoldsPoint(child, point)) inner = child;
    }
    if (!inner) return e;
    e = inner;
  }
}

int TryTake(const oPoint* point, bool doIt) {
  // The drag needs exactly one selected entry, and PrepTake must then find it to be a part, not a
  // blank.
  if (!sCanTake || !TheSelection || !TheSelection[0].obj || TheSelection[1].obj) return 0;
  if (PrepTake() != 1 || !totake.obj || !MainTheory) return 0;
  Obj** line = LineAtPoint(MainTheory, point);
  if (!line) return 0;
  Obj** blank = GetPointedToSubexpr(Slot(line, 0), point);
  if (!IsUnk(blank)) return 0;
  if (!doIt) {
    oZone zone;
    ManipHooks().absoluteZone(blank, &zone);
    ManipHooks().setDragHighlight(&zone, 0, 0);
    return 1;
  }
  SetWholeSel(&targets[0], blank, kSelWhole);
  ZeroSel(&targets[1]);
  BeginManipulating();
  ZeroTheSel();
  Obj** others[1] = {takeprop};
  ManipHooks().makeConclusions(targets, others, 1, true);
  DocumentHooks().activeDocumentChanged();
  // Read back from targets[0], because the step continues with the node that entry holds after
  // makeConclusions.
  blank = targets[0].obj;
  Obj** prop = GetObjProp(blank);
  // Recorded before fillBlank replaces the blank, and in the order ReTake reads: blank, prop,
  // part.
  ManipHooks().rememberStepSelection(prop, blank, kSelWhole);
  RememberStepContingent(prop, takeprop);
  ManipHooks().rememberStepSelection(takeprop, totake.obj, totake.whole);
  fillBlank(blank, prop);
  ManipHooks().rememberStep(kOpTakeDrag, prop);
  ConclusionOf(prop)->checkForUnknowns = 0;
  return 1;
}

void DoTake() {
  PrepTake();
  BeginManipulating();
  Sel saved[kMaxSelItems + 1];
  // Saved because the active selection is cleared next; the copy serves for building the lines,
  // recording and restoring.
  SaveSel(saved);
  ZeroTheSel();
  if (!saved[0].obj) return;
  ManipHooks().makeConclusions(saved, nullptr, 0, true);
  // All entries are recorded on the first entry's prop, with the mark last, since isCommandStep
  // tests the final word.
  const int16_t error = oPROTECT({
    Obj** first = GetSelProp(&saved[0]);
    for (int32_t i = 0; saved[i].obj; ++i) ManipHooks().rememberStepSelection(first, saved[i].obj, saved[i].whole);
    const int32_t mark = kTakeMark;
    RememberAdditionalStepData(&mark, 1);
    ManipHooks().rememberStep(kOpTake, first);
    DocumentHooks().activeDocumentChanged();
  });
  if (error) AbandonManipulation(saved, error);
  RestoreSel(saved);
  ManipHooks().scrollToSelection();
  DocumentHooks().highlightSelection(true);
}

Obj** ReTake(Obj** conclusion, const int32_t* data, int32_t nwords) {
  // A command step has no blank to fill, so the conclusion's expression is returned unchanged.
  if (isCommandStep(data, nwords)) return Slot(conclusion, 0);
  const int32_t* end = data + nwords;
  Sel blank;
  const int32_t* at = ManipHooks().getStepSelection(conclusion, data, end, &blank);
  // The prop's word must follow the blank's selection; without it the replay stops before anything
  // is altered.
  if (at >= end) oError(kErrStepNotFound);
  Obj** prop = GetStepContingent(conclusion, *at++);
  Sel part;
  ManipHooks().getStepSelection(prop, at, end, &part);
  Obj** copy = ExtrSel(part.obj, part.whole, true);
  SetMe(blank.obj, copy);
  DocumentHooks().markForReLayout(copy);
  return copy;
}
