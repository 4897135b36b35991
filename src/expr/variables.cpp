#include "expr/variables.h"

#include <cstring>

#include "base/error.h"
#include "base/objmem.h"
#include "expr/commute.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "rewrite/equiv.h"

namespace {
Obj** withoutParentheses(Obj** obj) {
  while ((*obj)->type == '(') obj = Slot(obj, 0);
  return obj;
}

Obj** lookupIn(Obj** theory, const char* text) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->type != 'V') continue;
    Obj** name = withoutParentheses(VarDefOf(prop)->name);
    if ((*name)->type == '\'' && std::strcmp((*name)->data.strval, text) == 0) return prop;
  }
  return nullptr;
}

// Until knowledge lookup is built: a node is knowable when it is, or binds
// to, a variable reference.
bool isKnowable(Obj** obj) {
  if ((*obj)->type == '\'') EncodeVar(obj);
  return (*obj)->type == 'v';
}
}  // namespace

Obj** NameLookup(Obj** theory, const char* text) {
  oASSERT(!std::strchr(text, ' '));
  for (Obj** th = theory; th; th = (*th)->parent) {
    if (Obj** found = lookupIn(th, text)) return found;
  }
  return nullptr;
}

uint8_t EncodeVar(Obj** sym) {
  Obj** vardef = NameLookup(GetObjTheory(sym), (*sym)->data.strval);
  if (!vardef || vardef == (*sym)->parent) return '\'';
  oASSERT(_GetObjHandleSize(reinterpret_cast<ObjHandle>(sym)) >=
          kObjHeaderSize + int32_t{sizeof(VarRefDummy)});
  char oldname[sizeof VarRefDummy::oldname];
  std::memcpy(oldname, (*sym)->data.strval, sizeof oldname);
  (*sym)->type = 'v';
  (*sym)->count = 0;
  (*sym)->data.varrefdummy.varref = vardef;
  std::memcpy((*sym)->data.varrefdummy.oldname, oldname, sizeof oldname);
  return 'v';
}

Obj** MakeVarRef(Obj** vardef) {
  Obj** ref = NewObj('v', sizeof(VarRefDummy));
  (*ref)->data.varrefdummy.varref = vardef;
  std::memset((*ref)->data.varrefdummy.oldname, 0, sizeof VarRefDummy::oldname);
  return ref;
}

Obj** GetVarDef(Obj** ref) {
  oASSERT((*ref)->type == 'v' && (*ref)->data.varrefdummy.varref);
  return (*ref)->data.varrefdummy.varref;
}

// The name is measured when definitions are laid out; until then its
// sizes stay invalid.
Obj** NewVarDef(Obj** namesym, int32_t commute) {
  Obj** prop = NewObj('V', sizeof(VarDef));
  std::memset(VarDefOf(prop), 0, sizeof(VarDef));
  (*prop)->count = 1;
  SetObj(prop, 0, namesym);
  VarDef* vd = VarDefOf(prop);
  vd->varid = kVarIdUncompiled;
  oInitPopupValue(&vd->classpop, kClassMenu, commute);
  oInitPopup(&vd->behaviorpop, kBehaviorMenu, MenuItemCode(kBehaviorMenu, 1));
  return prop;
}

Obj** Declare(const char* name, int32_t commute, Obj** theory) {
  oASSERT(!std::strchr(name, ' '));
  Obj** prop = NewVarDef(NewSym(name), commute);
  InsertDeclaration(prop, theory);
  return prop;
}

Obj** DeclarePredef(const char* name, int32_t id, Obj** theory) {
  Obj** vardef = Declare(name, 2, theory);
  SetBehavior(vardef, id);
  return vardef;
}

Obj** GetAVariable(Obj** obj, Obj** verbotten1, Obj** verbotten2, int32_t acceptalso, bool acceptpredef) {
  if (isKnowable(obj)) {
    if ((verbotten1 && IsSameThing(obj, verbotten1)) || (verbotten2 && IsSameThing(obj, verbotten2)) ||
        (PredefID(obj) != 0 && !acceptpredef))
      return nullptr;
    const uint8_t cls = GetClass(obj);
    if ((acceptalso != 0 && cls == acceptalso) || cls == 2) return obj;
  }
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) {
    if (Obj** found = GetAVariable(Slot(obj, i), verbotten1, verbotten2, acceptalso, acceptpredef))
      return found;
  }
  return nullptr;
}
