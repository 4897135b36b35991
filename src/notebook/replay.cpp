/*
 * Queues conclusions that have become unfounded and derives them again, one for each idle round,
 * by running their recorded steps. A round takes the latest queued conclusion, walks down to the
 * deepest unfounded one it rests on, and replays that one's steps through play1. Steps that act on
 * part of an expression first find that part again with GetStepSelection, which tolerates small
 * changes of the tree and adds up their cost in the global fuzziness. The queue belongs to the
 * notebook, while the selection, the simplify modes and the active notebook are globals that are
 * set for the replay and put back afterwards.
 */
#include "notebook/replay.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "algebra/factor.h"
#include "algebra/intcommands.h"
#include "algebra/graphmacros.h"
#include "algebra/isolate.h"
#include "algebra/limits.h"
#include "algebra/taylor.h"
#include "algebra/lists.h"
#include "algebra/multistep.h"
#include "algebra/symmatrix.h"
#include "algebra/guess.h"
#include "base/assert.h"
#include "base/error.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/commands.h"
#include "notebook/dependencies.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "numeric/calculate.h"
#include "rewrite/apply.h"
#include "rewrite/collect.h"
#include "rewrite/commuting.h"
#include "rewrite/expand.h"
#include "rewrite/power.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"
#include "rewrite/substitute.h"
#include "rewrite/take.h"

int32_t fuzziness = 0;

namespace {
constexpr int32_t kMaxDescents = 100;
// Nodes with this many children or more take the recorded index unchanged; the recorded count
// holds only eight bits.
constexpr int32_t kFudgeLimit = 200;
// A confirmation word of an old file: any node type, count unknown.
constexpr int32_t kAnyNode = -1;

enum : int32_t {
  kImplicitCopy = 1021,
  kCopyOfExpression = 1022,
  kCopyOfRelation = 1023,
};

Notebook* notebookOf(Obj** obj) { return dynamic_cast<Notebook*>(GetObjDocument(obj)); }

// A node counts as lying in itself, so DeQueueReManipulate(conc) removes conc as well as the
// conclusions inside it.
bool liesIn(Obj** node, Obj** ancestor) {
  for (Obj** n = node; n; n = (*n)->parent) {
    if (n == ancestor) return true;
  }
  return false;
}

bool isQueued(Notebook* notebook, Obj** conc) { return notebook->remanipsToDo.contains(conc); }

bool isUnfounded(Obj** prop) { return (*prop)->type == 'C' && ConclusionOf(prop)->unfounded; }

void markcircerr(Obj** conc) {
  ConclusionOf(conc)->errorcode = kErrDerivationCycle;
  // With the flag cleared, later walks pass over this conclusion instead of going round the cycle
  // again.
  ConclusionOf(conc)->unfounded = 0;
  DeSizeObj(conc);
  DeQueueReManipulate(conc);
}

// A conclusion made from an assumption waits while that holds an empty slot.
bool waitsForSlot(Obj** conc) {
  const int32_t n = ContingCount(conc);
  if (!ConclusionOf(conc)->checkForUnknowns || n == 0) return false;
  // Only the last contingency is looked at, and only when it is an assumption.
  Obj** last = ContingAt(conc, n - 1);
  return (*last)->type == 'A' && hasUnknown(Slot(last, 0));
}

// Whether a conclusion stands twice among those a walk passed.
bool passedTwice(std::vector<Obj**> passed) {
  std::sort(passed.begin(), passed.end());
  return std::adjacent_find(passed.begin(), passed.end()) != passed.end();
}

// Each conclusion a walk passed carries 13274, once.
void markCycle(const std::vector<Obj**>& passed) {
  std::unordered_set<Obj**> marked;
  for (Obj** member : passed) {
    if (marked.insert(member).second) markcircerr(member);
  }
}

// The deepest unfounded conclusion along the first unfounded contingencies,
// each queued on the way; null when the walk met a cycle (whose members then
// carry 13274). Past its first descents a walk notes what it passes, and
// looks for a repeat each time their number doubles: a walk that goes round
// a cycle passes only its members again, so the members found are the same
// as at the first repeat, and a long walk pays little for the look.
Obj** deepestUnfounded(Obj** conc) {
  Notebook* notebook = notebookOf(conc);
  std::vector<Obj**> passed;
  size_t lookAt = 1;
  int32_t descents = 0;
  for (int32_t i = 0; i < ContingCount(conc);) {
    Obj** c = ContingAt(conc, i);
    if (!isUnfounded(c)) {
      ++i;
      continue;
    }
    conc = c;
    // One already waiting in this notebook's queue waits there as it is.
    if (!notebook || !isQueued(notebook, conc)) QueueReManipulate(conc);
    // The loop's bound now reads the new conclusion's contingencies, so the scan restarts at its
    // first one.
    i = 0;
    if (++descents <= kMaxDescents) continue;
    passed.push_back(conc);
    if (passed.size() < lookAt) continue;
    // Looks happen at 1, 2, 4, 8 and so on noted conclusions. In a cycle of three, descents 101 to
    // 104 are noted, and the look at four finds the first of them again.
    lookAt *= 2;
    if (passedTwice(passed)) {
      markCycle(passed);
      return nullptr;
    }
  }
  return conc;
}

// The modes a replay changes, restored when it ends.
struct ReplayModes {
  ReplayModes() : autoSimplify(AutoSimplifyMode), autoCasing(TheEngineSettings ? TheEngineSettings->autoCasing : 0) {
    ReManipulating = 1;
  }
  ~ReplayModes() {
    AutoSimplifyMode = autoSimplify;
    if (TheEngineSettings) TheEngineSettings->autoCasing = autoCasing;
    ReManipulating = 0;
    // This one is set to a fixed value, not to what it was before the replay.
    BigExpandAnswerBits = kNoAnswers;
  }
  uint8_t autoSimplify;
  uint8_t autoCasing;
};

// 1 when it did work; 0 when conc needed nothing or must wait.
uint8_t ReManipSomething(Obj** conc) {
  if (!isUnfounded(conc)) {
    DeQueueReManipulate(conc);
    return 0;
  }
  QueueReManipulate(conc);
  conc = deepestUnfounded(conc);
  if (!conc) return 1;
  if (waitsForSlot(conc)) return 0;
  int16_t error = 0;
  {
    // The inner block ends the life of modes, so the old modes are back before the highlighting is
    // redone and before oCheck passes an error on.
    ReplayModes modes;
    error = oPROTECT(ReManipulateInstant(conc); DeQueueReManipulate(conc));
  }
  HiliteSel(true);
  oCheck(error);
  return 1;
}

// The notebook whose queue is worked on is the active one for the round.
struct ActiveForRound {
  explicit ActiveForRound(Notebook* notebook) : previous(ActiveNotebook) {
    if (notebook != previous) SetActiveNotebook(notebook);
  }
  ~ActiveForRound() {
    // This compares with the notebook active now, not the one set at the start, so a change made
    // during the round is also undone.
    if (ActiveNotebook == previous) return;
    if (previous) {
      SetActiveNotebook(previous);
    } else {
      ResetActiveNotebook();
    }
  }
  Notebook* previous;
};

// Once every line is derived again the active view spans the notebook as
// now laid out and is painted afresh.
void showDerivedNotebook(Notebook* notebook) {
  if (!ActiveView) return;
  bool shows = false;
  for (int32_t i = 0; i < notebook->nviews; ++i) shows = shows || notebook->views[i] == ActiveView;
  if (!shows) return;
  if (auto* pane = dynamic_cast<oScrollPane*>(ActiveView)) {
    const oZone& laidOut = (*notebook->theory)->where;
    pane->setPanorama(laidOut.right, laidOut.bottom, nullptr, false);
  }
  ActiveView->invalidate(nullptr);
}

// A word of the recorded data, 13270 past its end.
int32_t wordAt(const int32_t* at, const int32_t* end) {
  if (at >= end) oError(kErrStepNotFound);
  return *at;
}

// Translates a child index recorded when the node had oldcount children, which must not be 0. One
// factor more or less is taken to be a coefficient at the front of a product, so the index shifts:
// index 1 of 2 becomes 2 of 3. In a sum the change is taken to be at the end and the index stays.
// Otherwise the index is scaled with rounding: 3 of 4 becomes (6 * 3 + 2) / 4 = 5 of 6, at a cost
// of 1 * 5 / 4 + 4 = 5.
int32_t FudgeIndex(Obj** obj, int32_t index, int32_t oldcount) {
  const int32_t n = (*obj)->count;
  const uint8_t type = (*obj)->type;
  if (std::abs(n - oldcount) == 1 && (type == '*' || type == '+')) {
    // The candidate may equal n, which is no child; grope then reports the step as not found.
    const int32_t candidate = std::clamp(type == '*' ? n + index - oldcount : index, 0, n);
    const bool gained = n > oldcount;
    Obj** looked = type == '*' ? Slot(obj, 0) : Slot(obj, n - 1);
    if (gained && IsCoefficient(looked)) {
      fuzziness += 2;
      return candidate;
    }
    if (!gained && !IsCoefficient(looked)) {
      fuzziness += 8;
      return candidate;
    }
  }
  const int32_t rescaled = (n * index + oldcount / 2) / oldcount;
  fuzziness += (n - rescaled) * rescaled / 4 + 4;
  return rescaled;
}

// One level of a recorded path: true when the walk goes on.
bool grope(Obj*** pobj, int32_t confirm, int32_t index) {
  Obj** obj = *pobj;
  const bool anyNode = confirm == kAnyNode;
  const auto type = static_cast<uint8_t>(confirm >> 8);
  const int32_t count = confirm & 255;
  bool match = anyNode || (*obj)->type == type;
  // When the type differs, the recorded node may now sit one level deeper, so the first child of
  // that type is taken instead. Finding it at slot 1 costs 4.
  if (!match && !IsLeaf(obj)) {
    for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) {
      if ((*Slot(obj, i))->type != type) continue;
      obj = *pobj = Slot(obj, i);
      fuzziness += 2 * i + 2;
      match = true;
      break;
    }
  }
  // Nothing matches, so this recorded level is skipped and the walk stays on the same node for the
  // next pair. Skipping index 2 costs 12; a mismatch at the last level costs 15.
  if (!match) {
    fuzziness += index >= 0 ? 4 * index + 4 : 15;
    return index >= 0;
  }
  if (index < 0) return false;
  if (!anyNode && (*obj)->count < kFudgeLimit && (*obj)->count != count && count != 0) {
    index = FudgeIndex(obj, index, count);
  }
  if (IsLeaf(obj) || index >= (*obj)->count) ErrorNObj(kErrStepNotFound, obj);
  *pobj = Slot(obj, index);
  return true;
}

// Checks the recorded part against the node found and, for n-ary nodes, rescales it when the child
// count changed. An oldcount of 0 means the count is unknown, so nothing is scaled.
void FixUpSelection(Sel* sel, int32_t oldcount) {
  const int32_t whole = sel->whole;
  // These small negative values are not ranges and stay as recorded.
  if (whole >= -8 && whole <= -1) return;
  Obj** obj = sel->obj;
  if ((*obj)->type == 'm') {
    int rows = 0;
    int cols = 0;
    GetDimensions(obj, &rows, &cols);
    // A matrix part packs four bytes: 0x00010203 means top 0, left 1, bottom 2, right 3. It is
    // only checked against the present dimensions, never scaled.
    const auto w = static_cast<uint32_t>(whole);
    const int top = w >> 24, left = (w >> 16) & 255, bottom = (w >> 8) & 255, right = w & 255;
    if (left > cols || right > cols || top > rows || bottom > rows) ErrorNObj(kErrStepNotFound, obj);
    return;
  }
  if (!IsNary(obj)) return;
  const int32_t n = (*obj)->count;
  int32_t start = static_cast<int32_t>(static_cast<uint32_t>(whole) >> 16);
  int32_t end = whole & 32767;
  if (oldcount != 0 && n != oldcount) {
    // Range 1 to 3 of 4 children becomes 2 to 6 of 8, at a cost of (6 * 2 + 2 * 6) / 4 + 8 = 14.
    start = (n * start + oldcount / 2) / oldcount;
    end = (n * end + oldcount / 2) / oldcount;
    fuzziness += ((n - start) * start + (n - end) * end) / 4 + 8;
  }
  if (start < 0 || start > n || end < 0 || end > n) ErrorNObj(kErrStepNotFound, obj);
  sel->whole = start << 16 | end;
}

// The data words after the recorded selection at the start of a step's
// words, with the selection.
struct StepSelection {
  Sel sel;
  const int32_t* rest;
  int32_t nrest;
};

// The rest pointer leads into the step's own data, so the result must not outlive the step.
StepSelection stepSelection(Obj** conc, const ManipStep* step) {
  StepSelection s{};
  const int32_t* end = step->data + step->nwords;
  s.rest = GetStepSelection(conc, step->data, end, &s.sel);
  s.nrest = static_cast<int32_t>(end - s.rest);
  return s;
}

// The row echelon form of a matrix in place of it; anything else is kept.
Obj** rowEchelonOf(Obj** expr) {
  if ((*expr)->type != 'm') return expr;
  Obj** reduced = MatrixRowReduce(expr);
  DispObj(expr);
  return reduced;
}

// Takes over the extracted part and returns what goes in its place. An opcode not listed here
// returns the part unchanged, so the step has no effect on it.
Obj** play1SingleManip(int32_t code, Obj** expr, const int32_t* data, int32_t nwords, Obj** conc) {
  switch (code) {
    case 1: return SimplifyManip(expr);
    case 2: return Expand(expr);
    case 3:
      if (nwords < 1) oError(kErrStepNotFound);
      return ReTransform(expr, data, conc);
    case 4: return CalculateIt(expr);
    case 5: return ExpandShallow(expr);
    case 6: return Collect(expr);
    case 7: return Factor(expr);
    case 11: return CommuteManip(expr);
    case 14: return UnCalculate(expr);
    case 18: return FactorNice(expr);
    case 19: return FactorInsideRoot(expr);
    case 20: return MultiplyByOne(expr);
    case 21: return FactorOverReal(expr);
    case kOpCompleteSquare: return CompleteSquare(expr);
    case kOpSolveForFactor: return SolveForEachFactor(expr);
    case kOpSolveByNewton: return SolveByNewton(expr);
    case kOpFactorPairs: return FactorPairs(expr);
    case kOpLimitViaFactor: return LimitViaFactor(expr);
    case kOpLimitViaLHopital: return LimitViaLHopital(expr);
    // play1 sends a union here only when no words follow its selection; with further words it goes
    // to ReProcessList.
    case kOpUnionList: return UnionList(expr);
    case kOpSortList: return SortList(expr);
    case kOpTableToList: return ConvertTableToList(expr);
    case kOpFlattenList: return FlattenList(expr);
    case kOpGrabLHS: return GrabLHS(expr);
    case kOpGrabRHS: return GrabRHS(expr);
    case kOpGrabExpression: return GrabExpression(expr);
    case kOpGrabExpression2: return GrabExpression2(expr);
    case kOpTaylor: return ReTaylor(expr, data, nwords, conc);
    case kOpRowEchelon: return rowEchelonOf(expr);
    default: return expr;
  }
}

void ReSingleManipulate(Obj** conc, const ManipStep* step) {
  SetTheConclusion(conc);
  SetTheory((*conc)->parent);
  // The destructor clears the theory and the conclusion on a throw as well, so a failed step does
  // not leave them set.
  struct Reset {
    ~Reset() {
      ResetTheory();
      SetTheConclusion(nullptr);
    }
  } reset;
  const StepSelection s = stepSelection(conc, step);
  Obj** part = ExtrSel(s.sel.obj, s.sel.whole, false);
  if (!part) ErrorNObj(kErrStepNotFound, s.sel.obj);
  Obj** result = play1SingleManip(step->opcode, part, s.rest, s.nrest, conc);
  DeSizeObj(ReplaceSelectedPart(s.sel.obj, s.sel.whole, result));
  // The replaced part may have been the whole expression, so the cached pointer is read again from
  // slot 0.
  ConclusionOf(conc)->equation = Slot(conc, 0);
}

void setExpression(Obj** conc, Obj** expr) {
  DispObj(TakeObj0(conc));
  SetObj0(conc, expr);
  ConclusionOf(conc)->equation = expr;
}

void replayCopy(Obj** conc, const ManipStep* step) {
  Obj** source = GetStepContingent(conc, wordAt(step->data, step->data + step->nwords));
  Obj** e = Slot(source, 0);
  // The present form of the source decides, not the opcode: a relation is copied whole, while an
  // expression e becomes e = e. The copies are made before setExpression disposes the old
  // expression.
  setExpression(conc, IsRelational(e) ? DupObj(e) : nEqual(DupObj(e), DupObj(e)));
}

void replayImplicit(Obj** conc, const ManipStep* step) {
  Obj** source = GetStepContingent(conc, wordAt(step->data, step->data + step->nwords));
  Obj** e = Slot(source, 0);
  Obj** mine = Slot(conc, 0);
  if ((*e)->type != '=' || !IsBin(mine)) ErrorNObj(kErrImplicitNeedsEquation, e);
  DispObj(TakeObj1(mine));
  // Slot 0 of the conclusion stays, and slot 1 becomes the difference of the source's sides: x^2 =
  // 4 gives x^2 - 4.
  SetObj1(mine, nMinus(DupObj(Slot(e, 0)), DupObj(Slot(e, 1))));
}
}  // namespace

void QueueReManipulate(Obj** conc) {
  Notebook* notebook = notebookOf(conc);
  oASSERT(notebook);
  notebook->remanipsToDo.pushLatest(conc);
}

void DeQueueReManipulate(Obj** obj) {
  Notebook* notebook = notebookOf(obj);
  if (!notebook) return;
  notebook->remanipsToDo.removeIf([obj](Obj** conc) { return liesIn(conc, obj); });
}

bool IsQueuedToReManipulate(Obj** conc) {
  Notebook* notebook = notebookOf(conc);
  return notebook && isQueued(notebook, conc);
}

void ForgetQueuedConclusion(Obj** conc) {
  // Every queue is searched because a line taken out of its notebook can still stand in that
  // notebook's queue, where its parents no longer lead.
  for (Notebook* notebook = NotebookList; notebook; notebook = notebook->next) notebook->remanipsToDo.remove(conc);
}

bool hasUnknown(Obj** expr) {
  if (IsUnk(expr)) return true;
  if (IsLeaf(expr)) return false;
  for (int32_t i = FirstSubObj(expr); i < (*expr)->count; ++i) {
    if (hasUnknown(Slot(expr, i))) return true;
  }
  return false;
}

uint8_t DoOneReManipulate(Notebook* notebook) {
  if (notebook->remanipsToDo.empty()) return 0;
  ActiveForRound active(notebook);
  ReplayQueue& queue = notebook->remanipsToDo;
  queue.compact();
  // The latest first; what the round queues waits for the next round.
  for (size_t position = queue.positions(); position-- > 0;) {
    Obj** conc = queue.at(position);
    if (!conc) continue;
    // A line taken out of the notebook (and kept by undo) waits no more.
    if (notebookOf(conc) != notebook) {
      queue.remove(conc);
      continue;
    }
    // A 0 means the conclusion needed nothing or waits for a slot, so the next older one gets its
    // chance in the same round.
    if (!ReManipSomething(conc)) continue;
    // Redrawing waits until the queue is empty, so the whole view is not repainted after each
    // derived line.
    if (notebook->remanipsToDo.empty()) showDerivedNotebook(notebook);
    return 1;
  }
  return 0;
}

// Only queues the unfounded conclusions of the main theory and of the theories nested in it; the
// deriving is left to later calls of DoOneReManipulate.
void DoReManipulateAll() {
  if (!MainTheory) return;
  // A lambda cannot name itself, so it receives itself as its first argument in order to recurse.
  auto rma = [](auto& self, Obj** theory) -> void {
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      Obj** prop = Slot(theory, i);
      if (isUnfounded(prop)) QueueReManipulate(prop);
      if (IsTheory(prop)) self(self, prop);
    }
  };
  rma(rma, MainTheory);
}

uint8_t ReManipulateInstant(Obj** conc) {
  if (!isUnfounded(conc)) return 0;
  CheckReCompile();
  HiliteSel(false);
  for (int32_t i = 0; TheSelection[i].obj; ++i) {
    // The steps may replace nodes of the expression, so a selection inside it is widened to the
    // whole conclusion before it is saved; restoring it would otherwise select nodes that may be
    // gone.
    if (GetObjProp(TheSelection[i].obj) == conc) TheSelection[i] = {conc, kSelWhole};
  }
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  ZeroTheSel();
  ResetErrorNObj();
  // The first failing step ends the loop, and changes made by the steps before it remain in the
  // expression. Each step runs under the modes it was recorded with; during idle replay
  // ReplayModes puts the former ones back.
  const int16_t error = oPROTECT(
      for (const ManipStep* step = static_cast<const ManipStep*>(ConclusionOf(conc)->steps); step; step = step->next) {
        AutoSimplifyMode = step->autoSimplify;
        if (TheEngineSettings) TheEngineSettings->autoCasing = step->autoCasing;
        BigExpandAnswerBits = step->bigExpandAnswerBits;
        play1(step, conc);
      });
  ZeroTheSel();
  RestoreSel(saved);
  ConclusionOf(conc)->errorcode = error;
  // Cleared after a failure too, so the idle rounds do not try the same failing steps again and
  // again.
  ConclusionOf(conc)->unfounded = 0;
  DeSizeObj(Slot(conc, 0));
  if (error) {
    oDropError();
    ResetErrorNObj();
  } else {
    HiliteSel(true);
  }
  return 1;
}

// Opcodes fall into three groups: some hand all their words to their own replay function, some
// have the recorded selection found first and pass on only the words after it, and the rest
// transform a single part through ReSingleManipulate.
void play1(const ManipStep* step, Obj** conc) {
  const int32_t* data = step->data;
  const int32_t nwords = step->nwords;
  switch (step->opcode) {
    case kOpApply:
      if (nwords < 2) oError(kErrApplyStepTooShort);
      return ReApply(conc, data, nwords);
    case kOpSubstitute:
    case kOpSubstituteDrag: {
      const StepSelection s = stepSelection(conc, step);
      return ReSubstitute(conc, &s.sel, s.rest, s.nrest);
    }
    case kOpTake:
    case kOpTakeDrag: ReTake(conc, data, nwords); return;
    case kOpCommuteDrag: {
      const StepSelection s = stepSelection(conc, step);
      return ReCommute(conc, &s.sel, s.rest, s.nrest);
    }
    case kImplicitCopy: return replayImplicit(conc, step);
    case kCopyOfExpression:
    case kCopyOfRelation: return replayCopy(conc, step);
    case kOpIntegrateByParts: return ReIntByParts(conc, data, nwords);
    case kOpIntegrateByUSub: return ReIntByUSub(conc, data, nwords);
    case kOpIsolate:
    case kOpIsolateDrag: return ReIsolate(conc, data, nwords);
    case kOpMoveOver:
    case kOpMoveOverDrag: return ReMoveOver(conc, data, nwords);
    case kOpUnionList:
    case kOpIntersectList:
    case kOpXGivenYList:
    case kOpJoinList:
    case kOpSelectInList: {
      const StepSelection s = stepSelection(conc, step);
      if (step->opcode == kOpUnionList && s.nrest == 0) return ReSingleManipulate(conc, step);
      return ReProcessList(conc, &s.sel, s.rest, s.nrest, step->opcode);
    }
    default: return ReSingleManipulate(conc, step);
  }
}

// The words are pairs of confirmation and index, ended by a negative index, then the high and low
// halves of the selected part. For example 0x3D02, 1, 0x2B03, -1, 1, 3 goes into slot 1 of an '='
// with two children, stops at a '+' with three, and gives whole 0x00010003.
const int32_t* GetStepSelection(Obj** conc, const int32_t* data, const int32_t* end, Sel* sel) {
  fuzziness = 0;
  Obj** obj = Slot(conc, 0);
  const int32_t* at = data;
  int32_t confirm = 0;
  for (;;) {
    confirm = wordAt(at++, end);
    const int32_t index = wordAt(at++, end);
    if (!grope(&obj, confirm, index)) break;
  }
  const auto high = static_cast<uint32_t>(wordAt(at, end));
  const auto low = static_cast<uint32_t>(wordAt(at + 1, end));
  sel->obj = obj;
  sel->whole = static_cast<int32_t>(high << 16 | (low & 65535));
  FixUpSelection(sel, confirm == kAnyNode ? 0 : confirm & 255);
  // The costs of all levels and of the range are added up before this test; a total of 30 still
  // passes.
  if (fuzziness > kMaxFuzziness) ErrorNObj(kErrStepNotFound, obj);
  return at + 2;
}
