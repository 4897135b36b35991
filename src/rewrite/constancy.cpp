#include "rewrite/constancy.h"

#include "base/memory.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "rewrite/equiv.h"

Obj** recurCheck[2] = {};

namespace {
constexpr int16_t kErrNotAVariable = 13201;
// The matrix-size functions and the ids after them, whose value does not
// depend on the entries of their argument.
constexpr int32_t kFirstSizeFunction = 144;
constexpr int32_t kLastSizeFunction = 159;
constexpr char kTableDefinition = 'N';

using Test = uint8_t (*)(Obj** e, Obj** v);

// Enters a definition for the nested test about it: recurCheck shows the
// two most recent, and the whole chain of entered definitions is kept so
// that definitions referring to each other in a longer ring end too. Both
// are put back when the test ends, also when it raises.
class EnteredDefinition {
 public:
  explicit EnteredDefinition(Obj** definition)
      : definition_(definition), outer_(innermost), saved_{recurCheck[0], recurCheck[1]} {
    innermost = this;
    recurCheck[0] = recurCheck[1];
    recurCheck[1] = definition;
  }
  ~EnteredDefinition() {
    innermost = outer_;
    recurCheck[0] = saved_[0];
    recurCheck[1] = saved_[1];
  }
  EnteredDefinition(const EnteredDefinition&) = delete;
  EnteredDefinition& operator=(const EnteredDefinition&) = delete;

  static bool isEntered(Obj** definition) {
    for (const EnteredDefinition* d = innermost; d; d = d->outer_) {
      if (d->definition_ == definition) return true;
    }
    return false;
  }

 private:
  static inline EnteredDefinition* innermost = nullptr;
  Obj** definition_;
  EnteredDefinition* outer_;
  Obj** saved_[2];
};

// The defining expression of a knowable variable (a table prop for a
// tabulated function); null when it has none.
Obj** definitionOf(Obj** x) {
  Obj** definition = nullptr;
  GetVarValue(x, &definition, nullptr, nullptr, nullptr, nullptr, false, false);
  return definition;
}

bool hasTemporaryValue(Obj** x) {
  uint8_t type = 0;
  GetVarValue(x, nullptr, &type, nullptr, nullptr, nullptr, false, false);
  return type != 0;
}

bool isHeldConstant(Obj** x) {
  uint8_t constant = 0;
  GetVarConstant(x, &constant);
  return constant != 0;
}

// Asks test about the definition of x; returns whether that settled the
// question. A table definition settles it as no; a definition already being
// tested (definitions that refer to each other) or a nearly exhausted stack
// leaves it unsettled.
bool fromDefinition(Obj** x, Obj** v, Test test, uint8_t* answer) {
  *answer = 0;
  Obj** definition = definitionOf(x);
  if (!definition) return false;
  if ((*definition)->type == kTableDefinition) return true;
  if (oStackOverflow()) return false;
  if (EnteredDefinition::isEntered(definition)) {
    recurCheck[0] = recurCheck[1] = nullptr;
    return false;
  }
  EnteredDefinition entered(definition);
  *answer = test(definition, v);
  return true;
}

// Constancy of a knowable variable x; returns whether it settled the question.
bool icKnowable(Obj** x, Obj** v, uint8_t* answer) {
  *answer = 0;
  if (v && Equivalent(x, v)) return true;
  *answer = 1;
  if (isHeldConstant(x) || hasTemporaryValue(x)) return true;
  if (v && IsKnowable(v) && IsIndependent(x, v)) return true;
  return fromDefinition(x, v, IsConstant, answer);
}

// Linearity of a knowable variable x: constant means linear, else its
// definition decides.
bool ilKnowable(Obj** x, Obj** v, uint8_t* answer) {
  if (icKnowable(x, v, answer) && *answer) return true;
  return fromDefinition(x, v, IsLinear, answer);
}

bool allChildren(Obj** e, Obj** v, Test test) {
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) {
    if (!test(Slot(e, i), v)) return false;
  }
  return true;
}

bool isPredefined(Obj** x) { return PredefID(x) != kPredefNone; }

void always(Obj**, Obj**, uint8_t* answer) { *answer = 1; }
void never(Obj**, Obj**, uint8_t* answer) { *answer = 0; }
void icAllMust(Obj** e, Obj** v, uint8_t* answer) { *answer = allChildren(e, v, IsConstant); }
void icWild(Obj** e, Obj**, uint8_t* answer) { *answer = (*e)->data.strval[0] < 'o'; }

void icVarRef(Obj** x, Obj** v, uint8_t* answer) {
  if (GetClass(x) == 1) {
    *answer = 1;
  } else if (isPredefined(x)) {
    *answer = 0;
  } else {
    icKnowable(x, v, answer);
  }
}

void icSym(Obj** x, Obj** v, uint8_t* answer) {
  if (EncodeVar(x) == 'v') return icVarRef(x, v, answer);
  ReCompile = 1;
  *answer = 1;
}

void icIndex(Obj** x, Obj** v, uint8_t* answer) {
  if (IsKnowable(x) && icKnowable(x, v, answer)) return;
  *answer = !oStackOverflow() && IsConstant(Slot(x, 0), v) && IsConstant(Slot(x, 1), v);
}

// f(arg); a family of functions f_k is constant when k is. A call is linear
// exactly when it is constant.
void icFcall(Obj** call, Obj** v, uint8_t* answer) {
  Obj** function = Slot(call, 0);
  if (IsConstant(Slot(call, 1), v)) {
    *answer = (*function)->type != '_' || IsConstant(Slot(function, 1), v);
  } else {
    const int32_t id = PredefID(function);
    *answer = id >= kFirstSizeFunction && id <= kLastSizeFunction;
  }
}

void ilAllMust(Obj** e, Obj** v, uint8_t* answer) { *answer = allChildren(e, v, IsLinear); }
void ilOperandConstant(Obj** e, Obj** v, uint8_t* answer) { *answer = IsConstant(Slot(e, 0), v); }
void ilBothConstant(Obj** e, Obj** v, uint8_t* answer) { *answer = allChildren(e, v, IsConstant); }
void ilParen(Obj** e, Obj** v, uint8_t* answer) { *answer = IsLinear(Slot(e, 0), v); }

// At most one factor varies, and that one is linear.
void ilMult(Obj** e, Obj** v, uint8_t* answer) {
  Obj** varying = nullptr;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) {
    if (IsConstant(Slot(e, i), v)) continue;
    *answer = 0;
    if (varying) return;
    varying = Slot(e, i);
  }
  *answer = !varying || IsLinear(varying, v);
}

void ilDiv(Obj** e, Obj** v, uint8_t* answer) {
  *answer = IsLinear(Slot(e, 0), v) && IsConstant(Slot(e, 1), v);
}

void ilPow(Obj** e, Obj** v, uint8_t* answer) {
  Obj** base = Slot(e, 0);
  Obj** exponent = Slot(e, 1);
  *answer = IsConstant(exponent, v) &&
            (IsZero(exponent) || IsConstant(base, v) || (IsOne(exponent) && IsLinear(base, v)));
}

void ilVarRef(Obj** x, Obj** v, uint8_t* answer) {
  if (v && (*v)->type == 'v' && GetVarDef(x) == GetVarDef(v)) {
    *answer = 1;
  } else if (GetClass(x) == 1 || isPredefined(x)) {
    *answer = IsConstant(x, v);
  } else {
    ilKnowable(x, v, answer);
  }
}

void ilSym(Obj** x, Obj** v, uint8_t* answer) {
  if (EncodeVar(x) == 'v') return ilVarRef(x, v, answer);
  ReCompile = 1;
  ErrorNObj(kErrNotAVariable, x);
}

void ilIndex(Obj** x, Obj** v, uint8_t* answer) {
  if (IsKnowable(x)) {
    if (v && Equivalent(x, v)) {
      *answer = 1;
      return;
    }
    if (ilKnowable(x, v, answer)) return;
  }
  *answer = !oStackOverflow() && IsLinear(Slot(x, 0), v) && IsConstant(Slot(x, 1), v);
}

bool fillTables() {
  FillMsgTable<ConstancyHandler>(IsConMsg, never,
                                 {{"inr", always},
                                  {"?ps&l", never},
                                  {"`", icWild},
                                  {"'", icSym},
                                  {"v", icVarRef},
                                  {"_", icIndex},
                                  {";", icFcall},
                                  {"!$%()*+,-/:<=>[\\]^acdjmx{|", icAllMust}});
  FillMsgTable<ConstancyHandler>(IsLinMsg, never,
                                 {{"inr", always},
                                  {"\"&<=>?[\\]`jpsx{|)l", never},
                                  {"+,-:am", ilAllMust},
                                  {"*cd", ilMult},
                                  {"/", ilDiv},
                                  {"^", ilPow},
                                  {"%!", ilOperandConstant},
                                  {"$", ilBothConstant},
                                  {"(", ilParen},
                                  {";", icFcall},
                                  {"_", ilIndex},
                                  {"v", ilVarRef},
                                  {"'", ilSym}});
  return true;
}
}  // namespace

MsgTable<ConstancyHandler> IsConMsg;
MsgTable<ConstancyHandler> IsLinMsg;
static const bool tablesFilled = fillTables();

uint8_t IsConstant(Obj** e, Obj** v) {
  uint8_t answer = 0;
  IsConMsg[TypeIndex(e)](e, v, &answer);
  return answer;
}

uint8_t IsLinear(Obj** e, Obj** v) {
  uint8_t answer = 0;
  IsLinMsg[TypeIndex(e)](e, v, &answer);
  return answer;
}
