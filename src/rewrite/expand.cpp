#include "rewrite/expand.h"

#include "algebra/integrate.h"
#include "base/assert.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "rewrite/expandmatrix.h"
#include "rewrite/expandpow.h"
#include "rewrite/expandprod.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

uint8_t ExpandRecursive = 1;
int32_t ExpandRecursiveCounter = 0;
uint8_t ExpandBigThings = 0;
MsgTable<ExpandHandler> ExpandMsg;

namespace {
void exMissing(Obj**, Obj***) { oASSERT(!"ExpandMsg: a kind that is never expanded"); }

bool fillExpandMsg() {
  FillMsgTable<ExpandHandler>(ExpandMsg, exMissing,
                              {{"!'(),:<=>[\\]?`impsrv{", exOther},
                               {"l", exLimit},
                               {"_", exIndex},
                               {"n", exNum},
                               {";", exFcall},
                               {"j", exIntegral},
                               {"|", exAbs},
                               {"+-", exAddSub},
                               {"d", exDotProd},
                               {"c", exCrossProd},
                               {"a", exAdjoint},
                               {"*", exMult},
                               {"/", exDiv},
                               {"x", exPiProd},
                               {"^", exPow},
                               {"%", exSqrt},
                               {"$", exRoot}});
  return true;
}
const bool expandMsgFilled = fillExpandMsg();

// Sets ExpandRecursive for a scope and puts the old value back on every
// way out.
struct RecursionSetting {
  uint8_t saved;
  explicit RecursionSetting(uint8_t value) : saved(ExpandRecursive) { ExpandRecursive = value; }
  ~RecursionSetting() { ExpandRecursive = saved; }
};

// Starts ExpandRecursiveCounter afresh for a scope and puts the old count
// back on every way out.
struct BudgetSetting {
  int32_t saved;
  BudgetSetting() : saved(ExpandRecursiveCounter) { ExpandRecursiveCounter = 0; }
  ~BudgetSetting() { ExpandRecursiveCounter = saved; }
};

// How deep expand steps are running inside one another, and the tree the
// product handler gave at that depth when a simplify pass leaves it as it
// is (a product multiplied out as polynomials). A full expand whose top
// step gave that tree itself does not simplify it again.
int32_t expandDepth = 0;
struct {
  Obj** tree = nullptr;
  int32_t depth = -1;
} simplifiedProduct;

// One more level of expand steps for a scope.
struct Nesting {
  Nesting() { ++expandDepth; }
  ~Nesting() { --expandDepth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
};

void expandChildren(Obj** obj) {
  for (int32_t i = 0; i < (*obj)->count; ++i) ExpandChildByRule(obj, i);
}

// A copy of the integral node with element in place of its integrand.
Obj** integralOf(Obj** integral, Obj** element) {
  Obj** copy = DupObj(integral);
  SetObj(copy, 0, element);
  return copy;
}

// The integral of a matrix: the matrix of the integrals of its elements.
Obj** matrixOfIntegrals(Obj** obj) {
  Obj** matrix = TakeObj(obj, 0);
  SetObj(obj, 0, NewUnk());
  try {
    for (int32_t i = 0; i < (*matrix)->count; ++i) {
      Obj** element = ExpandByRule(TakeObj(matrix, i));
      SetObj(matrix, i, integralOf(obj, element));
    }
  } catch (...) {
    DispObj(matrix);
    DispObj(obj);
    throw;
  }
  DispObj(obj);
  return matrix;
}
}  // namespace

bool ExpandMayDescend(int32_t bound) { return ExpandRecursive && ExpandRecursiveCounter <= bound; }

Obj** ExpandByRule(Obj** obj) { return ExpandMayDescend() ? ExpandOne(obj) : obj; }

void ExpandChild(Obj** node, int32_t i) {
  Obj** child = TakeObj(node, i);
  try {
    SetObj(node, i, ExpandOne(child));
  } catch (...) {
    SetObj(node, i, NewUnk());
    throw;
  }
}

void ExpandChildByRule(Obj** node, int32_t i) {
  if (ExpandMayDescend()) ExpandChild(node, i);
}

Obj** ExpandOne(Obj** obj) {
  oASSERT(expandMsgFilled && obj);
  OwnedTree held{obj};
  oTakeABreath();
  ++ExpandRecursiveCounter;
  if ((*obj)->count > 1) {
    if (Obj** replacement = LookupTransformation(obj, kRuleExpand)) held.tree = obj = replacement;
  }
  oTakeABreath();
  held.tree = nullptr;
  const Nesting nested;
  ExpandMsg[TypeIndex(obj)](obj, &obj);
  return obj;
}

void NoteSimplifiedProduct(Obj** tree) { simplifiedProduct = {tree, expandDepth}; }

Obj** Expand(Obj** obj) {
  ExpandRecursiveCounter = 0;
  simplifiedProduct = {};
  const int32_t depth = expandDepth + 1;
  {
    RecursionSetting recursive(1);
    obj = ExpandOne(obj);
  }
  const bool simplified = simplifiedProduct.tree == obj && simplifiedProduct.depth == depth;
  simplifiedProduct = {};
  if (simplified) return obj;
  return DoAutoSimplifyConsuming(obj);
}

Obj** ExpandOneAfresh(Obj** obj) {
  const BudgetSetting fresh;
  const RecursionSetting recursive(1);
  return ExpandOne(obj);
}

Obj** ExpandShallow(Obj** obj) {
  RecursionSetting shallow(0);
  return DoAutoSimplify(ExpandOne(DoAutoSimplify(obj)));
}

void exOther(Obj** obj, Obj*** pobj) {
  OwnedTree held{obj};
  if (ExpandMayDescend(kExpandOtherBudget)) {
    for (int32_t i = 0; i < (*obj)->count; ++i) ExpandChild(obj, i);
  }
  held.tree = nullptr;
  *pobj = obj;
}

void exLimit(Obj** obj, Obj*** pobj) { exOther(obj, pobj); }

void exIndex(Obj** obj, Obj*** pobj) {
  OwnedTree held{obj};
  expandChildren(obj);
  held.tree = nullptr;
  *pobj = obj;
}

void exNum(Obj** obj, Obj*** pobj) {
  EncodeNum(obj);
  *pobj = obj;
}

void exFcall(Obj** obj, Obj*** pobj) {
  exOther(obj, &obj);
  OwnedTree held{obj};
  Obj** result = PredefSubID(Slot(obj, 0)) ? ExpandPredef(obj) : obj;
  held.tree = nullptr;
  *pobj = result;
}

void exIntegral(Obj** obj, Obj*** pobj) {
  if (IsKind(Slot(obj, 0), 'm')) {
    *pobj = matrixOfIntegrals(obj);
    return;
  }
  // A quotient of polynomials is integrated as written, before expanding
  // splits it; an integral that stays has its children expanded.
  obj = ExpandIntegrate(obj);
  if (IsKind(obj, 'j')) exOther(obj, &obj);
  // Expanding may have split the quotient into its partial fractions:
  // those are integrated in the same command.
  if (IsKind(obj, 'j') && IsKind(Slot(obj, 0), '+')) obj = ExpandIntegrate(obj);
  *pobj = obj;
}
