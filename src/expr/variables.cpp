/*
 * Finds the declaration of a name, turns name symbols into references to it and back, and makes
 * new declarations. NameLookup searches from a theory outwards; EncodeVar rewrites a symbol in
 * place as a reference to the V prop found, and DecodeVar turns it back. EEncodeVar adds the path
 * for unknown names: it settles how to declare the name, inserts the V prop and binds again. The
 * predefined meanings of the name in question travel through displayid1 to displayid3, which the
 * next query overwrites.
 */
#include "expr/variables.h"

#include <cstring>

#include "base/error.h"
#include "base/objmem.h"
#include "expr/construct.h"
#include "expr/dialogwidget.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/hooks.h"
#include "expr/keychars.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/nameindex.h"
#include "expr/outline.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "rewrite/equiv.h"

int32_t displayid1 = 0;
int32_t displayid2 = 0;
int32_t displayid3 = 0;

namespace {
constexpr int32_t kIndepEachOther = 1;
constexpr int64_t kArbIndexModulus = 1'000'000'000;


// The item code keeps the menu number above the low 8 bits, so item must stay below 256: menu 180
// with item 2 gives 180 * 256 + 2 = 46082.
void setPopup(popm* popup, int32_t menu, int32_t item, int32_t value) {
  popup->zone = {};
  popup->rootmenu = menu;
  popup->item = menu << 8 | item;
  popup->value = value;
  popup->fontix = 0;
}

// A name from the settings may serve for arbitrary constants when every
// character of it may stand in a typed name and a symbol node has room for
// it.
bool isUsableName(const char* name) {
  // A length of kStrvalSize means that no terminator was found in the room a symbol has, so such a
  // name is refused like an empty one.
  const size_t len = strnlen(name, kStrvalSize);
  if (len == 0 || len >= kStrvalSize) return false;
  for (size_t i = 0; i < len; ++i) {
    if (!IsSymbolicChar(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// The class proposed for an unknown name: a function when it stands right
// before a parenthesised operand, a matrix when set equal to one.
int32_t proposedClass(Obj** name) {
  Obj** parent = (*name)->parent;
  if (!parent) return 2;
  const int32_t at = (*name)->parentindex;
  if ((*parent)->type == '*' && at + 1 < (*parent)->count && (*Slot(parent, at + 1))->type == '(') return 5;
  if ((*parent)->type == '=' && at == 0 && (*SkipParens(Slot(parent, 1)))->type == 'm') return 3;
  return 2;
}

// The one meaning of a name that is the short name of exactly one
// predefined function (exp, ln, sin ...), left in displayid1; 0 for any
// other name.
int32_t soleFunctionMeaning(Obj** name) {
  LookupShortname((*name)->data.strval, &displayid1, &displayid2, &displayid3);
  for (int32_t* id : {&displayid1, &displayid2, &displayid3}) *id = *id < 0 ? 0 : *id;
  // A second meaning makes the name ambiguous, so the user has to choose.
  if (!displayid1 || displayid2) return 0;
  const int32_t row = IDToRow(displayid1);
  return row >= 0 && IntrinTable[row].commut == 5 ? displayid1 : 0;
}

// An answer that picks no predefined meaning gives -1, which keeps EEncodeVar from setting a
// behavior.
int32_t meaningOf(int status) {
  switch (status) {
    case kDeclareFirstMeaning: return displayid1;
    case kDeclareSecondMeaning: return displayid2;
    case kDeclareThirdMeaning: return displayid3;
    default: return -1;
  }
}

// The pointer returned belongs to the settings or to the static defaults, so the caller must not
// free it.
const char* arbitraryBaseName(uint8_t type) {
  static const EngineSettings defaults;
  const EngineSettings& prefs = TheEngineSettings ? *TheEngineSettings : defaults;
  const char* name = type == 'r' ? prefs.arbRealName : type == 'i' ? prefs.arbIntName : prefs.arbVarName;
  if (isUsableName(name)) return name;
  return type == 'r' ? defaults.arbRealName : type == 'i' ? defaults.arbIntName : defaults.arbVarName;
}
}  // namespace

namespace {
// Names are short: loops in line cost less than calls.
bool holdsBlank(const char* text) {
  for (; *text; ++text)
    if (*text == ' ') return true;
  return false;
}

bool sameText(const char* a, const char* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}
}  // namespace

// The innermost declaration wins, because the walk goes up through the parents and returns at the
// first match.
Obj** NameLookup(Obj** theory, const char* text) {
  oASSERT(!holdsBlank(text));
  for (Obj** t = theory; t; t = (*t)->parent) {
    if (!IsTheory(t)) continue;
    Obj** indexed = nullptr;
    // True from the index settles this theory: with a null result the walk goes on outwards
    // without scanning the props.
    if (IndexedDeclaration(t, text, &indexed)) {
      if (indexed) return indexed;
      continue;
    }
    for (int32_t i = FirstProp(t); i < (*t)->count; ++i) {
      Obj** prop = Slot(t, i);
      if ((*prop)->type != 'V') continue;
      Obj** name = SkipParens(Slot(prop, 0));
      if (!name || (*name)->type != '\'') continue;
      const char* declared = (*name)->data.strval;
      if (sameText(declared, text)) return prop;
    }
  }
  return nullptr;
}

Obj** VarLookup(Obj** theory, Obj** sym) {
  oASSERT((*sym)->type == '\'');
  return NameLookup(theory, (*sym)->data.strval);
}

char EncodeVar(Obj** sym) {
  Obj** vardef = VarLookup(GetObjTheory(sym), sym);
  // The name inside a V prop would find its own definition. It has to stay a symbol, since
  // NameLookup and DecodeVar read its text there.
  if (!vardef || vardef == (*sym)->parent) return '\'';
  char oldname[4];
  // Saved first, because the fields of the reference take the place of the text.
  std::memcpy(oldname, (*sym)->data.strval, sizeof oldname);
  Obj* node = *sym;
  node->type = 'v';
  node->count = 0;
  node->data.varrefdummy.varref = vardef;
  std::memcpy(node->data.varrefdummy.oldname, oldname, sizeof oldname);
  return 'v';
}

Obj** MakeVarRef(Obj** vardef) {
  Obj** ref = NewObj('v', sizeof(VarRefDummy));
  (*ref)->data.varrefdummy.varref = vardef;
  std::memset((*ref)->data.varrefdummy.oldname, 0, sizeof(VarRefDummy::oldname));
  return ref;
}

// The text comes from the definition as it stands now, not from oldname, so a definition renamed
// since the binding gives its new name.
void DecodeVar(Obj** ref) {
  Obj** name = SkipParens(Slot(GetVarDef(ref), 0));
  if (name && (*name)->type == '\'') {
    char text[kStrvalSize];
    std::memcpy(text, (*name)->data.strval, kStrvalSize);
    MakeItA('\'', ref);
    std::memcpy((*ref)->data.strval, text, kStrvalSize);
    return;
  }
  (*ref)->type = '?';
  DocumentHooks().reLayOut(ref);
}

// The new prop takes namesym itself as its child; a caller that still needs its node passes a
// copy, as EEncodeVar does.
Obj** NewVarDef(Obj** namesym, int32_t commute) {
  Obj** prop = NewObj('V', sizeof(VarDef));
  VarDef* vd = VarDefOf(prop);
  std::memset(vd, 0, sizeof(VarDef));
  vd->varid = kVarIdUncompiled;
  setPopup(&vd->classpop, kClassMenu, commute, commute);
  setPopup(&vd->behaviorpop, kBehaviorMenu, 1, 0);
  (*prop)->count = 1;
  SetObj0(prop, namesym);
  if ((*namesym)->type != '?') DocumentHooks().measureVarName(prop);
  return prop;
}

Obj** Declare(const char* name, int32_t commute, Obj** theory) {
  oASSERT(!std::strchr(name, ' '));
  Obj** prop = NewVarDef(NewSym(name), commute);
  InsertDeclaration(prop, theory);
  return prop;
}

Obj** NewIndep(Obj** subobj, int32_t kind) {
  Obj** prop = NewObj('I', sizeof(Indep));
  Indep* indep = IndepOf(prop);
  std::memset(indep, 0, sizeof(Indep));
  // Any kind other than 1 is stored as 2.
  const int32_t item = kind == kIndepEachOther ? 1 : 2;
  setPopup(&indep->kind, kIndepKindMenu, item, item);
  (*prop)->count = 1;
  SetObj0(prop, subobj);
  return prop;
}

// The base name is bound with strong set, so an undeclared one can bring up the declaration
// question. With arbIndex 7 the subscript is 7 and the settings move on to 8; without settings it
// is 0 each time.
Obj** NewArbitraryConstant(uint8_t type) {
  Obj** name = NewSym(arbitraryBaseName(type));
  EEncodeVar(name, true, false);
  int32_t index = 0;
  if (TheEngineSettings) {
    index = TheEngineSettings->arbIndex;
    // Widened so that adding 1 cannot overflow; 999999999 is followed by 0.
    TheEngineSettings->arbIndex = static_cast<int32_t>((int64_t{index} + 1) % kArbIndexModulus);
  }
  return NewBin('_', name, NewInt(index));
}

int QueryDeclaration(Obj** name, int32_t* pnewclass) {
  oASSERT((*name)->type == '\'');
  LookupShortname((*name)->data.strval, &displayid1, &displayid2, &displayid3);
  for (int32_t* id : {&displayid1, &displayid2, &displayid3}) *id = *id < 0 ? 0 : *id;
  const int32_t meanings = displayid3 ? 3 : displayid2 ? 2 : displayid1 ? 1 : 0;
  // The proposal goes into the dialog and the class chosen comes back in the same variable; the
  // constant, variable and function answers then override it with 1, 2 and 5.
  int32_t varClass = proposedClass(name);
  DialogWidgetObj = name;
  const int status = DocumentHooks().askDeclaration(meanings, &varClass);
  DialogWidgetObj = nullptr;
  *pnewclass = varClass;
  if (status == kDeclareConstant) *pnewclass = 1;
  if (status == kDeclareVariable) *pnewclass = 2;
  if (status == kDeclareFunction) *pnewclass = 5;
  return status;
}

char EEncodeVar(Obj** obj, bool strong, bool resize) {
  const char bound = EncodeVar(obj);
  if (bound == 'v' || !QueryForNewNames) return bound;
  // A weak binding asks nothing: it leaves the symbol alone and flags the need for another
  // compile.
  if (!strong) {
    ReCompile = 1;
    ReMiniCompile = 1;
    return '\'';
  }
  // Class 5 stands when the question is skipped; otherwise QueryDeclaration overwrites it.
  int32_t newclass = 5;
  // A name the program defines as a function is that function: no question.
  const int status = soleFunctionMeaning(obj) ? kDeclareFirstMeaning : QueryDeclaration(obj, &newclass);
  if (status == kDeclareStopAsking) {
    QueryForNewNames = 0;
    return '\'';
  }
  // The definition gets a copy of the name, since the node itself is about to become the
  // reference.
  Obj** prop = NewVarDef(DupObj(obj), newclass);
  if (const int32_t meaning = meaningOf(status); meaning >= 0) SetBehavior(prop, meaning);
  Obj** root = RootObj(obj);
  const bool visible = InsertDeclaration(prop, (*root)->type == 'M' ? root : MainTheory);
  if (visible && resize) DocumentHooks().scrollToShow(prop, kSelWhole, nullptr);
  DocumentHooks().undoSavePropInsert(prop);
  DocumentHooks().variablesChanged();
  ReCompile = 1;
  ReMiniCompile = 1;
  // The lookup that failed at the top can now find the new declaration.
  return EncodeVar(obj);
}

Obj** DeclarePredef(const char* name, int32_t id, Obj** theory) {
  Obj** prop = Declare(name, 2, theory);
  SetBehavior(prop, id);
  return prop;
}

bool IsIndependent(Obj** a, Obj** b) {
  if (IsSameThing(a, b)) return false;
  // The first predefined name of the pair decides, a before b, and no declaration is consulted.
  for (Obj** v : {a, b}) {
    if (const int32_t id = PredefID(v)) return id != kPredefD;
  }
  const knowledge* ka = GetVarKnowledge(a);
  Obj** indepA = ka->independence;
  Obj** indepB = GetVarKnowledge(b)->independence;
  // Sharing one declaration is enough whatever its kind; otherwise a kind 2 declaration on either
  // side is needed.
  if (indepA && indepA == indepB) return true;
  const auto eachOfAll = [](Obj** decl) { return decl && IndepOf(decl)->kind.value == 2; };
  return eachOfAll(indepA) || eachOfAll(indepB);
}

Obj** GetAVariable(Obj** obj, Obj** verbotten1, Obj** verbotten2, int32_t acceptalso, bool acceptpredef) {
  if (IsKnowable(obj)) {
    // An excluded name ends the search of its whole subtree, while a knowable node of an unwanted
    // class is passed over and its children are still searched.
    if ((verbotten1 && IsSameThing(obj, verbotten1)) || (verbotten2 && IsSameThing(obj, verbotten2)) ||
        (PredefID(obj) != 0 && !acceptpredef))
      return nullptr;
    const uint8_t cls = GetClass(obj);
    if ((acceptalso != 0 && cls == acceptalso) || cls == 2) return obj;
  }
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) {
    if (Obj** found = GetAVariable(Slot(obj, i), verbotten1, verbotten2, acceptalso, acceptpredef)) return found;
  }
  return nullptr;
}

namespace {
// Puts a new prop whose expression is the empty slot u in its place and
// selects u.
void insertWithEmptySlotSelected(Obj** prop, Obj** u, Obj** where) {
  InsertProp(prop, where);
  DocumentHooks().reLayOut(prop);
  DocumentHooks().resetUndo();
  DocumentHooks().undoSavePropInsert(prop);
  // The old highlight comes off while TheSelection still describes it, before ZeroTheSel clears
  // that.
  DocumentHooks().highlightSelection(false);
  ZeroTheSel();
  Select(u, kSelWhole);
  ExposeThis(u);
  DocumentHooks().highlightSelection(true);
}
}  // namespace

void DoNewVarDef() {
  if (!MainTheory) return;
  Obj** u = NewUnk();
  insertWithEmptySlotSelected(NewVarDef(u, 2), u, nullptr);
}

void DoNewIndepDecl() {
  if (!MainTheory) return;
  Obj** where = TheSelection && TheSelection[0].obj ? TheSelection[0].obj : nullptr;
  Obj** u = NewUnk();
  insertWithEmptySlotSelected(NewIndep(u, 1), u, where);
}
