/*
 * Evaluates function calls onto the value stack. caFcall tries a predefined function first, then a
 * subscripted predefined one, then a user's definition. For a user's function CalcFunc evaluates
 * the arguments, points the CurrentArgs slots at their stack entries while the right side is
 * evaluated, and leaves only the value. The file also pushes the predefined constants, some of
 * them read from the ranges of the graph around TheTheory, and tests by a trial evaluation whether
 * a definition recurses without end.
 */
#include "numeric/fcall.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/reals.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/conclusion.h"
#include "numeric/arith.h"
#include "numeric/besselvalue.h"
#include "numeric/calc.h"
#include "numeric/nonscalar.h"
#include "numeric/scalarfunc.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "numeric/tabulate.h"
#include "base/breath.h"

namespace {
constexpr int32_t kPredefDegree = 5;
constexpr double kDegree = 0.017453292519943295;
// The mask drops the low six bits, so the codes 128 to 191 all match kNonScalarIds.
constexpr int32_t kNonScalarMask = 0xFC0;
constexpr int32_t kNonScalarIds = 128;

enum : int32_t {
  kGraphLimit1 = 64,
  kGraphLimit2 = 65,
  kGraphLimit3 = 66,
  kGraphLimit4 = 67,
  kGraphLimit5 = 68,
  kGraphLimit6 = 69,
  kGraphLimit7 = 70,
  kGraphLimit8 = 71,
  kGraphScale = 72,
};

Obj** argumentOf(Obj** call) { return Slot(call, 1); }

bool topIsComplexScalar() { return TopType() == kComplexKind && TopScalar(); }

// ---- Functions by code ----

void evalByCode(int32_t id, Obj** arg) {
  CalcObj(arg);
  if (topIsComplexScalar()) return PushComplex(EvComplexFunction(id, PopComplex()));
  const double x = PopReal();
  const double r = EvRealFunction(id, x);
  // NaN is taken to mean that the function has no real value at x, so it is evaluated again at x +
  // 0i and the result pushed as a complex number.
  if (std::isnan(r)) return PushComplex(EvComplexFunction(id, {x, 0}));
  PushReal(r);
}

// ---- List insertion ----

// Evaluates a tree that must give a scalar.
void pushScalar(Obj** tree, Obj** call) {
  CalcObj(tree);
  if (!TopScalar()) ErrorNObj(kErrNotScalar, call);
}

// (list, position, value): the value inserted before entry k of the list,
// k clamped to the list's ends; a scalar list gives (value, list) for k = 0
// and (list, value) for any other k.
void listInsert(Obj** obj) {
  Obj** args = argumentOf(obj);
  if ((*args)->type != 'm') ErrorNObj(kErrNotAFunction, obj);
  int rows = 0, cols = 0;
  GetMatDims(args, &rows, &cols);
  if (rows != 1 || cols != 3) ErrorNObj(kErrNotAFunction, obj);
  CalcObj(Slot(args, 1));
  const int32_t k = PopInt();
  CalcObj(Slot(args, 0));
  // List and value are popped as trees and owned here, so they are disposed even when a later
  // evaluation raises an error.
  OwnedTree list{PopObj()};
  CalcObj(Slot(args, 2));
  OwnedTree value{PopObj()};
  // An unknown list contributes no entries: the result is the value alone, a scalar and not a
  // matrix of one element.
  if (IsUnk(list.tree)) return pushScalar(value.tree, obj);
  // The entries are borrowed from the two owned trees, which must outlive the loop that evaluates
  // them.
  std::vector<Obj**> entries;
  if ((*list.tree)->type == 'm') {
    for (int32_t i = 0; i < (*list.tree)->count; ++i) entries.push_back(Slot(list.tree, i));
  } else {
    entries.push_back(list.tree);
  }
  const int32_t n = static_cast<int32_t>(entries.size());
  if (n + 1 > kMaxMatrixDimension) ErrorNObj(kErrShape, obj);
  // With three entries, k = 1 puts the value between the first and the second, and k = 9 is
  // clamped to 3, which appends it.
  const int32_t at = (*list.tree)->type == 'm' ? std::clamp(k, 0, n) : k != 0;
  entries.insert(entries.begin() + at, value.tree);
  for (Obj** e : entries) pushScalar(e, obj);
  ScalarToMatrixStack(1, n + 1);
}

// ---- Subscripted functions ----

void logToBase(Obj** base, Obj** arg) {
  // The argument decides the path: a complex scalar takes both logarithms as complex, anything
  // else is popped as a real. For base 2 and argument 8 the result is ln 8 / ln 2 = 3.
  CalcObj(arg);
  if (topIsComplexScalar()) {
    const cx z = PopComplex();
    CalcObj(base);
    return PushComplex(cDiv(cLog(z), cLog(PopComplex())));
  }
  const double x = PopReal();
  // A negative real argument gives NaN at once, with the base left unevaluated.
  if (x < 0) return PushReal(oNAN);
  CalcObj(base);
  const double b = PopReal();
  // log 0 is minus infinity in every base above 1, plus infinity below.
  PushReal((x == 0 ? oNegInfinity : std::log(x)) / std::log(b));
}

void besselOfOrder(int32_t id, Obj** order, Obj** arg) {
  CalcObj(arg);
  if (topIsComplexScalar()) {
    // The complex argument is removed first, so that NaN is the one entry the call leaves.
    PopBytes();
    return PushReal(oNAN);
  }
  const double x = PopReal();
  CalcObj(order);
  const double n = PopReal();
  switch (id) {
    case kPredefBesselJ: return PushReal(BesselJValue(n, x));
    case kPredefBesselY: return PushReal(BesselYValue(n, x));
    case kPredefBesselI: return PushReal(BesselIValue(n, x));
    default: return PushReal(BesselKValue(n, x));
  }
}

// ---- User-defined functions ----

// The argument slots the formals take, restored in the reverse order of
// binding whatever ends the call.
struct Bindings {
  // Each slot is saved with its former content. If one letter is bound twice, the second record
  // holds the first binding, so only undoing in reverse order brings back the outer value.
  std::vector<std::pair<uint8_t**, uint8_t*>> saved;
  void bind(Obj** wild, uint8_t* entry) {
    uint8_t** slot = GetCalcWild(wild);
    saved.emplace_back(slot, *slot);
    *slot = entry;
  }
  ~Bindings() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) *it->first = it->second;
  }
};

Obj** checkedFormal(Obj** formal, Obj** left) {
  if ((*formal)->type != '`') ErrorNObj(kErrFormalNotWildcard, left);
  return formal;
}

// ---- Graph limits ----

Obj** enclosingGraph() {
  // Climbs from TheTheory through the parents, so the innermost graph wins.
  for (Obj** t = TheTheory; t; t = (*t)->parent) {
    if (IsGraph(t)) return t;
  }
  return nullptr;
}

// The span |b - a| of a range of the enclosing graph, on the stack.
void pushSpan(int32_t range) {
  // Pushes b, then a, and forms b + (-a). A range from 5 to 2 gives -3, which AbsStack turns into
  // 3.
  PushGVar(range, range, 1);
  PushGVar(range, range, 0);
  NegStack();
  AddStack();
  AbsStack();
}
}  // namespace

void caFcall(Obj** obj) {
  Obj** name = Slot(obj, 0);
  // The name, and the base of a subscripted name, are encoded before the lookups that identify
  // them.
  EncodeOneObj(name);
  if ((*name)->type == '_') EncodeOneObj(Slot(name, 0));
  if (const int32_t id = PredefID(name)) return EvalPredefFunc(id, obj);
  if ((*name)->type == '_' && EvalSubscriptedPredef(name, obj)) return;
  // Definitions are followed only while ThruVars is set; otherwise a name that is not predefined
  // ends in the error below.
  if (ThruVars && IsKnowable(name)) return EvalUserDef(name, obj);
  ErrorNObj((*name)->type == '\'' ? kErrNotAVariable : kErrNotAFunction, obj);
}

void EvalPredefFunc(int32_t id, Obj** obj) {
  if ((id & kNonScalarMask) != kNonScalarIds) return evalByCode(id, argumentOf(obj));
  if (id == kPredefListInsert) return listInsert(obj);
  EvNonScalar(obj, id);
}

bool EvalSubscriptedPredef(Obj** firstson, Obj** obj) {
  // The code is that of the name without its subscript. A false return has evaluated nothing, so
  // the caller can still try a user's definition.
  const int32_t id = PredefSubID(firstson);
  Obj** subscript = Slot(firstson, 1);
  switch (id) {
    case kPredefLog10:
    case kPredefLn: logToBase(subscript, argumentOf(obj)); return true;
    case kPredefBesselJ:
    case kPredefBesselY:
    case kPredefBesselI:
    case kPredefBesselK: besselOfOrder(id, subscript, argumentOf(obj)); return true;
    default: return false;
  }
}

void EvalUserDef(Obj** firstson, Obj** obj) {
  Obj** definition = nullptr;
  GetVarValue(firstson, &definition, nullptr, nullptr, nullptr, nullptr, true, false);
  if (!definition) ErrorNObj(kErrNotAFunction, obj);
  // A definition of type 'N' is a table to be looked up with the argument. Any other is the right
  // side of an equation, and CalcFunc needs the whole equation, hence the parent.
  if ((*definition)->type == 'N') {
    CalcTabulation(argumentOf(obj), definition);
  } else {
    GoDeeper(obj);
    CalcFunc(argumentOf(obj), (*definition)->parent);
    ComeBack();
    oTakeABreath();
  }
  AppendConting(nullptr, definition);
}

void CalcFunc(Obj** args, Obj** definition) {
  if (!definition || (*definition)->type != '=' || (*Slot(definition, 0))->type != ';') {
    ErrorNObj(kErrNotAFunction, definition);
  }
  Obj** left = Slot(definition, 0);
  Obj** formals = Slot(left, 1);
  // The depth before the arguments tells how much to drop at the end: two arguments and the value
  // make base.depth + 3, so two entries go from beneath the value.
  const StackMark base = MarkStack();
  std::vector<std::pair<Obj**, uint8_t*>> arguments;
  // A single formal takes the whole argument, even a matrix; several formals need a matrix with as
  // many elements.
  if ((*formals)->type != 'm') {
    CalcObj(args);
    arguments.emplace_back(checkedFormal(formals, left), cStackLevel);
  } else {
    Obj** call = (*args)->parent;
    if ((*args)->type != 'm') ErrorNObj(kErrArgumentCount, call);
    const int32_t n = (*args)->count;
    if (n > kMaxArguments) ErrorNObj(kErrTooManyArguments, definition);
    if (n != (*formals)->count) ErrorNObj(kErrArgumentCount, call);
    for (int32_t i = 0; i < n; ++i) {
      CalcObj(Slot(args, i));
      arguments.emplace_back(checkedFormal(Slot(formals, i), left), cStackLevel);
    }
  }
  // Binding waits until all arguments are evaluated, because they may use the caller's wildcards.
  // In f(a) = g(a + 1) with g(a) = 2a, the a of a + 1 must still be f's argument.
  Bindings bindings;
  for (const auto& [formal, entry] : arguments) bindings.bind(formal, entry);
  CalcObj(Slot(definition, 1));
  // The value takes the place of the arguments.
  DropStack(1, cStackDepth - base.depth - 1);
}

void EvIntConstant(int32_t id) {
  switch (id) {
    case kPredefPi: return PushReal(oPi);
    case kPredefE: return PushReal(oE);
    case kPredefInfinity: return PushReal(oInfinity);
    case kPredefI: return PushComplex({0, 1});
    case kPredefDegree: return PushReal(kDegree);
    case kGraphLimit1: return PushGVar(0, -1, 0);
    case kGraphLimit2: return PushGVar(0, -1, 1);
    case kGraphLimit3: return PushGVar(1, 2, 0);
    case kGraphLimit4: return PushGVar(1, 2, 1);
    case kGraphLimit5: return PushGVar(-1, 0, 1);
    case kGraphLimit6: return PushGVar(-1, 0, 0);
    case kGraphLimit7: return PushGVar(-1, 1, 0);
    case kGraphLimit8: return PushGVar(-1, 1, 1);
    // A quarter of the sum of the first two spans: spans of 4 and 6 give 2.5.
    case kGraphScale:
      pushSpan(0);
      pushSpan(1);
      AddStack();
      PushReal(0.25);
      MultStack();
      return;
    default: oError(kErrBadConstant);
  }
}

void PushGVar(int32_t offset2d, int32_t offset3d, int32_t which) {
  Obj** graph = enclosingGraph();
  // Type 'G' uses offset2d and other graphs offset3d. A negative offset means that this kind of
  // graph lacks the limit, which then becomes NaN, as it does outside a graph.
  const int32_t offset = !graph ? -1 : (*graph)->type == 'G' ? offset2d : offset3d;
  if (offset < 0) return PushReal(oNAN);
  Obj** range = Slot(graph, FirstSubObj(graph) + offset);
  Obj** end = range && (*range)->count > which ? Slot(range, which) : nullptr;
  if (!end) return PushReal(oNAN);
  CalcObj(end);
}

bool NotRecursive(Obj** var, char relop) {
  if (relop != '=' && relop != 'f' && relop != 'd') return true;
  // The trial may run in the middle of another evaluation, so the stack level and ThruVars are
  // noted here and put back afterwards.
  const StackMark level = MarkStack();
  const uint8_t thruVars = ThruVars;
  ThruVars = 1;
  const int16_t code = oPROTECT({
    switch (relop) {
      case '=': CalcObj(var); break;
      case 'f': {
        // The trial call is built around a copy of var, with zero as its argument, and disposed at
        // the end of the block.
        OwnedTree call{nFFcall(DupObj(var), nZero())};
        CalcObj(call.tree);
        break;
      }
      default: {
        OwnedTree product{nTimes(NewPredef(kPredefD), DupObj(var))};
        CalcObj(product.tree);
        break;
      }
    }
  });
  // Removes the trial's value after a success as well as whatever a failed trial left behind.
  CutStack(level);
  ThruVars = thruVars;
  if (code) oDropError();
  // Only the error for too deep nesting counts as recursion; a definition that fails for another
  // reason still returns true.
  return code != kErrTooDeep;
}
