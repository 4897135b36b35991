#include "rewrite/simplify.h"

#include <utility>

#include "algebra/inttable.h"
#include "base/error.h"
#include "base/reals.h"
#include "expr/comparecopy.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/variables.h"
#include "expr/settings.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "rewrite/power.h"
#include "rewrite/rules.h"
#include "rewrite/simpfunc.h"
#include "rewrite/sumprod.h"
#include "base/breath.h"

namespace {
constexpr int kMaxAutoPasses = 11;
constexpr int kSimplifyRuleClass = 1;

void siMissing(Obj**, Obj***) { oASSERT(!"SimplifyMsg: a kind the simplifier is never given"); }

// Powers and roots (power.h); calls, absolute values, factorials,
// conditionals, evaluate-at, subscripts, adjoints, integrals and partial
// derivatives (simpfunc.h).
void installPowerAndFunctionKinds() {
  const std::pair<const char*, SimplifyHandler> rows[] = {
      {"^", siPow},    {"%", siSqrt},       {"$", siRoot},   {";", siFcall},   {"|", siAbs},      {"!", siFact},
      {"{", siConditional}, {")", siEvalAt}, {"_", siIndex}, {"a", siAdjoint}, {"j", siIntegral}, {"p", siPartial}};
  for (const auto& [codes, handler] : rows) SetMsgHandler(SimplifyMsg, codes, handler);
}

bool fillSimplifyMsg() {
  FillMsgTable<SimplifyHandler>(SimplifyMsg, siMissing,
                                {{"+-", siAdd},
                                 {"*", siMult},
                                 {"/", siDiv},
                                 {"'", siSym},
                                 {"n", siNum},
                                 {"iv", siVarInt},
                                 {"(", siParen},
                                 {":<=>[\\]?`cdfmrsx", siOther},
                                 {"l", siLimit}});
  installPowerAndFunctionKinds();
  return true;
}
const bool simplifyMsgFilled = fillSimplifyMsg();

// A child being simplified is out of its slot; an error on the way puts
// the empty slot there, so the node never holds a null child.
void simplifyChild(Obj** obj, int32_t i) {
  Obj** child = TakeObj(obj, i);
  try {
    SetObj(obj, i, SimpOne(child));
  } catch (...) {
    SetObj(obj, i, NewUnk());
    throw;
  }
}

// From this many nodes on, the first pass over a sum that holds a sum is
// not compared with a copy.
constexpr int64_t kUncopiedNodes = 20000;

// The nodes of the tree, counted up to limit.
int64_t nodesUpTo(Obj** obj, int64_t limit) {
  int64_t n = 1;
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count && n < limit; ++i) n += nodesUpTo(Slot(obj, i), limit - n);
  return n;
}

// A large sum of sums (a sum written out term by term): its first pass
// flattens it, so that pass changes the tree for certain and is not
// compared with a copy of the whole; the passes after it are.
bool firstPassChangesForCertain(Obj** obj) {
  if ((*obj)->type != '+') return false;
  bool holdsSum = false;
  for (int32_t i = 0; i < (*obj)->count && !holdsSum; ++i) holdsSum = (*Slot(obj, i))->type == '+';
  return holdsSum && nodesUpTo(obj, kUncopiedNodes) >= kUncopiedNodes;
}

// Passes until one changes nothing, at most eleven; the eleventh beeps. An
// error ends the loop and goes on to the caller. A pass consumes the tree
// also when the user stops it; the copy before a pass leaves it to the
// caller when stopped, unless consumed is set. The passes are one piece of
// work to the integral table's load question.
Obj** untilUnchanged(Obj** obj, Obj** (*pass)(Obj**), bool consumed = false) {
  if (!AutoSimplifyMode) return obj;
  const IntegralTableWork passes;
  int i = 0;
  bool same = false;
  if (firstPassChangesForCertain(obj)) {
    const int16_t code = oPROTECT(obj = pass(obj));
    if (code) oError(code);
    ++i;
  }
  while (i < kMaxAutoPasses && !same) {
    OwnedTree held{consumed ? obj : nullptr};
    const CompareCopy lastobj(obj);
    held.tree = nullptr;
    const int16_t code = oPROTECT(obj = pass(obj));
    if (code) oError(code);
    same = IsSameThing(obj, lastobj.tree());
    ++i;
  }
  if (i >= kMaxAutoPasses) oBeep();
  return obj;
}
}  // namespace

MsgTable<SimplifyHandler> SimplifyMsg;

Obj** SimpOne(Obj** obj) {
  oASSERT(obj);
  {
    // The pass consumes the tree also when the user stops it here.
    OwnedTree held{obj};
    oTakeABreath();
    held.tree = nullptr;
  }
  SimplifyMsg[TypeIndex(obj)](obj, &obj);
  if (Obj** replacement = LookupTransformation(obj, kSimplifyRuleClass)) obj = replacement;
  (*obj)->maybecollapse = 1;
  return obj;
}

Obj** Simplify(Obj** obj) { return SimpOne(obj); }

Obj** DoAutoSimplify(Obj** obj) { return untilUnchanged(obj, SimpOne); }

Obj** DoAutoSimplifyConsuming(Obj** obj) { return untilUnchanged(obj, SimpOne, true); }

Obj** SimplifyManip(Obj** obj) { return AutoSimplifyMode ? DoAutoSimplify(obj) : SimpOne(obj); }

Obj** SimpNiceOne(Obj** obj) {
  oASSERT(obj);
  oTakeABreath();
  siNiceMult(obj, &obj);
  return obj;
}

Obj** DoNiceAutoSimplify(Obj** obj) { return untilUnchanged(obj, SimpNiceOne); }

Obj** TravObj2(Obj** obj, Obj** (*preproc)(Obj**)) {
  if (!obj) return nullptr;
  obj = preproc(obj);
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) SetObj(obj, i, TravObj2(TakeObj(obj, i), preproc));
  return obj;
}

void siParen(Obj** obj, Obj*** pobj) {
  Obj** inner = TakeObj(obj, 0);
  DispObj(obj);
  *pobj = SimpOne(inner);
}

void siSym(Obj** obj, Obj*** pobj) {
  EncodeVar(obj);
  *pobj = obj;
}

void siNum(Obj** obj, Obj*** pobj) {
  EncodeNum(obj);
  *pobj = obj;
}

void siVarInt(Obj** obj, Obj*** pobj) { *pobj = obj; }

void siOther(Obj** obj, Obj*** pobj) {
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) simplifyChild(obj, i);
  *pobj = obj;
}

void siLimit(Obj** obj, Obj*** pobj) { siOther(obj, pobj); }
