/*
 * Reorders the operands of a node in place, either reversing them all or moving one run of
 * neighbours to another slot boundary. MoveAStretch does the moving and checks nothing itself, so
 * callers ask CanCommute first wherever order can matter. A drag enters at TryCommute, which
 * derives the run from the selection, looks for an allowed boundary under the point, and then
 * highlights it or hands over to Commute. Commute changes a new conclusion line and records the
 * step, which ReCommute can repeat. The drag and replay paths set the node's theory before
 * testing, because commutation is judged in it.
 */
#include "rewrite/commuting.h"

#include <algorithm>
#include <vector>

#include "base/assert.h"
#include "base/zone.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/hooks.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "rewrite/apply.h"
#include "rewrite/commands.h"
#include "rewrite/manipulationhooks.h"

namespace {
enum : int16_t {
  kErrCannotCommute = 13253,
  kErrDoNotCommute = 13254,
  kErrStepNotFound = 13270,
};
constexpr uint8_t kDotProduct = 'd';
constexpr uint8_t kClassOperator = 4;
// How far a drop place reaches beyond an operand's edge.
constexpr int32_t kDropReach = 3;

bool isReorderable(Obj** obj) { return IsNary(obj) || (*obj)->type == kDotProduct; }
bool isProduct(Obj** obj) { return (*obj)->type == '*' || (*obj)->type == kDotProduct; }

// Tests each pair with one operand on either side of mid. Pairs within one block keep their
// relative order in the move, so they need no test.
bool blocksCommute(Obj** obj, int32_t start, int32_t mid, int32_t end) {
  for (int32_t i = start; i < mid; ++i) {
    for (int32_t j = mid; j < end; ++j) {
      if (!CommutesWith(Slot(obj, i), Slot(obj, j))) return false;
    }
  }
  return true;
}

// Current theory for the scope, cleared at its end.
struct TheoryScope {
  explicit TheoryScope(Obj** node) { SetTheory(GetObjTheory(node)); }
  ~TheoryScope() { ResetTheory(); }
  TheoryScope(const TheoryScope&) = delete;
  TheoryScope& operator=(const TheoryScope&) = delete;
};

struct DragRun {
  Obj** node;
  int32_t fromindex;
  int32_t fromend;
};

// The node whose operands the single selected entry drags, and the run.
bool findDragRun(DragRun* run) {
  if (!TheSelection || !TheSelection[0].obj || TheSelection[1].obj) return false;
  const Sel* sel = &TheSelection[0];
  Obj** moved = sel->obj;
  // A partly selected node is itself the one reordered. Selected whole, it counts as a single
  // operand of its parent.
  if (isReorderable(moved)) {
    const int32_t count = (*moved)->count;
    const int32_t start = GetSelStart(sel, count);
    const int32_t end = GetSelEnd(sel, count);
    if (start != 0 || end != count) {
      *run = {moved, start, end};
      return true;
    }
  } else {
    Obj** parent = (*moved)->parent;
    // A negated term moves with its sign: dragging b in a - b moves the whole -b operand.
    if (parent && (*parent)->type == '-') moved = parent;
  }
  Obj** node = (*moved)->parent;
  if (!node || !isReorderable(node)) return false;
  *run = {node, (*moved)->parentindex, (*moved)->parentindex + 1};
  return true;
}

// The drop zone of slot boundary toindex inside the widened zone of the
// node; false when an operand is not laid out.
bool dropZone(Obj** node, int32_t toindex, const oZone& widened, oZone* zone) {
  *zone = widened;
  oZone operand;
  // At either end of the node the widened edge stays, so a drop beyond the first or last operand
  // still counts. Between operands ending at 40 and starting at 50, the zone runs from 37 to 53.
  if (toindex > 0) {
    if (!ManipHooks().absoluteZone(Slot(node, toindex - 1), &operand)) return false;
    zone->left = operand.right - kDropReach;
  }
  if (toindex < (*node)->count) {
    if (!ManipHooks().absoluteZone(Slot(node, toindex), &operand)) return false;
    zone->right = operand.left + kDropReach;
  }
  return true;
}

// The node a drop changes in the new line, found from the moved selection
// entry as the original node was found from the entry before the move.
Obj** nodeInCopy(Obj** selected, int32_t depth) {
  for (int32_t i = 0; i < depth; ++i) selected = (*selected)->parent;
  return selected;
}

// 0 when the run lies inside the selected node, 1 when the selected entry is an operand, 2 when a
// negation stands between them.
int32_t depthBelow(Obj** obj, Obj** selected) {
  if (selected == obj) return 0;
  if ((*selected)->parent == obj) return 1;
  oASSERT((*selected)->parent && (*(*selected)->parent)->parent == obj);
  return 2;
}
}  // namespace

void MoveAStretch(Obj** obj, int32_t fromindex, int32_t fromend, int32_t toindex) {
  const int32_t low = std::min(fromindex, toindex);
  const int32_t high = std::max(fromend, toindex);
  std::vector<Obj**> operands;
  // Only the slots between the run and its destination are taken out. Moving run 1 to 3 to
  // boundary 5 takes slots 1 to 4 and rotates by two, giving old 3, 4, 1, 2.
  for (int32_t i = low; i < high; ++i) operands.push_back(TakeObj(obj, i));
  if (toindex < fromindex) {
    std::rotate(operands.begin(), operands.begin() + (fromindex - low), operands.begin() + (fromend - low));
  } else {
    std::rotate(operands.begin(), operands.begin() + (fromend - low), operands.end());
  }
  for (int32_t i = low; i < high; ++i) SetObj(obj, i, operands[i - low]);
}

bool CanCommute(Obj** obj, int32_t fromindex, int32_t fromend, int32_t toindex) {
  // A boundary at either edge of the run or inside it would leave the order unchanged.
  if (fromindex <= toindex && toindex <= fromend) return false;
  if (!isProduct(obj)) return true;
  const bool left = toindex < fromindex;
  const int32_t start = std::min(fromindex, toindex);
  // The move swaps two adjacent blocks, start to mid and mid to end. One is the run, the other the
  // operands it passes.
  const int32_t mid = left ? fromindex : fromend;
  const int32_t end = left ? fromend : toindex;
  if (!blocksCommute(obj, start, mid, end)) return false;
  // When the swap reaches the end of the product, the operand at mid - 1 becomes the last one. It
  // must match the old last operand in being an operator or not.
  if (end != (*obj)->count) return true;
  const bool lastIsOperator = GetClass(Slot(obj, end - 1)) == kClassOperator;
  const bool nextIsOperator = GetClass(Slot(obj, mid - 1)) == kClassOperator;
  return lastIsOperator == nextIsOperator;
}

Obj** CommuteManip(Obj** obj) {
  if (!isReorderable(obj)) ErrorNObj(kErrCannotCommute, obj);
  const int32_t count = (*obj)->count;
  if ((*obj)->type != '+') {
    // The splits at 1 to count - 1 together cover every pair of operands. A split at 0 would be
    // refused as a move that changes nothing.
    for (int32_t i = 1; i < count; ++i) {
      if (!CanCommute(obj, i, count, 0)) ErrorNObj(kErrDoNotCommute, obj);
    }
  }
  // Each pass brings the last operand to slot i: a b c becomes c a b, then c b a.
  for (int32_t i = 0; i < count - 1; ++i) MoveAStretch(obj, count - 1, count, i);
  return obj;
}

void DoCommute() { ManipHooks().singleManipulate(CommuteManip, kOpCommute); }

bool TryCommute(const oPoint* pp, bool doit) {
  DragRun run;
  if (!findDragRun(&run)) return false;
  oZone widened;
  if (!ManipHooks().absoluteZone(run.node, &widened)) return false;
  oInsetZone(&widened, -ManipHooks().iconSize(), 0);
  if (!oPtInZone(&widened, pp)) return false;
  TheoryScope theory(run.node);
  // The count itself is included, being the boundary after the last operand. Where zones overlap,
  // the lowest allowed boundary wins.
  for (int32_t toindex = 0; toindex <= (*run.node)->count; ++toindex) {
    if (!CanCommute(run.node, run.fromindex, run.fromend, toindex)) continue;
    oZone zone;
    if (!dropZone(run.node, toindex, widened, &zone) || !oPtInZone(&zone, pp)) continue;
    if (doit) {
      Commute(run.node, run.fromindex, run.fromend, toindex);
    } else {
      ManipHooks().setDragHighlight(&zone, 0, 2);
    }
    return true;
  }
  return false;
}

void Commute(Obj** obj, int32_t fromindex, int32_t fromend, int32_t toindex) {
  // Measured first, while the selection still points into the original line; it is cleared below.
  const int32_t depth = depthBelow(obj, TheSelection[0].obj);
  BeginManipulating();
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  ZeroTheSel();
  ManipHooks().makeConclusions(saved, nullptr, 0, false);
  DocumentHooks().activeDocumentChanged();
  Obj** node = nodeInCopy(saved[0].obj, depth);
  MoveAStretch(node, fromindex, fromend, toindex);
  Obj** prop = GetObjProp(node);
  // The run is packed into one word, start in the high 16 bits and end in the low: 1 to 3 gives
  // 0x10003. The destination follows as an additional word.
  ManipHooks().rememberStepSelection(prop, node, fromindex << 16 | fromend);
  RememberAdditionalStepData(&toindex, 1);
  ManipHooks().rememberStep(kOpCommuteDrag, prop);
  ZeroTheSel();
  // A move to the right closes the gap the run leaves, so its new start is toindex less its
  // length: run 1 to 3 moved to 5 starts at 3.
  const int32_t start = fromindex < toindex ? toindex + fromindex - fromend : toindex;
  SelectStr(node, start, start + fromend - fromindex);
  DocumentHooks().reLayOut(node);
  ManipHooks().scrollToSelection();
  DocumentHooks().highlightSelection(true);
}

void ReCommute(Obj**, const Sel* sel, const int32_t* data, int32_t nwords) {
  Obj** node = sel->obj;
  if (!isReorderable(node)) ErrorNObj(kErrStepNotFound, node);
  const int32_t count = (*node)->count;
  // The word count is tested before data is read, and the range before the move, since
  // MoveAStretch uses the destination as a slot limit.
  if (nwords < 1 || data[0] < 0 || data[0] > count) ErrorNObj(kErrStepNotFound, node);
  const int32_t fromindex = GetSelStart(sel, count);
  const int32_t fromend = GetSelEnd(sel, count);
  TheoryScope theory(node);
  if (!CanCommute(node, fromindex, fromend, data[0])) ErrorNObj(kErrDoNotCommute, node);
  MoveAStretch(node, fromindex, fromend, data[0]);
}
