#include "rewrite/commands.h"

#include "base/errordialog.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "rewrite/collect.h"
#include "rewrite/expand.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/power.h"
#include "rewrite/simplify.h"

namespace {
enum : int16_t {
  kOpSimplify = 1,
  kOpFullExpand = 2,
  kOpExpand = 5,
  kOpCollect = 6,
  kOpMultiplyByOne = 20,
};

// The selection moves that leave the new numerator selected: select the
// whole line, into it at the end, to the next operand, into it at the
// start.
constexpr int32_t kToNumerator[] = {0x6306, 0x6303, 0x6304, 0x6300};

// The first selected item is an integral, or a line selected whole (by
// its icon) whose expression is one.
bool firstSelectedIsIntegral() {
  if (!TheSelection || !TheSelection[0].obj) return false;
  Obj** e = TheSelection[0].obj;
  if (IsProp(e) && (*e)->count > 0) e = Slot(e, 0);
  return (*e)->type == 'j';
}
}  // namespace

bool SimplifySelection() {
  if (!TheSelection) return false;
  const bool integral = firstSelectedIsIntegral();
  const bool changed = ManipHooks().singleManipulate(SimplifyManip, kOpSimplify);
  if (!integral || !firstSelectedIsIntegral()) return changed;
  oInfoDialog(kInfoIntegralStays);
  return true;
}

void DoSimplify() {
  if (TheSelection && !SimplifySelection()) oInfoDialog(kInfoSimplifyLeavesAsIs);
}

void DoSuperExpand() { ManipHooks().singleManipulate(Expand, kOpFullExpand); }
void DoCollect() { ManipHooks().singleManipulate(Collect, kOpCollect); }
void DoExpand() { ManipHooks().singleManipulate(ExpandShallow, kOpExpand); }

void DoRationalizeDenominator() {
  ManipHooks().singleManipulate(MultiplyByOne, kOpMultiplyByOne);
  for (int32_t code : kToNumerator) ManipHooks().typeCommand(code);
  ManipHooks().singleManipulate(Expand, kOpFullExpand);
  ManipHooks().singleManipulate(Simplify, kOpSimplify);
}
