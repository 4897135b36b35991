#include "algebra/intcommands.h"

#include <cstring>
#include <utility>

#include "algebra/commands.h"
#include "algebra/integrate.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/hooks.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kSelectionsEnd = -5;

bool isType(Obj** obj, uint8_t type) { return obj && (*obj)->type == type; }

// The integral above the selected node; raises notInIntegral when a prop
// comes first, and passing through a node other than a product, a quotient
// or a negation raises throughOther (when not 0).
Obj** integralAbove(Obj** selected, int16_t notInIntegral, int16_t throughOther) {
  for (Obj** node = (*selected)->parent; node; node = (*node)->parent) {
    if (IsProp(node)) oError(notInIntegral);
    if (isType(node, 'j')) return node;
    if (throughOther && !std::strchr("*/-", (*node)->type)) oError(throughOther);
  }
  oError(notInIntegral);
}

// The selections recorded as steps, ended by the terminator.
void rememberSelections(Obj** prop, const Sel* sels) {
  for (int32_t i = 0; sels[i].obj; ++i) ManipHooks().rememberStepSelection(prop, sels[i].obj, sels[i].whole);
  const int32_t end = kSelectionsEnd;
  RememberAdditionalStepData(&end, 1);
}

// The recorded selections read back, up to the terminator.
void readSelections(Obj** conc, const int32_t* data, int32_t nwords, Sel* sels) {
  const int32_t* at = data;
  const int32_t* end = data + nwords;
  int32_t n = 0;
  while (at < end && *at > kSelectionsEnd && n < kMaxSelItems) at = ManipHooks().getStepSelection(conc, at, end, &sels[n++]);
  sels[n] = {nullptr, 0};
}

// Evaluate-at of e at the integral's bounds written as equations of var
// (one or two; the integral keeps them).
Obj** atBounds(Obj** e, Obj** integral, Obj** var) {
  const int32_t count = (*integral)->count;
  Obj** at = NewNary(')', count);
  SetObj0(at, e);
  for (int32_t i = 1; i < count; ++i) SetObj(at, i, nEqual(DupObj(var), DupObj(Slot(integral, i))));
  return at;
}

// The answer is made of copies of laid-out parts: each is laid out anew.
void forgetLayout(Obj** node) {
  (*node)->sized = 0;
  (*node)->drawn = 0;
}
void keepNode(Obj**) {}

// Runs the rewriting of a command on its new conclusions: the step is
// recorded with the selections, the answer selected and redrawn; an error
// takes the new lines away again.
void runIntegrationCommand(Obj** (*doIt)(const Sel* sels), int16_t opcode, Sel* saved) {
  ManipHooks().makeConclusions(saved, nullptr, 0, false);
  const int16_t error = oPROTECT({
    Obj** prop = GetSelProp(&saved[0]);
    rememberSelections(prop, saved);
    Obj** answer = doIt(saved);
    ManipHooks().rememberStep(opcode, prop);
    Select(answer, kSelWhole);
    TravObj(answer, forgetLayout, keepNode);
    DocumentHooks().reLayOutAndDraw(answer);
    DocumentHooks().activeDocumentChanged();
  });
  if (error) AbandonManipulation(saved, error);
  ManipHooks().scrollToSelection();
  DocumentHooks().highlightSelection(true);
}

// The integral taken out of its place, inside the theory of its line; the
// answer goes where it was. Should the work fail, a copy of the integral
// goes back, so that the line never keeps an empty slot.
class IntegralInPlace {
 public:
  explicit IntegralInPlace(Obj** integral)
      : parent((*integral)->parent), index((*integral)->parentindex), backup(DupObj(integral)) {
    SetTheory((*GetObjProp(integral))->parent);
  }
  ~IntegralInPlace() {
    if (backup) SetObj(parent, index, backup);
    ResetTheory();
  }
  IntegralInPlace(const IntegralInPlace&) = delete;
  IntegralInPlace& operator=(const IntegralInPlace&) = delete;
  // The integral itself, out of its slot, which holds the empty slot
  // meanwhile.
  Obj** take() {
    Obj** integral = TakeObj(parent, index);
    SetObj(parent, index, NewUnk());
    return integral;
  }
  // A copy of the integral as it was.
  Obj** copy() { return DupObj(backup); }
  Obj** put(Obj** answer) {
    SetObj(parent, index, answer);
    DispObj(std::exchange(backup, nullptr));
    return answer;
  }

 private:
  Obj** parent;
  int32_t index;
  Obj** backup;
};

// ---- By parts: ∫ u dv = u·v − ∫ v du, u the product of the selections.

struct Parts {
  Obj** ipart = nullptr;  // dv: the integrand with each selected part 1
  Obj** dpart = nullptr;  // u: the selected parts, the later first
  Obj** wrt = nullptr;    // the variable; null when none, the integer 1 when the parts do not multiply back
  ~Parts() {
    DispObj(ipart);
    DispObj(dpart);
    DispObj(wrt);
  }
};

bool partsDoNotMultiplyBack(const Parts& parts) { return isType(parts.wrt, 'i'); }

Obj** checkoutarg(const Sel* sels) {
  Obj** intobj = nullptr;
  for (int32_t i = 0; sels[i].obj; ++i) {
    Obj** integral = integralAbove(sels[i].obj, kErrNotInAnIntegral, kErrPartsNotFactors);
    if (intobj && integral != intobj) oError(kErrNotInAnIntegral);
    intobj = integral;
  }
  if (!intobj) oError(kErrNotInAnIntegral);
  return intobj;
}

// Replaces the selected part by 1 where it stands in the integrand.
void replaceByOne(Parts& parts, const Sel& sel) {
  if (sel.obj == parts.ipart) {
    parts.ipart = InsertSel(parts.ipart, sel.whole, nOne());
    return;
  }
  Obj** parent = (*sel.obj)->parent;
  const int32_t index = (*sel.obj)->parentindex;
  SetObj(parent, index, InsertSel(TakeObj(parent, index), sel.whole, nOne()));
}

void RipUpIntegral(Obj** intobj, const Sel* sels, Parts& parts) {
  parts.dpart = NewNary('*', 0);
  parts.ipart = TakeObj0(intobj);
  SetObj0(intobj, NewUnk());
  const OwnedTree before{Simplify(DupObj(parts.ipart))};
  const OwnedTree simplified{Simplify(DupObj(parts.ipart))};
  for (int32_t i = 0; sels[i].obj; ++i) {
    Obj** part = ExtrSel(sels[i].obj, sels[i].whole, false);
    if (!part) continue;
    InsertObj(parts.dpart, 0, part);
    replaceByOne(parts, sels[i]);
    if (!parts.wrt)
      if (Obj** var = GetIntegralVar(simplified.tree)) parts.wrt = DupObj(var);
  }
  const OwnedTree after{Simplify(nTimes(DupObj(parts.ipart), DupObj(parts.dpart)))};
  if (!Equivalent(after.tree, before.tree)) {
    DispObj(parts.wrt);
    parts.wrt = nOne();
  }
}

Obj** FormAnswer(Obj** intobj, Parts& parts) {
  Obj** du = nTimes(NewPredef(kPredefD), DupObj(parts.dpart));
  if (AutoSimplifyMode) {
    du = DoAutoSimplify(du);
    parts.ipart = DoAutoSimplify(parts.ipart);
    parts.dpart = DoAutoSimplify(parts.dpart);
  }
  Obj** uv = nTimes(DupObj(parts.dpart), NewUn('j', DupObj(parts.ipart)));
  if ((*intobj)->count > 1) uv = atBounds(uv, intobj, parts.wrt);
  DispObj(TakeObj0(intobj));
  SetObj0(intobj, nTimes(NewUn('j', DupObj(parts.ipart)), du));
  return nMinus(uv, intobj);
}

Obj** partsDoIt(const Sel* sels) {
  IntegralInPlace place(checkoutarg(sels));
  Obj** intobj = place.take();
  OwnedTree heldIntegral{intobj};
  Parts parts;
  RipUpIntegral(intobj, sels, parts);
  if (!parts.wrt || partsDoNotMultiplyBack(parts)) {
    const OwnedTree copy{place.copy()};
    ErrorNObjDialog(parts.wrt ? kErrPartsNotFactors : kErrNotInAnIntegral, copy.tree);
    return place.put(place.copy());
  }
  heldIntegral.tree = nullptr;
  return place.put(FormAnswer(intobj, parts));
}

// ---- By substitution: ∫ f(x) dx in u = g(x), g the selected part.

struct Substitution {
  Obj** intobj = nullptr;        // the integral (borrowed)
  Obj** uselobj = nullptr;       // g
  Obj** usym = nullptr;          // u
  Obj** ueq = nullptr;           // u = g, shown with the errors
  Obj** wrt = nullptr;           // x
  Obj** newintegrand = nullptr;  // the integrand in u
  ~Substitution() {
    DispObj(uselobj);
    DispObj(usym);
    DispObj(ueq);
    DispObj(wrt);
    DispObj(newintegrand);
  }
  [[noreturn]] void fail() {
    if (ueq) ErrorNObj(kErrCannotSubstitute, ueq);
    oError(kErrCannotSubstitute);
  }
};

bool occursIn(Obj** name, Obj** e) {
  const OwnedTree without{SubstAll(DupObj(e), name, NewInt(0))};
  return !Equivalent(without.tree, e);
}

// The first of u, v, w, r, s, U, V, W, R, S that is no function and does
// not occur in the integrand, declared when it names no variable yet.
Obj** SetIntSubstituteVar(Obj** integrand) {
  static const char kLetters[] = "uvwrsUVWRS";
  for (const char* c = kLetters; *c; ++c) {
    const char name[2] = {*c, 0};
    OwnedTree sym{NewSym(name)};
    if (!IsKnowable(sym.tree)) {
      Declare(name, 2, TheTheory ? TheTheory : MainTheory);
      DocumentHooks().variablesChanged();
      ReCompile = 1;
      CheckReCompile();
      IsKnowable(sym.tree);
    }
    if (GetClass(sym.tree) != 5 && !occursIn(sym.tree, integrand)) return std::exchange(sym.tree, nullptr);
  }
  return nullptr;
}

void CheckForUComplete(const Sel* sels, Substitution& s) {
  const Sel& first = sels[0];
  if (!first.obj || IsEmptySelPlace(&first)) s.fail();
  s.uselobj = ExtrSel(first.obj, first.whole, false);
  if (!s.uselobj) s.fail();
  Obj** integral = integralAbove(first.obj, kErrCannotSubstitute, 0);
  if (s.intobj && integral != s.intobj) s.fail();
  s.intobj = integral;
  Obj** integrand = Slot(s.intobj, 0);
  s.usym = SetIntSubstituteVar(integrand);
  if (!s.usym) s.fail();
  s.ueq = nEqual(DupObj(s.usym), DupObj(s.uselobj));
  {
    const OwnedTree copy{DupObj(integrand)};
    if (Obj** var = GetIntegralVar(copy.tree)) s.wrt = DupObj(var);
  }
  if (!s.wrt) s.fail();
  Obj** derivative = Simplify(nTimes(NewUn('p', DupObj(s.wrt)), DupObj(s.uselobj)));
  const OwnedTree d{NewPredef(kPredefD)};
  const OwnedTree du{nDiv(nDiv(nTimes(DupObj(d.tree), DupObj(s.usym)), derivative), DupObj(s.wrt))};
  Obj** e = Simplify(SubstAll(DupObj(integrand), d.tree, du.tree));
  e = Simplify(SubstAll(e, s.uselobj, s.usym));
  OwnedTree held{e};
  const OwnedTree withoutX{SubstAll(DupObj(e), s.wrt, s.usym)};
  if (!Equivalent(withoutX.tree, e)) s.fail();
  s.newintegrand = std::exchange(held.tree, nullptr);
}

Obj** usubFormAnswer(Obj** intobj, Substitution& s) {
  Obj** at = NewNary(')', 2);
  SetObj0(at, NewUn('j', std::exchange(s.newintegrand, nullptr)));
  SetObj1(at, nEqual(DupObj(s.usym), DupObj(s.uselobj)));
  if ((*intobj)->count > 1) at = atBounds(at, intobj, s.wrt);
  DispObj(intobj);
  return DoAutoSimplify(at);
}

Obj** usubDoIt(const Sel* sels) {
  Substitution s;
  SetTheory((*GetObjProp(sels[0].obj))->parent);
  CheckForUComplete(sels, s);
  IntegralInPlace place(s.intobj);
  Obj** intobj = place.take();
  return place.put(usubFormAnswer(intobj, s));
}

// A recorded step run again on the conclusion's recorded selections;
// missing when none is found.
void replay(Obj** conc, const int32_t* data, int32_t nwords, Obj** (*doIt)(const Sel* sels), int16_t missing) {
  Sel sels[kMaxSelItems + 1];
  readSelections(conc, data, nwords, sels);
  if (!sels[0].obj) oError(missing);
  doIt(sels);
}

// The selection saved and cleared, as every command on it begins.
bool takeSelection(Sel* saved) {
  if (!TheSelection || !TheSelection[0].obj) return false;
  BeginManipulating();
  SaveSel(saved);
  ZeroTheSel();
  return true;
}
}  // namespace

void DoIntegrateByParts() {
  if (!TheSelection || !TheSelection[0].obj) return;
  checkoutarg(TheSelection);
  Sel saved[kMaxSelItems + 1];
  takeSelection(saved);
  runIntegrationCommand(partsDoIt, kOpIntegrateByParts, saved);
}

void ReIntByParts(Obj** conc, const int32_t* data, int32_t nwords) {
  replay(conc, data, nwords, partsDoIt, kErrNotInAnIntegral);
}

void DoIntegrateByUSub() {
  Sel saved[kMaxSelItems + 1];
  if (!takeSelection(saved)) return;
  {
    Substitution s;
    SetTheory((*GetObjProp(saved[0].obj))->parent);
    const int16_t error = oPROTECT(CheckForUComplete(saved, s));
    ResetTheory();
    if (error) {
      RestoreSel(saved);
      DocumentHooks().highlightSelection(true);
      oError(error);
    }
  }
  runIntegrationCommand(usubDoIt, kOpIntegrateByUSub, saved);
}

void ReIntByUSub(Obj** conc, const int32_t* data, int32_t nwords) {
  replay(conc, data, nwords, usubDoIt, kErrCannotSubstitute);
}
