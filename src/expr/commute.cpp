#include "expr/commute.h"

#include <algorithm>

#include "algebra/integrate.h"
#include "base/assert.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/range.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"

namespace {
constexpr int32_t kMaxArgumentListColumns = 10;

unsigned char scalarOf(unsigned char cls) { return cls == 3 ? 2 : cls; }

// The largest of floor and the classes of the children.
unsigned char largestOfChildren(Obj** obj, unsigned char floor) {
  unsigned char cls = floor;
  for (int32_t i = 0; i < (*obj)->count; ++i) cls = std::max(cls, GetClass(Slot(obj, i)));
  return cls;
}

unsigned char largerOfTwo(Obj** obj) { return std::max(GetClass(Slot(obj, 0)), GetClass(Slot(obj, 1))); }

// A matrix counts as its elements, without the floor of 3.
unsigned char classIgnoringMatrices(Obj** obj) {
  return (*obj)->type == 'm' ? largestOfChildren(obj, 1) : GetClass(obj);
}

bool isArgumentList(Obj** obj) {
  if ((*obj)->type != 'm') return false;
  int rows, cols;
  GetDimensions(obj, &rows, &cols);
  return rows == 1 && cols <= kMaxArgumentListColumns;
}

// The class of an operator over a bound variable: a body below the
// variable's class keeps its own; above it, or when the body holds another
// scalar variable, the larger of body and bounds; else the bounds'.
unsigned char enclosingClass(Obj** body, Obj** var, Obj** low, Obj** high) {
  const unsigned char cb = GetClass(body);
  const unsigned char cv = GetClass(var);
  unsigned char cl = GetClass(low);
  if (high) cl = std::max(cl, GetClass(high));
  if (cb > cv) return std::max(cb, cl);
  if (cb < cv) return cb;
  return GetAVariable(body, var, nullptr, 0, false) ? std::max(cb, cl) : cl;
}

void cmMissing(Obj**, unsigned char*) { oASSERT(!"CommuMsg: class of a kind without one"); }
void cmConstant(Obj**, unsigned char* cls) { *cls = 1; }
void cmNonCommuting(Obj**, unsigned char* cls) { *cls = 4; }

void cmVarRef(Obj** obj, unsigned char* cls) {
  *cls = static_cast<unsigned char>(VarDefOf(GetVarDef(obj))->classpop.value);
}

void cmSym(Obj** obj, unsigned char* cls) {
  if (EncodeVar(obj) == 'v') {
    cmVarRef(obj, cls);
  } else {
    *cls = 4;
  }
}

void cmWild(Obj** obj, unsigned char* cls) {
  const char letter = (*obj)->data.strval[0];
  *cls = letter < 'o' ? 1 : letter <= 'q' ? 4 : 2;
}

void cmFirst(Obj** obj, unsigned char* cls) { *cls = GetClass(Slot(obj, 0)); }
void cmAbs(Obj** obj, unsigned char* cls) { *cls = scalarOf(GetClass(Slot(obj, 0))); }
void cmDot(Obj** obj, unsigned char* cls) { *cls = scalarOf(largerOfTwo(obj)); }
void cmCross(Obj** obj, unsigned char* cls) { *cls = std::max<unsigned char>(largerOfTwo(obj), 3); }
void cmLarger(Obj** obj, unsigned char* cls) { *cls = largerOfTwo(obj); }
void cmLargest(Obj** obj, unsigned char* cls) { *cls = largestOfChildren(obj, 1); }
void cmMatrix(Obj** obj, unsigned char* cls) { *cls = largestOfChildren(obj, 3); }
void cmConditional(Obj** obj, unsigned char* cls) { *cls = classIgnoringMatrices(Slot(obj, 0)); }

void cmSubscript(Obj** obj, unsigned char* cls) {
  *cls = std::max(GetClass(Slot(obj, 0)), classIgnoringMatrices(Slot(obj, 1)));
}

// A call takes its argument's class (an argument list its elements'),
// raised by the subscript of a function such as log with a base.
void cmCall(Obj** obj, unsigned char* cls) {
  Obj** function = Slot(obj, 0);
  Obj** argument = Slot(obj, 1);
  *cls = isArgumentList(argument) ? largestOfChildren(argument, 1) : GetClass(argument);
  if ((*function)->type == '_') *cls = std::max(*cls, classIgnoringMatrices(Slot(function, 1)));
}

// An operator or function last makes the product one; otherwise the
// largest class of the factors that are not.
void cmProduct(Obj** obj, unsigned char* cls) {
  const int32_t count = (*obj)->count;
  const unsigned char last = count > 0 ? GetClass(Slot(obj, count - 1)) : 1;
  if (last >= 4) {
    *cls = last;
    return;
  }
  *cls = 1;
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char factor = GetClass(Slot(obj, i));
    if (factor < 4) *cls = std::max(*cls, factor);
  }
}

// Evaluate-at: expression, var = a, optionally var = b.
void cmEvalAt(Obj** obj, unsigned char* cls) {
  Obj** body = Slot(obj, 0);
  const int32_t count = (*obj)->count;
  Obj** at = count >= 2 ? Slot(obj, 1) : nullptr;
  Obj** to = count >= 3 ? Slot(obj, 2) : nullptr;
  if (!at || (*at)->type != '=' || (to && (*to)->type != '=')) {
    *cls = GetClass(body);
    return;
  }
  *cls = enclosingClass(body, Slot(at, 0), Slot(at, 1), to ? Slot(to, 1) : nullptr);
}

// Limit: variable, point, expression.
void cmLimit(Obj** obj, unsigned char* cls) {
  *cls = enclosingClass(Slot(obj, 2), Slot(obj, 0), Slot(obj, 1), nullptr);
}

// Integral: body, optionally lower and upper bound.
void cmIntegral(Obj** obj, unsigned char* cls) {
  Obj** body = Slot(obj, 0);
  Obj** var = GetIntegralVar(body);
  if (!var) {
    *cls = GetClass(body);
    return;
  }
  const int32_t count = (*obj)->count;
  *cls = enclosingClass(body, var, count >= 2 ? Slot(obj, 1) : var, count == 3 ? Slot(obj, 2) : nullptr);
}

// Product over a range: body, then variable, start and optionally end.
void cmRangeProduct(Obj** obj, unsigned char* cls) {
  const int32_t count = (*obj)->count;
  if (count < 3) {
    *cls = GetClass(Slot(obj, 0));
    return;
  }
  *cls = enclosingClass(Slot(obj, 0), Slot(obj, 1), Slot(obj, 2), count >= 4 ? Slot(obj, 3) : nullptr);
}

bool fillTable() {
  FillMsgTable<CommuHandler>(CommuMsg, cmMissing,
                             {{"inr?[\\]", cmConstant},
                              {":ps", cmNonCommuting},
                              {"v", cmVarRef},
                              {"'", cmSym},
                              {"`", cmWild},
                              {"!%(a", cmFirst},
                              {"|", cmAbs},
                              {"d", cmDot},
                              {"c", cmCross},
                              {"^/$", cmLarger},
                              {"+-<=>", cmLargest},
                              {"m", cmMatrix},
                              {"{", cmConditional},
                              {"_", cmSubscript},
                              {";", cmCall},
                              {"*", cmProduct},
                              {")", cmEvalAt},
                              {"l", cmLimit},
                              {"j", cmIntegral},
                              {"x", cmRangeProduct}});
  return true;
}
}  // namespace

MsgTable<CommuHandler> CommuMsg;
static const bool tableFilled = fillTable();

uint8_t GetClass(Obj** obj) {
  oASSERT(obj);
  unsigned char cls = 0;
  CommuMsg[TypeIndex(obj)](obj, &cls);
  oASSERT(cls >= 1 && cls <= 5);
  return cls;
}

namespace {
bool isMatrix(Obj** obj) { return (*obj)->type == 'm'; }
bool isOperator(Obj** obj) { return (*obj)->type == 'p' || (*obj)->type == 's'; }
bool isLeaf(Obj** obj) { return (*obj)->count <= FirstSubObj(obj); }

// f(u), and log_k(u) whose base k must commute too.
bool callCommutes(Obj** call, Obj** other) {
  Obj** function = Slot(call, 0);
  if ((*function)->type == '_' && !commutesWithMaybeMatrix(other, Slot(function, 1))) return false;
  return commutesWithMaybeMatrix(other, Slot(call, 1));
}

// base_k: a subscripted name never commutes with its own base.
bool subscriptCommutes(Obj** subscripted, Obj** other) {
  Obj** base = Slot(subscripted, 0);
  if (!CommutesWith(other, base) || Equivalent(base, other)) return false;
  return commutesWithMaybeMatrix(other, Slot(subscripted, 1));
}

bool matrixCommutes(Obj** matrix, Obj** other) { return !isMatrix(other) && CommutesWith(other, matrix); }

// d/dx passes over what is constant in x, and over other derivatives.
bool derivativeCommutes(Obj** derivative, Obj** other) {
  Obj** var = Slot(derivative, 0);
  if (!IsKnowable(var)) return false;
  if ((*other)->type == 'p') return true;
  if ((*other)->type == 's') return allCommuteWith(derivative, other);
  return IsConstant(other, var) != 0;
}

// A summation passes over what is constant in its running variable.
bool summationCommutes(Obj** summation, Obj** other) {
  Obj** var = GetRangeVar(Slot(summation, 0));
  if (!var || !IsKnowable(var)) return false;
  if (!isOperator(other)) return IsConstant(other, var) != 0;
  return allCommuteWith(other, summation);
}

// Two variables of higher classes commute when declared independent.
bool variableCommutes(Obj** variable, Obj** other) {
  if (isMatrix(other)) return false;
  if ((*other)->type == 'v') return IsIndependent(variable, other);
  return CommutesWith(other, variable);
}

bool commutesByKind(Obj** a, Obj** b) {
  switch ((*a)->type) {
    case ';': return callCommutes(a, b);
    case '_': return subscriptCommutes(a, b);
    case 'm': return matrixCommutes(a, b);
    case 'p': return derivativeCommutes(a, b);
    case 's': return summationCommutes(a, b);
    case 'v': return variableCommutes(a, b);
    case '{': return commutesWithMaybeMatrix(b, Slot(a, 0));
    default: break;
  }
  if (!isLeaf(a)) return allCommuteWith(b, a);
  return isOperator(b) && CommutesWith(b, a);
}
}  // namespace

bool CommutesWith(Obj** a, Obj** b) {
  if (GetClass(a) + GetClass(b) <= 5 || Equivalent(a, b)) return true;
  return commutesByKind(a, b);
}

bool allCommuteWith(Obj** a, Obj** b) {
  for (int32_t i = FirstSubObj(b); i < (*b)->count; ++i) {
    if (!CommutesWith(a, Slot(b, i))) return false;
  }
  return true;
}

bool commutesWithMaybeMatrix(Obj** a, Obj** b) { return isMatrix(b) ? allCommuteWith(a, b) : CommutesWith(a, b); }
