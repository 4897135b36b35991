/*
 * Runs Apply mode from selection to replay. DoApply records where the step starts and BeginApply
 * selects the two places; ApplyCommand then adds each typed code to the step data until
 * StopApplying or InterruptApplying closes it with a 0 word. ReApply reads those words back and
 * types the codes again. The mode flags and ApplyProp are shared by all of these, and
 * ReApplyingMode keeps a replay from recording itself.
 */
#include "rewrite/apply.h"

#include <cstring>

#include "base/assert.h"
#include "base/error.h"
#include "base/reals.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "numeric/calc.h"
#include "rewrite/commands.h"
#include "rewrite/constancy.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"

uint8_t ApplyMode = 0;
uint8_t ReApplyingMode = 0;
uint8_t ApplyModeInterrupted = 0;
Obj** ApplyProp = nullptr;

namespace {
enum : int16_t {
  kErrStepNotFound = 13270,
  kErrCannotApply = 13263,
};
constexpr int32_t kEndOfCodes = 0;
constexpr int32_t kInsertIndices = 0x5401;

// strchr also matches the terminating 0 of its string, so a type of 0 has to be ruled out
// separately.
bool isInequality(Obj** obj) { return std::strchr("<>[]", (*obj)->type) && (*obj)->type; }
bool isRelation(Obj** obj) { return (*obj)->type == '=' || isInequality(obj); }
bool isLine(Obj** prop) { return prop && IsEquation(prop); }

// The groups of codes that end Apply mode: line editing, the clipboard and
// undo, the notebook commands; the algebra commands manage it themselves.
bool endsApplyMode(int32_t code) {
  // The high byte names the group: 0x6612 falls in 0x6600. kInsertIndices is compared whole, so
  // other codes starting with 0x54 do not end the mode.
  const int32_t group = code & 0xFF00;
  return group == 0x6600 || group == 0x6100 || group == 0x7400 || group == 0x7500 || code == kInsertIndices;
}
bool isAlgebraCommand(int32_t code) { return (code & 0xFF00) == 0x7000; }
bool isRecordedCode(int32_t code) { return !endsApplyMode(code) && !isAlgebraCommand(code); }

void remember(int32_t word) { RememberAdditionalStepData(&word, 1); }

void recordApplyStep() {
  // The end word has to be in the data before the step is remembered, or endOfCodes would refuse
  // the step on replay.
  remember(kEndOfCodes);
  ManipHooks().rememberStep(kOpApply, ApplyProp);
  DocumentHooks().markForReLayout(ApplyProp);
}

Obj** parenthesisedBlank() { return NewUn('(', NewUnk()); }

// x + (?) - (?) or x * (?) * 1/(?); the two blanks selected.
void prepareNary(Obj** obj) {
  const bool sum = (*obj)->type == '+';
  Obj** first = parenthesisedBlank();
  InsertObj(obj, (*obj)->count, first);
  Obj** second = parenthesisedBlank();
  Obj** inverse = sum ? nNegate(second) : nRecip(second);
  InsertObj(obj, (*obj)->count, inverse);
  Select(Slot(first, 0), kSelWhole);
  Select(Slot(second, 0), kSelWhole);
}

// A negation that stands in no sum becomes the one term of a new sum.
Obj** sumAroundNegation(Obj** negation) {
  Obj** parent = (*negation)->parent;
  if ((*parent)->type == '+') return parent;
  // Read while the negation is still in its slot, because the new sum goes into that same slot.
  const int32_t index = (*negation)->parentindex;
  Obj** sum = NewNary('+', 1);
  SetObj(sum, 0, TakeObj(parent, index));
  SetObj(parent, index, sum);
  return sum;
}

// (? * n) / (? * d); the two blanks selected.
void prepareQuotient(Obj** obj) {
  for (int32_t side = 0; side < 2; ++side) {
    Obj** blank = NewUnk();
    Obj** product = MakeAfter(blank, [&] { return NewNary('*', 2); });
    SetObj(product, 0, blank);
    SetObj(product, 1, TakeObj(obj, side));
    SetObj(obj, side, product);
  }
  Select(Slot(Slot(obj, 0), 0), kSelWhole);
  Select(Slot(Slot(obj, 1), 0), kSelWhole);
}

bool acceptsApply(const Sel* sel) {
  // Exactly one entry may be selected; the list ends at the first null obj.
  if (!sel[0].obj || sel[1].obj) return false;
  Obj** obj = sel[0].obj;
  if (isRelation(obj)) return isLine((*obj)->parent);
  return std::strchr("+-*/", (*obj)->type) && (*obj)->type;
}

// Clears the replay's modes and selection however it ends.
struct ReplayScope {
  ~ReplayScope() {
    ReApplyingMode = 0;
    ApplyMode = 0;
    ApplyModeInterrupted = 0;
    ZeroTheSel();
  }
};

// The position of the 0 word that ends the codes from pos; 13270 when the
// words end first or hold a code no apply step records.
int32_t endOfCodes(const int32_t* data, int32_t pos, int32_t nwords) {
  // The 0 word is tested first, since isRecordedCode would accept 0 as an ordinary code.
  for (; pos < nwords; ++pos) {
    if (data[pos] == kEndOfCodes) return pos;
    if (!isRecordedCode(data[pos])) oError(kErrStepNotFound);
  }
  oError(kErrStepNotFound);
}

bool isSignChanging(uint8_t op) { return op && std::strchr("*/^%$", op); }

// The value applied to the left side, left / kept, when it is negative
// flips the inequality; an error evaluating it leaves it as it is.
void flipWhenNegative(Obj** relation, Obj** kept) {
  // Works on copies, so the line stays intact. If x was multiplied by -2, the ratio x * (-2) / x
  // comes to -2 and < becomes >; a ratio that is not constant, or not a negative real, changes
  // nothing.
  Obj** ratio = SimpOne(nDiv(DupObj(Slot(relation, 0)), DupObj(kept)));
  if (IsConstant(ratio, nullptr)) {
    cx value = {0, 0};
    const int16_t error = oPROTECT(value = CalcToComplex(ratio));
    if (error) {
      oDropError();
    } else if (value.re < 0 && value.im == 0) {
      (*relation)->type = FlipRel((*relation)->type);
    }
  }
  DispObj(ratio);
}
}  // namespace

uint8_t FlipRel(uint8_t type) {
  switch (type) {
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    default: return type;
  }
}

void DoApply() {
  if (!TheSelection) return;
  if (ApplyMode) {
    StopApplying();
    return;
  }
  if (!acceptsApply(TheSelection)) oError(kErrCannotApply);
  DocumentHooks().highlightSelection(false);
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  ZeroTheSel();
  ManipHooks().makeConclusions(saved, nullptr, 0, true);
  ApplyProp = GetObjProp(saved[0].obj);
  // Recorded before BeginApply inserts its blanks, because ReApply decodes the selection first and
  // then calls BeginApply itself.
  remember(kApplyBegun);
  ManipHooks().rememberStepSelection(ApplyProp, saved[0].obj, saved[0].whole);
  BeginApply(saved[0].obj);
  ManipHooks().scrollToSelection();
}

void BeginApply(Obj** obj) {
  ZeroTheSel();
  switch ((*obj)->type) {
    case '=': case '<': case '>': case '[': case ']':
      Select(Slot(obj, 0), kSelWhole);
      Select(Slot(obj, 1), kSelWhole);
      break;
    case '+': case '*': prepareNary(obj); break;
    case '-':
      // From here obj is the surrounding sum, so the blanks and the new layout belong to it and
      // not to the negation.
      obj = sumAroundNegation(obj);
      prepareNary(obj);
      break;
    case '/': prepareQuotient(obj); break;
    default: oError(kErrCannotApply);
  }
  DocumentHooks().reLayOut(obj);
  // Set last, so an entry refused above leaves the mode off.
  ApplyMode = 1;
}

void ApplyCommand(int32_t code) {
  // Codes typed by a replay also stop here, so they are not recorded a second time.
  if (!ApplyMode || ReApplyingMode) return;
  if (endsApplyMode(code)) {
    StopApplying();
  } else if (!isAlgebraCommand(code)) {
    remember(code);
  }
}

void StopApplying() {
  if (ApplyMode && !ReApplyingMode) {
    // Cleared before recording, so a call that comes back here finds the mode already off.
    ApplyMode = 0;
    recordApplyStep();
    oBeep();
    // Typing does not flip the relation here; ReApply does. An inequality is therefore marked
    // unfounded and queued to be manipulated again.
    if (isInequality(Slot(ApplyProp, 0))) {
      ConclusionOf(ApplyProp)->unfounded = 1;
      ManipHooks().queueReManipulate(ApplyProp);
    }
  }
  ApplyModeInterrupted = 0;
}

void ForgetApplyingOn(Obj** prop) {
  if (prop != ApplyProp) return;
  if (ApplyMode && !ReApplyingMode) {
    ApplyMode = 0;
    ForgetAdditionalStepData();
  }
  ApplyProp = nullptr;
}

// However a line goes (closed with its notebook, reverted, undone, replaced
// by a replay), Apply mode never records into it afterwards.
const bool watchingApplyLine = (SetEquationDisposalWatch(ForgetApplyingOn), true);

// Called before a manipulation, with ResumeApplying after it. The typing so far becomes a finished
// step, and what is typed later starts another.
void InterruptApplying() {
  if (ApplyMode && !ReApplyingMode) {
    recordApplyStep();
    ApplyModeInterrupted = 1;
    ApplyMode = 0;
  } else {
    // Drops a flag left from an earlier interruption, so the next ResumeApplying does not start
    // the mode.
    ApplyModeInterrupted = 0;
  }
}

void ResumeApplying() {
  if (ApplyModeInterrupted && !ReApplyingMode) {
    // Needs a selection already standing in the new line, since ApplyProp is taken from its first
    // entry.
    ApplyProp = GetObjProp(TheSelection[0].obj);
    oASSERT((*ApplyProp)->type == 'C');
    // After this word ReApply reads two selections and selects them as they are, without preparing
    // blanks again.
    remember(kApplyResumed);
    for (int32_t i = 0; i < 2 && TheSelection[i].obj; ++i) {
      ManipHooks().rememberStepSelection(ApplyProp, TheSelection[i].obj, TheSelection[i].whole);
    }
    ApplyMode = 1;
  }
  ApplyModeInterrupted = 0;
}

void ReApply(Obj** conc, const int32_t* data, int32_t nwords) {
  if (nwords < 1) oError(kErrStepNotFound);
  // Declared before any word is read, so an error in decoding or typing also leaves the modes and
  // the selection cleared.
  ReplayScope scope;
  const int32_t* end = data + nwords;
  const int32_t* at = data;
  int32_t mode = kApplyBegun;
  // The mode word is optional: a first word without the 0x8000 bit is already part of the
  // selection, and the step counts as begun.
  if (*at & 0x8000) mode = *at++;
  if (mode != kApplyBegun && mode != kApplyResumed) oError(kErrStepNotFound);
  Sel sel[2];
  at = ManipHooks().getStepSelection(conc, at, end, &sel[0]);
  if (mode == kApplyResumed) at = ManipHooks().getStepSelection(conc, at, end, &sel[1]);
  const int32_t first = static_cast<int32_t>(at - data);
  // The codes are checked up to the 0 word before anything is selected or typed, so a bad step
  // fails with no blanks inserted.
  const int32_t last = endOfCodes(data, first, nwords);
  Obj** decoded = sel[mode == kApplyResumed ? 1 : 0].obj;
  if (mode == kApplyResumed) {
    ZeroTheSel();
    Select(sel[0].obj, sel[0].whole);
    Select(sel[1].obj, sel[1].whole);
    ApplyMode = 1;
  } else {
    BeginApply(decoded);
  }
  // Copied before typing changes the entry. The copy is owned here and freed on both ways out.
  Obj** kept = (*decoded)->count > FirstSubObj(decoded) ? DupObj(Slot(decoded, 0)) : nullptr;
  ApplyProp = conc;
  ReApplyingMode = 1;
  bool signCheck = false;
  try {
    for (int32_t i = first; i < last; ++i) {
      ManipHooks().typeCommand(data[i]);
      // Only noted here and acted on after the last code, because a factor can take several codes:
      // * - 2 is negative only once it is complete.
      if (isInequality(Slot(conc, 0)) && isSignChanging(ManipHooks().lastTypedOperator())) signCheck = true;
    }
    if (signCheck && kept) flipWhenNegative(Slot(conc, 0), kept);
  } catch (...) {
    if (kept) DispObj(kept);
    throw;
  }
  if (kept) DispObj(kept);
}
