#include "expr/variables.h"

#include <cstring>

#include "base/error.h"
#include "base/objmem.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "dialogs/declare.h"
#include "dialogs/palette.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/dialogwidget.h"
#include "notebook/outline.h"
#include "notebook/undo.h"
#include "rewrite/equiv.h"
#include "notebook/views.h"
#include "platform/modaldialog.h"
#include "notebook/notebook.h"

int32_t displayid1 = 0;
int32_t displayid2 = 0;
int32_t displayid3 = 0;

namespace {
constexpr int32_t kIndepEachOther = 1;
enum : int {
  kStatusFirstMeaning = 1,
  kStatusStopAsking = 3,
  kStatusSecondMeaning = 5,
  kStatusThirdMeaning = 6,
  kStatusConstant = 11,
  kStatusVariable = 12,
  kStatusFunction = 15,
};
constexpr int64_t kArbIndexModulus = 1'000'000'000;


void setPopup(popm* popup, int32_t menu, int32_t item, int32_t value) {
  popup->zone = {};
  popup->rootmenu = menu;
  popup->item = menu << 8 | item;
  popup->value = value;
  popup->fontix = 0;
}

// A symbol may stand in an arbitrary-constant name: no blank, no control
// character, and room for it in a symbol node.
bool isUsableName(const char* name) {
  const size_t len = strnlen(name, kStrvalSize);
  if (len == 0 || len >= kStrvalSize) return false;
  for (size_t i = 0; i < len; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c <= ' ' || c == 0x7F) return false;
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


int32_t meaningOf(int status) {
  switch (status) {
    case kStatusFirstMeaning: return displayid1;
    case kStatusSecondMeaning: return displayid2;
    case kStatusThirdMeaning: return displayid3;
    default: return -1;
  }
}

const char* arbitraryBaseName(uint8_t type) {
  static const Prefs defaults;
  const Prefs& prefs = ThePrefs ? *ThePrefs : defaults;
  const char* name = type == 'r' ? prefs.arbRealName : type == 'i' ? prefs.arbIntName : prefs.arbVarName;
  if (isUsableName(name)) return name;
  return type == 'r' ? defaults.arbRealName : type == 'i' ? defaults.arbIntName : defaults.arbVarName;
}
}  // namespace

Obj** NameLookup(Obj** theory, const char* text) {
  oASSERT(!std::strchr(text, ' '));
  for (Obj** t = theory; t; t = (*t)->parent) {
    if (!IsTheory(t)) continue;
    for (int32_t i = FirstProp(t); i < (*t)->count; ++i) {
      Obj** prop = Slot(t, i);
      if ((*prop)->type != 'V') continue;
      Obj** name = SkipParens(Slot(prop, 0));
      if (name && (*name)->type == '\'' && std::strcmp((*name)->data.strval, text) == 0) return prop;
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
  if (!vardef || vardef == (*sym)->parent) return '\'';
  char oldname[4];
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

Obj** GetVarDef(Obj** ref) {
  oASSERT((*ref)->type == 'v' && (*ref)->data.varrefdummy.varref);
  return (*ref)->data.varrefdummy.varref;
}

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
  DeSizeObj(ref);
}

Obj** NewVarDef(Obj** namesym, int32_t commute) {
  Obj** prop = NewObj('V', sizeof(VarDef));
  VarDef* vd = VarDefOf(prop);
  std::memset(vd, 0, sizeof(VarDef));
  vd->varid = kVarIdUncompiled;
  setPopup(&vd->classpop, kClassMenu, commute, commute);
  setPopup(&vd->behaviorpop, kBehaviorMenu, 1, 0);
  (*prop)->count = 1;
  SetObj0(prop, namesym);
  if ((*namesym)->type != '?') SetVarSizes(prop, nullptr);
  return prop;
}

namespace {
// The port names are measured with when no port is given, at the
// screen's resolution, kept for the life of the program.
oMeasurePort* defaultNamePort() {
  static oMeasurePort* port = oNewMeasurePort(oScreenSixteenPoints, 0);
  return port;
}

void measureName(Obj** name, int step, VarSize* size) {
  (*name)->sized = 0;
  SizeTree(name, step);
  const oZone& where = (*name)->where;
  size->height = static_cast<uint16_t>(where.bottom);
  size->width = static_cast<uint16_t>(where.right);
  size->math = static_cast<uint16_t>(where.math);
}
}  // namespace

// The name at the size steps 2 (twice: the fourth entry repeats it), 1 and
// 0; the measuring port stays current afterwards.
void SetVarSizes(Obj** vardef, oMeasurePort* port) {
  Obj** name = Slot(vardef, 0);
  if ((*name)->type == '?') return;
  if ((*name)->type == '(') {
    SetObj0(vardef, TakeObj0(name));
    name = Slot(vardef, 0);
  }
  SetSizePort(port ? port : defaultNamePort());
  VarDef* vd = VarDefOf(vardef);
  measureName(name, 2, &vd->sizes[3]);
  measureName(name, 2, &vd->sizes[2]);
  measureName(name, 1, &vd->sizes[1]);
  measureName(name, 0, &vd->sizes[0]);
  vd->presized = 1;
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
  const int32_t item = kind == kIndepEachOther ? 1 : 2;
  setPopup(&indep->kind, kIndepKindMenu, item, item);
  (*prop)->count = 1;
  SetObj0(prop, subobj);
  return prop;
}

Obj** NewArbitraryConstant(uint8_t type) {
  Obj** name = NewSym(arbitraryBaseName(type));
  EEncodeVar(name, true, false);
  int32_t index = 0;
  if (ThePrefs) {
    index = ThePrefs->arbIndex;
    ThePrefs->arbIndex = static_cast<int32_t>((int64_t{index} + 1) % kArbIndexModulus);
  }
  return NewBin('_', name, NewInt(index));
}

int QueryDeclaration(Obj** name, int32_t* pnewclass) {
  oASSERT((*name)->type == '\'');
  LookupShortname((*name)->data.strval, &displayid1, &displayid2, &displayid3);
  for (int32_t* id : {&displayid1, &displayid2, &displayid3}) *id = *id < 0 ? 0 : *id;
  DeclareAnswers answers{nullptr, proposedClass(name), nullptr};
  DialogWidgetObj = name;
  int status;
  if (displayid3) {
    status = DoDeclareSpecial3Dialog(&answers, InitDeclareSpecial3);
  } else if (displayid2) {
    status = DoDeclareSpecial2Dialog(&answers, InitDeclareSpecial2);
  } else if (displayid1) {
    status = DoDeclareSpecialDialog(&answers, InitDeclareSpecial);
  } else {
    status = DoDeclareNormalDialog(&answers);
  }
  DialogWidgetObj = nullptr;
  *pnewclass = answers.varClass;
  if (status == kStatusConstant) *pnewclass = 1;
  if (status == kStatusVariable) *pnewclass = 2;
  if (status == kStatusFunction) *pnewclass = 5;
  return status;
}

void InitDeclareSpecial() {
  InitItemToLongName(displayid1, 6);
  oEnableDItem(3, true);
}

void InitDeclareSpecial2() {
  InitItemToLongName(displayid1, 7);
  InitItemToLongName(displayid2, 8);
  oEnableDItem(4, true);
}

void InitDeclareSpecial3() {
  InitItemToLongName(displayid1, 8);
  InitItemToLongName(displayid2, 9);
  InitItemToLongName(displayid3, 10);
  oEnableDItem(4, true);
}

char EEncodeVar(Obj** obj, bool strong, bool resize) {
  const char bound = EncodeVar(obj);
  if (bound == 'v' || !QueryForNewNames) return bound;
  if (!strong) {
    ReCompile = 1;
    ReMiniCompile = 1;
    return '\'';
  }
  int32_t newclass = 2;
  const int status = QueryDeclaration(obj, &newclass);
  if (status == kStatusStopAsking) {
    QueryForNewNames = 0;
    return '\'';
  }
  Obj** prop = NewVarDef(DupObj(obj), newclass);
  if (const int32_t meaning = meaningOf(status); meaning >= 0) SetBehavior(prop, meaning);
  Obj** root = RootObj(obj);
  const bool visible = InsertDeclaration(prop, (*root)->type == 'M' ? root : MainTheory);
  if (visible && resize) ResizeToBirddog(prop, kSelWhole, nullptr);
  UndoSavePropIns(prop);
  LayoutNamesInPalette();
  ReCompile = 1;
  ReMiniCompile = 1;
  return EncodeVar(obj);
}

Obj** DeclarePredef(const char* name, int32_t id, Obj** theory) {
  Obj** prop = Declare(name, 2, theory);
  SetBehavior(prop, id);
  return prop;
}

bool IsIndependent(Obj** a, Obj** b) {
  if (IsSameThing(a, b)) return false;
  for (Obj** v : {a, b}) {
    if (const int32_t id = PredefID(v)) return id != kPredefD;
  }
  const knowledge* ka = GetVarKnowledge(a);
  Obj** indepA = ka->independence;
  Obj** indepB = GetVarKnowledge(b)->independence;
  if (indepA && indepA == indepB) return true;
  const auto eachOfAll = [](Obj** decl) { return decl && IndepOf(decl)->kind.value == 2; };
  return eachOfAll(indepA) || eachOfAll(indepB);
}

Obj** GetAVariable(Obj** obj, Obj** verbotten1, Obj** verbotten2, int32_t acceptalso, bool acceptpredef) {
  if (IsKnowable(obj)) {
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
  DeSizeObj(prop);
  ResetUndo();
  UndoSavePropIns(prop);
  HiliteSel(false);
  ZeroTheSel();
  Select(u, kSelWhole);
  ExposeThis(u);
  HiliteSel(true);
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
