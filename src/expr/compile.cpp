/*
 * Rewrites a theory's expression tree in place and then fills the theories' knowledge tables from
 * the result. EncodeObj sends each node through EncodeMsg to the handler of its kind; the call and
 * product handlers encode their children first and then judge them by class. MiniCompile makes one
 * such pass and records the definitions afterwards, while Compile repeats strong passes until none
 * asks for another and then checks the declarations. The passes are steered by globals:
 * StrongCompile lets parentheses and number texts be converted, and GroupDeSize holds back layout
 * of single changes.
 */
#include "expr/compile.h"

#include "base/error.h"
#include "base/errordialog.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "expr/conclusion.h"
#include "expr/hooks.h"
#include "expr/outline.h"
#include "numeric/table.h"
#include "base/breath.h"

uint8_t ReCompile = 1;
uint8_t ReMiniCompile = 1;
uint8_t StrongCompile = 0;
uint8_t QueryForNewNames = 1;
uint8_t GroupDeSize = 0;
uint8_t CheckTheoryValidity = 1;

MsgTable<EncodeHandler> EncodeMsg;

namespace {
enum : int16_t {
  kErrNotCompiledYet = 13181,
  kErrDeclaredTwice = 13202,
  kErrNameIsExpression = 13203,
};
constexpr uint8_t kFunctionClass = 5;

void reLayOut(Obj** obj) {
  if (!GroupDeSize) DocumentHooks().reLayOut(obj);
}

// The count is read afresh on each turn because enFcall can replace a child of a product by two
// operands while this loop stands on it; the second operand is then visited at the next index.
void encodeChildren(Obj** obj) {
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) EncodeObj(Slot(obj, i));
}

void enAll(Obj** obj) { encodeChildren(obj); }

void enSym(Obj** obj) { EEncodeVar(obj, StrongCompile, !GroupDeSize); }

void enParen(Obj** obj) {
  if (!StrongCompile) return;
  EncodeObj(Slot(obj, 0));
  // Taken only after encoding, since an inner parenthesis puts its own content into this slot:
  // ((x)) ends as x.
  Obj** content = TakeObj0(obj);
  SetMe(obj, content);
  if (GroupDeSize) {
    DocumentHooks().markForReLayout(content);
  } else {
    DocumentHooks().reLayOut(content);
  }
}

void enNum(Obj** obj) {
  if (!StrongCompile) return;
  EncodeNum(obj);
  if (!GroupDeSize) {
    DocumentHooks().reLayOut(obj);
    oTakeABreath();
  }
}

// The head must have class 5 and the argument a lower one, so two function names side by side are
// not a call.
bool isFunctionCall(Obj** head, Obj** argument) {
  return GetClass(head) >= kFunctionClass && GetClass(argument) < kFunctionClass;
}

// A call whose head is no function is a product; inside a product its two
// operands take its place.
void enFcall(Obj** call) {
  encodeChildren(call);
  if (isFunctionCall(Slot(call, 0), Slot(call, 1))) return;
  DocumentHooks().elevateUndo(call);
  (*call)->type = '*';
  Obj** parent = (*call)->parent;
  if (!parent || (*parent)->type != '*') {
    reLayOut(call);
    return;
  }
  DocumentHooks().elevateUndo(parent);
  // The index is read while the call is still in its parent. With a call x(b) at index 1 of a *
  // x(b), b goes in at 2 and x then replaces the call at 1, giving a * x * b.
  const int32_t at = (*call)->parentindex;
  Obj** second = TakeObj1(call);
  Obj** first = TakeObj0(call);
  InsertObj(parent, at + 1, second);
  SetObj(parent, at, first);
  reLayOut(parent);
}

// A function name followed by a non-function in a product becomes a call.
void enMult(Obj** product) {
  encodeChildren(product);
  bool changed = false;
  // Goes from right to left so that nested calls build up: in sin cos x, cos and x join first, and
  // sin then finds a non-function after it. From the left, sin would meet the bare name cos and
  // stay a factor.
  for (int32_t i = (*product)->count - 2; i >= 0; --i) {
    if (!isFunctionCall(Slot(product, i), Slot(product, i + 1))) continue;
    DocumentHooks().elevateUndo(product);
    changed = true;
    if ((*product)->count == 2) {
      (*product)->type = ';';
      break;
    }
    Obj** argument = TakeObj(product, i + 1);
    DeleteObj(product, i + 1, i + 2);
    Obj** head = TakeObj(product, i);
    SetObj(product, i, NewBin(';', head, argument));
  }
  if (changed) reLayOut(product);
}

void enIndex(Obj** obj) {
  EncodeObj(Slot(obj, 0));
  EncodeObj(Slot(obj, 1));
}

void enVarDef(Obj** prop) {
  while ((*Slot(prop, 0))->type == '(') SetObj0(prop, TakeObj0(Slot(prop, 0)));
}

void enTable(Obj** table) {
  Obj** name = TableOf(table)->funcname;
  if ((*name)->type == '*' && (*name)->count == 2) {
    (*name)->type = ';';
    DocumentHooks().markForReLayout(name);
  }
  name = TableOf(table)->funcname;
  // Head and argument are encoded separately, because enFcall would turn the call back into a
  // product when the head is no function.
  if ((*name)->type == ';') {
    EncodeObj(Slot(name, 0));
    EncodeObj(Slot(name, 1));
  } else {
    EncodeObj(name);
  }
  RefreshTable(table);
}

void enMissing(Obj**) { oASSERT(!"EncodeMsg: a kind without encoding"); }

bool fillEncodeTable() {
  FillMsgTable<EncodeHandler>(EncodeMsg, enMissing,
                              {{"!$%)+,-/:<=>?[\\]^`acdfijlmprsvx{|ABCDFGHILMOPQRSTXYZ", enAll},
                               {"'", enSym},
                               {"(", enParen},
                               {"n", enNum},
                               {";", enFcall},
                               {"*", enMult},
                               {"_", enIndex},
                               {"V", enVarDef},
                               {"N", enTable}});
  return true;
}
// Must stay below EncodeMsg: objects of one source file are initialized in the order they are
// defined.
const bool encodeTableFilled = fillEncodeTable();


// Selected parentheses move to their contents before they are removed.
void moveSelectionIntoParens() {
  if (!TheSelection) return;
  for (Sel* s = TheSelection; s->obj; ++s) {
    if ((*s->obj)->type != '(') continue;
    while ((*s->obj)->type == '(') s->obj = Slot(s->obj, 0);
    s->whole = kSelWhole;
  }
}

// A range inside a node that became a call selects the call whole.
void widenSelectionOnCalls() {
  if (!TheSelection) return;
  for (Sel* s = TheSelection; s->obj; ++s) {
    if ((*s->obj)->type == ';' && (s->whole < -8 || s->whole > -1)) s->whole = kSelWhole;
  }
}

void recordDefinitionsOf(Obj** prop) {
  if (IsEquation(prop) && ConclusionOf(prop)->definition) {
    if (!IsRelational(Slot(prop, 0))) SetDefinitionBit(prop, false);
    bool recorded = false;
    // The kinds are tried in this order and the first that RecordDefinition accepts with 0 ends
    // the search; if none is accepted, the statement loses its definition mark.
    for (char kind : {'=', '<', '>', '[', ']', 'd', 'f', 'o'}) {
      if (RecordDefinition(prop, nullptr, kind) == 0) {
        recorded = true;
        break;
      }
    }
    if (!recorded) SetDefinitionBit(prop, false);
  } else if ((*prop)->type == 'I') {
    RecordIndependence(prop);
  } else if ((*prop)->type == 'N' && TableOf(prop)->definition) {
    RecordTabulation(prop, nullptr);
  }
}

void inheritParentKnowledge(Obj** theory) {
  Obj** parent = (*theory)->parent;
  if (!parent || !IsTheory(parent)) return;
  ObjHandle from = TheoryKnowledge(parent);
  ObjHandle to = TheoryKnowledge(theory);
  for (int32_t i = 0; i < KnowList(from)->count; ++i) {
    knowledge copy = KnowList(from)->records[i];
    // Gives the copy its own elements handle, so that the two tables do not share one.
    if (copy.elements) _ObjHandleCopy(&copy.elements);
    KnowList(to)->records[i] = copy;
  }
}

void AcquireKnowledge(Obj** theory) {
  const int16_t code = oPROTECT({
    ResetTheory();
    SetTheory(theory);
    inheritParentKnowledge(theory);
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) recordDefinitionsOf(Slot(theory, i));
    ResetTheory();
  });
  // The error is dropped in both cases so that nested theories still get their turn; the
  // statements after the failing one go unrecorded in this theory.
  if (code == kErrNotCompiledYet) {
    oDropError();
  } else if (code) {
    oErrorDialog(code);
    oDropError();
  }
}

void reportDoubleDeclaration(Obj** prop, Obj** other) {
  ZeroTheSel();
  if (ExposeAndSelectThis(other) != other) {
    ZeroTheSel();
    ExposeAndSelectThis(prop);
  } else {
    ExposeThis(prop);
  }
  ErrorNObjDialog(kErrDeclaredTwice, Slot(prop, 0));
}

void ckTheory(Obj** theory) {
  if (!CheckTheoryValidity) return;
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (IsTheory(prop)) {
      ckTheory(prop);
      continue;
    }
    if ((*prop)->type != 'V') continue;
    Obj** name = Slot(prop, 0);
    if ((*name)->type == '\'') {
      Obj** other = VarLookup(theory, name);
      Obj** parent = (*theory)->parent;
      // Finding the declaration itself is no duplicate; only then is the enclosing theory
      // searched.
      if (other == prop) other = nullptr;
      if (!other && parent && IsTheory(parent)) other = VarLookup(parent, name);
      if (other) reportDoubleDeclaration(prop, other);
    } else if ((*name)->type != '?') {
      ExposeAndSelectThis(prop);
      ErrorNObj(kErrNameIsExpression, name);
    }
  }
}
}  // namespace

void EncodeObj(Obj** obj) {
  oASSERT(obj && (*obj)->type >= ' ' && (*obj)->type <= '~');
  EncodeMsg[TypeIndex(obj)](obj);
}

void EncodeOneObj(Obj** obj) {
  if ((*obj)->type == '\'') {
    EncodeVar(obj);
  } else if ((*obj)->type == 'n') {
    EncodeNum(obj);
  }
}

// A theory is filled before those nested in it, because each starts from a copy of its parent's
// records.
void AcquireAllKnowledge(Obj** theory) {
  ResetKnowledge(theory);
  AcquireKnowledge(theory);
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    if (IsTheory(Slot(theory, i))) AcquireAllKnowledge(Slot(theory, i));
  }
}

void MiniCompile(Obj** theory, bool strong) {
  // Done before encoding, which takes the parenthesis nodes out of the tree and would leave the
  // selection pointing at them.
  if (strong) moveSelectionIntoParens();
  StrongCompile = strong;
  EncodeObj(theory);
  widenSelectionOnCalls();
  AcquireAllKnowledge(theory);
  StrongCompile = 0;
}

void Compile(Obj** theory) {
  QueryForNewNames = 1;
  Obj** t = theory;
  for (;;) {
    // Cleared before the pass so that a request made during it shows afterwards; the next pass
    // then starts from the root, even if this one began lower.
    ReCompile = 0;
    ReallocAllKnowledge(t);
    MiniCompile(t, true);
    if (!ReCompile) break;
    t = RootObj(t);
  }
  ckTheory(t);
}

void CheckReCompile() {
  if (!ReCompile && !ReMiniCompile) return;
  GroupDeSize = 0;
  if (ReCompile) {
    Compile(MainTheory);
  } else {
    MiniCompile(MainTheory, false);
  }
  ReCompile = 0;
  ReMiniCompile = 0;
}

// Leaves a pending full compile pending.
void CheckReMiniCompile() {
  if (!ReMiniCompile) return;
  GroupDeSize = 0;
  MiniCompile(MainTheory, false);
  ReMiniCompile = 0;
}

void VirginCompile(Obj** theory) {
  GroupDeSize = 1;
  Compile(theory);
  ReCompile = 0;
  ReMiniCompile = 0;
  GroupDeSize = 0;
}

void ForceReCompile() {
  const int16_t code = oPROTECT({
    VirginCompile(MainTheory);
    DocumentHooks().reLayOutDocument();
  });
  // The error is held until the selection is highlighted again, then raised to the caller.
  if (code) {
    DocumentHooks().highlightSelection(true);
    oCheck(code);
  }
}
